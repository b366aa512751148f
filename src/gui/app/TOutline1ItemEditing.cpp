// Editing the item the panel shows: description, comments, photo, icon; deleting and moving.
//
// Only in the editing role (see TOutline1::editedItem) do the panel's exits and buttons change
// an item, and an exit writes only a field the user changed. Each change is an unsaved change of
// the document until Save.
#include "app/TOutline1.h"

#include "document/ItemParts.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "outline/PhotoChoice.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Paths.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

constexpr int kNameLength = 50;   // the width of a record's Name field

// The last entry (the one the picker starts on) holds every kind of picture of the others.
const QString kPhotoFilter = QStringLiteral(
    "Bitmap | *.bmp;|Icon | *.ico;|Jpg | *.jpg;|Jpeg | *.jpeg;|Png | *.png;|Gif | *.gif;|Tif | *.tif;*.tiff;|Wmf | "
    "*.wmf;|All Files | *.bmp;*.ico;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff;*.webp;*.wmf");

} // namespace

void TOutline1::Edit1Exit()
{
    // The name field never renames: a different name makes the panel the form of a new item. An
    // empty name is no error until an item is added with it.
    showPanelRole();
}

void TOutline1::Edit2Exit()
{
    OutlineItem *item = editedItem();
    if (!item || Edit2->text() == m_shownDescription)
        return;
    m_shownDescription = Edit2->text();
    m_document.setDescription(item, Edit2->text());
}

void TOutline1::Memo1Exit()
{
    OutlineItem *item = editedItem();
    if (!item || Memo1->toPlainText() == m_shownComments)
        return;
    m_shownComments = Memo1->toPlainText();
    updateItemStyle();
    m_document.setComments(item, Memo1->toPlainText());
}

void TOutline1::OpnPicBtnClick()
{
    m_settings.WKFILTER = kPhotoFilter;
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Select Photo or Icon.");
    request.filter = m_settings.WKFILTER;
    request.filterIndex = m_settings.HLDFILTER_INDEX;
    request.folder = m_settings.HLDFOLDER;
    const Dialogs::FileResult chosen = Dialogs::instance().openFile(this, request);
    if (!chosen.accepted)
        return;
    // Decoding, scaling and encoding run off the window's thread (input to the windows is held
    // back meanwhile); PhotoChosen takes it from there, for the item the panel edits now.
    const int filterIndex = chosen.filterIndex;
    m_photoTarget = editedItem();
    m_photoChoice->start(chosen.fileName, [this, filterIndex](const QString &path, const PhotoFile::Prepared &photo) {
        ErrorReport::guarded(QStringLiteral("Select Photo"), [&] { PhotoChosen(path, filterIndex, photo); });
    });
}

void TOutline1::PhotoChosen(const QString &path, int filterIndex, const PhotoFile::Prepared &photo)
{
    OutlineItem *item = m_photoTarget && editedItem() == m_photoTarget ? m_photoTarget : nullptr;
    m_photoTarget = nullptr;
    if (!photo.ok())
        throw RecordTableError(
            QStringLiteral("The file %1 cannot be read as a picture: %2").arg(QDir::toNativeSeparators(path), photo.error));
    setPanelPhoto(ItemPicture::fromDecoded(photo.image, photo.bytes));
    const int p = InStrRev(path, m_settings.FILE_DELIM2);
    m_settings.HLDFOLDER = p > 0 ? path.left(p) : QString();
    m_settings.HLDFILTER_INDEX = filterIndex;
    m_panelPhotoPath = path;
    Label3->setText(path);
    if (item)
        m_document.setPhoto(item, panelPhoto(), path);
}

void TOutline1::ClosePicBtnClick()
{
    setPanelPhoto(ItemPicture());
    m_panelPhotoPath.clear();
    // The photo path tag goes too, so the next save does not bring the photo back.
    if (OutlineItem *item = editedItem())
        m_document.clearPhoto(item);   // the path label then shows the name path again
}

void TOutline1::RDICON1Change()
{
    if (SKIP_FLG)
        return;
    if (RDICON1->isChecked()) {
        ICON_TYPE = 1;
        ICON_PATH = m_settings.ICON_PATH1;
    }
    if (RDICON2->isChecked()) {
        ICON_TYPE = 2;
        ICON_PATH = m_settings.ICON_PATH2;
    }
    if (OutlineItem *item = editedItem()) {
        updateItemStyle();
        m_document.setIconType(item, ICON_TYPE);
    }
}

namespace {

// The item shown after item is deleted: the next one below the same parent, else the one before
// it, else its parent (nullptr: none).
OutlineItem *itemAfterDelete(OutlineItem *item)
{
    const OutlineItem *siblings = item->parentNode();
    const int row = item->Index();
    if (row + 1 < siblings->count())
        return siblings->child(row + 1);
    if (row > 0)
        return siblings->child(row - 1);
    return item->parent();
}

} // namespace

