// Building outline items and showing the selected one in the editing panel.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/Paths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// The program's own icon, for when neither the chosen icon nor the fallback file can be read.
ItemPicture builtInIcon()
{
    static const ItemPicture icon = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with undefined pixels, so it must be cleared before anything is
        // drawn on it.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0x2f, 0x5d, 0x8a));
        painter.setBrush(QColor(0xf2, 0xc1, 0x4e));
        // The half coordinates put the one-pixel pen on whole pixels: the body's left edge at 1.5
        // fills column 1, and its right edge at 1.5 + 13 = 14.5 fills column 14.
        painter.drawRoundedRect(QRectF(1.5, 4.5, 13, 10), 2, 2);
        painter.drawRect(QRectF(1.5, 2.5, 6, 3));
        return ItemPicture::fromImage(image);
    }();
    return icon;
}

ItemPart makeLabel(ItemPart::Kind kind, const QRect &geometry, const QString &text)
{
    ItemPart label;
    label.kind = kind;
    label.geometry = geometry;
    label.text = text;
    // showItemFromTree reads TagString and not text, so a label needs both to show the same words
    // in the panel.
    label.TagString = text;
    return label;
}

} // namespace

ItemPicture TOutline1::iconPicture()
{
    // Within one bulk update (a load, an import) the icon files do not change: look each up once.
    if (!TreeView1->outline()->updating()) {
        m_iconCache.clear();
        return lookUpIcon();
    }
    const auto cached = m_iconCache.constFind(ICON_PATH);
    if (cached != m_iconCache.constEnd())
        return *cached;
    // The key is the path alone and the result is kept whatever it is, so a path that ended in the
    // fallback or built-in icon is not tried again while the entry lasts.
    return *m_iconCache.insert(ICON_PATH, lookUpIcon());
}

ItemPicture TOutline1::lookUpIcon()
{
    if (!ICON_PATH.isEmpty() && Paths::isExistingFile(ICON_PATH)) {
        const ItemPicture picture = ItemPicture::fromFile(ICON_PATH);
        // A file that exists but yields no picture falls through to the fallback, just like a
        // missing one.
        if (!picture.isEmpty())
            return picture;
    }
    const ItemPicture fallback = ItemPicture::fromFile(ROOTPATH + FILE_DELIM + QStringLiteral("Bmps") + FILE_DELIM +
                                                       QStringLiteral("FolderWorld.Ico"));
    return fallback.isEmpty() ? builtInIcon() : fallback;
}

// The order of the parts is a contract: icon, name, description, photo, then the comments box if
// there is one. ShowSelectedItem and showItemFromTree find the parts by position, so a new part
// must not be slipped in between.
void TOutline1::AddToTree(const QString &WrkKey, const QString &WrkName, const QString &WrkDesc, int WrkRecNo,
                          int WrkIndex, int WrkLevel)
{
    Q_UNUSED(WrkIndex);
    // An item without a record of its own (added since the last load) builds like a closed table.
    const bool fromRecord = recordBound();
    auto item = std::make_unique<OutlineItem>();
    item->height = TREEITEM_HEIGHT;
    item->font = itemFont();

    ItemPart icon;
    icon.kind = ItemPart::IconImage;
    icon.geometry = QRect(18, 0, 16, 16);
    icon.TagString = WrkKey;
    icon.Tag = ICON_TYPE;
    icon.picture = iconPicture();
    item->parts.push_back(icon);

    item->parts.push_back(makeLabel(ItemPart::NameLabel, QRect(45, 2, 75, 50), WrkName));
    item->parts.push_back(makeLabel(ItemPart::DescriptionLabel, QRect(130, 2, 320, 50), WrkDesc));

    ItemPart thumbnail;
    thumbnail.kind = ItemPart::PhotoThumbnail;
    // With a top of 2 and a side of TREEITEM_HEIGHT - 4, the square leaves 2 free above and below
    // in an item of the standard height.
    thumbnail.geometry = QRect(450, 2, TREEITEM_HEIGHT - 4, TREEITEM_HEIGHT - 4);
    if (fromRecord) {
        const QVariant photo = ClientDataSet1.value(QStringLiteral("Photo"));
        if (!photo.isNull())
            thumbnail.picture = ItemPicture::fromEncoded(photo.toByteArray());
    } else {
        thumbnail.picture = panelPhoto();
    }
    item->parts.push_back(thumbnail);

    // A load builds the item from its record alone: the panel's comments never give it a box.
    const bool withComments = m_placing ? !ClientDataSet1.text(QStringLiteral("Comments")).isEmpty()
                                        : (fromRecord && !ClientDataSet1.isNull(QStringLiteral("Comments"))) ||
                                              !Memo1->toPlainText().isEmpty();
    if (withComments) {
        ItemPart comments;
        comments.kind = ItemPart::CommentsBox;
        const QRect &photoRect = thumbnail.geometry;
        // The width gives up 600 of the view to the other columns: a view 1000 wide leaves 400,
        // and one of 600 or less leaves 0 rather than a negative width.
        comments.geometry = QRect(photoRect.left() + photoRect.width() + 40, 2, qMax(0, TreeView1->width() - 600),
                                  TREEITEM_HEIGHT - 10);
        if (fromRecord) {
            comments.text = ClientDataSet1.text(QStringLiteral("Comments"));
        } else {
            comments.text = Memo1->toPlainText();
            item->height = 35;
        }
        comments.TagString = comments.text;
        item->parts.push_back(comments);
    }

    // Tag is the item's link to its record: TreeView1Change copies it to WKRECNO, and LocateRecord
    // searches the ID field for it.
    item->Tag = WrkRecNo;
    item->TagFloat = 0;
    item->text.clear();
    noteRecNoInUse(WrkRecNo);

    OutlineItem *parent = nullptr;
    // Level 0 means the top level, with no parent. Otherwise a load uses the parent
    // SelectParentItem has just set, because the view's selection is cleared then, while an
    // addition by hand goes under the selected item.
    if (WrkLevel != 0) {
        parent = m_placing ? m_placementParent : TreeView1->Selected();
        if (parent)
            item->TagFloat = float(parent->Index());
    }
    if (fromRecord && !ClientDataSet1.isNull(QStringLiteral("FullPath")))
        item->TagString = ClientDataSet1.text(QStringLiteral("FullPath"));
    // Ownership passes to the model here and item is null afterwards, so each of its fields has to
    // be set before this call.
    TreeView1->outline()->appendItem(parent, std::move(item));
}

