// Finding items, and the keys of find and of the item clipboard.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "outline/FindBar.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

void TOutline1::installItemActions()
{
    // The find bar stands above the tree, in the tree's place in the splitter.
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("TreePane"));
    pane->setSizePolicy(TreeView1->sizePolicy());   // the tree's stretch in the splitter
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_findBar = new FindBar(TreeView1, pane);
    Splitter1->replaceWidget(Splitter1->indexOf(TreeView1), pane);
    layout->addWidget(m_findBar);
    layout->addWidget(TreeView1, 1);
    pane->show();   // the splitter passes on the tree's state, hidden until the window shows

    connect(TreeView1, &OutlineTreeView::hoveredItemChanged, this, [this](const OutlineItem *item) {
        ErrorReport::guarded(QStringLiteral("Showing the link"), [&] { showLinkInStatus(item); });
    });
    connect(&m_document, &OutlineDocument::itemChanged, this, [this](const OutlineItem *item) {
        if (item == TreeView1->Selected())
            ErrorReport::guarded(QStringLiteral("Showing the link"), [this] { showLinkInStatus(nullptr); });
    });
}

void TOutline1::showFindBar()
{
    m_findBar->open();
}

void TOutline1::findNext()
{
    m_findBar->findNext();
}

void TOutline1::findPrevious()
{
    m_findBar->findPrevious();
}
