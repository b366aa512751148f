#pragma once

#include "platform/Dialogs.h"

// The real message boxes and file dialogs.
class QtDialogs : public Dialogs
{
public:
    void warning(QWidget *parent, const QString &text) override;
    bool question(QWidget *parent, const QString &text) override;
    int choose(QWidget *parent, const Choice &choice) override;
    FileResult openFile(QWidget *parent, const FileRequest &request) override;
    FileResult saveFile(QWidget *parent, const FileRequest &request) override;
    void information(QWidget *parent, const QString &text) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) override;

    // "Label | *.a;*.b | Other | *.c" → "Label (*.a *.b);;Other (*.c)"; Qt filters pass through.
    static QStringList qtFilters(const QString &filter);
};
