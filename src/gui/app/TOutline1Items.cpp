// Adding outline items from the panel and showing the selected one in it.
#include "app/TOutline1.h"

#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kLevelsMessage = QStringLiteral("An outline holds at most 12 levels.");

// The program's own icon, for when neither the chosen icon nor the fallback file can be read.
ItemPicture builtInIcon()
{
    static const ItemPicture icon = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0x2f, 0x5d, 0x8a));
        painter.setBrush(QColor(0xf2, 0xc1, 0x4e));
        painter.drawRoundedRect(QRectF(1.5, 4.5, 13, 10), 2, 2);
        painter.drawRect(QRectF(1.5, 2.5, 6, 3));
        return ItemPicture::fromImage(image);
    }();
    return icon;
}

} // namespace

ItemPicture TOutline1::iconPicture(const QString &path)
{
    if (!path.isEmpty() && Paths::isExistingFile(path)) {
        const ItemPicture picture = ItemPicture::fromFile(path);
        if (!picture.isEmpty())
            return picture;
    }
    const ItemPicture fallback = ItemPicture::fromFile(ROOTPATH + FILE_DELIM + QStringLiteral("Bmps") + FILE_DELIM +
                                                       QStringLiteral("FolderWorld.Ico"));
    return fallback.isEmpty() ? builtInIcon() : fallback;
}

void TOutline1::updateItemStyle()
{
    ItemStyle style;
    style.height = TREEITEM_HEIGHT;
    style.font = itemFont();
    style.icon1 = iconPicture(ICON_PATH1);
    style.icon2 = iconPicture(ICON_PATH2);
    style.viewWidth = TreeView1->width();
    m_document.setStyle(style);
}

void TOutline1::warnLevels()
{
    Dialogs::instance().warning(this, kLevelsMessage);
}

OutlineItem *TOutline1::AddToTree(const QString &WrkKey, const QString &WrkName, const QString &WrkDesc,
                                  int WrkRecNo, int WrkIndex, int WrkLevel)
{
    Q_UNUSED(WrkIndex);
    // The new item is built from the panel alone, never from the current record.
    ItemValue value;
    value.name = WrkName;
    value.description = WrkDesc;
    value.comments = Memo1->toPlainText();
    value.link = WrkKey;
    value.photo = panelPhoto();
    value.photoPath = panelPhoto().isEmpty() ? QString() : m_panelPhotoPath;
    value.iconType = ICON_TYPE;
    value.recNo = WrkRecNo;
    OutlineItem *parent = WrkLevel != 0 ? TreeView1->Selected() : nullptr;
    if (!OutlineDocument::fitsUnder(parent)) {
        warnLevels();
        return nullptr;
    }
    if (!m_document.model()->updating())
        updateItemStyle();
    return m_document.addItem(value, parent);
}

void TOutline1::TAddItmBtnClick()
{
    if (Edit1->text().isEmpty()) {
        Label1->setText(QStringLiteral("Folder Name cannot be Blank."));
        Edit1->setFocus();
        return;
    }
    Label1->clear();
    OutlineItem *selected = TreeView1->Selected();
    // The selected item stays exactly as it was: the panel is the new item's form from here on.
    endEditing();
    if (!AddToTree(QString(), Edit1->text(), Edit2->text(), nextFreeRecNo(), WKINDEX, selected ? WKLEVEL : 0))
        return;
    WKRECNO = WKRECNO + 1;
    WKENDRECNO = WKRECNO;
    // Any addition needs a save, also under a collapsed branch.
    NEEDSAVE_FLG = true;
}

void TOutline1::TreeView1Change()
{
    if (TreeView1->Count() == 0 || !TreeView1->Selected() || SKIP_FLG2)
        return;
    WKRECNO = TreeView1->Selected()->Tag;
    ShowSelectedItem();
}

void TOutline1::ShowSelectedItem()
{
    OutlineItem *selected = TreeView1->Selected();
    if (TreeView1->Count() == 0 || !selected)
        return;
    WKINDEX = selected->Index();
    WKLEVEL = selected->Level();
    // The panel shows the item from the tree, which always holds what the record holds; the
    // item's own record (when it has one) becomes current.
    if (ClientDataSet1.active())
        LocateRecord(selected->Tag);
    showItemInPanel(selected);
}

void TOutline1::showItemInPanel(OutlineItem *item)
{
    Edit1->setText(ItemParts::name(*item));
    Edit2->setText(ItemParts::description(*item));
    Memo1->setPlainText(ItemParts::comments(*item));
    setPanelPhoto(ItemParts::photo(*item));
    m_panelPhotoPath = item->photoPath;
    Label3->setText(recordBound() ? ClientDataSet1.text(QStringLiteral("FullPath")) : item->photoPath);
    SKIP_FLG = true;
    ICON_TYPE = ItemParts::iconType(*item);
    (ICON_TYPE == 2 ? RDICON2 : RDICON1)->setChecked(true);
    ICON_PATH = ICON_TYPE == 2 ? ICON_PATH2 : ICON_PATH1;
    SKIP_FLG = false;
    m_editedItem = item;
    m_shownName = Edit1->text();
    m_shownDescription = Edit2->text();
    m_shownComments = Memo1->toPlainText();
    showPanelRole();
}

bool TOutline1::LocateRecord(int WrkRecNo)
{
    if (!m_document.locateRecord(WrkRecNo))
        return false;
    WKRECNO = ClientDataSet1.value(QStringLiteral("ID")).toInt();
    return true;
}

void TOutline1::showCurrentRecord()
{
    if (!ClientDataSet1.active() || ClientDataSet1.recordCount() == 0)
        return;
    Edit1->setText(ClientDataSet1.text(QStringLiteral("Name")));
    Edit2->setText(ClientDataSet1.text(QStringLiteral("Description")));
    Memo1->setPlainText(ClientDataSet1.text(QStringLiteral("Comments")));
    Label3->setText(ClientDataSet1.text(QStringLiteral("FullPath")));
}

// ---- The panel's two roles ----

OutlineItem *TOutline1::editedItem() const
{
    OutlineItem *selected = TreeView1->Selected();
    if (!m_editedItem || selected != m_editedItem || Edit1->text() != m_shownName)
        return nullptr;
    return m_editedItem;
}

void TOutline1::endEditing()
{
    m_editedItem = nullptr;
    showPanelRole();
}

void TOutline1::clearPanel()
{
    m_editedItem = nullptr;
    // Set, not cleared: the fields keep no undo history of another item's texts.
    Edit1->setText(QString());
    Edit2->setText(QString());
    Memo1->setPlainText(QString());
    setPanelPhoto(ItemPicture());
    m_panelPhotoPath.clear();
    Label3->clear();
    showPanelRole();
}

void TOutline1::showPanelRole()
{
    OutlineItem *edited = editedItem();
    if (edited)
        Label5->setText(QStringLiteral("Editing Item: ") + ItemParts::name(*edited));
    else
        Label5->setText(QStringLiteral("Enter New Folder or Item Name:"));
    TAddItmBtn->setDefault(!edited);
}
