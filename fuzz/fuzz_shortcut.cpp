// Any bytes as an Internet shortcut file: the reader gives the value of one line at most, and
// any path is split into its extension without fault.
#include "FuzzSupport.h"

#include "import/ShortcutReader.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString input = FuzzSupport::scratchFolder() + QStringLiteral("/Input.url");
    FuzzSupport::writeInput(input, data, size);

    const QString url = ShortcutReader::ReadShortcutUrl(input);
    if (url.contains(QLatin1Char('\n')) || url.size() > ShortcutReader::kMaxLineLength) {
        std::fprintf(stderr, "The address read is not the value of one line.\n");
        std::abort();
    }
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (ShortcutReader::isShortcutPath(path) && !path.toUpper().contains(QLatin1String(".URL"))) {
        std::fprintf(stderr, "A path without \".URL\" passed for a shortcut.\n");
        std::abort();
    }
    return 0;
}
