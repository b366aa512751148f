#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The message boxes and file dialogs the program shows. The program always goes through
// Dialogs::instance(); tests install a ScriptedDialogs that answers and records instead.
class Dialogs
{
public:
    struct FileRequest
    {
        QString title;
        QString folder;          // starting folder
        QString filter;          // "Label | *.a;*.b | Label2 | *.c" or Qt's "Label (*.a *.b);;…"
        int filterIndex = 1;     // 1-based, as the program stores it
        QString defaultSuffix;   // without the dot
        QString fileName;        // proposed file name
        bool confirmOverwrite = false;
    };
    struct FileResult
    {
        bool accepted = false;
        QString fileName;
        int filterIndex = 1;     // 1-based filter the user ended with
    };

    // A question whose buttons are named.
    struct Choice
    {
        QString text;
        QStringList buttons;   // from left to right
        int defaultButton = 0; // what Return chooses
        int escapeButton = 0;  // what Escape, or closing the box, chooses
    };

    virtual ~Dialogs() = default;

    // Warning message box with an OK button.
    virtual void warning(QWidget *parent, const QString &text) = 0;
    // Warning message box with Yes and No buttons; true for Yes.
    virtual bool question(QWidget *parent, const QString &text) = 0;
    // Information message box with an OK button, for the outcome of a long operation.
    virtual void information(QWidget *parent, const QString &text) = 0;
    // Warning message box with the choice's buttons; returns the index of the button chosen.
    virtual int choose(QWidget *parent, const Choice &choice) = 0;
    virtual FileResult openFile(QWidget *parent, const FileRequest &request) = 0;
    virtual FileResult saveFile(QWidget *parent, const FileRequest &request) = 0;
    // A folder dialog starting in `folder`; the chosen folder, or "" when cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) = 0;

    static Dialogs &instance();
    // Installs the dialogs the program uses from now on (not owned); nullptr restores the Qt ones.
    static void install(Dialogs *dialogs);
};
