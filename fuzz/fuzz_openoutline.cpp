// Any bytes as an outline file in the Files folder, loaded into an outline document (no
// window). A file the load refuses throws RecordTableError and leaves the tree, the table and
// the file name as they were; a file it loads gives one item per record, its pictures decode,
// and saving the outline and loading it back gives the same tree (or the save fails cleanly).
#include "FuzzSupport.h"

#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"

#include <QGuiApplication>

#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace
{

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The document and the files of the run, made once for the whole run.
struct Session {
    Session()
    {
        const QString root = FuzzSupport::scratchFolder();
        QDir(root).mkpath(QStringLiteral("Files"));
        files = root + QStringLiteral("/Files");
        input = files + QStringLiteral("/Input.cds");
        copy = root + QStringLiteral("/Copy.cds");
    }
    OutlineDocument document;
    QString files;
    QString input;
    QString copy;
};
Session *session = nullptr;

// Each item's name, description, link and comments, nested as in the tree.
QString contents(const OutlineItem &node)
{
    QStringList items;
    for (int i = 0; i < node.count(); ++i) {
        const OutlineItem &item = *node.child(i);
        items << QStringList{item.name(), item.description(), item.link(), item.comments()}.join(QChar(0x1F)) +
                     QLatin1Char('(') + contents(item) + QLatin1Char(')');
    }
    return items.join(QChar(0x1E));
}

// The loaded outline, saved to another file and loaded back, is the same tree.
void requireRoundTrip(OutlineDocument &document)
{
    const QString loaded = contents(*document.model()->root());
    try {
        document.save(session->copy);
    } catch (const RecordTableError &) {
        return; // e.g. record numbers beyond a Smallint: refused, as it must be
    }
    document.load(session->copy);
    if (contents(*document.model()->root()) != loaded)
        fail("saving the outline and loading it back changed it");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.qpa.*=false");
    FuzzSupport::silenceQtMessages();
    new QGuiApplication(*argc, *argv);
    session = new Session;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OutlineDocument &document = session->document;
    FuzzSupport::writeInput(session->input, data, size);

    OutlineModel &tree = *document.model();
    const int itemsBefore = tree.totalCount();
    const OutlineItem *firstBefore = tree.Count() > 0 ? tree.topItem(0) : nullptr;
    const QString fileBefore = document.fileName();
    const int recordsBefore = document.fileRecords().active() ? document.fileRecords().recordCount() : -1;
    try {
        document.load(session->input);
    } catch (const RecordTableError &) {
        if (QDir(session->files).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("Input.cds")})
            fail("reading the file left other files in its folder");
        if (tree.totalCount() != itemsBefore || (tree.Count() > 0 ? tree.topItem(0) : nullptr) != firstBefore)
            fail("a refused file changed the tree");
        if (document.fileName() != fileBefore ||
            (document.fileRecords().active() ? document.fileRecords().recordCount() : -1) != recordsBefore)
            fail("a refused file changed the open outline");
        return 0;
    }
    if (QDir(session->files).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("Input.cds")})
        fail("reading the file left other files in its folder");
    if (tree.totalCount() != document.fileRecords().recordCount())
        fail("the tree does not hold one item per record");
    if (document.fileName() != session->input || document.needsSave())
        fail("a loaded file is not the open outline");
    for (int i = 0; i < tree.Count(); ++i)
        (void)ItemParts::photo(*tree.topItem(i)).image();
    requireRoundTrip(document);
    return 0;
}
