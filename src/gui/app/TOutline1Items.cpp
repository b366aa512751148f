// Adding outline items from the panel and showing the selected one in it.
#include "app/TOutline1.h"

#include "document/ItemFullPath.h"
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
    const QString &delim = m_settings.FILE_DELIM;
    const ItemPicture fallback = ItemPicture::fromFile(m_settings.ROOTPATH + delim + QStringLiteral("Bmps") + delim +
                                                       QStringLiteral("FolderWorld.Ico"));
    return fallback.isEmpty() ? builtInIcon() : fallback;
}

void TOutline1::updateItemStyle()
{
    ItemStyle style;
    style.height = m_settings.TREEITEM_HEIGHT;
    style.font = itemFont();
    style.icon1 = iconPicture(m_settings.ICON_PATH1);
    style.icon2 = iconPicture(m_settings.ICON_PATH2);
    style.viewWidth = TreeView1->width();
    m_document.setStyle(style);
}

void TOutline1::warnLevels()
{
    Dialogs::instance().warning(this, kLevelsMessage);
}

const OutlineItem *TOutline1::AddToTree(const QString &WrkKey, const QString &WrkName, const QString &WrkDesc,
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
    const OutlineItem *parent = WrkLevel != 0 ? TreeView1->Selected() : nullptr;
    if (!OutlineDocument::fitsUnder(parent)) {
        warnLevels();
        return nullptr;
    }
    if (!m_document.hasRoomFor(1)) {
        Dialogs::instance().warning(this, OutlineDocument::itemLimitText());
        return nullptr;
    }
    if (!m_document.model()->updating())
        updateItemStyle();
    const OutlineItem *added = nullptr;
    m_editor.addUnder(value, parent, &added);
    return added;
}

void TOutline1::TAddItmBtnClick()
{
    // With the panel still showing the selected item, "Add Item" starts the form of its sub-item:
    // the new item never takes over the texts of the item it goes under.
    if (isEditing()) {
        composeChild();
        Label1->setText(QStringLiteral("Type the name of the new sub-item, then Return."));
        return;
    }
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Label1->setText(QStringLiteral("Folder Name cannot be Blank."));
        Edit1->setFocus();
        return;
    }
    Label1->clear();
    const OutlineItem *selected = TreeView1->Selected();
    endEditing();
    const OutlineItem *added =
        AddToTree(QString(), name, Edit2->text(), 0, 0, selected && m_editor.nextGoesUnderCurrent() ? 1 : 0);
    if (!added)
        return;
    // The new item is shown; the selection stays where it was, so the next name typed goes to the
    // same place, and the form is empty again for it.
    if (const OutlineItem *parent = added->parent())
        TreeView1->setExpandedItem(parent, true);
    TreeView1->scrollTo(m_document.model()->indexFromItem(added));
    clearPanel();
}

void TOutline1::TreeView1Change()
{
    if (TreeView1->Count() == 0 || !TreeView1->Selected() || m_loading)
        return;
    ShowSelectedItem();
}

void TOutline1::ShowSelectedItem()
{
    const OutlineItem *selected = TreeView1->Selected();
    if (TreeView1->Count() == 0 || !selected)
        return;
    m_editor.setCurrent(selected);
    // The panel shows the item from the tree, the one copy of the open outline.
    showItemInPanel(selected);
}

void TOutline1::showItemInPanel(const OutlineItem *item)
{
    // Filling the fields is no switch to composing.
    m_editedItem = nullptr;
    Edit1->setText(ItemParts::name(*item));
    Edit2->setText(ItemParts::description(*item));
    Memo1->setPlainText(ItemParts::comments(*item));
    setPanelPhoto(ItemParts::photo(*item));
    m_panelPhotoPath = item->photoPath();
    Label3->setText(ItemFullPath::of(*item));
    SKIP_FLG = true;
    ICON_TYPE = ItemParts::iconType(*item);
    (ICON_TYPE == 2 ? RDICON2 : RDICON1)->setChecked(true);
    ICON_PATH = ICON_TYPE == 2 ? m_settings.ICON_PATH2 : m_settings.ICON_PATH1;
    SKIP_FLG = false;
    m_editedItem = item;
    m_shownName = Edit1->text();
    m_shownDescription = Edit2->text();
    m_shownComments = Memo1->toPlainText();
    showPanelRole();
}

// ---- The panel's two roles ----

const OutlineItem *TOutline1::editedItem() const
{
    const OutlineItem *selected = TreeView1->Selected();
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
    emptyComposingForm();
}

void TOutline1::emptyComposingForm()
{
    m_editedItem = nullptr;
    Edit2->setText(QString());
    Memo1->setPlainText(QString());
    setPanelPhoto(ItemPicture());
    m_panelPhotoPath.clear();
    Label3->clear();
    RDICON1->setChecked(true);
    ICON_TYPE = 1;
    ICON_PATH = m_settings.ICON_PATH1;
    showPanelRole();
}

void TOutline1::showShownItemPath()
{
    if (const OutlineItem *item = editedItem())
        Label3->setText(ItemFullPath::of(*item));
}

void TOutline1::showPanelRole()
{
    // A new name typed over the shown item's makes the panel the form of a new item, which
    // starts empty: nothing of the item shown goes into the new one.
    if (m_editedItem && TreeView1->Selected() == m_editedItem && Edit1->text() != m_shownName) {
        emptyComposingForm();
        return;
    }
    const OutlineItem *edited = editedItem();
    if (edited)
        Label5->setText(QStringLiteral("Editing Item: ") + ItemParts::name(*edited));
    else
        Label5->setText(QStringLiteral("Enter New Folder or Item Name:"));
    TAddItmBtn->setDefault(!edited);
}
