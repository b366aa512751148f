#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>

// Dialogs for tests: answers from queues and records every text and request shown.
// An unanswered question is answered Yes, an unanswered choice with its default button; an
// unanswered file or folder dialog is cancelled.
// While installed it replaces the program's dialogs; the destructor uninstalls it.
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        enum Kind { Warning, Question, OpenFile, SaveFile, Information, Folder, Choice } kind;
        QString text;            // message text, or the dialog title
        FileRequest request;     // for file dialogs; a folder dialog's starting folder is request.folder
        QStringList buttons = {}; // for choices
        int defaultButton = 0;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    void answerQuestion(bool yes);
    // The next choice is answered with the button of this name.
    void answerChoice(const QString &button);
    void answerFile(const QString &fileName, int filterIndex = 1);
    void cancelFile();
    void answerFolder(const QString &folder);   // "" cancels

    QList<Shown> shown;
    QStringList texts() const;        // the texts of every message box, in order
    QStringList warnings() const;     // warning boxes with OK only
    QStringList questions() const;
    QStringList informations() const;
    QList<Shown> choices() const;

    void warning(QWidget *parent, const QString &text) override;
    bool question(QWidget *parent, const QString &text) override;
    int choose(QWidget *parent, const Choice &choice) override;
    FileResult openFile(QWidget *parent, const FileRequest &request) override;
    FileResult saveFile(QWidget *parent, const FileRequest &request) override;
    void information(QWidget *parent, const QString &text) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) override;

private:
    FileResult nextFile(const FileRequest &request);
    Dialogs *m_previous;              // reinstalled by the destructor
    QQueue<bool> m_answers;
    QQueue<QString> m_choices;
    QQueue<FileResult> m_files;
    QQueue<QString> m_folders;
};
