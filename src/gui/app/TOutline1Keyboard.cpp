// The panel and the tree from the keyboard: the order Tab goes in, a tab typed in the comments,
// the limit of a name shown as it is reached, a title typed into the title list.
#include "app/TOutline1.h"

#include "document/ItemTransfer.h"
#include "document/OutlineModel.h"
#include "outline/OutlineDelegate.h"
#include "outline/OutlineTreeView.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

QString nameLimitText(int limit)
{
    return QStringLiteral("%1 of %1 characters: a name holds no more.").arg(limit);
}

} // namespace

void TOutline1::installPanelKeys()
{
    // Tab leaves the comments like any other field; Ctrl+Tab types a tab there.
    Memo1->setTabChangesFocus(true);
    const QList<QWidget *> order = {CMBTITLE, Edit1, Edit2, Memo1, OpnPicBtn, ClosePicBtn, RDICON1, RDICON2,
                                    TAddItmBtn, TreeView1};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QToolButton *button : {OpnPicBtn, ClosePicBtn})
        button->setFocusPolicy(Qt::StrongFocus);

    connect(Edit1, &QLineEdit::textEdited, this, [this] {
        if (Edit1->text().size() >= Edit1->maxLength())
            Label1->setText(nameLimitText(Edit1->maxLength()));
    });
    if (auto *delegate = qobject_cast<OutlineDelegate *>(TreeView1->itemDelegate()))
        connect(delegate, &OutlineDelegate::nameLimitReached, this,
                [this](int limit) { Label1->setText(nameLimitText(limit)); });

    // A click on an empty spot of the tree clears the highlight: the panel then no longer shows
    // that item, as after "UnSelect".
    connect(TreeView1, &OutlineTreeView::selectedItemChanged, this, [this] {
        if (!TreeView1->Selected() && isEditingShownItem()) {
            m_editor.clearCurrent();
            clearPanel();
        }
    });

    // An outline closed by New (or emptied) keeps how it was shown for its next opening.
    connect(m_document.model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { rememberViewState(); });

    // Return in the title box opens the title typed (see panelKeyHandled). The box hands the
    // keys it gets on to its line edit without that edit's filters, so both are watched.
    CMBTITLE->installEventFilter(this);
    CMBTITLE->lineEdit()->installEventFilter(this);
}

bool TOutline1::isEditingShownItem() const
{
    return m_editedItem != nullptr && Edit1->text() == m_shownName;
}

bool TOutline1::panelKeyHandled(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != Memo1 && watched != CMBTITLE && watched != CMBTITLE->lineEdit()))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == Memo1) {
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier)
            return false;
        Memo1->insertPlainText(QStringLiteral("\t"));
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    ErrorReport::guarded(QStringLiteral("Changing the outline"), [this] { openTypedTitle(); });
    return true;
}

void TOutline1::openTypedTitle()
{
    const QString typed = CMBTITLE->currentText().trimmed();
    if (typed.isEmpty())
        return;
    int found = CMBTITLE->findText(typed, Qt::MatchFixedString);
    if (found < 0)
        found = CMBTITLE->findText(typed + QStringLiteral(".cds"), Qt::MatchFixedString);
    if (found < 0) {
        Dialogs::instance().warning(
            this, QStringLiteral("There is no outline \"%1\" in the Files folder. Save creates one.").arg(typed));
        return;
    }
    if (found == CMBTITLE->currentIndex())
        showCurrentTitle();   // the outline open already
    else
        CMBTITLE->setCurrentIndex(found);
}
