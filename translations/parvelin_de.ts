<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Parvelin</source>
        <translation>Über Parvelin</translation>
    </message>
    <message>
        <source>version 1.1</source>
        <translation>Version 1.1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>an untitled outline</source>
        <translation>eine unbenannte Gliederung</translation>
    </message>
    <message>
        <source>Restore the unsaved changes to %1 from %2?</source>
        <translation>Die nicht gespeicherten Änderungen an %1 vom %2 wiederherstellen?</translation>
    </message>
    <message>
        <source>%1 was not opened: the unsaved changes to %2 were restored instead.</source>
        <translation>%1 wurde nicht geöffnet: Stattdessen wurden die nicht gespeicherten Änderungen an %2 wiederhergestellt.</translation>
    </message>
</context>
<context>
    <name>BreadcrumbBar</name>
    <message>
        <source>Focus path</source>
        <translation>Fokuspfad</translation>
    </message>
    <message>
        <source>Whole outline</source>
        <translation>Ganze Gliederung</translation>
    </message>
    <message>
        <source>Show the whole outline (Esc)</source>
        <translation>Die ganze Gliederung zeigen (Esc)</translation>
    </message>
    <message>
        <source>The focused item</source>
        <translation>Das fokussierte Element</translation>
    </message>
    <message>
        <source>Focus on this item</source>
        <translation>Auf dieses Element fokussieren</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 empty item could not be kept (%2 has no place for them; their subtrees moved up a level)</source>
        <translation>%1 leeres Element konnte nicht erhalten werden (%2 hat keinen Platz dafür; sein Teilbaum rückte eine Ebene höher)</translation>
    </message>
    <message>
        <source>%1 empty items could not be kept (%2 has no place for them; their subtrees moved up a level)</source>
        <translation>%1 leere Elemente konnten nicht erhalten werden (%2 hat keinen Platz dafür; ihre Teilbäume rückten eine Ebene höher)</translation>
    </message>
    <message>
        <source>%1 text lost blanks at their end (%2 has no place for them)</source>
        <translation>%1 Text verlor Leerzeichen am Ende (%2 hat keinen Platz dafür)</translation>
    </message>
    <message>
        <source>%1 texts lost blanks at their end (%2 has no place for them)</source>
        <translation>%1 Texte verloren Leerzeichen am Ende (%2 hat keinen Platz dafür)</translation>
    </message>
    <message>
        <source>Usage: parvelin [--] [FILE]
       parvelin --convert [--] IN OUT
Parvelin, a desktop outliner.

Arguments:
  FILE               Tree file to open instead of the last one (after --, a
                     name may start with -).

Options:
  --convert IN OUT   Convert the outline in IN and write it to OUT, without
                     opening a window. The formats follow the extensions:
                     .tre (tree file), .opml (OPML 2.0), .md (Markdown list)
                     and .txt (indented text). Exits 0 on success (what
                     the formats could not keep is counted on standard
                     error), 1 when IN cannot be read or OUT written, and
                     2 on wrong arguments or an unknown extension.
  -h, --help         Show this help and exit.
  -v, --version      Show the version and exit.
</source>
        <translation>Aufruf: parvelin [--] [DATEI]
       parvelin --convert [--] EIN AUS
Parvelin, ein Gliederungsprogramm für den Desktop.

Argumente:
  DATEI              Baumdatei, die statt der zuletzt benutzten geöffnet wird
                     (nach -- darf ein Name mit - beginnen).

Optionen:
  --convert EIN AUS  Die Gliederung in EIN umwandeln und nach AUS schreiben,
                     ohne ein Fenster zu öffnen. Die Formate folgen den Endungen:
                     .tre (Baumdatei), .opml (OPML 2.0), .md (Markdown-Liste)
                     und .txt (eingerückter Text). Endet mit 0 bei Erfolg (was
                     die Formate nicht erhalten konnten, wird auf der
                     Standardfehlerausgabe gezählt), mit 1, wenn EIN nicht gelesen
                     oder AUS nicht geschrieben werden kann, und mit 2 bei
                     falschen Argumenten oder einer unbekannten Endung.
  -h, --help         Diese Hilfe zeigen und beenden.
  -v, --version      Die Version zeigen und beenden.
