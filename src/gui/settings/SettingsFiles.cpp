// The program options (Options.cds) and outline options (DataOptions.cds).
#include "app/TOutline1.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/StyleFile.h"
#include "settings/SettingsSchemas.h"
#include "settings/SettingsSession.h"
#include "storage/RecordFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kFileLink = QStringLiteral("FileLink");
// Counted in characters, not UTF-16 units; see storedFileLink().
constexpr int kFileLinkWidth = 250;

// A settings file in the root folder, under the spelling it already has there.
QString settingsFile(const TOutline1 &window, const QString &name)
{
    return Paths::findFileCaseInsensitive(window.ROOTPATH, name);
}

QString programOptionsFile(const TOutline1 &window)
{
    return settingsFile(window, QStringLiteral("Options.cds"));
}

QString outlineOptionsFile(const TOutline1 &window)
{
    return settingsFile(window, QStringLiteral("DataOptions.cds"));
}

// Only fields that hold a value replace what the window holds.
void copyText(const RecordTable &table, const QString &field, QString &target)
{
    if (!table.isNull(field))
        target = table.text(field);
}

void copyNumber(const RecordTable &table, const QString &field, int &target)
{
    // Narrowed to 32 bits: a colour stored as 4278190080 (0xFF000000, opaque black) and one stored
    // as -16777216 give the same int.
    if (!table.isNull(field))
        target = int(table.value(field).toLongLong());
}

// The current record of a one-record table, ready to be written: the first one, or a new one.
void editOnlyRecord(RecordTable &table)
{
    // The same order as in ReadOptionsFile(), so the record written is the one that is read.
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
    // Counts characters up to the width while units walks the UTF-16 text. A path of 300 plain
    // letters is cut to 250 units; 249 letters followed by a surrogate pair keep 251, so the pair
    // is never split. A shorter path comes back whole.
    qsizetype units = 0;
    for (int count = 0; count < kFileLinkWidth && units < path.size(); ++count) {
        // The length is tested before the next unit is read; a surrogate without its partner
        // counts as one character.
        const bool pair = path.at(units).isHighSurrogate() && units + 1 < path.size() &&
                          path.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return path.left(units);
}

void applyStyle(const TOutline1 &window)
{
    // The two are joined as they stand, so STYLE_PATH has to end with a separator.
    const QString style = window.STYLE_PATH + window.STYLE_NAME;
    // Without a name, or without its file, the style on screen stays.
    if (!window.STYLE_NAME.isEmpty() && QFileInfo(style).isFile())
        StyleFile::apply(style);
}

} // namespace

// Each text is shown once per window, so a settings file that fails at every read does not bring
// up the same warning again; another message is still shown.
void TOutline1::reportSettingsError(const QString &message)
{
    if (m_reportedSettingsErrors.contains(message))
        return;
    m_reportedSettingsErrors.insert(message);
    Dialogs::instance().warning(this, message + QStringLiteral(" The settings it holds are not used."));
}

// An error while opening or reading is reported, not passed on: the window goes on with its
// present values, including those copied before the error.
void TOutline1::ReadOptionsFile()
{
    try {
        SettingsSession options(ClientDataSet2, programOptionsFile(*this), SettingsSchemas::programOptions());
        // An empty table has no first record to copy, so all values stay.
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
    } catch (const std::exception &error) {
        reportSettingsError(QString::fromUtf8(error.what()));
    }
    // Outside the try, so that the style the window holds is applied after a failed read as well.
    applyStyle(*this);
}

namespace {
// The window's place and size into the program options record being edited. Values it holds
// already are left alone, so closing a window that did not move writes no file.
void writeWindowPosition(TOutline1 &window)
{
    const std::pair<const char *, int> values[] = {
        {"Left", window.WINLEFT}, {"Top", window.WINTOP}, {"Height", window.WINHEIGHT}, {"Width", window.WINWIDTH}};
    for (const auto &[field, value] : values) {
        const QString name = QLatin1String(field);
        // Null is tested on its own, so a position of 0 is still written into an empty field.
        if (window.ClientDataSet2.isNull(name) || window.ClientDataSet2.value(name).toLongLong() != value)
            window.ClientDataSet2.setValue(name, value);
    }
}
} // namespace

