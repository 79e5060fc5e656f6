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

QString translated(const Message& message) {
    QString out;
    if (!message.translatable()) {
        out = toDisplay(message.source());
    } else {
        std::vector<QString> args;
        args.reserve(message.args().size());
        for (const Message& a : message.args()) args.push_back(translated(a));
        out = substituteArgs(
            QCoreApplication::translate(message.context(), message.source().c_str()), args);
    }
    for (const Message& m : message.following()) out += translated(m);
    return out;
}

int installTranslations(const std::string& executableDir, const QString& locale) {
    const QLocale wanted = locale.isEmpty() ? QLocale::system() : QLocale(locale);
    int installed = 0;
    const auto install = [&](const QString& name, const QString& folder) {
        auto* translator = new QTranslator(QCoreApplication::instance());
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
    return installed;
}

namespace {

std::string translatedWith(const QTranslator& translator, const Message& message) {
    std::string out;
    if (!message.translatable()) {
        out = message.source();
    } else {
        std::vector<std::string> args;
        args.reserve(message.args().size());
        for (const Message& a : message.args()) args.push_back(translatedWith(translator, a));
        const QString text = translator.translate(message.context(), message.source().c_str());
        out = substituteArgs(text.isEmpty() ? message.source() : text.toStdString(), args);
    }
    for (const Message& m : message.following()) out += translatedWith(translator, m);
    return out;
}

}  // namespace

std::function<std::string(const Message&)> commandLineTranslator(const std::string& executableDir,
                                                                 const QString& locale) {
    auto translator = std::make_shared<std::optional<QTranslator>>();
    return [translator, executableDir, locale](const Message& message) {
        if (!translator->has_value()) {
            translator->emplace();
            const std::string folder =
                findProgramFolder(executableDir, kTranslationsSubdir, ProgramFileKind::Data);
            if (!folder.empty())
                (void)(*translator)
                    ->load(locale.isEmpty() ? QLocale::system() : QLocale(locale),
                           QStringLiteral("parvelin"), QStringLiteral("_"),
                           QFile::decodeName(folder.c_str()), QStringLiteral(".qm"));
        }
        return translatedWith(**translator, message);
    };
}
