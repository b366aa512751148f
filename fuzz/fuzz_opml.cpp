// Any bytes as an OPML file: the reader gives an outline within the limits or refuses the file
// with a message, and what it gives comes back unchanged through an OPML export.
#include "FuzzSupport.h"

#include "interchange/OpmlReader.h"
#include "interchange/OpmlWriter.h"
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
        outline = OpmlReader::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const InterchangeError &) {
        return 0;
    }
    checkLimits(outline);
    const ImportedOutline back = OpmlReader::read(OpmlWriter::write(outline.root));
    if (!(back.root.children == outline.root.children)) {
        std::fprintf(stderr, "An OPML export does not read back as the outline it was made from.\n");
        std::abort();
    }
    ImportFitting::fit(outline, EntryTreeBuilder::MaxLevels, EntryTreeBuilder::MaxItems);
    return 0;
}
