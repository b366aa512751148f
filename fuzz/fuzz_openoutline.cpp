// Any bytes as an outline file in the Files folder, loaded into the main window's tree
// (offscreen). A file the load refuses throws RecordTableError and leaves the tree, the table
// and CURRFILE_NAME as they were; a file it loads gives one item per record, the tree paints,
// and saving the outline and loading it back gives the same tree (or the save fails cleanly).
#include "FuzzSupport.h"

#include "app/TOutline1.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"
#include "platform/ScriptedDialogs.h"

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

// The program's window in a root folder of its own, made once for the whole run.
struct Session {
    Session()
    {
        window.FormShow();
        window.show();
        files = window.ROOTPATH + window.FILE_DELIM + QStringLiteral("Files");
        input = files + window.FILE_DELIM + QStringLiteral("Input.cds");
        copy = window.ROOTPATH + window.FILE_DELIM + QStringLiteral("Copy.cds");
    }

    ScriptedDialogs dialogs;
    TOutline1 window;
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
        items << QStringList{item.part(OutlineItem::NamePos).TagString,
                             item.part(OutlineItem::DescriptionPos).TagString,
                             item.part(OutlineItem::IconPos).TagString, item.lastPart().TagString}
                         .join(QChar(0x1F)) +
                     QLatin1Char('(') + contents(item) + QLatin1Char(')');
    }
    return items.join(QChar(0x1E));
}

// The loaded outline, saved to another file and loaded back, is the same tree.
void requireRoundTrip(TOutline1 &window)
{
    const QString loaded = contents(*window.TreeView1->outline()->root());
    try {
        window.SaveOutlineFile(session->copy);
    } catch (const RecordTableError &) {
        return; // e.g. record numbers beyond a Smallint: refused, as it must be
    }
    window.ClientDataSet1.discard();
    window.OpenDataFile(session->copy);
    if (contents(*window.TreeView1->outline()->root()) != loaded)
        fail("saving the outline and loading it back changed it");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.qpa.*=false");
    FuzzSupport::silenceQtMessages();
    new VantrelApplication(*argc, *argv);
    // The window takes the working directory as its root folder; libFuzzer then needs its own
    // back for the corpus folders named on the command line.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(FuzzSupport::scratchFolder());
    session = new Session;
    QDir::setCurrent(previous);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TOutline1 &window = session->window;
    // The outline of the previous input is dropped unwritten, so nothing writes over this one.
    window.ClientDataSet1.discard();
    session->dialogs.shown.clear();
    FuzzSupport::writeInput(session->input, data, size);

    OutlineModel &tree = *window.TreeView1->outline();
    const int itemsBefore = tree.totalCount();
    const OutlineItem *firstBefore = tree.Count() > 0 ? tree.topItem(0) : nullptr;
    const QString fileBefore = window.CURRFILE_NAME;
    try {
        window.OpenDataFile(session->input);
    } catch (const RecordTableError &) {
        if (QDir(session->files).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("Input.cds")})
            fail("reading the file left other files in its folder");
        if (tree.totalCount() != itemsBefore || (tree.Count() > 0 ? tree.topItem(0) : nullptr) != firstBefore)
            fail("a refused file changed the tree");
        if (window.CURRFILE_NAME != fileBefore || window.ClientDataSet1.active())
            fail("a refused file changed the open outline");
        return 0;
    }
    if (QDir(session->files).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("Input.cds")})
        fail("reading the file left other files in its folder");
    if (tree.totalCount() != window.ClientDataSet1.recordCount())
        fail("the tree does not hold one item per record");
    if (window.CURRFILE_NAME != session->input || window.NEEDSAVE_FLG)
        fail("a loaded file is not the open outline");
    (void)window.TreeView1->grab();
    requireRoundTrip(window);
    return 0;
}
