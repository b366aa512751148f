#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QPushButton;

// "Edit Link…": the link of one item, typed, or chosen with Browse (a file) or Folder. OK accepts a web address
// (http, https, mailto), an existing file or folder, or nothing (no link); anything else is
// refused with a message and the dialog stays open. The link the item had is kept as it was.
class LinkDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LinkDialog(QWidget *parent = nullptr);

    QLineEdit *LinkEdit = nullptr;
    QPushButton *BrowseBtn = nullptr;
    QPushButton *FolderBtn = nullptr;
    QDialogButtonBox *Buttons = nullptr;

    void setLink(const QString &link);
    // The accepted link, as it is stored ("" for none).
    QString link() const { return m_link; }

    void accept() override;

private:
    void browse();
    void browseFolder();
    // The folder the text names, or the folder of the file it names; "" for none.
    QString startFolder() const;

    QString m_link;
};
