#include "DemoOutline.h"

#include "app/TOutline1.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"

#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadialGradient>

namespace {

// A small landscape picture: sky, sun and hills in the given colours.
QImage landscape(const QColor &sky, const QColor &hills, int sunX)
{
    QImage image(240, 180, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient air(0, 0, 0, 180);
    air.setColorAt(0, sky.lighter(130));
    air.setColorAt(1, sky.darker(110));
    painter.fillRect(image.rect(), air);
    painter.setPen(Qt::NoPen);
    QRadialGradient sun(sunX, 45, 24);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(1, QColor(255, 210, 120, 0));
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(sunX, 45), 24, 24);
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hill;
        hill.moveTo(0, 180);
        hill.lineTo(0, 110 + layer * 18);
        for (int x = 0; x <= 240; x += 40)
            hill.quadTo(x + 20, 80 + layer * 22 + ((x / 40 + layer) % 2) * 30, x + 40, 110 + layer * 18);
        hill.lineTo(240, 180);
        painter.setBrush(hills.darker(100 + layer * 25));
        painter.drawPath(hill);
    }
    return image;
}

struct Entry
{
    int level;              // 1 = top level
    const char *name;
    const char *description;
    const char *comments;
    const char *link;
    QImage photo;
};

const OutlineItem *addEntry(TOutline1 &window, const OutlineItem *parent, const Entry &entry)
{
    if (parent)
        window.TreeView1->select(parent);
    else
        window.UndoBtnClick();
    window.Edit1->setText(QString::fromUtf8(entry.name));
    window.Edit2->setText(QString::fromUtf8(entry.description));
    window.Memo1->setPlainText(QString::fromUtf8(entry.comments));
    window.setPanelPhoto(entry.photo.isNull() ? ItemPicture() : ItemPicture::fromImage(entry.photo));
    window.TAddItmBtnClick();
    OutlineModel *model = window.TreeView1->outline();
    const OutlineItem *added = parent ? parent->child(parent->count() - 1) : model->topItem(model->rowCount() - 1);
    window.document().setLink(added, QString::fromUtf8(entry.link));
    return added;
}

} // namespace

namespace DemoOutline {

void build(TOutline1 &window, const QString &file)
{
    const QImage fjord = landscape(QColor(110, 160, 210), QColor(70, 120, 90), 180);
    const QImage dusk = landscape(QColor(230, 150, 110), QColor(90, 80, 110), 60);
    const QImage meadow = landscape(QColor(150, 200, 235), QColor(120, 170, 80), 120);
    const QList<Entry> entries = {
        {1, "Trip to Norway", "Two weeks in June", "Flights booked; car from Bergen", "", fjord},
        {2, "Bergen", "Fish market, Fløyen funicular", "", "https://en.wikipedia.org/wiki/Bergen", {}},
        {3, "Hotels", "Two nights near Bryggen", "", "", {}},
        {4, "Booking mail", "Confirmation 48213", "", "", {}},
        {2, "Lofoten", "Hiking and photos", "Ferry from Bodø: book early, it fills up in summer", "", dusk},
        {1, "Kitchen renovation", "Spring project", "Budget 12,000; start after Easter", "", {}},
        {2, "Cabinets", "Oak fronts, soft-close", "", "https://example.org/cabinets", {}},
        {2, "Worktop", "Quartz, 3 m", "", "", {}},
        {2, "Lighting", "LED strips", "Warm white under the cabinets", "", {}},
        {1, "Garden", "Vegetable beds", "", "", meadow},
        {2, "Seeds to order", "Tomatoes, beans, kale", "", "", {}},
        {1, "Reading list", "Autumn", "", "", {}},
        {2, "The Left Hand of Darkness", "Ursula K. Le Guin", "", "", {}},
    };
    QList<const OutlineItem *> parents(5, nullptr);
    for (const Entry &entry : entries)
        parents[entry.level] = addEntry(window, parents[entry.level - 1], entry);
    window.SaveOutlineFile(file);
    window.OpenDataFile(file);
}

void buildDeep(TOutline1 &window, const QString &file)
{
    const QImage fjord = landscape(QColor(110, 160, 210), QColor(70, 120, 90), 180);
    const QImage dusk = landscape(QColor(230, 150, 110), QColor(90, 80, 110), 60);
    const char *const names[] = {"Applications", "Kitchen renovation", "Cabinets and worktops", "Suppliers",
                                 "Oak fronts", "Samples", "Returned samples", "Invoices", "March",
                                 "Second week", "Thursday", "Delivery note"};
    const char *const comments[] = {
        "One line of comments",
        "Flights booked\nCar from Bergen\nFerry from Bodø: book early",
        "A long note that goes on: measure the wall twice, order the fronts in oak, ask for the soft-close "
        "hinges, check the delivery date against the holiday, call the plumber about the sink, keep the old "
        "handles for the garden shed, and write down every serial number before the boxes go out."};
    QList<const OutlineItem *> parents(13, nullptr);
    for (int level = 1; level <= 12; ++level) {
        const Entry entry{level, names[level - 1], "A description that is longer than its column on screen",
                          comments[level % 3], "", level % 2 ? fjord : dusk};
        parents[level] = addEntry(window, parents[level - 1], entry);
        const Entry sibling{level, "Sibling", "Short", "", "", {}};
        if (level > 1)
            addEntry(window, parents[level - 1], sibling);
    }
    window.SaveOutlineFile(file);
    window.OpenDataFile(file);
}

} // namespace DemoOutline
