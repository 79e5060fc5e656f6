// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/Convert.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "core/files/AtomicFile.h"
#include "core/files/MappedFile.h"
#include "core/files/StdioFile.h"
#include "core/files/TreeFile.h"
#include "core/text/ShortText.h"

namespace {

// Every reader takes the bytes as they are in the file; only OPML that the plain reader leaves
// to the XML library is copied (the library parses in place).
ImportReport readFormat(std::string_view data, OutlineFormat format, const ItemSink& add,
                        const TitleSink& title) {
    switch (format) {
        case OutlineFormat::Tree: {
            TreeReader reader(add);
            // For a tree file, the only thing the report carries is the reader's count of
            // shortened lines.
            reader.consume(data, true);
            ImportReport report;
            report.cutTexts = reader.report().cutLines;
            return report;
        }
        case OutlineFormat::Opml: {
            // The plain reader fills report only when it succeeds; otherwise that report is
            // dropped and the bytes are copied, because readOpml parses its buffer in place.
            if (ImportReport report; readPlainOpml(data, add, report, title)) return report;
            std::string copy(data);
            return readOpml(copy, add, title);
        }
        case OutlineFormat::Markdown:
            return readMarkdown(data, add);
        case OutlineFormat::Text:
            return readIndentedText(data, add);
    }
    // Reached only for a value outside the enum's four cases; it gives an empty report.
    return {};
}

}  // namespace

// Errors of the input name it; the writers' own errors pass unchanged.
ImportReport readOutlineFile(const std::string& in, OutlineFormat format, const ItemSink& add,
                             const TitleSink& title) {
    // The mapped bytes stay valid for as long as file lives, which covers the whole parse below.
    const MappedFile file(in);
    try {
        ImportReport report = readFormat(file.bytes(), format, add, title);
        // Shortened by another program while read: what was read is not the file.
        if (file.changed())
            throw StreamError(
                {PARVELIN_TR_NOOP("Files", "%1: the file changed while it was read"), {in}});
        return report;
    } catch (const FormatError& e) {
        throw FormatError({PARVELIN_TR_NOOP("Convert", "%1: %2"), {in, e.message()}});
    } catch (const OutlineError& e) {
        throw FormatError({PARVELIN_TR_NOOP("Convert", "%1: %2"), {in, e.message()}});
    }
}

// Takes the last path component and strips its last extension unless the dot starts the name. For
// example, "/a/notes.v2.tre" gives "notes.v2" and ".hidden" stays ".hidden".
std::string titleOfFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The extension is compared in upper case, so "Notes.TRE" is a tree file. Only the last component
// is searched, so "dir.md/file" has no format, and a name ending in "." has an empty extension and
// gets none.
std::optional<OutlineFormat> formatOfFileName(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string ext = upperCaseAscii(name.substr(dot + 1));
    if (ext == "TRE") return OutlineFormat::Tree;
    if (ext == "OPML") return OutlineFormat::Opml;
    if (ext == "MD") return OutlineFormat::Markdown;
    if (ext == "TXT") return OutlineFormat::Text;
    return std::nullopt;
}

ImportReport convertOutlineFile(const std::string& in, const std::string& out) {
    const auto from = formatOfFileName(in);
    const auto to = formatOfFileName(out);
    // The input is checked before the output, so when both are unknown the error names IN.
    for (const auto* name : {&in, &out})
        if (!formatOfFileName(*name))
            throw FormatError(
                {PARVELIN_TR_NOOP("Convert",
                                  "%1: unknown file type (use .tre, .opml, .md or .txt)"),
                 {*name}});
    // The outline's title: an OPML input's own, else the input's name.
    std::string title = titleOfFileName(in);
    // title is captured by reference, so the title function returns whatever the reader's title
    // sink has set by the time the writer asks for it.
    return writeOutlineFile(
        out, *to,
        [&](const ItemSink& add) {
            return readOutlineFile(in, *from, add, [&title](std::string_view t) {
                if (!t.empty()) title = t;
            });
        },
        [&] { return title; });
}

std::string outputTarget(const std::string& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With ec, a missing path gives a not-found status instead of throwing, so new files pass both
    // checks.
    const fs::file_status st = fs::status(out, ec);
    if (fs::is_directory(st))
        throw FileCreateError(
            {PARVELIN_TR_NOOP("Files", "Cannot create file %1: it is a folder"), {out}});
    // faccessat alone would let root through; the mode test also refuses a file that has no write
    // bit for anyone.
    if (fs::exists(st)) {
        // A file no one may write is refused (also when root could replace it).
        if (::faccessat(AT_FDCWD, out.c_str(), W_OK, AT_EACCESS) != 0 ||
            (st.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                                 fs::perms::others_write)) == fs::perms::none)
            throw FileCreateError(
                {PARVELIN_TR_NOOP("Files", "Cannot create file %1: the file is read-only"), {out}});
    }
    // Through a symbolic link the file it points to is replaced, not the link.
    if (fs::is_symlink(fs::symlink_status(out, ec))) {
        // weakly_canonical also resolves a dangling link, so its target can be created; on error
        // the link's own name is used.
        const fs::path real = fs::weakly_canonical(out, ec);
        if (!ec) return real.string();
    }
    return out;
}

ImportReport writeOutlineFile(const std::string& out, OutlineFormat format,
                              const std::function<ImportReport(const ItemSink&)>& feed,
                              const std::function<std::string()>& title) {
    // The whole outline goes to a temporary file beside out, renamed over it at the end.
    TempFileBeside temp(outputTarget(out));
    ImportReport report;
    if (format == OutlineFormat::Tree) {
        std::FILE* stream = temp.openStream();
        if (!stream)
            throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"), {out}});
        TreeWriter writer(stream);
        // feed drives the reader, and each item is written as soon as it is read, so the whole
        // outline is never held in memory.
        report = feed([&](int level, std::string_view text) { writer.add(level, text); });
        try {
            writer.finish();
        } catch (const StreamError& e) {
            throw StreamError({PARVELIN_TR_NOOP("Convert", "%1: %2"), {out, e.message()}});
        }
    } else {
        StdioFile f(temp.openStream());
        if (!f) throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"), {out}});
        bool ok = true;
        auto output = [&](std::string_view bytes) {
            // After the first short write, ok stays false and later writes are skipped; the
            // failure is reported once, after finish.
            ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
        };
        std::unique_ptr<OutlineTextWriter> writer;
        if (format == OutlineFormat::Opml) {
            writer = std::make_unique<OpmlWriter>(output, title);
        } else if (format == OutlineFormat::Markdown) {
            writer = std::make_unique<MarkdownWriter>(output);
        } else {
            // Any format other than tree, OPML or Markdown gets the indented-text writer.
            writer = std::make_unique<IndentedTextWriter>(output);
        }
        report = feed([&](int level, std::string_view text) { writer->add(level, text); });
        writer->finish();
        // Losses of the writer are added to those of the reader, so one report covers both.
        report.lostEmptyItems += writer->lost().emptyItems;
        report.lostTrailingBlanks += writer->lost().trailingBlanks;
        // fclose flushes buffered bytes, so a failing close counts as a failed write too.
        if (!ok || std::fclose(f.release()) != 0)
            throw StreamError({PARVELIN_TR_NOOP("Files", "%1: Stream write error"), {out}});
    }
    try {
        // The temporary file replaces out only here; commit errors get the output name added in
        // front.
        temp.commit();
    } catch (const StreamError& e) {
        throw StreamError({PARVELIN_TR_NOOP("Convert", "%1: %2"), {out, e.message()}});
    }
    return report;
}
