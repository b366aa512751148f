// Editing the selected item: name, description, comments, photo, icon, delete, move.
//
// While the selected item has a record of its own (recordBound()), an edit goes into that
// record as well as into the tree. An item added since the last load has no record; its
// edits change only the tree, so no other item's record is ever written through them.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

const QString kPhotoFilter = QStringLiteral(
    "Bitmap | *.bmp;|Icon | *.ico;|Jpg | *.jpg;|Jpeg | *.jpeg;|Png | *.png;|Gif | *.gif;|Tif | *.tif;|Wmf | "
    "*.wmf;|All Files | *.bmp;*.ico;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.wmf");

// The text is kept twice, in text and TagString, and the edits below set both together. Edit1Exit
// compares TagString to see whether the name has changed.
ItemPart label(ItemPart::Kind kind, const QRect &geometry, const QString &text)
{
    ItemPart part;
    part.kind = kind;
    part.geometry = geometry;
    part.text = text;
    part.TagString = text;
    return part;
}

// Throws instead of returning a null image. OpnPicBtnClick does not catch it, so an unreadable
// file ends that method before the panel, the record or the item has changed.
QImage readPicture(const QString &path)
{
    QImageReader reader(path);
    // The content decides the format, not the suffix: a PNG named .jpg is still read.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw RecordTableError(QStringLiteral("The file %1 cannot be read as a picture: %2")
                                   .arg(path, reader.errorString()));
    return image;
}

} // namespace

// The binding of an edit control to its field: the text goes into the current record when it changed.
static void writeBinding(TOutline1 &window, const QString &field, const QString &text)
{
    if (!window.recordBound() || window.ClientDataSet1.recordCount() == 0)
        return;
    // QString's comparison takes null and empty text as equal, so the second test is needed to
    // notice a change from one to the other.
    if (window.ClientDataSet1.text(field) != text || window.ClientDataSet1.isNull(field) != text.isNull())
        window.ClientDataSet1.setValue(field, text);
}

// Posts the current record, finds it again by its ID and leaves it in editing, ready for the next
// field. edit() is called only in the Browse state, so an edit under way is carried on and not
// begun anew.
static void storeCurrentRecord(RecordTable &table)
{
    if (table.state() == RecordTable::State::Browse)
        table.edit();
    table.post();
    const QVariant id = table.value(QStringLiteral("ID"));
    table.locate(QStringLiteral("ID"), id);
    if (table.state() == RecordTable::State::Browse)
        table.edit();
}

void TOutline1::Edit1Exit()
{
    // After the warning the method goes on, so a selected item left without a name is stored as
    // "New Item". Only empty text is refused; spaces count as a name.
    if (Edit1->text().isEmpty()) {
        Dialogs::instance().warning(this, QStringLiteral("You must Enter a Name."));
        Edit1->setText(QStringLiteral("New Item"));
        Edit1->setFocus();
    }
    OutlineItem *selected = TreeView1->Selected();
    if (!ClientDataSet1.active() || !selected)
        return;
    writeBinding(*this, QStringLiteral("Name"), Edit1->text());
    // The name label follows the name, so the next save keeps it.
    ItemPart &name = selected->part(OutlineItem::NamePos);
    // The model is told only of a real change; leaving the field with the same name sends no
    // itemChanged().
    if (name.TagString != Edit1->text()) {
        name.text = Edit1->text();
        name.TagString = Edit1->text();
        TreeView1->outline()->itemChanged(selected);
    }
}

void TOutline1::Edit2Exit()
{
    OutlineItem *selected = TreeView1->Selected();
    if (TreeView1->Count() == 0 || !ClientDataSet1.active() || !selected)
        return;
    if (recordBound()) {
        writeBinding(*this, QStringLiteral("Description"), Edit2->text());
        storeCurrentRecord(ClientDataSet1);
    }
    // The whole part is replaced, not just its text, so anything else set on the old label is
    // lost.
    selected->part(OutlineItem::DescriptionPos) =
        label(ItemPart::DescriptionLabel, QRect(130, 2, 320, 50), Edit2->text());
    TreeView1->outline()->itemChanged(selected);
}

