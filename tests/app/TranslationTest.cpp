// SPDX-License-Identifier: GPL-3.0-or-later
// The program in German: Parvelin's translation and Qt's own loaded for the locale, the
// core's messages shown translated with their arguments in place, English unchanged without a
// translation; and the outline following a change of the desktop's font.
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTranslator>
#include <cerrno>

#include "core/formats/CommandLine.h"
#include "core/formats/LineScan.h"
#include "core/text/Errors.h"
#include "gui/common/MessageBox.h"
#include "gui/common/Translation.h"
#include "gui/outline/OutlineView.h"
#include "support/GuiTest.h"

namespace {

// Installs the translations of locale for one test and takes them away again.
struct Translations {
    explicit Translations(const char* locale)
        : count(installTranslations(PARVELIN_BIN_DIR, QString::fromLatin1(locale))) {}
    ~Translations() {
        for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    int count;
};

QString menuCaption(QMenuBar& bar, int i) {
    return bar.actions().at(i)->text();
}

using TranslationTest = GuiTest;

TEST_F(TranslationTest, GermanMenusCoreMessagesAndQtsOwnTexts) {
    Translations de("de_DE");
    EXPECT_EQ(de.count, 2);  // qtbase_de and parvelin_de
    app->start();
    // A window made under the translation shows German captions.
    MainWindow german;
    EXPECT_EQ(menuCaption(*german.menuBar(), 0), QStringLiteral("&Datei"));
    EXPECT_EQ(german.openAction->text(), QStringLiteral("Ö&ffnen"));
    // Core messages: the text and each nested message translated, the arguments as given.
    EXPECT_EQ(translated(SaveError("/tmp/x.tre", ENOSPC).message()).left(40),
              QStringLiteral("/tmp/x.tre kann nicht gespeichert werden"));
    EXPECT_EQ(translated(
                  lineError(7, {PARVELIN_TR_NOOP("Formats", "the outline is deeper than %1 levels"),
                                {std::string("256")}})),
              QStringLiteral("Zeile 7: die Gliederung ist tiefer als 256 Ebenen"));
    // An argument's own %1 is not taken for a placeholder.
    EXPECT_EQ(translated({PARVELIN_TR_NOOP("Files", "Cannot open file %1"), {std::string("a%1b")}}),
              QStringLiteral("Die Datei a%1b kann nicht geöffnet werden"));
    // The error report as the user sees it.
    modal::answerWith(ModalResult::Ok);
    runGuarded([] { throw OutlineError(PARVELIN_TR_NOOP("Outline", "Invalid selection")); });
    ASSERT_FALSE(modal::shownWindows().empty());
    EXPECT_EQ(modal::shownWindows().back().text, QStringLiteral("Ungültige Auswahl."));
    // Qt's own dialogs follow the locale through qtbase_de.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("Abbrechen"));
}

// The command line is answered before Qt starts: its texts come from the translation file
// directly, with the names put in as given.
TEST_F(TranslationTest, TheCommandLineSpeaksTheLocalesLanguage) {
    const auto german = commandLineTranslator(PARVELIN_BIN_DIR, QStringLiteral("de_DE"));
    std::string out, err;
    EXPECT_EQ(runCommandLine({"--convert", "caf\xE9.xyz", "b.tre"}, "1", out, err, german), 2);
    EXPECT_EQ(err,
              "parvelin: caf\xE9.xyz: unbekannter Dateityp (.tre, .opml, .md oder .txt "
              "verwenden)\n");
    err.clear();
    EXPECT_EQ(runCommandLine({"--convert", "a.tre"}, "1", out, err, german), 2);
    EXPECT_EQ(err,
              "parvelin: --convert braucht eine Eingabe- und eine Ausgabedatei\n"
              "Aufruf: parvelin --convert [--] EIN AUS\n");
    EXPECT_EQ(runCommandLine({"--help"}, "1", out, err, german), 0);
    EXPECT_EQ(out.substr(0, 30), "Aufruf: parvelin [--] [DATEI]\n");
    // Without a translation for the locale, the English as written.
    const auto english = commandLineTranslator(PARVELIN_BIN_DIR, QStringLiteral("C"));
    out.clear();
    EXPECT_EQ(runCommandLine({"--help"}, "1", out, err, english), 0);
    EXPECT_EQ(out, englishText(commandLineHelp()));
}

TEST_F(TranslationTest, EnglishIsTheSourceTextWithoutATranslation) {
    Translations english("C");
    EXPECT_EQ(english.count, 0);
    const SaveError e("/tmp/x.tre", ENOSPC);
    EXPECT_EQ(translated(e.message()), QString::fromUtf8(e.what()));
    EXPECT_EQ(std::string(e.what()), "Cannot save /tmp/x.tre: No space left on device");
    EXPECT_EQ(menuCaption(*win->menuBar(), 0), QStringLiteral("&File"));
}

TEST_F(TranslationTest, TheOutlineFollowsADesktopFontChangeUnlessTheUserChoseAFont) {
    app->start();  // the stored font is "System": the desktop's
    const QFont before = QApplication::font();
    QFont larger = before;
    larger.setPointSize(before.pointSize() + 10);
    QApplication::setFont(larger);
    QCoreApplication::processEvents();
    EXPECT_EQ(app->view().font().pointSize(), larger.pointSize());
    QFont chosen(QStringLiteral("DejaVu Serif"), 13);
    app->view().setFont(chosen);
    QApplication::setFont(before);
    QCoreApplication::processEvents();
    EXPECT_EQ(app->view().font().pointSize(), 13);
}

}  // namespace
