// Any bytes as an import file of one format: the reader gives an outline within the limits or
// refuses the file with a message, an export of what it gives in the same format reads back as
// the format promises, and fitting it to fewer levels keeps within the limits. Built once per
// format, named by a compile definition: FUZZ_FORMAT_OPML, FUZZ_FORMAT_BOOKMARKS or
// FUZZ_FORMAT_MARKDOWN.
#include "FuzzSupport.h"

#include "interchange/EntryTreeBuilder.h"
#include "interchange/ImportFitting.h"
#include "interchange/InterchangeError.h"

#if defined(FUZZ_FORMAT_OPML)
#include "interchange/OpmlReader.h"
#include "interchange/OpmlWriter.h"
#elif defined(FUZZ_FORMAT_BOOKMARKS)
#include "interchange/BookmarksReader.h"
#include "interchange/BookmarksWriter.h"
#elif defined(FUZZ_FORMAT_MARKDOWN)
#include "interchange/MarkdownReader.h"
#include "interchange/MarkdownWriter.h"
#else
#error "Define FUZZ_FORMAT_OPML, FUZZ_FORMAT_BOOKMARKS or FUZZ_FORMAT_MARKDOWN."
#endif

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}

#if defined(FUZZ_FORMAT_OPML)

constexpr int kFittedLevels = EntryTreeBuilder::MaxLevels;

ImportedOutline readFile(const QByteArray &bytes)
{
    return OpmlReader::read(bytes);
}

// What an OPML file gives comes back unchanged through an OPML export.
void checkExport(const ImportedOutline &outline)
{
    const ImportedOutline back = OpmlReader::read(OpmlWriter::write(outline.root));
    if (!(back.root.children == outline.root.children))
        fail("An OPML export does not read back as the outline it was made from.");
}

#elif defined(FUZZ_FORMAT_BOOKMARKS)

constexpr int kFittedLevels = 3;

ImportedOutline readFile(const QByteArray &bytes)
{
    return BookmarksReader::read(bytes);
}

// A bookmarks export reads back with as many levels.
void checkExport(const ImportedOutline &outline)
{
    if (outline.root.children.empty())
        return;
    const ImportedOutline back = BookmarksReader::read(BookmarksWriter::write(outline.root));
    if (back.root.subLevels() != outline.root.subLevels())
        fail("A bookmarks export does not read back with the same levels.");
}

#elif defined(FUZZ_FORMAT_MARKDOWN)

constexpr int kFittedLevels = 5;

const QString &photoFolder()
{
    static const QString folder = FuzzSupport::scratchFolder();
    return folder;
}

ImportedOutline readFile(const QByteArray &bytes)
{
    return MarkdownReader::read(bytes, photoFolder());
}

// A Markdown export reads back with the same items and levels.
void checkExport(const ImportedOutline &outline)
{
    const MarkdownWriter::Result written = MarkdownWriter::write(outline.root, QStringLiteral("photos"));
    const ImportedOutline back = MarkdownReader::read(written.text, photoFolder());
    if (back.root.itemCount() != outline.root.itemCount() || back.root.subLevels() != outline.root.subLevels())
        fail("A Markdown export does not read back with the same items and levels.");
}

#endif

// An outline an import gives never holds more items or levels than an outline can.
void checkLimits(const ImportedOutline &outline)
{
    if (outline.root.descendantCount() > EntryTreeBuilder::MaxItems ||
        outline.root.subLevels() > EntryTreeBuilder::MaxLevels)
        fail("The import holds more items or levels than an outline can.");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ImportedOutline outline;
    try {
        outline = readFile(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const InterchangeError &) {
        return 0;
    }
    checkLimits(outline);
    checkExport(outline);
    ImportFitting::fit(outline, kFittedLevels, EntryTreeBuilder::MaxItems);
    return 0;
}