void TOutline1::Memo1Exit()
{
    OutlineItem *selected = TreeView1->Selected();
    if (TreeView1->Count() == 0 || !ClientDataSet1.active() || !selected)
        return;
    if (recordBound()) {
        writeBinding(*this, QStringLiteral("Comments"), Memo1->toPlainText());
        storeCurrentRecord(ClientDataSet1);
    }
    // With a thumbnail before a comments box, the box is replaced right of the thumbnail;
    // otherwise the new box takes the place of the last child at left 446.
    const int left = selected->partCount() == 7 ? TREEITEM_HEIGHT + 486 : 446;
    ItemPart box;
    box.kind = ItemPart::CommentsBox;
    // The width is what the tree has beyond 600, and not below 0: a tree 1000 wide gives a box of
    // 400, one 500 wide gives 0.
    box.geometry = QRect(left, 2, qMax(0, TreeView1->width() - 600), TREEITEM_HEIGHT - 10);
    box.text = Memo1->toPlainText();
    box.TagString = box.text;
    selected->parts.back() = box;
    TreeView1->outline()->itemChanged(selected);
}

void TOutline1::OpnPicBtnClick()
{
    WKFILTER = kPhotoFilter;
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Select Photo or Icon.");
    request.filter = WKFILTER;
    request.filterIndex = HLDFILTER_INDEX;
    request.folder = HLDFOLDER;
    const Dialogs::FileResult chosen = Dialogs::instance().openFile(this, request);
    if (!chosen.accepted)
        return;
    const QString path = chosen.fileName;
    // Must come before the record is written, because the picture stored there is read back with
    // panelPhoto().
    setPanelPhoto(ItemPicture::fromImage(readPicture(path)));

    OutlineItem *selected = TreeView1->Selected();
    const bool itemSelected = TreeView1->Count() > 0 && selected;
    // Without a record of its own, the item shown takes the photo in the tree only.
    if (recordBound() && ClientDataSet1.recordCount() > 0) {
        if (ClientDataSet1.state() == RecordTable::State::Browse)
            ClientDataSet1.edit();
        ClientDataSet1.setPicture(QStringLiteral("Photo"), panelPhoto().image());
        ClientDataSet1.setValue(QStringLiteral("FullPath"), path);
        ClientDataSet1.post();
        // The photo goes to the current file at once; the other edits here change only the record
        // or the tree and leave the file alone.
        ClientDataSet1.saveToFile(CURRFILE_NAME);
        showCurrentRecord();
    }
    if (itemSelected) {
        selected->TagString = path;
        Label3->setText(path);
    }
    // The folder and the filter are remembered for the next time the dialog opens. A path without
    // the delimiter leaves the folder empty.
    const int p = InStrRev(path, FILE_DELIM2);
    HLDFOLDER = p > 0 ? path.left(p) : QString();
    HLDFILTER_INDEX = chosen.filterIndex;
    // Comes after the record is stored, since a bound item's thumbnail is taken from the record's
    // Photo field.
    if (itemSelected)
        ShowItemPhoto();
}

// Puts a thumbnail on the selected item, in place of the one it has. The picture comes from the
// item's own record if that holds a photo, otherwise from the panel.
void TOutline1::ShowItemPhoto()
{
    OutlineItem *selected = TreeView1->Selected();
    if (!selected)
        return;
    ItemPart thumbnail;
    thumbnail.kind = ItemPart::PhotoThumbnail;
    thumbnail.geometry = QRect(450, 2, TREEITEM_HEIGHT - 4, TREEITEM_HEIGHT - 4);
    if (recordBound() && !ClientDataSet1.isNull(QStringLiteral("Photo")))
        thumbnail.picture = ItemPicture::fromEncoded(ClientDataSet1.value(QStringLiteral("Photo")).toByteArray());
    else
        thumbnail.picture = panelPhoto();

    const bool withComments = selected->lastPart().kind == ItemPart::CommentsBox;
    // The place where an old thumbnail would be: just before a comments box, or last without one.
    // With 7 parts ending in a box, part 5 is removed and the new one goes in at 5. With 6 parts
    // and no thumbnail, part 4 stays, the new one goes in at 5 and the box moves to 6. Calling
    // this again therefore never adds a second thumbnail.
    const int position = withComments ? selected->partCount() - 2 : selected->partCount() - 1;
    if (selected->part(position).kind == ItemPart::PhotoThumbnail)
        selected->parts.erase(selected->parts.begin() + position);
    // The count is read again here, after the removal; the index worked out above may no longer
    // fit.
    selected->parts.insert(selected->parts.begin() + (withComments ? selected->partCount() - 1 : selected->partCount()),
                           thumbnail);
    TreeView1->outline()->itemChanged(selected);
}

