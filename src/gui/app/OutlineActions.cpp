/*
 * Creates named actions whose runs pass through one error guard, and ties buttons to them, so
 * click, key and menu take the same path.
 */
#include "app/OutlineActions.h"

#include "platform/ErrorReport.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

OutlineActions::OutlineActions(QWidget *window) : QObject(window), m_window(window) {}

QAction *OutlineActions::add(const QString &name, const QString &text, const QList<QKeySequence> &keys,
                             const std::function<void()> &run, QWidget *scope)
{
    auto *action = new QAction(text, m_window);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(scope ? Qt::WidgetWithChildrenShortcut : Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    (scope ? scope : m_window)->addAction(action);
    connect(action, &QAction::triggered, this, [this, text, run] {
        // m_before is read at each run, so it may be set after add(). It shares the guard with
        // run(): if it throws, the command does not run.
        ErrorReport::guarded(text, [this, &run] {
            if (m_before)
                m_before();
            run();
        });
    });
    m_actions.insert(name, action);
    return action;
}

void OutlineActions::bind(QAbstractButton *button, QAction *action)
{
    connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    button->setEnabled(action->isEnabled());
    if (!action->shortcut().isEmpty()) {
        // The key is appended once, here, and only the first of several; set the tool tip before
        // binding.
        button->setToolTip(button->toolTip() + QStringLiteral(" (") +
                           action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
}
