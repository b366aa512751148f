/*
 * A drop is turned into a row move done by hand, and Qt is then kept from finishing the move
 * itself.
 */
#include "help/ContentsList.h"

#include <QDropEvent>

ContentsList::ContentsList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);
}

void ContentsList::moveItemOnto(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    QListWidgetItem *item = takeItem(from);
    // `to` needs no adjusting after the take: in A B C D, moving 0 to 2 gives B C A D, and 3 to 1
    // gives A D B C.
    insertItem(to, item);
    setCurrentItem(item);
}

void ContentsList::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListWidgetItem *target = itemAt(event->position().toPoint());
    moveItemOnto(currentRow(), target ? row(target) : count() - 1);
    // The item is already in its new place: a copy action keeps the drag from removing it.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
