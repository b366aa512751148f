// An item's link: shown in the status bar, edited in the link dialog, copied as text.
#include "app/TOutline1.h"

#include "document/ItemLink.h"
#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "outline/LinkDialog.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"
#include "platform/LinkOpener.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

void TOutline1::showLinkInStatus(const OutlineItem *item)
{
    if (!item || ItemParts::link(*item).isEmpty())
        item = TreeView1->Selected();
    const QString link = item ? ItemParts::link(*item) : QString();
    if (!link.isEmpty()) {
        m_statusLink = ItemLink::shownText(link);
        Label1->setText(m_statusLink);
        return;
    }
    // Another message in the status bar stays.
    if (!m_statusLink.isEmpty() && Label1->text() == m_statusLink)
        Label1->clear();
    m_statusLink.clear();
}

void TOutline1::EditLinkClick()
{
    const OutlineItem *item = TreeView1->Selected();
    if (!item) {
        Label1->setText(QStringLiteral("Select the item whose link you want to edit."));
        return;
    }
    auto *dialog = new LinkDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLink(ItemParts::link(*item));
    // The dialog is window-modal: the tree and its selection cannot change while it is open.
    connect(dialog, &QDialog::accepted, this, [this, dialog, item] {
        ErrorReport::guarded(QStringLiteral("Edit Link"), [&] {
            if (TreeView1->Selected() == item)
                m_document.setLink(item, dialog->link());
        });
    });
    dialog->open();
}

void TOutline1::copyLink()
{
    const OutlineItem *item = TreeView1->Selected();
    const QString link = item ? ItemParts::link(*item) : QString();
    if (link.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setText(link);
    data->setUrls({LinkOpener::urlForLink(link)});
    QGuiApplication::clipboard()->setMimeData(data);
}
