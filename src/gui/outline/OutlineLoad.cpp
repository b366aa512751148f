// Loading an outline file into the tree.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "storage/OutlineFieldPos.h"
#include "storage/OutlineFiles.h"
#include "storage/OutlineWalk.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <optional>

namespace {

namespace F = OutlineFieldPos;

// Empties the tree for a load and ends its bulk update and the load's quiet time however the
// filling ends. While it lasts, selecting each record's parent does not reach the view.
class TreeFilling
{
public:
    explicit TreeFilling(TOutline1 &window) : m_window(window), m_model(*window.TreeView1->outline())
    {
        m_window.SKIP_FLG2 = true;
        m_window.TreeView1->select(nullptr);   // while the old items still exist
        m_quiet.emplace(m_window.TreeView1->selectionModel());
        m_model.beginUpdate();
        m_model.clear();
        m_window.beginPlacing();
    }
    ~TreeFilling()
    {
        m_window.endPlacing();
        m_model.endUpdate();
        m_quiet.reset();
        m_window.SKIP_FLG2 = false;
    }
    TreeFilling(const TreeFilling &) = delete;
    TreeFilling &operator=(const TreeFilling &) = delete;

private:
    TOutline1 &m_window;
    OutlineModel &m_model;
    std::optional<QSignalBlocker> m_quiet;
};

// The icon type of a record with a Type; a record without one keeps the type before it.
void takeIconType(TOutline1 &window)
{
    const QString type = window.ClientDataSet1.text(F::Type).trimmed();
    bool isNumber = false;
    const int number = type.toInt(&isNumber);
    if (isNumber)
        window.ICON_TYPE = number;
    if (window.ICON_TYPE == 1)
        window.ICON_PATH = window.ICON_PATH1;
    else if (window.ICON_TYPE == 2)
        window.ICON_PATH = window.ICON_PATH2;
}

int intValue(const RecordTable &table, int position)
{
    return int(table.value(position).toLongLong());
}

} // namespace

// The whole file is read and checked before the tree is touched: a file that cannot be read
// leaves the outline shown before, its table and CURRFILE_NAME as they were.
void TOutline1::OpenDataFile(const QString &WrkPath)
{
    OutlineFiles::writeBack(ClientDataSet1);
    RecordTable loaded;
    OutlineFiles::read(WrkPath, loaded);
    ClientDataSet1.discard();
    ClientDataSet1.swap(loaded);
    CURRFILE_NAME = WrkPath;

    int highest = 0;
    {
        TreeFilling filling(*this);
        setRecordBound(true);
        resetRecNosInUse(0);
        ClientDataSet1.setIndexFieldNames(QStringLiteral("ID"));
        for (ClientDataSet1.first(); !ClientDataSet1.eof(); ClientDataSet1.next()) {
            takeIconType(*this);
            const bool nested = SelectParentItem();
            const int recNo = intValue(ClientDataSet1, F::ID);
            AddToTree(ClientDataSet1.text(F::UrlPath), ClientDataSet1.text(F::Name),
                      ClientDataSet1.text(F::Description), recNo, intValue(ClientDataSet1, F::Index),
                      nested ? intValue(ClientDataSet1, F::Level) - 1 : 0);
            highest = qMax(highest, recNo);
        }
    }
    TreeView1->ExpandAll();
    resetRecNosInUse(highest);

    if (TreeView1->Count() > 0) {
        OutlineItem *first = TreeView1->outline()->topItem(0);
        TreeView1->select(first);
        WKRECNO = first->Tag;
        ShowSelectedItem();
    }
    setWindowTitle(QStringLiteral("Pellworth Vantrel - ") + CURRFILE_NAME);
    NEEDSAVE_FLG = false;
    TREEITEM_COUNT = TreeView1->GlobalCount();
    // An empty outline is left browsing: a new record started now would be written as an empty
    // item when the table is closed.
    if (ClientDataSet1.state() == RecordTable::State::Browse && ClientDataSet1.recordCount() > 0)
        ClientDataSet1.edit();
}

// A record of level 2 to 12 goes under the item its position path names. A record of level 1,
// of a level outside 1 to 12, or whose parent cannot be found goes to the top level.
bool TOutline1::SelectParentItem()
{
    const QVariant levelValue = ClientDataSet1.value(F::Level);
    const qint64 level = levelValue.isValid() ? levelValue.toLongLong() : 0;
    if (level < 2 || level > OutlineWalk::MaxDepth)
        return false;
    std::array<int, OutlineWalk::MaxDepth> positions{};
    OutlineItem *parent = nullptr;
    bool complete = true;
    for (int depth = 0; depth < level - 1 && complete; ++depth) {
        const QVariant position = ClientDataSet1.value(F::Index1 + depth);
        complete = position.isValid();
        positions[depth] = int(position.toLongLong());
    }
    if (complete)
        parent = OutlineWalk::itemAtPath(*TreeView1->outline()->root(), positions.data(), int(level) - 1);
    // The parent is handed to AddToTree directly; the view shows its selection after the load.
    setPlacementParent(parent);
    return parent != nullptr;
}
