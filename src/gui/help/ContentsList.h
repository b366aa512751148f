#pragma once

#include <QListWidget>

// The help window's contents list. An item dragged onto another item takes that item's
// place; dropped on the empty space below the items, it goes last.
class ContentsList : public QListWidget
{
    Q_OBJECT
public:
    explicit ContentsList(QWidget *parent = nullptr);

    // Moves the item at row `from` to row `to`, the place of the item it was dropped on.
    void moveItemOnto(int from, int to);

protected:
    void dropEvent(QDropEvent *event) override;
};
