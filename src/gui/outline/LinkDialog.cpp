/*
 * Lets the user type or choose one link and gives it out only once it has passed a check. The two
 * choosers just write into the field, so a chosen path takes the same way through accept() as a
 * typed one. The stored link changes only in setLink() and after a passed check, so after Cancel
 * link() still returns what was set.
 */
#include "outline/LinkDialog.h"

#include "document/ItemLink.h"
#include "platform/Dialogs.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LinkDialog::LinkDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LinkDialog"));
    setWindowTitle(QStringLiteral("Edit Link"));
    auto *layout = new QGridLayout(this);
    auto *label = new QLabel(QStringLiteral("Web address (http, https, mailto) or file or folder:"), this);
    LinkEdit = new QLineEdit(this);
    LinkEdit->setObjectName(QStringLiteral("LinkEdit"));
    LinkEdit->setMinimumWidth(420);
    LinkEdit->setMaxLength(ItemLink::MaxLength);
    LinkEdit->setPlaceholderText(QStringLiteral("https://…"));
    LinkEdit->setToolTip(QStringLiteral("Leave empty to remove the link"));
    label->setBuddy(LinkEdit);
    BrowseBtn = new QPushButton(QStringLiteral("Browse…"), this);
    BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
    BrowseBtn->setToolTip(QStringLiteral("Choose a file to link to"));
    // Keeps Return in the field for OK; an auto-default button could take it and open the chooser.
    BrowseBtn->setAutoDefault(false);
    FolderBtn = new QPushButton(QStringLiteral("Folder…"), this);
    FolderBtn->setObjectName(QStringLiteral("FolderBtn"));
    FolderBtn->setToolTip(QStringLiteral("Choose a folder to link to"));
    FolderBtn->setAutoDefault(false);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(label, 0, 0, 1, 3);
    layout->addWidget(LinkEdit, 1, 0);
    layout->addWidget(BrowseBtn, 1, 1);
    layout->addWidget(FolderBtn, 1, 2);
    layout->addWidget(Buttons, 2, 0, 1, 3);

    connect(BrowseBtn, &QPushButton::clicked, this, &LinkDialog::browse);
    connect(FolderBtn, &QPushButton::clicked, this, &LinkDialog::browseFolder);
    // The button box does not close the dialog itself. accept() decides, and returning without
    // QDialog::accept() keeps it open.
    connect(Buttons, &QDialogButtonBox::accepted, this, &LinkDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &LinkDialog::reject);
}

void LinkDialog::setLink(const QString &link)
{
    m_link = link;
    LinkEdit->setText(link);
    LinkEdit->selectAll();
}

void LinkDialog::accept()
{
    // The link as it was (a file that has gone, say) is kept when OK is pressed without a change.
    if (LinkEdit->text().trimmed() == m_link.trimmed()) {
        // m_link is not rewritten here, so spaces around the old link stay too.
        QDialog::accept();
        return;
    }
    const ItemLink::Checked checked = ItemLink::check(LinkEdit->text());
    if (!checked.accepted()) {
        Dialogs::instance().warning(this, checked.error);
        LinkEdit->setFocus();
        return;
    }
    // The link as the check returned it is stored, not the text as typed.
    m_link = checked.link;
    QDialog::accept();
}

void LinkDialog::browse()
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Link to a File");
    request.filter = QStringLiteral("All Files (*)");
    request.folder = startFolder();
    const Dialogs::FileResult chosen = Dialogs::instance().openFile(this, request);
    if (chosen.accepted)
        LinkEdit->setText(chosen.fileName);
}

void LinkDialog::browseFolder()
{
    // An empty result means that no folder was chosen; the text in the field then stays.
    const QString folder = Dialogs::instance().chooseFolder(this, QStringLiteral("Link to a Folder"), startFolder());
    if (!folder.isEmpty())
        LinkEdit->setText(folder);
}

QString LinkDialog::startFolder() const
{
    const QFileInfo current(LinkEdit->text().trimmed());
    // Empty text or a web address is not an absolute path, so the chooser gets no folder to start
    // in.
    if (!current.isAbsolute())
        return QString();
    // An existing folder gives itself; anything else gives its parent. For /docs/a.txt that is
    // /docs, even when the file is gone.
    return current.isDir() ? current.filePath() : current.path();
}