void TOutline1::ClosePicBtnClick()
{
    setPanelPhoto(ItemPicture());
    OutlineItem *selected = TreeView1->Selected();
    if (TreeView1->Count() == 0 || !selected)
        return;
    // Removing a thumbnail before the comments box takes 7 parts back to 6, the count by which
    // Memo1Exit places the box.
    const int beforeLast = selected->partCount() - 2;
    if (selected->part(beforeLast).kind == ItemPart::PhotoThumbnail)
        selected->parts.erase(selected->parts.begin() + beforeLast);
    else if (selected->lastPart().kind == ItemPart::PhotoThumbnail)
        selected->lastPart().picture = ItemPicture();   // the thumbnail keeps its place, without a picture
    // The photo path tag goes too, so the next save does not bring the photo back.
    selected->TagString.clear();
    Label3->clear();
    TreeView1->outline()->itemChanged(selected);
    if (recordBound() && ClientDataSet1.recordCount() > 0)
        ClientDataSet1.clearValue(QStringLiteral("Photo"));
}

void TOutline1::RDICON1Change()
{
    // While the flag is set, a change of the buttons reaches neither the icon fields nor the
    // record.
    if (SKIP_FLG)
        return;
    if (RDICON1->isChecked()) {
        ICON_TYPE = 1;
        ICON_PATH = ICON_PATH1;
    }
    if (RDICON2->isChecked()) {
        ICON_TYPE = 2;
        ICON_PATH = ICON_PATH2;
    }
    if (recordBound() && ClientDataSet1.recordCount() > 0) {
        if (ClientDataSet1.state() == RecordTable::State::Browse)
            ClientDataSet1.edit();
        // The type is stored as text, "1" or "2". If neither button is checked, the earlier
        // ICON_TYPE is written again.
        ClientDataSet1.setValue(QStringLiteral("Type"), QString::number(ICON_TYPE));
        ClientDataSet1.post();
    }
}

void TOutline1::TDelBtnClick()
{
    OutlineItem *selected = TreeView1->Selected();
    // WKLEVEL goes back to 0 whenever the selection is cleared here or in UndoBtnClick, and at 0
    // there is nothing to delete.
    if (WKLEVEL == 0 || !selected)
        return;
    const QString question =
        QStringLiteral("Do you want to Delete this Item and Sub Items below it - ") + selected->text + QStringLiteral(" ?");
    if (!Dialogs::instance().question(this, question))
        return;
    OutlineModel *model = TreeView1->outline();
    model->beginUpdate();
    // The model hands over ownership. The item is kept until endUpdate() has run and is freed only
    // then; selected must not be used after that.
    std::unique_ptr<OutlineItem> removed = model->removeItem(selected);
    model->endUpdate();
    removed.reset();

    Edit1->setFocus();
    TreeView1->select(nullptr);
    WKLEVEL = 0;
    setPanelPhoto(ItemPicture());
    NEEDSAVE_FLG = true;
}

// Takes back no edit: it drops the selection and the panel photo, and what has been stored stays
// stored.
void TOutline1::UndoBtnClick()
{
    Edit1->setFocus();
    if (TreeView1->Count() == 0 || !TreeView1->Selected())
        return;
    TreeView1->select(nullptr);
    WKLEVEL = 0;
    setPanelPhoto(ItemPicture());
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
    // The flag set by a left press is used up by the first drag change, so one press marks the
    // outline for saving once. The move is allowed either way.
    if (DRAG_FLG)
        NEEDSAVE_FLG = true;
    DRAG_FLG = false;
    return true;
}

void TOutline1::TreeView1DragDrop() {}
