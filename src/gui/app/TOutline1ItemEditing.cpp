// Editing the item the panel shows: description, comments, photo, icon; deleting and moving.
//
// Only in the editing role (see TOutline1::editedItem) do the panel's exits and buttons change
// an item, and an exit writes only a field the user changed. Each change is an unsaved change of
// the document until Save.
#include "app/TOutline1.h"

#include "app/OutlineActions.h"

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
    const OutlineItem *item = editedItem();
    if (!item || Edit2->text() == m_shownDescription)
        return;
    m_shownDescription = Edit2->text();
    m_document.setDescription(item, Edit2->text());
}

void TOutline1::Memo1Exit()
{
    const OutlineItem *item = editedItem();
    if (!item || Memo1->toPlainText() == m_shownComments)
        return;
    m_shownComments = Memo1->toPlainText();
    updateItemStyle();
    m_document.setComments(item, Memo1->toPlainText());
}

void TOutline1::commitPendingEdit()
{
    TreeView1->finishRename();
    Edit2Exit();
    Memo1Exit();
}

void TOutline1::showModifiedMark()
{
    const OutlineItem *item = editedItem();
    const bool typed = item && (Edit2->text() != m_shownDescription || Memo1->toPlainText() != m_shownComments);
    setWindowModified(NEEDSAVE_FLG || typed);
}

QAction *TOutline1::command(const QString &name) const
{
    return m_actions->action(name);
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
    const OutlineItem *item = m_photoTarget && editedItem() == m_photoTarget ? m_photoTarget : nullptr;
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
    if (const OutlineItem *item = editedItem())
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
    if (const OutlineItem *item = editedItem()) {
        updateItemStyle();
        m_document.setIconType(item, ICON_TYPE);
    }
}

void TOutline1::TDelBtnClick()
{
    const OutlineItem *selected = m_editor.nextGoesUnderCurrent() ? TreeView1->Selected() : nullptr;
    if (!selected || selected != m_editor.current())
        return;
    const QString question = QStringLiteral("Do you want to Delete this Item and Sub Items below it - ") +
                             ItemParts::name(*selected) + QStringLiteral(" ?");
    if (!Dialogs::instance().question(this, question))
        return;
    TreeView1->select(nullptr);
    m_editor.setCurrent(selected);
    clearPanel();
    const OutlineItem *next = m_editor.removeCurrent();
    // The keys go on working in the tree, on the item that takes the deleted one's place.
    m_editor.clearCurrent();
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
    m_editor.clearCurrent();
    endEditing();
}

void TOutline1::TreeView1MouseDown(Qt::MouseButton Button, const QPoint &pos)
{
    Q_UNUSED(pos);
    if (Button == Qt::LeftButton)
        TreeView1->setDragEnabled(true);
}

bool TOutline1::moveDroppedItem(const OutlineItem *dragged, const OutlineItem *target, OutlineTreeView::DropZone zone)
{
    const bool wasSelected = dragged && TreeView1->Selected() == dragged;
    const OutlineEditor::Place place = zone == OutlineTreeView::DropZone::Before  ? OutlineEditor::Place::Before
                                       : zone == OutlineTreeView::DropZone::After ? OutlineEditor::Place::After
                                                                                  : OutlineEditor::Place::On;
    return showMoved(dragged, wasSelected, m_editor.drop(dragged, target, place));
}

void TOutline1::moveSelected(OutlineEditor::Step step)
{
    const OutlineItem *item = TreeView1->Selected();
    showMoved(item, true, m_editor.move(item, step));
}

bool TOutline1::showMoved(const OutlineItem *item, bool wasSelected, OutlineEditor::Refusal refusal)
{
    if (refusal != OutlineEditor::Refusal::None) {
        warnRefusal(refusal);
        return false;
    }
    if (const OutlineItem *parent = item->parent())
        TreeView1->setExpandedItem(parent, true);
    else if (item->count() > 0)
        TreeView1->setExpandedItem(item, true);
    if (wasSelected) {
        TreeView1->select(item);
        TreeView1->scrollTo(m_document.model()->indexFromItem(item));
    }
    return true;
}

void TOutline1::warnRefusal(OutlineEditor::Refusal refusal)
{
    switch (refusal) {
    case OutlineEditor::Refusal::TooDeep:
        warnLevels();
        break;
    case OutlineEditor::Refusal::EmptyName:
        Dialogs::instance().warning(this, QStringLiteral("An item needs a name."));
        break;
    case OutlineEditor::Refusal::NameTooLong:
        Dialogs::instance().warning(this, QStringLiteral("A name holds at most %1 characters.").arg(OutlineEditor::NameLength));
        break;
    default:
        break;   // nothing to move or nothing would change: no message
    }
}

bool TOutline1::renameItem(const OutlineItem *item, const QString &typed)
{
    const bool shown = item && m_editedItem == item && isEditing();
    const OutlineEditor::Refusal refusal = m_editor.rename(item, typed);
    if (refusal != OutlineEditor::Refusal::None) {
        warnRefusal(refusal);
        return false;
    }
    if (shown) {
        m_shownName = item->name();
        Edit1->setText(item->name());
    }
    return true;
}

void TOutline1::startRename()
{
    if (const OutlineItem *selected = TreeView1->Selected())
        TreeView1->edit(m_document.model()->indexFromItem(selected));
}
