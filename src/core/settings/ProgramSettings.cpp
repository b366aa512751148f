/*
 * Keeps the program's settings in memory and moves them to and from two record files in the root
 * folder: Options.cds, used as a single record, and DataOptions.cds, with a record for each
 * outline found by its FileLink. Each method opens a SettingsSession on the matching table, goes
 * to its record, and copies fields one way or the other; reads end with finishReading() and writes
 * with post() and close(). setRootFolder must come first, since the file paths are built from
 * ROOTPATH. Program and outline options share the same display members, so these hold whichever
 * was read last.
 */
#include "settings/ProgramSettings.h"

#include "platform/Paths.h"
#include "settings/SettingsSchemas.h"
#include "settings/SettingsSession.h"
#include "storage/RecordFile.h"

#include <QDateTime>
#include <algorithm>

namespace {

const QString kFileLink = QStringLiteral("FileLink");
const QString kExpanded = QStringLiteral("Expanded");
const QString kSelected = QStringLiteral("Selected");
// Counted in characters, not UTF-16 units. It has to agree with the width of the FileLink field,
// or a long path would be looked up under another key than the one stored.
constexpr int kFileLinkWidth = 250;

// Only fields that hold a value replace what the settings hold.
void copyText(const RecordTable &table, const QString &field, QString &target)
{
    if (!table.isNull(field))
        target = table.text(field);
}

void copyNumber(const RecordTable &table, const QString &field, int &target)
{
    // The value is read as 64 bits and narrowed to int. This also serves FONT_COLOR, whose default
    // 0xFF000000 is -16777216 as a signed number and comes back with the same bits.
    if (!table.isNull(field))
        target = int(table.value(field).toLongLong());
}

// The current record of a one-record table, ready to be written: the first one, or a new one.
void editOnlyRecord(RecordTable &table)
{
    // The same index and first record as in ReadOptionsFile, so what is written is what is read
    // next time. The record is left open for editing, and the caller must post() it.
    table.setIndexFieldNames(QStringLiteral("ID"));
    if (table.recordCount() == 0) {
        table.append();
    } else {
        table.first();
        table.edit();
    }
}

// The key as the FileLink field stores it: a longer path is stored cut to the field's width, and
// is looked up the same way, so its options are found again.
QString storedFileLink(const QString &path)
{
    // count runs over characters and units over UTF-16 units, so a surrogate pair is never cut in
    // half. A path of 249 plain characters, one pair and more text is cut after 251 units, which
    // is 250 characters.
    qsizetype units = 0;
    for (int count = 0; count < kFileLinkWidth && units < path.size(); ++count) {
        const bool pair = path.at(units).isHighSurrogate() && units + 1 < path.size() &&
                          path.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return path.left(units);
}

} // namespace

ProgramSettings::ProgramSettings() = default;

void ProgramSettings::setRootFolder(const QString &root)
{
    // The root and the delimiter come first, because the paths below, filesFolder() included, are
    // put together from them.
    ROOTPATH = root;
    FILE_DELIM = Paths::fileDelim();
    FILE_DELIM2 = Paths::fileDelimChar();
    STYLE_PATH = ROOTPATH + FILE_DELIM + QStringLiteral("Styles") + FILE_DELIM;
    HLDFOLDER = filesFolder();
    ICON_PATH1 = ROOTPATH + FILE_DELIM + QStringLiteral("Bmps") + FILE_DELIM + QStringLiteral("Open.png");
    ICON_PATH2 = ROOTPATH + FILE_DELIM + QStringLiteral("Bmps") + FILE_DELIM + QStringLiteral("DocText.png");
    START_OUTLINE.clear();
    ROOT_USER = Paths::deriveRootUser(ROOTPATH, FILE_DELIM);
}

void ProgramSettings::resetToDefaults()
{
    // The icon paths and the start-up outline are not reset here; setRootFolder gives them their
    // first values.
    STYLE_NAME = QStringLiteral("Air.Style");
    HLDFILTER_INDEX = 9;
    LOCAL_USER.clear();
    FONT_SIZE = 12;
    FONT_COLOR = qint32(0xFF000000);
    FONT_NAME = QStringLiteral("Arial");
    WINLEFT = 100;
    WINTOP = 100;
    WINHEIGHT = 750;
    WINWIDTH = 1150;
    TREEITEM_HEIGHT = 70;
}

QString ProgramSettings::filesFolder() const
{
    return ROOTPATH + FILE_DELIM + QStringLiteral("Files");
}

// A settings file in the root folder, under the spelling it already has there.
QString ProgramSettings::settingsFile(const QString &name) const
{
    return Paths::findFileCaseInsensitive(ROOTPATH, name);
}

void ProgramSettings::ReadOptionsFile()
{
    SettingsSession options(ClientDataSet2, settingsFile(QStringLiteral("Options.cds")),
                            SettingsSchemas::programOptions());
    // A file without a record changes nothing, so the settings keep the values they had before the
    // call.
    if (ClientDataSet2.recordCount() > 0) {
        ClientDataSet2.setIndexFieldNames(QStringLiteral("ID"));
        ClientDataSet2.first();
        copyText(ClientDataSet2, QStringLiteral("StyleName"), STYLE_NAME);
        copyText(ClientDataSet2, QStringLiteral("IconPath"), ICON_PATH1);
        copyText(ClientDataSet2, QStringLiteral("IconPath2"), ICON_PATH2);
        copyText(ClientDataSet2, QStringLiteral("StrtOutLine"), START_OUTLINE);
        copyNumber(ClientDataSet2, QStringLiteral("Left"), WINLEFT);
        copyNumber(ClientDataSet2, QStringLiteral("Top"), WINTOP);
        copyNumber(ClientDataSet2, QStringLiteral("Height"), WINHEIGHT);
        copyNumber(ClientDataSet2, QStringLiteral("Width"), WINWIDTH);
        copyNumber(ClientDataSet2, QStringLiteral("TreeItemHeight"), TREEITEM_HEIGHT);
        copyNumber(ClientDataSet2, QStringLiteral("FontSize"), FONT_SIZE);
        copyNumber(ClientDataSet2, QStringLiteral("FontColor"), FONT_COLOR);
        copyText(ClientDataSet2, QStringLiteral("FontName"), FONT_NAME);
    }
    options.finishReading();
}

// The window's place and size into the program options record being edited. Values it holds
// already are left alone, so closing a window that did not move writes no file. The fields are
// small integers: a place beyond their range (a desktop of several very large screens) is kept as
// the nearest one they hold, which puts the window back at that edge.
void ProgramSettings::writeWindowPosition()
{
    const std::pair<const char *, int> values[] = {
        {"Left", WINLEFT}, {"Top", WINTOP}, {"Height", WINHEIGHT}, {"Width", WINWIDTH}};
    for (const auto &[field, exact] : values) {
        // The limited value is also the one compared below. A window at 40000 is stored as 32767
        // and matches it at the next close, where comparing 40000 itself would cause a write each
        // time.
        const int value = std::clamp(exact, -32768, 32767);
        const QString name = QLatin1String(field);
        // The null test comes first because a missing value can read as 0 and would then pass for
        // a window placed at 0, leaving the field empty.
        if (ClientDataSet2.isNull(name) || ClientDataSet2.value(name).toLongLong() != value)
            ClientDataSet2.setValue(name, value);
    }
}

void ProgramSettings::SaveWindowPosition()
{
    if (!RecordFile::writesRefused().isEmpty())
        return;   // read-only: the window's place is not worth a message at every close
    SettingsSession options(ClientDataSet2, settingsFile(QStringLiteral("Options.cds")),
                            SettingsSchemas::programOptions());
    // writeWindowPosition sets fields of the current record, so the record must be open for
    // editing before it and posted after it.
    editOnlyRecord(ClientDataSet2);
    writeWindowPosition();
    ClientDataSet2.post();
    options.close();
}

void ProgramSettings::SaveStartOutline()
{
    SettingsSession options(ClientDataSet2, settingsFile(QStringLiteral("Options.cds")),
                            SettingsSchemas::programOptions());
    editOnlyRecord(ClientDataSet2);
    // Only this field is set, so display options changed in memory but not yet saved stay out of
    // the file. Unlike SaveWindowPosition, this method does not return early while writes are
    // refused.
    ClientDataSet2.setValue(QStringLiteral("StrtOutLine"), START_OUTLINE);
    ClientDataSet2.post();
    options.close();
}

void ProgramSettings::UpDateOptionsFile()
{
    SettingsSession options(ClientDataSet2, settingsFile(QStringLiteral("Options.cds")),
                            SettingsSchemas::programOptions());
    editOnlyRecord(ClientDataSet2);
    // The display members are stored as they stand. After OpenDataFileOptn they hold that
    // outline's values, and a call at that point would make them the program's own.
    ClientDataSet2.setValue(QStringLiteral("StyleName"), STYLE_NAME);
    ClientDataSet2.setValue(QStringLiteral("IconPath"), ICON_PATH1);
    ClientDataSet2.setValue(QStringLiteral("IconPath2"), ICON_PATH2);
    ClientDataSet2.setValue(QStringLiteral("StrtOutLine"), START_OUTLINE);
    writeWindowPosition();
    ClientDataSet2.setValue(QStringLiteral("TreeItemHeight"), TREEITEM_HEIGHT);
    ClientDataSet2.setValue(QStringLiteral("FontSize"), FONT_SIZE);
    ClientDataSet2.setValue(QStringLiteral("FontColor"), qint64(FONT_COLOR));
    ClientDataSet2.setValue(QStringLiteral("FontName"), FONT_NAME);
    ClientDataSet2.setValue(QStringLiteral("LocalUser"), LOCAL_USER);
    // The time is new at each call, so the record changes even when no setting did.
    ClientDataSet2.setValue(QStringLiteral("LastUpdated"), QDateTime::currentDateTime());
    ClientDataSet2.post();
    options.close();
}

bool ProgramSettings::OpenDataFileOptn(const QString &WrkPath)
{
    SettingsSession options(ClientDataSet3, settingsFile(QStringLiteral("DataOptions.cds")),
                            SettingsSchemas::outlineOptions());
    ClientDataSet3.setIndexFieldNames(kFileLink);
    // The search key is cut just as the stored one is; the full path would not match for a path of
    // more than 250 characters.
    const bool found = ClientDataSet3.locate(kFileLink, storedFileLink(WrkPath));
    // Without a record the settings stay untouched, so the outline is shown with whatever they
    // hold already. With one, a null field does the same for its own setting.
    if (found) {
        copyText(ClientDataSet3, QStringLiteral("StyleName"), STYLE_NAME);
        copyText(ClientDataSet3, QStringLiteral("IconPath"), ICON_PATH1);
        copyText(ClientDataSet3, QStringLiteral("IconPath2"), ICON_PATH2);
        copyNumber(ClientDataSet3, QStringLiteral("TreeItemHeight"), TREEITEM_HEIGHT);
        copyNumber(ClientDataSet3, QStringLiteral("FontSize"), FONT_SIZE);
        copyNumber(ClientDataSet3, QStringLiteral("FontColor"), FONT_COLOR);
        copyText(ClientDataSet3, QStringLiteral("FontName"), FONT_NAME);
    }
    options.finishReading();
    return found;
}

void ProgramSettings::UpDateDataFileOptn(const QString &WrkPath)
{
    SettingsSession options(ClientDataSet3, settingsFile(QStringLiteral("DataOptions.cds")),
                            SettingsSchemas::outlineOptions());
    ClientDataSet3.setIndexFieldNames(kFileLink);
    // An existing record is edited rather than a second one added, which keeps one record to an
    // outline. Its Expanded and Selected fields are not set here, so the view state kept by
    // UpDateViewState survives.
    if (ClientDataSet3.locate(kFileLink, storedFileLink(WrkPath)))
        ClientDataSet3.edit();
    else
        ClientDataSet3.append();
    ClientDataSet3.setValue(kFileLink, WrkPath);
    ClientDataSet3.setValue(QStringLiteral("StyleName"), STYLE_NAME);
    ClientDataSet3.setValue(QStringLiteral("IconPath"), ICON_PATH1);
    ClientDataSet3.setValue(QStringLiteral("IconPath2"), ICON_PATH2);
    ClientDataSet3.setValue(QStringLiteral("TreeItemHeight"), TREEITEM_HEIGHT);
    ClientDataSet3.setValue(QStringLiteral("FontSize"), FONT_SIZE);
    ClientDataSet3.setValue(QStringLiteral("FontColor"), qint64(FONT_COLOR));
    ClientDataSet3.setValue(QStringLiteral("FontName"), FONT_NAME);
    ClientDataSet3.setValue(QStringLiteral("LastUpdated"), QDateTime::currentDateTime());
    ClientDataSet3.post();
    options.close();
}

bool ProgramSettings::ReadViewState(const QString &WrkPath, QString &expanded, QString &selected)
{
    SettingsSession options(ClientDataSet3, settingsFile(QStringLiteral("DataOptions.cds")),
                            SettingsSchemas::outlineOptions());
    ClientDataSet3.setIndexFieldNames(kFileLink);
    // UpDateDataFileOptn can create a record that has options but no view state, so a null
    // Selected counts as nothing kept. It is tested only after locate() has found the record;
    // before that the current record could be another outline's.
    const bool found = ClientDataSet3.locate(kFileLink, storedFileLink(WrkPath)) && !ClientDataSet3.isNull(kSelected);
    // The caller's two strings are changed only when the result is true.
    if (found) {
        expanded = ClientDataSet3.text(kExpanded);
        selected = ClientDataSet3.text(kSelected);
    }
    options.finishReading();
    return found;
}

void ProgramSettings::UpDateViewState(const QString &WrkPath, const QString &expanded, const QString &selected)
{
    // Nothing is reported when writes are refused; the view state is simply not kept.
    if (!RecordFile::writesRefused().isEmpty())
        return;
    SettingsSession options(ClientDataSet3, settingsFile(QStringLiteral("DataOptions.cds")),
                            SettingsSchemas::outlineOptions());
    ClientDataSet3.setIndexFieldNames(kFileLink);
    if (ClientDataSet3.locate(kFileLink, storedFileLink(WrkPath))) {
        // Leaving before edit() means the record is never changed or posted.
        if (ClientDataSet3.text(kExpanded) == expanded && ClientDataSet3.text(kSelected) == selected)
            return;   // as it was: nothing to write
        ClientDataSet3.edit();
    } else {
        // A record begun here gets only its key and view state. OpenDataFileOptn will find it and
        // return true, but copies no field that has no value.
        ClientDataSet3.append();
        ClientDataSet3.setValue(kFileLink, WrkPath);
    }
    ClientDataSet3.setValue(kExpanded, expanded);
    ClientDataSet3.setValue(kSelected, selected);
    ClientDataSet3.post();
    options.close();
}
