#include "settings/FullWidthTabWidget.h"

#include <QTabBar>

#include <algorithm>

namespace {

// The tab widget places its tab bar at the bar's size hint; asking for the whole width lets the
// expanding tabs fill it.
class FullWidthTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

    QSize sizeHint() const override
    {
        QSize size = QTabBar::sizeHint();
        if (parentWidget())
            size.setWidth(std::max(size.width(), parentWidget()->width()));
        return size;
    }
};

} // namespace

FullWidthTabWidget::FullWidthTabWidget(QWidget *parent) : QTabWidget(parent)
{
    auto *bar = new FullWidthTabBar(this);
    bar->setExpanding(true);
    setTabBar(bar);
}
