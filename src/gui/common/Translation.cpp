// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/Translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

#include "core/settings/ProgramFiles.h"
#include "gui/common/MessageBox.h"

namespace {

// A message in the user's language, in String: its text through lookup (context, source),
// then each argument the same way, put in at its %1, %2 ...; a text that is not translatable
// goes through verbatim. The messages that follow it are added the same way.
template <typename String, typename Verbatim, typename Lookup>
String translatedBy(const Message& message, const Verbatim& verbatim, const Lookup& lookup) {
    String out;
    // A non-translatable message is passed through verbatim and takes no arguments, but the
    // messages following it are still added.
    if (!message.translatable()) {
        out = verbatim(message.source());
    } else {
        std::vector<String> args;
        args.reserve(message.args().size());
        // Arguments are translated first, recursively, so a translatable argument appears in the
        // user's language too.
        for (const Message& a : message.args())
            args.push_back(translatedBy<String>(a, verbatim, lookup));
        // The looked-up text gets the translated arguments at its %1, %2 ... placeholders.
        out = substituteArgs(lookup(message.context(), message.source()), args);
    }
    // Each following message is translated on its own, with its own arguments, and appended.
    for (const Message& m : message.following()) out += translatedBy<String>(m, verbatim, lookup);
    return out;
}

}  // namespace

QString translated(const Message& message) {
    return translatedBy<QString>(
        message, [](const std::string& bytes) { return toDisplay(bytes); },
        [](const char* context, const std::string& source) {
            return QCoreApplication::translate(context, source.c_str());
        });
}

int installTranslations(const std::string& executableDir, const QString& locale) {
    // An empty locale means the system's locale.
    const QLocale wanted = locale.isEmpty() ? QLocale::system() : QLocale(locale);
    int installed = 0;
    const auto install = [&](const QString& name, const QString& folder) {
        // Parented to the application, so an installed translator lives as long as it does; one
        // that fails to load or install is deleted right away.
        auto* translator = new QTranslator(QCoreApplication::instance());
        // An empty folder (no Qt translations path, or no program folder found) skips loading;
        // load looks in folder for name_ files matching the wanted locale.
        if (!folder.isEmpty() &&
            translator->load(wanted, name, QStringLiteral("_"), folder, QStringLiteral(".qm")) &&
            QCoreApplication::installTranslator(translator)) {
            ++installed;
            return;
        }
        delete translator;
    };
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Parvelin's own: found as the help file is, in translations/ beside the program (the build
    // folder) or in the installed data folder.
    const std::string folder =
        findProgramFolder(executableDir, kTranslationsSubdir, ProgramFileKind::Data);
    install(QStringLiteral("parvelin"), QFile::decodeName(folder.c_str()));
    // Counts only successful installs, so the result is 0, 1 or 2.
    return installed;
}

std::function<std::string(const Message&)> commandLineTranslator(const std::string& executableDir,
                                                                 const QString& locale) {
    // The optional sits behind a shared pointer, so every copy of the returned function shares one
    // translator. It is built only on the first message, which keeps creating this function cheap.
    auto translator = std::make_shared<std::optional<QTranslator>>();
    return [translator, executableDir, locale](const Message& message) {
        if (!translator->has_value()) {
            translator->emplace();
            const std::string folder =
                findProgramFolder(executableDir, kTranslationsSubdir, ProgramFileKind::Data);
            // With no folder, or a failed load, the translator stays empty, and every lookup falls
            // back to the source text below.
            if (!folder.empty())
                (void)(*translator)
                    ->load(locale.isEmpty() ? QLocale::system() : QLocale(locale),
                           QStringLiteral("parvelin"), QStringLiteral("_"),
                           QFile::decodeName(folder.c_str()), QStringLiteral(".qm"));
        }
        const QTranslator& t = **translator;
        return translatedBy<std::string>(
            message, [](const std::string& bytes) { return bytes; },
            [&t](const char* context, const std::string& source) {
                const QString text = t.translate(context, source.c_str());
                // An empty translation means none was found, so the source bytes are used;
                // otherwise the text is returned as UTF-8.
                return text.isEmpty() ? source : text.toStdString();
            });
    };
}
