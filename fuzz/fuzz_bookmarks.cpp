// Any bytes as a browser bookmarks file: the reader gives an outline within the limits or refuses
// the file with a message, and a bookmarks export of what it gives reads back with as many levels.
#include "FuzzSupport.h"

#include "interchange/BookmarksReader.h"
#include "interchange/BookmarksWriter.h"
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
    ImportedOutline outline;
    try {
        outline = BookmarksReader::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const InterchangeError &) {
        return 0;
    }
    checkLimits(outline);
    if (!outline.root.children.empty()) {
        const ImportedOutline back = BookmarksReader::read(BookmarksWriter::write(outline.root));
        if (back.root.subLevels() != outline.root.subLevels()) {
            std::fprintf(stderr, "A bookmarks export does not read back with the same levels.\n");
            std::abort();
        }
    }
    ImportFitting::fit(outline, 3, EntryTreeBuilder::MaxItems);
    return 0;
}
