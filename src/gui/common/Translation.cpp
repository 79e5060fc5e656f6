// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/Translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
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
