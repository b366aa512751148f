/*
 * A file tree over one folder that reports what the user does through signals and leaves acting on
 * it to its receivers. The view switches between two models: the file system model for a real
 * folder, and an empty one when the folder asked for does not exist. Changes of filter or hidden
 * files go through loadFolder with the remembered folder, so folderLoaded is emitted for them as
 * well. Methods that hand out entries give first-column indexes of the file system model, and none
 * while the empty model is shown.
 */
#include "import/DirectoryView.h"

#include "import/FilterTable.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>
#include <QStandardItemModel>

namespace {

// The local files and folders a drag carries.
QStringList localPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

const QString rowSheet = QStringLiteral("QTreeView::item { height: 25px; }");

} // namespace

DirectoryView::DirectoryView(QWidget *parent)
    : QTreeView(parent), m_files(new QFileSystemModel(this)), m_nothing(new QStandardItemModel(0, 1, this))
{
    m_files->setIconProvider(&m_icons);
    m_files->setReadOnly(true);
    m_files->setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
    m_files->setNameFilterDisables(false);   // files that do not match are hidden, not greyed
    m_nothing->setHorizontalHeaderLabels({QStringLiteral("Name")});

    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);   // a double click opens the entry
    setUniformRowHeights(true);
    setIndentation(20);
    setStyleSheet(rowSheet);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, QColor(0x2A, 0x96, 0xFF, 0x7F));
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Text));   // readable on the light fill
    setPalette(colours);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    showFiles();
}

void DirectoryView::showFiles()
{
    // Returning early also keeps a column width the user has set, as the header is set up only
    // when the model changes.
    if (model() == m_files)
        return;
    // setModel makes a new selection model and does not delete the old one, so the old one is
    // fetched before the call and deleted after it.
    QItemSelectionModel *previous = selectionModel();
    setModel(m_files);
    delete previous;
    for (int column = 1; column < m_files->columnCount(); ++column)
        setColumnHidden(column, true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setStretchLastSection(true);
    header()->resizeSection(0, 100);
}

void DirectoryView::loadFolder(const QString &path)
{
    // Kept as given, even when it is no folder, so a later change of filter tries the same path
    // again.
    m_folder = path;
    selectionModel()->clear();
    // An empty path is not treated as missing; it goes on to the file system model as its root. A
    // missing folder still emits folderLoaded, so receivers hear of every load.
    if (!path.isEmpty() && !QFileInfo(path).isDir()) {
        QItemSelectionModel *previous = selectionModel();
        setModel(m_nothing);
        delete previous;
        emit folderLoaded(path);
        return;
    }
    showFiles();
    const QString absolute = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    setRootIndex(m_files->setRootPath(absolute));
    emit folderLoaded(path);
}

void DirectoryView::setFilter(const QString &maskList)
{
    m_files->setNameFilters(FilterTable::nameFilters(maskList));
    // Loading again clears the selection, so no entry the new filter hides stays selected.
    loadFolder(m_folder);
}

QStringList DirectoryView::nameFilters() const
{
    return m_files->nameFilters();
}

void DirectoryView::setShowHidden(bool show)
{
    if (show == showsHidden())
        return;
    // The toggle flips only the Hidden bit and leaves the others alone. It is right only because
    // the check above returned when the state already matched.
    m_files->setFilter(m_files->filter() ^ QDir::Hidden);
    loadFolder(m_folder);
}

bool DirectoryView::showsHidden() const
{
    return m_files->filter().testFlag(QDir::Hidden);
}

void DirectoryView::beginUpdate()
{
    // Calls nest: after two begins, the first end leaves painting off and the second turns it on.
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void DirectoryView::endUpdate()
{
    // An end without a begin is ignored, so the depth never goes below zero.
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        setUpdatesEnabled(true);
}

QModelIndexList DirectoryView::selectedEntries() const
{
    QModelIndexList entries;
    // Indexes of the empty model must not get out, as callers may pass them on to the file system
    // model.
    if (model() != m_files)
        return entries;
    // By their first column, so an entry counts however much of its row is selected.
    QSet<QModelIndex> seen;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        const QModelIndex entry = index.siblingAtColumn(0);
        if (!seen.contains(entry)) {
            seen.insert(entry);
            entries << entry;
        }
    }
    return entries;
}

QModelIndex DirectoryView::focusedEntry() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.model() != m_files)
        return {};
    return current.siblingAtColumn(0);
}

QString DirectoryView::entryText(const QModelIndex &entry) const
{
    return entry.siblingAtColumn(0).data(Qt::DisplayRole).toString();
}

QString DirectoryView::entryFullPath(const QModelIndex &entry) const
{
    if (!entry.isValid() || entry.model() != m_files)
        return QString();
    QString path = QDir::toNativeSeparators(m_files->filePath(entry));
    // Folders are told from files by a closing separator. A root such as "/" already ends in one
    // and does not get a second.
    if (m_files->isDir(entry) && !path.endsWith(Paths::fileDelimChar()))
        path += Paths::fileDelim();
    return path;
}

QModelIndex DirectoryView::entryOf(const QString &path) const
{
    return m_files->index(path);
}

FolderListing DirectoryView::listing() const
{
    return {m_files->nameFilters(), showsHidden()};
}

void DirectoryView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // A change that only deselects, such as the clear in loadFolder, announces no entry.
    if (selected.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    // When several rows are selected at once, one signal is sent: for the current entry if it is
    // among the new ones, else for the last of them.
    const QModelIndex entry = selected.contains(current) ? current : selected.indexes().constLast();
    emit afterSelectNode(entry.siblingAtColumn(0));
}

void DirectoryView::keyPressEvent(QKeyEvent *event)
{
    // Handled before the base class, whose own copy takes just the current item and not the whole
    // selection.
    if (event->matches(QKeySequence::Copy)) {
        copySelectedTexts();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void DirectoryView::copySelectedTexts() const
{
    QStringList texts;
    for (const QModelIndex &entry : selectedEntries())
        texts << entryText(entry);
    // With nothing selected the clipboard keeps what it had.
    if (!texts.isEmpty())
        QApplication::clipboard()->setText(texts.join(QLatin1Char('\n')));
}

void DirectoryView::dragEnterEvent(QDragEnterEvent *event)
{
    // The base class is not called, as it would ask the read-only model whether it takes the drop.
    // What counts here is one local path or more.
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DirectoryView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DirectoryView::dropEvent(QDropEvent *event)
{
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    // Nothing is copied or moved here; the paths go out by signal, with any non-local links in the
    // drag left out.
    event->acceptProposedAction();
    emit pathsDropped(paths);
}
