// Window creation, showing and closing of the main window.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Paths.h"
#include "platform/WindowPlacement.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>
#include <QFileInfo>
#include <QFileSystemWatcher>

void TOutline1::FormCreate()
{
    m_settings.setRootFolder(QDir::toNativeSeparators(QDir::currentPath()));

    // A folder that cannot be made was reported before the windows were (the program then runs
    // read-only); the window is made all the same.
    for (const char *folder : {"Files", "Bmps", "Styles"}) {
        const QString path = m_settings.ROOTPATH + m_settings.FILE_DELIM + QString::fromLatin1(folder);
        if (!QDir(path).exists())
            QDir().mkpath(path);
    }
    ICON_PATH = m_settings.ICON_PATH1;
}

void TOutline1::FormShow()
{
    m_settings.resetToDefaults();
    m_editor.clearCurrent();
    m_document.clear();
    FRMIMPORT_FLG = false;
    FRMPRINT_FLG = false;
    FRMOPTIONS_FLG = false;
    SKIP_FLG = false;

    ReadOptionsFile();

    move(m_settings.WINLEFT, m_settings.WINTOP);
    resize(m_settings.WINWIDTH, m_settings.WINHEIGHT);
    WindowPlacement::fitToScreen(*this);

    LoadOutlineTitles();
    watchOutlineFiles();
    const QString &startOutline = m_settings.START_OUTLINE;
    if (!startOutline.isEmpty()) {
        const QString path = m_settings.filesFolder() + m_settings.FILE_DELIM + startOutline;
        const int found = CMBTITLE->findText(startOutline, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // The outline is read once, with its own display options, as picking its title reads it.
        if (openStartupOutline(path, found >= 0) && found >= 0) {
            const QSignalBlocker quiet(CMBTITLE);
            CMBTITLE->setCurrentIndex(found);
        }
    }
    offerRecovery();
}

bool TOutline1::openStartupOutline(const QString &path, bool withOptions)
{
    // A start-up outline whose file is gone is reported, never recreated empty under its name;
    // the options keep the name, so a file restored later opens again at the next start.
    if (!QFileInfo::exists(path)) {
        Dialogs::instance().warning(this, QStringLiteral("The start-up outline %1 was not found.").arg(path));
        return false;
    }
    try {
        if (withOptions)
            OpenDataFileOptn(path);
        OpenDataFile(path);
    } catch (const std::exception &error) {
        // A damaged start-up outline is reported once; the program starts without it.
        ErrorReport::show(QStringLiteral("Opening the start-up outline"), error);
        return false;
    }
    return true;
}

void TOutline1::FormCloseQuery(bool &CanClose)
{
    // Discarding here needs no reload: the changes go with the window.
    if (NEEDSAVE_FLG && !resolveUnsavedChanges(
                            QStringLiteral("You must Click Save button to keep additions to the current Outline."),
                            /*revertOnDiscard=*/false))
        CanClose = false;
    m_settings.WINLEFT = pos().x();
    m_settings.WINTOP = pos().y();
    m_settings.WINHEIGHT = height();
    m_settings.WINWIDTH = width();
    m_settings.SaveWindowPosition();
}

void TOutline1::watchOutlineFiles()
{
    // Outlines another program (or a restore) puts into Files appear in the title list at once.
    if (!m_filesWatch) {
        m_filesWatch = new QFileSystemWatcher(this);
        connect(m_filesWatch, &QFileSystemWatcher::directoryChanged, this, [this] {
            ErrorReport::guarded(QStringLiteral("Listing the outlines"), [this] { LoadOutlineTitles(); });
        });
    }
    if (!m_filesWatch->directories().isEmpty())
        m_filesWatch->removePaths(m_filesWatch->directories());
    if (QFileInfo(m_settings.filesFolder()).isDir())
        m_filesWatch->addPath(m_settings.filesFolder());
}
