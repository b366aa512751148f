#pragma once

#include "storage/RecordTable.h"

#include <QChar>
#include <QString>

// The program's settings: where it works (the root folder and its path delimiter), the style,
// the item icons, height and font, the start-up outline, the main window's place and the memory
// of the item photo dialog. The program options (Options.cds) and the outline options
// (DataOptions.cds) in the root folder are read into it and written from it. The main window, the
// options window and the others share one object; a change shows where it is next read.
class ProgramSettings
{
public:
    ProgramSettings();

    // ---- Where the program works (set once at start) ----
    QString ROOTPATH;
    QString FILE_DELIM;
    QChar FILE_DELIM2;
    QString ROOT_USER;
    QString STYLE_PATH;

    // ---- Display options (program options, and each outline's own) ----
    QString STYLE_NAME;
    QString ICON_PATH1;
    QString ICON_PATH2;
    int TREEITEM_HEIGHT = 70;
    int FONT_SIZE = 12;
    qint32 FONT_COLOR = qint32(0xFF000000);
    QString FONT_NAME;
    QString START_OUTLINE;
    QString LOCAL_USER;

    // ---- The main window's place and size ----
    int WINLEFT = 100;
    int WINTOP = 100;
    int WINHEIGHT = 750;
    int WINWIDTH = 1150;

    // ---- The item photo dialog: its filter, last filter choice and last folder ----
    QString WKFILTER;
    int HLDFILTER_INDEX = 9;   // the photo picker starts on all pictures
    QString HLDFOLDER;

    // Works in root: the delimiter, the user the root folder belongs to, the Styles folder, the
    // photo dialog's first folder (Files), the two item icons (Bmps), no start-up outline.
    void setRootFolder(const QString &root);
    // The values the program starts from before the program options are read.
    void resetToDefaults();
    // The folder of the outline files: ROOTPATH + FILE_DELIM + "Files".
    QString filesFolder() const;

    // ---- The settings files ----
    // Each throws a RecordTableError naming the file when it cannot be read or written.
    // Reads the program options; fields without a value keep what they hold.
    void ReadOptionsFile();
    // Writes only the window's place and size into the program options (nothing when they are
    // stored already).
    void SaveWindowPosition();
    // Writes only the start-up outline into the program options.
    void SaveStartOutline();
    // Writes every program option.
    void UpDateOptionsFile();
    // Reads the outline options of the outline file WrkPath; false when it has none.
    bool OpenDataFileOptn(const QString &WrkPath);
    // Writes the outline options of the outline file WrkPath.
    void UpDateDataFileOptn(const QString &WrkPath);
    // How the outline file WrkPath was shown when it was last closed: its expanded branches and
    // its selected item, as the main window wrote them; false when nothing was kept for it.
    bool ReadViewState(const QString &WrkPath, QString &expanded, QString &selected);
    // Keeps how the outline file WrkPath is shown (nothing is written when it is kept already, or
    // while writes are refused). selected must not be empty: an empty text is stored as no value.
    void UpDateViewState(const QString &WrkPath, const QString &expanded, const QString &selected);

private:
    QString settingsFile(const QString &name) const;
    void writeWindowPosition();

    // The program options and the outline options, each open only while it is read or written.
    RecordTable ClientDataSet2;
    RecordTable ClientDataSet3;
};