// Unlike the reading methods, this and the other saves catch nothing: a failure reaches the
// caller.
void TOutline1::SaveWindowPosition()
{
    if (!RecordFile::writesRefused().isEmpty())
        return;   // read-only: the window's place is not worth a message at every close
    SettingsSession options(ClientDataSet2, programOptionsFile(*this), SettingsSchemas::programOptions());
    editOnlyRecord(ClientDataSet2);
    writeWindowPosition(*this);
    ClientDataSet2.post();
    options.close();
}

// Writes this one field and leaves the rest of the program options as stored, so options meant for
// a single outline do not become the default for all.
void TOutline1::SaveStartOutline()
{
    SettingsSession options(ClientDataSet2, programOptionsFile(*this), SettingsSchemas::programOptions());
    editOnlyRecord(ClientDataSet2);
    ClientDataSet2.setValue(QStringLiteral("StrtOutLine"), START_OUTLINE);
    ClientDataSet2.post();
    options.close();
}

void TOutline1::UpDateOptionsFile()
{
    SettingsSession options(ClientDataSet2, programOptionsFile(*this), SettingsSchemas::programOptions());
    editOnlyRecord(ClientDataSet2);
    ClientDataSet2.setValue(QStringLiteral("StyleName"), STYLE_NAME);
    ClientDataSet2.setValue(QStringLiteral("IconPath"), ICON_PATH1);
    ClientDataSet2.setValue(QStringLiteral("IconPath2"), ICON_PATH2);
    ClientDataSet2.setValue(QStringLiteral("StrtOutLine"), START_OUTLINE);
    writeWindowPosition(*this);
    ClientDataSet2.setValue(QStringLiteral("TreeItemHeight"), TREEITEM_HEIGHT);
    ClientDataSet2.setValue(QStringLiteral("FontSize"), FONT_SIZE);
    ClientDataSet2.setValue(QStringLiteral("FontColor"), qint64(FONT_COLOR));
    ClientDataSet2.setValue(QStringLiteral("FontName"), FONT_NAME);
    // ReadOptionsFile() does not read this field or the next one back.
    ClientDataSet2.setValue(QStringLiteral("LocalUser"), LOCAL_USER);
    ClientDataSet2.setValue(QStringLiteral("LastUpdated"), QDateTime::currentDateTime());
    ClientDataSet2.post();
    options.close();
}

// Run after ReadOptionsFile(), this lays the outline's own values over the program's; an outline
// without a record, or a null field in it, keeps what the window holds.
void TOutline1::OpenDataFileOptn(const QString &WrkPath)
{
    try {
        SettingsSession options(ClientDataSet3, outlineOptionsFile(*this), SettingsSchemas::outlineOptions());
        ClientDataSet3.setIndexFieldNames(kFileLink);
        if (ClientDataSet3.locate(kFileLink, storedFileLink(WrkPath))) {
            copyText(ClientDataSet3, QStringLiteral("StyleName"), STYLE_NAME);
            copyText(ClientDataSet3, QStringLiteral("IconPath"), ICON_PATH1);
            copyText(ClientDataSet3, QStringLiteral("IconPath2"), ICON_PATH2);
            copyNumber(ClientDataSet3, QStringLiteral("TreeItemHeight"), TREEITEM_HEIGHT);
            copyNumber(ClientDataSet3, QStringLiteral("FontSize"), FONT_SIZE);
            copyNumber(ClientDataSet3, QStringLiteral("FontColor"), FONT_COLOR);
            copyText(ClientDataSet3, QStringLiteral("FontName"), FONT_NAME);
            // Without a record the style name has not changed, so nothing is applied.
            applyStyle(*this);
        }
        options.finishReading();
    } catch (const std::exception &error) {
        reportSettingsError(QString::fromUtf8(error.what()));
    }
}

void TOutline1::UpDateDataFileOptn(const QString &WrkPath)
{
    SettingsSession options(ClientDataSet3, outlineOptionsFile(*this), SettingsSchemas::outlineOptions());
    ClientDataSet3.setIndexFieldNames(kFileLink);
    // One record per stored key: the outline's record is edited if there is one, so saving again
    // adds no second.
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
