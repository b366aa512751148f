#pragma once

#include "import/ImportEntry.h"

#include <QFileIconProvider>
#include <QTreeView>

class QFileSystemModel;
class QStandardItemModel;

// The folder browser of the import window: one "Name" column over the file system, several
// entries selectable at once, sub-folders listed when expanded. Files are listed only when
// their names match the current name filters (without regard to case); folders always are.
// Files and folders dropped on it from another program are reported by path.
class DirectoryView : public QTreeView
{
    Q_OBJECT
public:
    explicit DirectoryView(QWidget *parent = nullptr);

    // Clears the view and lists the folder's sub-folders and files as top-level entries.
    // A folder that does not exist loads as an empty view; "" lists the file system's roots.
    void loadFolder(const QString &path);
    QString folder() const { return m_folder; }

    // A mask list such as "*.jpg;*.png" ("" lists every file); loads the shown folder again.
    void setFilter(const QString &maskList);
    QStringList nameFilters() const;
    // Whether hidden files and folders are listed; listing them or not loads the folder again.
    void setShowHidden(bool show);
    bool showsHidden() const;

    // The view repaints once when the outermost update ends.
    void beginUpdate();
    void endUpdate();

    // The selected entries (column 0), in the order the selection reports them.
    QModelIndexList selectedEntries() const;
    // The entry last clicked or moved to; invalid when there is none.
    QModelIndex focusedEntry() const;
    // The entry's name as shown, and its full path (a folder's path ends with the delimiter).
    QString entryText(const QModelIndex &entry) const;
    QString entryFullPath(const QModelIndex &entry) const;
    // The entry of a path, for selecting it from code; invalid when it is not listed.
    QModelIndex entryOf(const QString &path) const;

    QFileSystemModel *files() const { return m_files; }

    // Which of a folder's files the view shows: its filter, and whether hidden files show.
    FolderListing listing() const;

signals:
    // An entry was selected (the entry the user clicked or moved to).
    void afterSelectNode(const QModelIndex &entry);
    // A folder was loaded (the path as given to loadFolder).
    void folderLoaded(const QString &path);
    // Local files or folders were dropped on the view.
    void pathsDropped(const QStringList &paths);

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showFiles();
    void copySelectedTexts() const;

    QFileIconProvider m_icons;
    QFileSystemModel *m_files;
    QStandardItemModel *m_nothing;   // shown for a folder that does not exist
    QString m_folder;
    int m_updateDepth = 0;
};
