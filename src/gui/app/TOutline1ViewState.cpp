// Each outline opens again as it was left: the branches expanded and the item selected when it
// was last closed, kept with its display options (DataOptions.cds).
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "document/OutlineViewState.h"
#include "outline/OutlineTreeView.h"

namespace {

// Selected holds this when nothing was selected (an empty text is stored as no value, which
// means the outline's view was never kept).
const QString kNothingSelected = QStringLiteral("none");

} // namespace

void TOutline1::rememberViewState()
{
    const ViewState state = captureViewState();
    m_viewStateFile.clear();
    writeViewState(state);
}

TOutline1::ViewState TOutline1::captureViewState() const
{
    ViewState state;
    if (m_viewStateFile.isEmpty() || TreeView1->Count() == 0)
        return state;
    state.file = m_viewStateFile;
    const auto isExpanded = [this](const OutlineItem &item) { return TreeView1->isExpandedItem(&item); };
    state.expanded = OutlineViewState::expandedPaths(*m_document.model()->root(), isExpanded).join(QLatin1Char('\n'));
    const OutlineItem *selected = TreeView1->Selected();
    state.selected = selected ? OutlineViewState::pathOf(*selected) : kNothingSelected;
    return state;
}

void TOutline1::writeViewState(const ViewState &state)
{
    if (state.file.isEmpty())
        return;
    try {
        m_settings.UpDateViewState(state.file, state.expanded, state.selected);
    } catch (const std::exception &) {
        // How an outline was shown is no reason to stop loading another one or quitting; a
        // settings file that cannot be read or written is reported when its options are read.
    }
}

bool TOutline1::restoreViewState()
{
    m_viewStateFile = CURRFILE_NAME;
    QString expanded;
    QString selectedPath;
    try {
        if (!m_settings.ReadViewState(CURRFILE_NAME, expanded, selectedPath))
            return false;
    } catch (const std::exception &) {
        return false;   // reported when the outline's display options are read
    }
    const OutlineItem &root = *m_document.model()->root();
    for (const QStringView path : QStringView(expanded).tokenize(u'\n', Qt::SkipEmptyParts)) {
        if (const OutlineItem *item = OutlineViewState::itemAt(root, path); item && item->count() > 0)
            TreeView1->setExpandedItem(item, true);
    }
    if (const OutlineItem *selected = OutlineViewState::itemAt(root, selectedPath)) {
        TreeView1->select(selected);
        TreeView1->scrollTo(m_document.model()->indexFromItem(selected));
    }
    return true;
}
