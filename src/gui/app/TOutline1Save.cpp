// Saving the tree to an outline file.
#include "app/TOutline1.h"

#include "document/OutlineItem.h"
#include "outline/OutlineTreeView.h"

// The new file replaces the old one only once it is complete. A save that fails leaves the old
// file and the table of the outline open before as they were, and NEEDSAVE_FLG set.
void TOutline1::SaveOutlineFile(const QString &WrkPath)
{
    m_document.save(WrkPath);
    if (OutlineItem *selected = TreeView1->Selected())
        WKRECNO = selected->Tag;
}
