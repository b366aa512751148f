#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QAbstractButton;
class QWidget;

// The main window's commands: one QAction each, named (objectName) as the button that shows it,
// shared by that button, its keys and the context menus, so a command has one enabled state and
// one way in. Before any command runs, what the user is still typing becomes a change (the
// window says how), so no command works on an outline without it.
class OutlineActions : public QObject
{
    Q_OBJECT
public:
    explicit OutlineActions(QWidget *window);

    // What runs before every command.
    void setBeforeEachCommand(std::function<void()> before) { m_before = std::move(before); }

    // A command called name, shown as text, on keys that work anywhere in the window or, with a
    // scope, only while the focus is in that widget. Errors it throws are reported as `what`.
    QAction *add(const QString &name, const QString &text, const QList<QKeySequence> &keys,
                 const std::function<void()> &run, QWidget *scope = nullptr);
    // The button triggers the action and follows its enabled state; its hint names the keys.
    void bind(QAbstractButton *button, QAction *action);
    QAction *action(const QString &name) const { return m_actions.value(name); }

private:
    QWidget *m_window;
    std::function<void()> m_before;
    QHash<QString, QAction *> m_actions;
};
