// Finding items, and the keys of find and of the item clipboard.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "outline/FindBar.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"

#include <QLabel>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// A key that runs a handler of the window, reporting what fails.
void addKey(TOutline1 *window, QWidget *scope, const QKeySequence &keys, Qt::ShortcutContext context,
            const QString &what, void (TOutline1::*handler)())
{
    auto *shortcut = new QShortcut(keys, scope);
    shortcut->setContext(context);
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [window, what, handler] { ErrorReport::guarded(what, [&] { (window->*handler)(); }); });
}

} // namespace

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

    addKey(this, this, QKeySequence(Qt::CTRL | Qt::Key_F), Qt::WindowShortcut, QStringLiteral("Find"),
           &TOutline1::showFindBar);
    addKey(this, this, QKeySequence(Qt::Key_F3), Qt::WindowShortcut, QStringLiteral("Find Next"),
           &TOutline1::findNext);
    addKey(this, this, QKeySequence(Qt::SHIFT | Qt::Key_F3), Qt::WindowShortcut, QStringLiteral("Find Previous"),
           &TOutline1::findPrevious);
    // Only in the tree: the text fields keep their own copy and paste.
    addKey(this, TreeView1, QKeySequence(Qt::CTRL | Qt::Key_C), Qt::WidgetShortcut, QStringLiteral("Copy"),
           &TOutline1::copyItems);
    addKey(this, TreeView1, QKeySequence(Qt::CTRL | Qt::Key_X), Qt::WidgetShortcut, QStringLiteral("Cut"),
           &TOutline1::cutItems);
    addKey(this, TreeView1, QKeySequence(Qt::CTRL | Qt::Key_V), Qt::WidgetShortcut, QStringLiteral("Paste"),
           &TOutline1::pasteItems);

    connect(TreeView1, &OutlineTreeView::hoveredItemChanged, this, [this](OutlineItem *item) {
        ErrorReport::guarded(QStringLiteral("Showing the link"), [&] { showLinkInStatus(item); });
    });
    connect(&m_document, &OutlineDocument::itemChanged, this, [this](OutlineItem *item) {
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