</translation>
    </message>
    <message>
        <source>%1 note or other attribute was left out</source>
        <translation>%1 Notiz oder anderes Attribut wurde weggelassen</translation>
    </message>
    <message>
        <source>%1 notes or other attributes were left out</source>
        <translation>%1 Notizen oder andere Attribute wurden weggelassen</translation>
    </message>
    <message>
        <source>%1 outline element outside the body&apos;s outlines was left out</source>
        <translation>%1 outline-Element außerhalb der Gliederung im body wurde weggelassen</translation>
    </message>
    <message>
        <source>%1 outline elements outside the body&apos;s outlines were left out</source>
        <translation>%1 outline-Elemente außerhalb der Gliederung im body wurden weggelassen</translation>
    </message>
    <message>
        <source>%1 link reference definition was left out</source>
        <translation>%1 Linkreferenz-Definition wurde weggelassen</translation>
    </message>
    <message>
        <source>%1 link reference definitions were left out</source>
        <translation>%1 Linkreferenz-Definitionen wurden weggelassen</translation>
    </message>
    <message>
        <source>%1 text was cut to 255 characters</source>
        <translation>%1 Text wurde auf 255 Zeichen gekürzt</translation>
    </message>
    <message>
        <source>%1 texts were cut to 255 characters</source>
        <translation>%1 Texte wurden auf 255 Zeichen gekürzt</translation>
    </message>
    <message>
        <source>Line %1: entities the DOCTYPE declares are not expanded</source>
        <translation>Zeile %1: Entitäten, die der DOCTYPE deklariert, werden nicht ersetzt</translation>
    </message>
    <message>
        <source>--convert takes no option %1 (a file name starting with - goes after --)</source>
        <translation>--convert nimmt keine Option %1 (ein Dateiname, der mit - beginnt, steht nach --)</translation>
    </message>
    <message>
        <source>Usage: parvelin --convert [--] IN OUT</source>
        <translation>Aufruf: parvelin --convert [--] EIN AUS</translation>
    </message>
    <message>
        <source>--convert needs an input and an output file</source>
        <translation>--convert braucht eine Eingabe- und eine Ausgabedatei</translation>
    </message>
    <message>
        <source>%1: unknown file type (use .tre, .opml, .md or .txt)</source>
        <translation>%1: unbekannter Dateityp (.tre, .opml, .md oder .txt verwenden)</translation>
    </message>
    <message>
        <source>a tree file</source>
        <translation>eine Baumdatei</translation>
    </message>
    <message>
        <source>text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>the title &quot;%1&quot; was left out (%2 has no place for it)</source>
        <translation>der Titel „%1“ wurde weggelassen (%2 hat keinen Platz dafür)</translation>
    </message>
    <message>
        <source>--convert takes no other arguments</source>
        <translation>--convert nimmt keine weiteren Argumente</translation>
    </message>
</context>
<context>
    <name>Convert</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: unknown file type (use .tre, .opml, .md or .txt)</source>
        <translation>%1: unbekannter Dateityp (.tre, .opml, .md oder .txt verwenden)</translation>
    </message>
</context>
<context>
    <name>DialogPrompter</name>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Später</translation>
    </message>
</context>
<context>
    <name>DiskChangeBar</name>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>&amp;Keep mine</source>
        <translation>&amp;Meine behalten</translation>
    </message>
    <message>
        <source>Reloaded from disk</source>
        <translation>Neu von der Festplatte geladen</translation>
    </message>
    <message>
        <source>%1 was changed by another program. Reload loses your unsaved changes; undo cannot bring them back.</source>
        <translation>%1 wurde von einem anderen Programm geändert. Neu laden verwirft Ihre ungespeicherten Änderungen; Rückgängig kann sie nicht zurückholen.</translation>
    </message>
    <message>
        <source>%1 was removed or renamed by another program. The outline is unsaved; Save writes it there again.</source>
        <translation>%1 wurde von einem anderen Programm entfernt oder umbenannt. Die Gliederung ist ungespeichert; Speichern schreibt sie wieder dorthin.</translation>
    </message>
</context>
<context>
    <name>DocumentRecovery</name>
    <message>
        <source>The recovery copy %1 cannot be written (%2).</source>
        <translation>Die Wiederherstellungskopie %1 kann nicht geschrieben werden (%2).</translation>
    </message>
