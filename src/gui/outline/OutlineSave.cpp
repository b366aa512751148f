// Saving the tree to an outline file.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "storage/OutlineFiles.h"
#include "storage/OutlineRecordWriter.h"
#include "storage/OutlineSchema.h"
#include "storage/OutlineWalk.h"

#include <QDateTime>

namespace {

// After a save every written item is bound to its own record in the new file, so selecting it
// shows and edits that record, never the record another item had in the file loaded before.
void bindItemsToSavedRecords(TOutline1 &window)
{
    window.resetRecNosInUse(OutlineWalk::renumber(*window.TreeView1->outline()->root()));
    OutlineItem *selected = window.TreeView1->Selected();
    // The look-up keeps the order the save set.
    if (selected && window.ClientDataSet1.locate(QStringLiteral("ID"), selected->Tag)) {
        window.WKRECNO = selected->Tag;
        window.setRecordBound(true);
    } else {
        window.setRecordBound(false);
    }
}

} // namespace

// The new file replaces the old one only once it is complete. A save that fails leaves the old
// file and the table of the outline open before as they were, and NEEDSAVE_FLG set.
void TOutline1::SaveOutlineFile(const QString &WrkPath)
{
    // The open outline's unwritten record changes go to its own file first (when that is
    // another file: otherwise the save replaces it anyway).
    if (ClientDataSet1.active() && !OutlineFiles::samePath(ClientDataSet1.fileName(), WrkPath))
        OutlineFiles::writeBack(ClientDataSet1);

    RecordTable previous;
    previous.swap(ClientDataSet1);
    try {
        ClientDataSet1.setFieldDefs(OutlineSchema::fields());
        ClientDataSet1.setFileName(WrkPath);
        ClientDataSet1.createDataSet();
        ClientDataSet1.setIndexFieldNames(QStringLiteral("Level;FullPath"));
        WriteTreeRecords();
    } catch (...) {
        ClientDataSet1.discard();
        ClientDataSet1.swap(previous);
        throw;
    }
    previous.discard();
    NEEDSAVE_FLG = false;
    bindItemsToSavedRecords(*this);
}

void TOutline1::WriteTreeRecords()
{
    OutlineRecordWriter writer(ClientDataSet1, QDateTime::currentDateTime());
    writer.write(*TreeView1->outline()->root());
    ClientDataSet1.saveToFile();
}
