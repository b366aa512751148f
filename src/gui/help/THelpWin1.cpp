#include "help/THelpWin1.h"

#include "help/ContentsList.h"
#include "help/HelpTextArea.h"
#include "help/HelpTopics.h"
#include "host/HelpHost.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

namespace {

constexpr int kClientWidth = 467;
constexpr int kClientHeight = 598;
constexpr int kToolBarHeight = 40;
constexpr int kSizeBtnLeft = 368;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 22;
constexpr int kSizeStep = 25;    // pixels the window grows or shrinks per step, each way
constexpr int kGap = 8;          // between the two buttons, at the least

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

THelpWin1::THelpWin1(HelpHost &host, QWidget *parent) : QWidget(parent, Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("HelpWin1"));
    setWindowTitle(QStringLiteral("Help with Vantrel Organizer"));

    ToolBar1 = named(new QWidget(this), "ToolBar1");
    ContBtn = named(new QPushButton(QStringLiteral("Contents"), ToolBar1), "ContBtn");
    ContBtn->setGeometry(16, 10, kButtonWidth, kButtonHeight);
    SizeBtn = named(new QPushButton(QStringLiteral("Reduce"), ToolBar1), "SizeBtn");
    SizeBtn->setToolTip(QStringLiteral("Double Click to reduce Text Size"));

    Memo1 = named(new HelpTextArea(this), "Memo1");
    Memo1->setToolTip(QStringLiteral("Double Click to enlarge Text"));

    Memo2 = named(new QPlainTextEdit(this), "Memo2");
    Memo2->setGeometry(208, 272, 201, 121);
    Memo2->setPlainText(HelpTopics::helpText().join(QLatin1Char('\n')));
    Memo2->hide();

    // The contents list lies over the top left of the text area.
    ListBox1 = named(new ContentsList(this), "ListBox1");
    ListBox1->setGeometry(8, 41, 223, 151);
    ListBox1->addItems(HelpTopics::contentsItems());
    ListBox1->hide();
    ListBox1->raise();

    connect(ContBtn, &QPushButton::clicked, this, &THelpWin1::ContBtnClick);
    // As its hint says, "Reduce" answers a double click (and its own keys: Space, Return).
    SizeBtn->installEventFilter(this);
    connect(Memo1, &HelpTextArea::doubleClicked, this, &THelpWin1::Memo1Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &THelpWin1::ListBox1ItemClick);

    // However small the window is made, "Reduce" never covers "Contents".
    setMinimumWidth(16 + kButtonWidth + kGap + kButtonWidth + (kClientWidth - kSizeBtnLeft - kButtonWidth));
    setMinimumHeight(kToolBarHeight + 120);
    resize(kClientWidth, kClientHeight);
    placeControls();
    FormCreate();
}

THelpWin1::~THelpWin1() = default;

void THelpWin1::FormCreate()
{
    // Placed once, next to where the main window stands when the window is created.
    move(m_host.mainWindowPosition() + QPoint(50, 50));
}

void THelpWin1::FormShow()
{
    ShowContextTopic();
}

void THelpWin1::ContBtnClick()
{
    ListBox1->setVisible(!ListBox1->isVisible());
    placeControls();
}

// The list closes once a topic is chosen, so it does not stand over the topic.
void THelpWin1::ListBox1ItemClick()
{
    // The topic follows the item's position in the list, not its text.
    ShowHelpTopic(HelpTopics::topicForContentsIndex(ListBox1->currentRow()));
    ListBox1->hide();
    placeControls();
}

void THelpWin1::Memo1Click()
{
    if (Memo1->enlarge())
        resizeBy(kSizeStep);
}

void THelpWin1::SizeBtnClick()
{
    if (Memo1->reduce())
        resizeBy(-kSizeStep);
}

// The window grows with the text, but not beyond the screen it is on: it moves back onto the
// screen when its new size would reach past an edge.
void THelpWin1::resizeBy(int step)
{
    QSize wanted(width() + step, height() + step);
    const QScreen *screen = this->screen();
    if (!screen) {
        resize(wanted.expandedTo(minimumSize()));
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - size();   // the window system's title bar and edges
    wanted = wanted.boundedTo(available.size() - frame).expandedTo(minimumSize());
    resize(wanted);
    QPoint corner = frameGeometry().topLeft();
    corner.setX(qMax(available.left(), qMin(corner.x(), available.right() + 1 - wanted.width() - frame.width())));
    corner.setY(qMax(available.top(), qMin(corner.y(), available.bottom() + 1 - wanted.height() - frame.height())));
    if (corner != frameGeometry().topLeft())
        move(corner);
}

bool THelpWin1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SizeBtn) {
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick
                                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        const bool key = event->type() == QEvent::KeyPress
                         && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
                             || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return);
        if (doubleClick || key) {
            SizeBtnClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void THelpWin1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a change from hidden to shown picks the topic; the window system's own show
    // events (say, after minimizing) do not.
    if (!event->spontaneous())
        FormShow();
}

void THelpWin1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void THelpWin1::ShowContextTopic()
{
    ShowHelpTopic(m_host.helpTopic());
}

void THelpWin1::ShowHelpTopic(int n)
{
    const QStringList source = Memo2->toPlainText().split(QLatin1Char('\n'));
    const QStringList lines = HelpTopics::topicLines(source, n);
    Memo1->showLines(lines);
}

// While the contents list is open, the text starts below it, so the list covers none of it.
void THelpWin1::placeControls()
{
    ToolBar1->setGeometry(0, 0, width(), kToolBarHeight);
    // "Reduce" keeps its distance to the right edge.
    SizeBtn->setGeometry(width() - (kClientWidth - kSizeBtnLeft), 10, kButtonWidth, kButtonHeight);
    const int top = ListBox1->isVisibleTo(this) ? ListBox1->geometry().bottom() + 2 : kToolBarHeight;
    Memo1->setGeometry(0, top, width(), qMax(0, height() - top));
}