</context>
<context>
    <name>DocumentTitle</name>
    <message>
        <source> - NEW FILE</source>
        <translation> - NEUE DATEI</translation>
    </message>
</context>
<context>
    <name>ExchangeCommands</name>
    <message>
        <source>%1: unknown file type (use .opml, .md or .txt)</source>
        <translation>%1: unbekannter Dateityp (.opml, .md oder .txt verwenden)</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
Nothing was imported.</source>
        <translation>%1<byte value="xd"/>
Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 note or other detail had no place in the outline and was left out.</source>
        <translation><byte value="xd"/>
%1 Notiz oder sonstige Angabe hatte keinen Platz in der Gliederung und wurde ausgelassen.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 notes and other details had no place in the outline and were left out.</source>
        <translation><byte value="xd"/>
%1 Notizen und sonstige Angaben hatten keinen Platz in der Gliederung und wurden ausgelassen.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 text was cut to 255 characters.</source>
        <translation><byte value="xd"/>
%1 Text wurde auf 255 Zeichen gekürzt.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 texts were cut to 255 characters.</source>
        <translation><byte value="xd"/>
%1 Texte wurden auf 255 Zeichen gekürzt.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 outline element stood outside the body&apos;s outlines and was left out.</source>
        <translation><byte value="xd"/>
%1 outline-Element stand außerhalb der Gliederung im body und wurde ausgelassen.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 outline elements stood outside the body&apos;s outlines and were left out.</source>
        <translation><byte value="xd"/>
%1 outline-Elemente standen außerhalb der Gliederung im body und wurden ausgelassen.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 link reference definition was left out.</source>
        <translation><byte value="xd"/>
%1 Linkreferenz-Definition wurde ausgelassen.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 link reference definitions were left out.</source>
        <translation><byte value="xd"/>
%1 Linkreferenz-Definitionen wurden ausgelassen.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Line %1: entities the DOCTYPE declares are not expanded.</source>
        <translation><byte value="xd"/>
Zeile %1: Entitäten, die der DOCTYPE deklariert, werden nicht aufgelöst.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
The title &quot;%1&quot; has no place in the outline.</source>
        <translation><byte value="xd"/>
Der Titel „%1“ hat keinen Platz in der Gliederung.</translation>
    </message>
    <message>
        <source>Imported %1 item from %2.</source>
        <translation>%1 Element aus %2 importiert.</translation>
    </message>
    <message>
        <source>Imported %1 items from %2.</source>
        <translation>%1 Elemente aus %2 importiert.</translation>
    </message>
    <message>
        <source>text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Exported to %1.</source>
        <translation>Nach %1 exportiert.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1.</source>
        <translation><byte value="xd"/>
%1.</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Error making backup file!<byte value="xd"/>
Unable to save file.</source>
        <translation>Fehler beim Anlegen der Sicherungsdatei!<byte value="xd"/>
Die Datei kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
has been changed by another program since it was loaded or saved.<byte value="xd"/>
Replace it with this outline?</source>
        <translation>%1<byte value="xd"/>