void TOutline1::TAddItmBtnClick()
{
    if (Edit1->text().isEmpty()) {
        Label1->setText(QStringLiteral("Folder Name cannot be Blank."));
        Edit1->setFocus();
        return;
    }
    Label1->clear();
    OutlineModel *model = TreeView1->outline();
    model->beginUpdate();
    // A new item gets a record number that no record and no item has, so it never borrows
    // another item's record.
    AddToTree(QString(), Edit1->text(), Edit2->text(), nextFreeRecNo(), WKINDEX, WKLEVEL);
    model->endUpdate();
    WKRECNO = WKRECNO + 1;
    WKENDRECNO = WKRECNO;
    // Any addition needs a save, also under a collapsed branch (GlobalCount alone would miss it).
    NEEDSAVE_FLG = true;
}

void TOutline1::TreeView1Change()
{
    // SKIP_FLG2 is up while a load empties and refills the tree, which keeps those selection
    // changes from overwriting the panel and WKRECNO.
    if (TreeView1->Count() == 0 || !TreeView1->Selected() || SKIP_FLG2)
        return;
    // This must come before ShowSelectedItem, which looks the record up by WKRECNO and not by the
    // item's Tag.
    WKRECNO = TreeView1->Selected()->Tag;
    ShowSelectedItem();
}

namespace {
void showItemFromTree(TOutline1 &window, const OutlineItem &item)
{
    window.Edit1->setText(item.part(OutlineItem::NamePos).TagString);
    window.Edit2->setText(item.part(OutlineItem::DescriptionPos).TagString);
    // The comments box is the last part when there is one. Without it the last part is the
    // thumbnail, whose TagString AddToTree leaves unset, so the memo ends up empty.
    window.Memo1->setPlainText(item.lastPart().TagString);
}
} // namespace

void TOutline1::ShowSelectedItem()
{
    OutlineItem *selected = TreeView1->Selected();
    if (TreeView1->Count() == 0 || !selected)
        return;
    // TAddItmBtnClick passes these two on to AddToTree, so the item shown here decides whether the
    // next addition is nested.
    WKINDEX = selected->Index();
    WKLEVEL = selected->Level();
    if (!ClientDataSet1.active()) {
        showItemFromTree(*this, *selected);
        Label3->setText(selected->TagString);
        return;
    }
    if (!LocateRecord(WKRECNO)) {
        // An item added since the last load: show it from the tree, bound to no record.
        setRecordBound(false);
        showItemFromTree(*this, *selected);
        // With no record to read, the photo comes from the item's own thumbnail part.
        setPanelPhoto(selected->part(OutlineItem::PhotoPos).picture);
        Label3->setText(selected->TagString);
        return;
    }
    const QVariant photo = ClientDataSet1.value(QStringLiteral("Photo"));
    setPanelPhoto(photo.isNull() ? ItemPicture() : ItemPicture::fromEncoded(photo.toByteArray()));
    // setChecked can emit its signals before it returns; the flag is up meanwhile so that this
    // change can be told from a user's click.
    SKIP_FLG = true;
    // Text that is empty or not a number gives 0, and then neither branch runs: the buttons and
    // ICON_PATH stay as they were. takeIconType differs, as it keeps the previous type.
    ICON_TYPE = ClientDataSet1.text(QStringLiteral("Type")).toInt();
    if (ICON_TYPE == 1) {
        RDICON1->setChecked(true);
        ICON_PATH = ICON_PATH1;
    } else if (ICON_TYPE == 2) {
        RDICON2->setChecked(true);
        ICON_PATH = ICON_PATH2;
    }
    SKIP_FLG = false;
    // LocateRecord has left the table on the wanted record, and this call shows whichever record
    // is current.
    showCurrentRecord();
}

bool TOutline1::LocateRecord(int WrkRecNo)
{
    // This reorders the table by ID even when the search then fails. A failed search leaves
    // WKRECNO and the binding alone, so the caller has to unbind the record itself, as
    // ShowSelectedItem does.
    ClientDataSet1.setIndexFieldNames(QStringLiteral("ID"));
    if (!ClientDataSet1.locate(QStringLiteral("ID"), WrkRecNo))
        return false;
    WKRECNO = ClientDataSet1.value(QStringLiteral("ID")).toInt();
    setRecordBound(true);
    return true;
}

void TOutline1::showCurrentRecord()
{
    // A closed or empty table has no current record to read, so the panel keeps what it shows.
    if (!ClientDataSet1.active() || ClientDataSet1.recordCount() == 0)
        return;
    Edit1->setText(ClientDataSet1.text(QStringLiteral("Name")));
    Edit2->setText(ClientDataSet1.text(QStringLiteral("Description")));
    Memo1->setPlainText(ClientDataSet1.text(QStringLiteral("Comments")));
    Label3->setText(ClientDataSet1.text(QStringLiteral("FullPath")));
}
