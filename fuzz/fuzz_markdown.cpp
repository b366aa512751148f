// Any bytes as Markdown notes: the reader gives an outline within the limits or refuses the file
// with a message, and a Markdown export of what it gives reads back with the same items and levels.
#include "FuzzSupport.h"

#include "interchange/MarkdownReader.h"
#include "interchange/MarkdownWriter.h"
#include "interchange/EntryTreeBuilder.h"
#include "interchange/ImportFitting.h"
#include "interchange/InterchangeError.h"

#include <cstdio>
#include <cstdlib>

namespace {

// An outline an import gives never holds more items or levels than an outline can.
void checkLimits(const ImportedOutline &outline)
{
    if (outline.root.descendantCount() > EntryTreeBuilder::MaxItems ||
        outline.root.subLevels() > EntryTreeBuilder::MaxLevels) {
        std::fprintf(stderr, "The import holds more items or levels than an outline can.\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = FuzzSupport::scratchFolder();
    ImportedOutline outline;
    try {
        outline = MarkdownReader::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
                                       folder);
    } catch (const InterchangeError &) {
        return 0;
    }
    checkLimits(outline);
    const MarkdownWriter::Result written = MarkdownWriter::write(outline.root, QStringLiteral("photos"));
    const ImportedOutline back = MarkdownReader::read(written.text, folder);
    if (back.root.itemCount() != outline.root.itemCount() || back.root.subLevels() != outline.root.subLevels()) {
        std::fprintf(stderr, "A Markdown export does not read back with the same items and levels.\n");
        std::abort();
    }
    ImportFitting::fit(outline, 5, EntryTreeBuilder::MaxItems);
    return 0;
}