wurde seit dem Laden oder Speichern von einem anderen Programm geändert.<byte value="xd"/>
Durch diese Gliederung ersetzen?</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>Load Tree File</source>
        <translation>Baumdatei laden</translation>
    </message>
    <message>
        <source>&amp;File Name:</source>
        <translation>&amp;Dateiname:</translation>
    </message>
    <message>
        <source>Drive and directory:</source>
        <translation>Laufwerk und Verzeichnis:</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Verzeichnisse</translation>
    </message>
    <message>
        <source>List files of type</source>
        <translation>Dateien dieses Typs anzeigen</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abb&amp;rechen</translation>
    </message>
    <message>
        <source>Tree files (*.tre)|*.tre|All files (*.*)|*.*</source>
        <translation>Baumdateien (*.tre)|*.tre|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>OPML files (*.opml)|*.opml|Markdown files (*.md)|*.md|Indented text files (*.txt)|*.txt</source>
        <translation>OPML-Dateien (*.opml)|*.opml|Markdown-Dateien (*.md)|*.md|Eingerückte Textdateien (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>|All files (*.*)|*.*</source>
        <translation>|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Save Tree File</source>
        <translation>Baumdatei speichern</translation>
    </message>
    <message>
        <source>Save your note file as:</source>
        <translation>Notizdatei speichern unter:</translation>
    </message>
    <message>
        <source>&amp;Save file</source>
        <translation>Datei &amp;speichern</translation>
    </message>
    <message>
        <source>Select the note file you wish to load:</source>
        <translation>Wählen Sie die Notizdatei, die Sie laden möchten:</translation>
    </message>
    <message>
        <source>&amp;Load file</source>
        <translation>Datei &amp;laden</translation>
    </message>
    <message>
        <source>Import Outline</source>
        <translation>Gliederung importieren</translation>
    </message>
    <message>
        <source>Select the file you wish to import:</source>
        <translation>Wählen Sie die Datei, die Sie importieren möchten:</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importieren</translation>
    </message>
    <message>
        <source>Export Outline</source>
        <translation>Gliederung exportieren</translation>
    </message>
    <message>
        <source>Export the outline as:</source>
        <translation>Gliederung exportieren als:</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>Cannot open the directory %1<byte value="xd"/>
%2.</source>
        <translation>Das Verzeichnis %1 kann nicht geöffnet werden<byte value="xd"/>
%2.</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Die Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Fehler beim Schreiben</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Fehler beim Lesen</translation>
    </message>
    <message>
        <source>Cannot open file %1: not a regular file</source>
        <translation>Die Datei %1 kann nicht geöffnet werden: keine reguläre Datei</translation>
    </message>
    <message>
        <source>%1: the file changed while it was read</source>
        <translation>%1: Die Datei wurde während des Lesens geändert</translation>
    </message>
    <message>
        <source>Cannot create file %1: it is a folder</source>
        <translation>Die Datei %1 kann nicht angelegt werden: Es ist ein Ordner</translation>
    </message>
    <message>
        <source>Cannot create file %1: the file is read-only</source>
        <translation>Die Datei %1 kann nicht angelegt werden: Die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>%1: Stream write error</source>
        <translation>%1: Fehler beim Schreiben</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Fi&amp;nd:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Passed the end; continued from the top</source>
        <translation>Ende erreicht; am Anfang fortgesetzt</translation>
    </message>
    <message>
        <source>Passed the top; continued from the end</source>
        <translation>Anfang erreicht; am Ende fortgesetzt</translation>
    </message>
    <message>
        <source>Fi&amp;lter</source>
        <translation>&amp;Filtern</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtern</translation>
    </message>
    <message>
        <source>Show only the items that match, and the items above them</source>
        <translation>Nur die passenden Elemente und die Elemente darüber zeigen</translation>
    </message>
</context>
<context>
    <name>Formats</name>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>the outline is deeper than %1 levels</source>
        <translation>die Gliederung ist tiefer als %1 Ebenen</translation>
    </message>
    <message>
        <source>The Markdown text could not be read</source>
        <translation>Der Markdown-Text konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>The Markdown file is too large</source>
        <translation>Die Markdown-Datei ist zu groß</translation>
    </message>
    <message>
        <source>no root element</source>
        <translation>kein Wurzelelement</translation>
    </message>
    <message>
        <source>the root element is &lt;%1&gt;, not &lt;opml&gt;</source>
        <translation>das Wurzelelement ist &lt;%1&gt;, nicht &lt;opml&gt;</translation>
    </message>
    <message>
        <source>&lt;opml&gt; has no &lt;body&gt;</source>
        <translation>&lt;opml&gt; hat kein &lt;body&gt;</translation>
    </message>
    <message>
        <source>the encoding &quot;%1&quot; cannot be read</source>
        <translation>die Kodierung „%1“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>a byte that is not %1</source>
        <translation>ein Byte, das nicht %1 ist</translation>
    </message>
    <message>
        <source>the character reference %1 stands for a character XML does not allow</source>
        <translation>der Zeichenverweis %1 steht für ein Zeichen, das XML nicht erlaubt</translation>
    </message>
</context>
<context>
    <name>HelpCommands</name>
    <message>
        <source>  Unable to locate file:   <byte value="xd"/>
   PARVELIN.HLP</source>
        <translation>  Datei nicht gefunden:   <byte value="xd"/>
   PARVELIN.HLP</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Parvelin Help</source>
        <translation>Parvelin-Hilfe</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>The help file %1 could not be read.</source>
        <translation>Die Hilfedatei %1 konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>InPlaceEditor</name>
    <message>
        <source>Item text</source>
        <translation>Text des Elements</translation>
    </message>
</context>
<context>
    <name>ItemCommands</name>
    <message>
        <source><byte value="xd"/>
    You are about to delete item:     <byte value="xd"/>
    %1    <byte value="xd"/>
    and all objects within it!<byte value="xd"/>
    <byte value="xd"/>
    Are you sure?</source>
        <translation><byte value="xd"/>
    Sie sind dabei, das Element     <byte value="xd"/>
    %1    <byte value="xd"/>
    mit allem, was darunter liegt, zu löschen!<byte value="xd"/>
    <byte value="xd"/>
    Sind Sie sicher?</translation>
    </message>
    <message>
        <source>You are about to delete %1 items and everything below them. Are you sure?</source>
        <translation>Sie sind dabei, %1 Elemente und alles darunter zu löschen. Sind Sie sicher?</translation>
    </message>
</context>
<context>
    <name>ItemTextDialog</name>
    <message>
        <source>Edit Item</source>
        <translation>Element bearbeiten</translation>
    </message>
    <message>
        <source>Item text</source>
        <translation>Text des Elements</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abb&amp;rechen</translation>
    </message>
    <message>
        <source>Enter the name of the new item you are
inserting into your outline:</source>
        <translation>Geben Sie den Namen des neuen Elements ein,
das Sie in die Gliederung einfügen:</translation>
    </message>
    <message>
        <source>Enter the name of the new child to add
BELOW the current item:</source>
        <translation>Geben Sie den Namen des neuen Unterelements
ein, das UNTER dem aktuellen Element steht:</translation>
    </message>
    <message>
        <source>Make your modifications to the item below
then click OK to save it.</source>
        <translation>Ändern Sie das Element unten und
klicken Sie dann auf OK, um es zu speichern.</translation>
    </message>
</context>
<context>
    <name>LoadWarning</name>
    <message>
        <source>The file %1 was not loaded whole:</source>
        <translation>Die Datei %1 wurde nicht vollständig geladen:</translation>
    </message>
    <message>
        <source><byte value="xd"/>
1 line was longer than 255 characters and was cut.</source>
        <translation><byte value="xd"/>
1 Zeile war länger als 255 Zeichen und wurde gekürzt.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 lines were longer than 255 characters and were cut.</source>
        <translation><byte value="xd"/>
%1 Zeilen waren länger als 255 Zeichen und wurden gekürzt.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
The file goes on after an end-of-file mark (Ctrl-Z); that part was not read.</source>
        <translation><byte value="xd"/>
Die Datei geht nach einer Dateiende-Marke (Strg-Z) weiter; dieser Teil wurde nicht gelesen.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Save will ask for a new name, so the file itself stays as it is.</source>
        <translation><byte value="xd"/>
Speichern fragt nach einem neuen Namen, damit die Datei selbst unverändert bleibt.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Add parent</source>
        <translation>Neues Element</translation>
    </message>
    <message>
        <source>Add child</source>
        <translation>Unterelement</translation>
    </message>
    <message>
        <source>Edit item</source>
        <translation>Element ändern</translation>
    </message>
    <message>
        <source>Delete item</source>
        <translation>Element löschen</translation>
    </message>
    <message>
        <source> Create a new item at the current level </source>
        <translation> Ein neues Element auf der aktuellen Ebene anlegen </translation>
    </message>
    <message>
        <source> Add an item below the current item </source>
        <translation> Ein Element unter dem aktuellen Element hinzufügen </translation>
    </message>
    <message>
        <source> Modify text in current item </source>
        <translation> Den Text des aktuellen Elements ändern </translation>
    </message>
    <message>
        <source> Remove all items below and including current item </source>
        <translation> Das aktuelle Element und alle darunter entfernen </translation>
    </message>
    <message>
        <source> Right click for menu, Double left click to expand </source>
        <translation> Rechtsklick für das Menü, Doppelklick links zum Aufklappen </translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New file</source>
        <translation>&amp;Neue Datei</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Page set&amp;up</source>
        <translation>Seite ein&amp;richten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Edi&amp;t</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Copy to clipboard</source>
        <translation>In die Zwischenablage &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste from clipboard</source>
        <translation>Aus der Zwischenablage &amp;einfügen</translation>
    </message>
    <message>
        <source>Cop&amp;y item with its subtree</source>
        <translation>Element mit Teilbaum k&amp;opieren</translation>
    </message>
    <message>
        <source>Cu&amp;t item with its subtree</source>
        <translation>Element mit Teilbaum &amp;ausschneiden</translation>
    </message>
    <message>
        <source>Paste &amp;lines as new items</source>
        <translation>&amp;Zeilen als neue Elemente einfügen</translation>
    </message>
    <message>
        <source>Add a new item &amp;at current level</source>
        <translation>Neues Element auf &amp;gleicher Ebene</translation>
    </message>
    <message>
        <source>Add a new &amp;child item</source>
        <translation>Neues &amp;Unterelement</translation>
    </message>
    <message>
        <source>&amp;Delete selected item</source>
        <translation>Ausgewähltes Element &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Edit current item</source>
        <translation>Aktuelles Element &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Edit &amp;in place</source>
        <translation>&amp;Direkt bearbeiten</translation>
    </message>
    <message>
        <source>Add an item a&amp;fter this one</source>
        <translation>Element da&amp;nach einfügen</translation>
    </message>
    <message>
        <source>&amp;Structure</source>
        <translation>&amp;Struktur</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>&amp;Indent</source>
        <translation>&amp;Einrücken</translation>
    </message>
    <message>
        <source>&amp;Outdent</source>
        <translation>&amp;Ausrücken</translation>
    </message>
    <message>
        <source>Fi&amp;nd...</source>
        <translation>Suc&amp;hen...</translation>
    </message>
    <message>
        <source>Find ne&amp;xt</source>
        <translation>Nä&amp;chstes suchen</translation>
    </message>
    <message>
        <source>Find pre&amp;vious</source>
        <translation>&amp;Vorheriges suchen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Confirm deletions</source>
        <translation>&amp;Löschen bestätigen</translation>
    </message>
    <message>
        <source>&amp;Hints</source>
        <translation>&amp;Hinweise</translation>
    </message>
    <message>
        <source>Stay on &amp;top always</source>
        <translation>Immer im &amp;Vordergrund</translation>
    </message>
    <message>
        <source>&amp;Collapse, Expand all levels</source>
        <translation>Alle Ebenen &amp;zu- oder aufklappen</translation>
    </message>
    <message>
        <source>&amp;Sort the entire list</source>
        <translation>Gesamte Liste &amp;sortieren</translation>
    </message>
    <message>
        <source>&amp;Font selection</source>
        <translation>Schrift&amp;art wählen</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>&amp;About Parvelin</source>
        <translation>&amp;Über Parvelin</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Edit current item</source>
        <translation>Aktuelles Element bearbeiten</translation>
    </message>
    <message>
        <source>Delete current item</source>
        <translation>Aktuelles Element löschen</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Paste from clipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Collapse, Expand all levels</source>
        <translation>Alle Ebenen zu- oder aufklappen</translation>
    </message>
    <message>
        <source>Sort the entire list</source>
        <translation>Gesamte Liste sortieren</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Hauptmenü</translation>
    </message>
    <message>
        <source>Outline menu</source>
        <translation>Gliederungsmenü</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt geöffneten Dateien</translation>
    </message>
    <message>
        <source>F&amp;ocus on this item</source>
        <translation>Auf dieses &amp;Element fokussieren</translation>
    </message>
    <message>
        <source>Focus &amp;up one level</source>
        <translation>Fokus eine Ebene nach &amp;oben</translation>
    </message>
    <message>
        <source>Show the &amp;whole outline</source>
        <translation>&amp;Ganze Gliederung zeigen</translation>
    </message>
    <message>
        <source>Filter as y&amp;ou type</source>
        <translation>Beim &amp;Tippen filtern</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abb&amp;rechen</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
</context>
<context>
    <name>Numbers</name>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>„%1“ ist keine gültige Gleitkommazahl</translation>
    </message>
    <message>
        <source>Floating point overflow</source>
        <translation>Gleitkommaüberlauf</translation>
    </message>
</context>
<context>
    <name>Outline</name>
    <message>
        <source>Maximum outline depth exceeded</source>
        <translation>Größte Gliederungstiefe überschritten</translation>
    </message>
    <message>
        <source>Invalid outline index</source>
        <translation>Ungültiger Gliederungsindex</translation>
    </message>
    <message>
        <source>Outline index not found</source>
        <translation>Gliederungsindex nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid selection</source>
        <translation>Ungültige Auswahl</translation>
    </message>
    <message>
        <source>Parent must be expanded</source>
        <translation>Das übergeordnete Element muss aufgeklappt sein</translation>
    </message>
</context>
<context>
    <name>OutlineAccessible</name>
    <message>
        <source>Level %1</source>
        <translation>Ebene %1</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Gliederung</translation>
    </message>
</context>
<context>
    <name>PageSetupDialog</name>
    <message>
        <source>Page Setup</source>
        <translation>Seite einrichten</translation>
    </message>
    <message>
        <source> Print margins (in inches) </source>
        <translation> Druckränder (in Zoll) </translation>
    </message>
    <message>
        <source>&amp;Left:</source>
        <translation>&amp;Links:</translation>
    </message>
    <message>
        <source>&amp;Right:</source>
        <translation>&amp;Rechts:</translation>
    </message>
    <message>
        <source>&amp;Top:</source>
        <translation>&amp;Oben:</translation>
    </message>
    <message>
        <source>&amp;Bottom:</source>
        <translation>&amp;Unten:</translation>
    </message>
    <message>
        <source>Line &amp;spacing:</source>
        <translation>&amp;Zeilenabstand:</translation>
    </message>
    <message>
        <source>&amp;Header:</source>
        <translation>&amp;Kopfzeile:</translation>
    </message>
    <message>
        <source>&amp;Footer:</source>
        <translation>&amp;Fußzeile:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abb&amp;rechen</translation>
    </message>
</context>
<context>
    <name>Print</name>
    <message>
        <source>The paper size is too small to print on.</source>
        <translation>Das Papierformat ist zu klein zum Drucken.</translation>
    </message>
</context>
<context>
    <name>PrintProgressWindow</name>
    <message>
        <source>Printing</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abb&amp;rechen</translation>
    </message>
    <message>
        <source>Printing page %1</source>
        <translation>Seite %1 wird gedruckt</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
</context>
<context>
    <name>QtPrintDevice</name>
    <message>
        <source>Printer selected is not valid</source>
        <translation>Der gewählte Drucker ist ungültig</translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation>Das Drucken ist fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>RecoveryStore</name>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>it belongs to another user</source>
        <translation>sie gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>The recovery copy %1 cannot be read (%2). It is left where it is.</source>
        <translation>Die Wiederherstellungskopie %1 kann nicht gelesen werden (%2). Sie bleibt, wo sie ist.</translation>
    </message>
    <message>
        <source>%1. Parvelin keeps no recovery copies until it is started again.</source>
        <translation>%1. Parvelin legt bis zum nächsten Start keine Wiederherstellungskopien an.</translation>
    </message>
    <message>
        <source>Recovery copies cannot be kept in %1 (%2). Parvelin goes on without them until the folder can be written again.</source>
        <translation>In %1 können keine Wiederherstellungskopien angelegt werden (%2). Parvelin arbeitet ohne sie weiter, bis der Ordner wieder beschreibbar ist.</translation>
    </message>
    <message>
        <source>its description %1 is damaged</source>
        <translation>ihre Beschreibung %1 ist beschädigt</translation>
    </message>
    <message>
        <source>The recovery copy %1 belongs to a running instance of Parvelin.</source>
        <translation>Die Wiederherstellungskopie %1 gehört zu einem laufenden Parvelin.</translation>
    </message>
    <message>
        <source>The recovery copy %1 cannot be removed (%2).</source>
        <translation>Die Wiederherstellungskopie %1 kann nicht entfernt werden (%2).</translation>
    </message>
</context>
<context>
    <name>SaveTarget</name>
    <message>
        <source>%1<byte value="xd"/>
Replace the existing file?</source>
        <translation>%1<byte value="xd"/>
Die vorhandene Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Some settings in %1 cannot be read and keep their usual values:</source>
        <translation>Einige Einstellungen in %1 können nicht gelesen werden und behalten ihre üblichen Werte:</translation>
    </message>
</context>
<context>
    <name>SortCommand</name>
    <message>
        <source>Cannot create a folder for sorting in %1 (%2)</source>
        <translation>In %1 kann kein Ordner zum Sortieren angelegt werden (%2)</translation>
    </message>
    <message>
        <source><byte value="xd"/>
    %1    <byte value="xd"/>
    </source>
        <translation><byte value="xd"/>
    %1    <byte value="xd"/>
    </translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
    </source>
        <translation>%1<byte value="xd"/>
    </translation>
    </message>
    <message>
        <source>Your data tree is unchanged.</source>
        <translation>Ihr Datenbaum ist unverändert.</translation>
    </message>
    <message>
        <source>It was stopped before it had finished.</source>
        <translation>Es wurde angehalten, bevor es fertig war.</translation>
    </message>
    <message>
        <source>It ended with exit code %1.</source>
        <translation>Es endete mit dem Rückgabewert %1.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
    File PARVSORT.X is missing!    <byte value="xd"/>
    Unable to sort your data tree.</source>
        <translation><byte value="xd"/>
    Die Datei PARVSORT.X fehlt!    <byte value="xd"/>
    Ihr Datenbaum kann nicht sortiert werden.</translation>
    </message>
    <message>
        <source>The sorter PARVSORT.X could not be started.</source>
        <translation>Das Sortierprogramm PARVSORT.X konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The sorter ended without sorting your data tree.</source>
        <translation>Das Sortierprogramm endete, ohne Ihren Datenbaum zu sortieren.</translation>
    </message>
    <message>
        <source>The entire list was sorted, not only the focused branch. The whole outline is shown again.</source>
        <translation>Die ganze Liste wurde sortiert, nicht nur der fokussierte Zweig. Die ganze Gliederung wird wieder gezeigt.</translation>
    </message>
    <message>
        <source>The sorter&apos;s answer does not fit the outline that was given to it</source>
        <translation>Die Antwort des Sortierprogramms passt nicht zu der Gliederung, die ihm übergeben wurde</translation>
    </message>
</context>
<context>
    <name>SortWaitWindow</name>
    <message>
        <source>Sorting</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Sorting in progress!</source>
        <translation>Sortierung läuft!</translation>
    </message>
</context>
<context>
    <name>StateFolder</name>
    <message>
        <source>The folder %1 is a symbolic link</source>
        <translation>Der Ordner %1 ist ein symbolischer Link</translation>
    </message>
    <message>
        <source>The folder %1 belongs to another user</source>
        <translation>Der Ordner %1 gehört einem anderen Benutzer</translation>
    </message>
</context>
<context>
    <name>TreeFile</name>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>indented more than one level</source>
        <translation>um mehr als eine Ebene eingerückt</translation>
    </message>
    <message>
        <source>indented more than one level below the line before</source>
        <translation>um mehr als eine Ebene tiefer eingerückt als die Zeile davor</translation>
    </message>
    <message>
        <source>longer than 4,096 bytes</source>
        <translation>länger als 4.096 Bytes</translation>
    </message>
</context>
<context>
    <name>UndoCommands</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
</context>
<context>
    <name>UndoStep</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Add Child</source>
        <translation>Unterelement hinzufügen</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Indent</source>
        <translation>Einrücken</translation>
    </message>
    <message>
        <source>Outdent</source>
        <translation>Ausrücken</translation>
    </message>
</context>
<context>
    <name>ViewStore</name>
    <message>
        <source>%1. Parvelin remembers no views of files until it is started again.</source>
        <translation>%1. Parvelin merkt sich bis zum nächsten Start keine Ansichten von Dateien.</translation>
    </message>
</context>
<context>
    <name>WindowLayout</name>
    <message>
        <source> &amp;Add parent</source>
        <translation> &amp;Neues Element</translation>
    </message>
    <message>
        <source> Add &amp;child</source>
        <translation> &amp;Unterelement</translation>
    </message>
    <message>
        <source> &amp;Edit item</source>
        <translation> Element ä&amp;ndern</translation>
    </message>
    <message>
        <source> &amp;Delete item</source>
        <translation> Element &amp;löschen</translation>
    </message>
    <message>
        <source> &amp;Add</source>
        <translation> &amp;Neu</translation>
    </message>
    <message>
        <source> &amp;Child</source>
        <translation> &amp;Unter</translation>
    </message>
    <message>
        <source> &amp;Edit</source>
        <translation> Ä&amp;ndern</translation>
    </message>
    <message>
        <source> &amp;Delete</source>
        <translation> &amp;Löschen</translation>
    </message>
</context>
</TS>
