// Opening an item's link with the application the desktop associates with it.
#include "app/TOutline1.h"

#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "outline/OutlineTreeView.h"
#include "platform/Dialogs.h"
#include "platform/LinkOpener.h"

#include <QApplication>
#include <QLabel>

void TOutline1::LoadBtnClick()
{
    const OutlineItem *selected = TreeView1->Selected();
    if (TreeView1->Count() == 0 || !selected) {
        Dialogs::instance().warning(this, QStringLiteral("Select the item whose link you want to open."));
        return;
    }
    // The item's own link: the tree always holds what its record holds.
    const QString link = selected->link();
    if (link.trimmed().isEmpty()) {
        Dialogs::instance().warning(this, QStringLiteral("The item \"%1\" has no link to open. Give it one with "
                                                         "\"Edit Link…\" in its context menu.")
                                              .arg(selected->name()));
        return;
    }
    RunBrowser(link);
}

void TOutline1::TreeView1DblClick()
{
    // A double click on an item without a link only expands or collapses it, as the tree does
    // by itself; one with a link opens it.
    const OutlineItem *selected = TreeView1->Selected();
    if (selected && !selected->link().trimmed().isEmpty())
        RunBrowser(selected->link());
}

void TOutline1::RunBrowser(const QString &WrkUrl)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString why;
    try {
        LinkOpener::open(WrkUrl, &why);
    } catch (...) {
        // Whatever the desktop does with the link once it has it is its own business.
    }
    QApplication::restoreOverrideCursor();
    Label1->setText(WrkUrl);
    Label1->repaint();
    // A link that cannot be opened is said so, naming it (cut short when it is very long).
    if (!why.isEmpty()) {
        constexpr int kShown = 200;
        const QString link = WrkUrl.trimmed();
        const QString shown = link.size() > kShown ? link.left(kShown) + QChar(0x2026) : link;
        Dialogs::instance().warning(this, QStringLiteral("The link \"%1\" cannot be opened: %2.").arg(shown, why));
    }
}