void TOutline1::TDelBtnClick()
{
    OutlineItem *selected = TreeView1->Selected();
    if (WKLEVEL == 0 || !selected)
        return;
    const QString question = QStringLiteral("Do you want to Delete this Item and Sub Items below it - ") +
                             ItemParts::name(*selected) + QStringLiteral(" ?");
    if (!Dialogs::instance().question(this, question))
        return;
    OutlineItem *next = itemAfterDelete(selected);
    TreeView1->select(nullptr);
    clearPanel();
    m_document.removeItem(selected);
    // The keys go on working in the tree, on the item that takes the deleted one's place.
    WKLEVEL = 0;
    if (next) {
        TreeView1->select(next);
        TreeView1->scrollTo(m_document.model()->indexFromItem(next));
    }
    TreeView1->setFocus();
}

void TOutline1::UndoBtnClick()
{
    Edit1->setFocus();
    // The form of a new top-level item: what the panel showed of the selected item goes, what the
    // user has typed for a new item stays.
    if (isEditing())
        clearPanel();
    if (TreeView1->Count() == 0 || !TreeView1->Selected())
        return;
    TreeView1->select(nullptr);
    WKLEVEL = 0;
    endEditing();
}

void TOutline1::TreeView1MouseDown(Qt::MouseButton Button, const QPoint &pos)
{
    Q_UNUSED(pos);
    if (Button != Qt::LeftButton)
        return;
    TreeView1->setDragEnabled(true);
    DRAG_FLG = true;
}

bool TOutline1::TreeView1DragChange(OutlineItem *SourceItem, OutlineItem *DestItem)
{
    Q_UNUSED(SourceItem);
    Q_UNUSED(DestItem);
    // A drop that moves something is a change of the document; one that moves nothing is none.
    DRAG_FLG = false;
    return true;
}

void TOutline1::TreeView1DragDrop() {}

bool TOutline1::moveDroppedItem(OutlineItem *dragged, OutlineItem *target, OutlineTreeView::DropZone zone)
{
    if (!dragged || (target && dragged->isAncestorOf(target)))
        return false;
    if (!target || zone == OutlineTreeView::DropZone::On)
        return moveItemTo(dragged, target, -1);
    const int row = target->Index() + (zone == OutlineTreeView::DropZone::After ? 1 : 0);
    return moveItemTo(dragged, target->parent(), row);
}

bool TOutline1::moveItemTo(OutlineItem *item, OutlineItem *parent, int row)
{
    if (!item || (parent && item->isAncestorOf(parent)))
        return false;
    if (!OutlineDocument::fitsUnder(parent, OutlineDocument::branchDepth(item))) {
        warnLevels();
        return false;
    }
    const bool wasSelected = TreeView1->Selected() == item;
    if (!m_document.moveItem(item, parent, row))
        return false;
    if (parent)
        TreeView1->setExpandedItem(parent, true);
    else if (item->count() > 0)
        TreeView1->setExpandedItem(item, true);
    if (wasSelected) {
        TreeView1->select(item);
        TreeView1->scrollTo(m_document.model()->indexFromItem(item));
    }
    return true;
}

void TOutline1::moveSelected(int step)
{
    OutlineItem *item = TreeView1->Selected();
    if (!item)
        return;
    OutlineItem *parent = item->parent();
    switch (step) {
    case MoveUp:
        if (item->Index() > 0)
            moveItemTo(item, parent, item->Index() - 1);
        break;
    case MoveDown:
        if (item->Index() + 1 < item->parentNode()->count())
            moveItemTo(item, parent, item->Index() + 2);
        break;
    case MoveIn:
        if (item->Index() > 0)
            moveItemTo(item, item->parentNode()->child(item->Index() - 1), -1);
        break;
    case MoveOut:
        if (parent)
            moveItemTo(item, parent->parent(), parent->Index() + 1);
        break;
    }
}

bool TOutline1::renameItem(OutlineItem *item, const QString &typed)
{
    // Blanks at either end are never part of a name.
    const QString name = typed.trimmed();
    if (!item || name == ItemParts::name(*item))
        return false;
    if (name.isEmpty()) {
        Dialogs::instance().warning(this, QStringLiteral("An item needs a name."));
        return false;
    }
    if (name.size() > kNameLength) {
        Dialogs::instance().warning(this, QStringLiteral("A name holds at most %1 characters.").arg(kNameLength));
        return false;
    }
    const bool shown = m_editedItem == item && isEditing();
    m_document.setName(item, name);
    if (shown) {
        m_shownName = name;
        Edit1->setText(name);
    }
    return true;
}

void TOutline1::startRename()
{
    if (OutlineItem *selected = TreeView1->Selected())
        TreeView1->edit(m_document.model()->indexFromItem(selected));
}
