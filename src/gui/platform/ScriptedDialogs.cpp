/*
 * Stands in for the installed dialogs from construction to destruction: a call adds an entry to
 * `shown` and answers at once, opening no window. Questions, choices, files and folders have a
 * queue of answers each, taken in the order they were added; open and save dialogs share the file
 * queue. An empty queue gives a fixed default, so a script needs entries only up to the last
 * answer that should differ. texts() and the similar methods pick from `shown` afterwards.
 */
#include "platform/ScriptedDialogs.h"

// Read before install() replaces it, so with nested instances m_previous is the outer one.
ScriptedDialogs::ScriptedDialogs() : m_previous(&Dialogs::instance())
{
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Dialogs installed since then by someone else are left in place.
    if (&Dialogs::instance() == this)
        Dialogs::install(m_previous);
}

void ScriptedDialogs::answerQuestion(bool yes)
{
    m_answers.enqueue(yes);
}

void ScriptedDialogs::answerChoice(const QString &button)
{
    m_choices.enqueue(button);
}

void ScriptedDialogs::answerFile(const QString &fileName, int filterIndex)
{
    m_files.enqueue(FileResult{true, fileName, filterIndex});
}

void ScriptedDialogs::cancelFile()
{
    // The 0 does not reach the caller: nextFile() puts the request's index in its place.
    m_files.enqueue(FileResult{false, QString(), 0});
}

void ScriptedDialogs::answerFolder(const QString &folder)
{
    // An empty folder reads as a cancelled dialog.
    m_folders.enqueue(folder);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Shown &entry : shown) {
        // File and folder dialogs are left out, as their text is only a title.
        if (entry.kind == Shown::Warning || entry.kind == Shown::Question || entry.kind == Shown::Information ||
            entry.kind == Shown::Choice)
            result << entry.text;
    }
    return result;
}

QStringList ScriptedDialogs::informations() const
{
    QStringList result;
    for (const Shown &entry : shown) {
        if (entry.kind == Shown::Information)
            result << entry.text;
    }
    return result;
}

QStringList ScriptedDialogs::warnings() const
{
    QStringList result;
    for (const Shown &entry : shown) {
        if (entry.kind == Shown::Warning)
            result << entry.text;
    }
    return result;
}

QStringList ScriptedDialogs::questions() const
{
    QStringList result;
    for (const Shown &entry : shown) {
        if (entry.kind == Shown::Question)
            result << entry.text;
    }
    return result;
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::choices() const
{
    QList<Shown> result;
    for (const Shown &entry : shown) {
        if (entry.kind == Shown::Choice)
            result << entry;
    }
    return result;
}

void ScriptedDialogs::warning(QWidget *, const QString &text)
{
    shown.append(Shown{Shown::Warning, text, FileRequest()});
}

bool ScriptedDialogs::question(QWidget *, const QString &text)
{
    shown.append(Shown{Shown::Question, text, FileRequest()});
    // A question without a scripted answer is answered Yes.
    return m_answers.isEmpty() ? true : m_answers.dequeue();
}

int ScriptedDialogs::choose(QWidget *, const Choice &choice)
{
    shown.append(Shown{Shown::Choice, choice.text, FileRequest(), choice.buttons, choice.defaultButton});
    if (m_choices.isEmpty())
        return choice.defaultButton;
    // Matched by the button's exact text: with "Save", "Discard" and "Cancel", the answer
    // "Discard" returns 1.
    const QString button = m_choices.dequeue();
    const int index = int(choice.buttons.indexOf(button));
    // A script that names a button the box does not have is a fault of the test.
    if (index < 0)
        qFatal("ScriptedDialogs: the box \"%s\" has no button \"%s\"", qPrintable(choice.text), qPrintable(button));
    return index;
}

Dialogs::FileResult ScriptedDialogs::openFile(QWidget *, const FileRequest &request)
{
    shown.append(Shown{Shown::OpenFile, request.title, request});
    return nextFile(request);
}

Dialogs::FileResult ScriptedDialogs::saveFile(QWidget *, const FileRequest &request)
{
    shown.append(Shown{Shown::SaveFile, request.title, request});
    return nextFile(request);
}

void ScriptedDialogs::information(QWidget *, const QString &text)
{
    shown.append(Shown{Shown::Information, text, FileRequest()});
}

QString ScriptedDialogs::chooseFolder(QWidget *, const QString &title, const QString &folder)
{
    // Folder dialogs have no request of their own, so title and folder are packed into one for a
    // test to look at.
    FileRequest request;
    request.title = title;
    request.folder = folder;
    shown.append(Shown{Shown::Folder, title, request});
    return m_folders.isEmpty() ? QString() : m_folders.dequeue();
}

Dialogs::FileResult ScriptedDialogs::nextFile(const FileRequest &request)
{
    // With nothing queued the default result is not accepted, so the dialog counts as cancelled; a
    // request with filter 3 then gets 3 back, not the default 1.
    FileResult result = m_files.isEmpty() ? FileResult() : m_files.dequeue();
    // A cancelled dialog leaves the filter where it started.
    if (!result.accepted)
        result.filterIndex = request.filterIndex;
    return result;
}
