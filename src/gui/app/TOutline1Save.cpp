// Saving the tree to an outline file.
#include "app/TOutline1.h"

#include "document/OutlineItem.h"
#include "outline/OutlineTreeView.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

// The new file replaces the old one only once it is complete. A save that fails leaves the old
// file and the table of the outline open before as they were, and NEEDSAVE_FLG set.
void TOutline1::SaveOutlineFile(const QString &WrkPath)
{
    m_document.save(WrkPath);
}

// The window is not held while a large outline is written: the items can still be edited (an edit
// made meanwhile stays an unsaved change), the status bar says what is being saved and the cursor
// shows that the program is busy. Commands that replace the outline or quit wait for the save.
void TOutline1::saveInBackground(const QString &path)
{
    m_document.saveInBackground(path);   // a save under way is finished first
    Label1->setText(QStringLiteral("Saving %1…").arg(QFileInfo(path).fileName()));
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void TOutline1::backgroundSaveFinished(const QString &path, const QString &error)
{
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        Label1->clear();
        showSaveFailure(path, error);
        return;
    }
    Label1->setText(QStringLiteral("Saved %1.").arg(QFileInfo(path).fileName()));
    showSavedFile();
}
