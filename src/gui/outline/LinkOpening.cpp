// Opening an item's link with the application the desktop associates with it.
#include "app/TOutline1.h"

#include "document/OutlineItem.h"
#include "outline/OutlineTreeView.h"
#include "platform/LinkOpener.h"

#include <QApplication>
#include <QLabel>

void TOutline1::LoadBtnClick()
{
    OutlineItem *selected = TreeView1->Selected();
    if (TreeView1->Count() == 0 || !selected)
        return;
    // An item added since the last load has no record: its own link is the one to open.
    if (recordBound() && !ClientDataSet1.text(QStringLiteral("UrlPath")).isEmpty()) {
        RunBrowser(ClientDataSet1.text(QStringLiteral("UrlPath")));
        return;
    }
    RunBrowser(selected->part(OutlineItem::IconPos).TagString);
}

void TOutline1::TreeView1DblClick()
{
    LoadBtnClick();
}

void TOutline1::RunBrowser(const QString &WrkUrl)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        LinkOpener::open(WrkUrl);
    } catch (...) {
        // Whatever the desktop does with the link is its own business; nothing to report here.
    }
    QApplication::restoreOverrideCursor();
    Label1->setText(WrkUrl);
    Label1->repaint();
}
