// Window creation, showing and closing of the main window.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>
#include <QFileInfo>

void TOutline1::FormCreate()
{
    ROOTPATH = QDir::toNativeSeparators(QDir::currentPath());
    FILE_DELIM = Paths::fileDelim();
    FILE_DELIM2 = Paths::fileDelimChar();
    SELECTED_NODE.clear();
    PARENT_NODE.clear();

    // A folder that cannot be made was reported before the windows were (the program then runs
    // read-only); the window is made all the same.
    for (const char *folder : {"Files", "Bmps", "Styles"}) {
        const QString path = ROOTPATH + FILE_DELIM + QString::fromLatin1(folder);
        if (!QDir(path).exists())
            QDir().mkpath(path);
    }

    STYLE_PATH = ROOTPATH + FILE_DELIM + QStringLiteral("Styles") + FILE_DELIM;
    HLDFOLDER = ROOTPATH + FILE_DELIM + QStringLiteral("Files");
    ICON_PATH = ROOTPATH + FILE_DELIM + QStringLiteral("Bmps") + FILE_DELIM + QStringLiteral("Open.png");
    ICON_PATH1 = ICON_PATH;
    ICON_PATH2 = ROOTPATH + FILE_DELIM + QStringLiteral("Bmps") + FILE_DELIM + QStringLiteral("DocText.png");
    START_OUTLINE.clear();
    ROOT_USER = Paths::deriveRootUser(ROOTPATH, FILE_DELIM);
}

void TOutline1::FormShow()
{
    STYLE_NAME = QStringLiteral("Air.Style");
    WKRECNO = 1;
    WKINDEX = 0;
    WKLEVEL = 0;
    m_document.clear();
    FROM_FILE_FLG = false;
    HLDFILTER_INDEX = 3;
    LOCAL_USER.clear();
    DRAG_FLG = false;
    FONT_SIZE = 12;
    FONT_COLOR = qint32(0xFF000000);
    FONT_NAME = QStringLiteral("Arial");
    FRMIMPORT_FLG = false;
    FRMPRINT_FLG = false;
    FRMOPTIONS_FLG = false;
    SKIP_FLG = false;
    SKIP_FLG2 = true;
    for (int i = 0; i < 20; ++i) {
        NAME_ARR[i].clear();
        LEVEL_ARR[i] = 0;
    }
    WINLEFT = 100;
    WINTOP = 100;
    WINHEIGHT = 750;
    WINWIDTH = 1150;
    TREEITEM_HEIGHT = 70;

    ReadOptionsFile();

    move(WINLEFT, WINTOP);
    resize(WINWIDTH, WINHEIGHT);
    TREEITEM_COUNT = 0;

    LoadOutlineTitles();
    if (!START_OUTLINE.isEmpty()) {
        const QString path = ROOTPATH + FILE_DELIM + QStringLiteral("Files") + FILE_DELIM + START_OUTLINE;
        const int found = CMBTITLE->findText(START_OUTLINE, Qt::MatchFixedString | Qt::MatchCaseSensitive);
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
    WINLEFT = pos().x();
    WINTOP = pos().y();
    WINHEIGHT = height();
    WINWIDTH = width();
    SaveWindowPosition();
}
