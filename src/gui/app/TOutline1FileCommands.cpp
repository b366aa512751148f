// New, Open, Save, Refresh and the title list.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "document/RecoveryCopy.h"
#include "outline/OutlineTreeView.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "storage/OutlineFiles.h"
#include "storage/OutlineTitles.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The question of the Save, Discard and Cancel buttons names them.
const QString kUnsavedAdditions =
    QStringLiteral("You must Click Save button to keep additions to the current Outline, Discard to drop them, or Cancel to go back.");
const QString kOutlineFilter = QStringLiteral("Outline Files | *.cds");

// Reads the options and loads the outline at path. When the file cannot be loaded, the outline
// shown before stays (with its file name), and the error goes on to the handler's report.
void openOutline(TOutline1 &window, const QString &path)
{
    const QString previousFile = window.CURRFILE_NAME;
    try {
        window.ReadOptionsFile();
        window.OpenDataFileOptn(path);
        window.OpenDataFile(path);
    } catch (...) {
        // The title box shows the outline still shown again, so the refused title can be picked again.
        const QSignalBlocker quiet(window.CMBTITLE);
        const int shown = previousFile.isEmpty() ? -1 : window.CMBTITLE->findText(QFileInfo(previousFile).fileName());
        window.CMBTITLE->setCurrentIndex(shown);
        if (shown < 0)
            window.CMBTITLE->setEditText(QString());
        throw;
    }
}

} // namespace

void TOutline1::LoadOutlineTitles()
{
    const QStringList files = QDir(m_settings.filesFolder()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
        return;
    // Filling the list must not change the box's text or selection, nor count as a title change.
    const QSignalBlocker quiet(CMBTITLE);
    const QString text = CMBTITLE->currentText();
    const QString selected = CMBTITLE->currentIndex() >= 0 ? CMBTITLE->itemText(CMBTITLE->currentIndex()) : QString();
    CMBTITLE->clear();
    CMBTITLE->addItems(OutlineTitles::titles(files));
    CMBTITLE->setCurrentIndex(selected.isEmpty() ? -1 : CMBTITLE->findText(selected, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    CMBTITLE->setEditText(text);
}

void TOutline1::showCurrentTitle()
{
    const QSignalBlocker quiet(CMBTITLE);
    const QFileInfo shown(CURRFILE_NAME);
    const bool inFiles =
        !CURRFILE_NAME.isEmpty() && OutlineFiles::samePath(shown.absolutePath(), m_settings.filesFolder());
    const int found = inFiles ? CMBTITLE->findText(shown.fileName(), Qt::MatchFixedString) : -1;
    CMBTITLE->setCurrentIndex(found);
    CMBTITLE->setEditText(CURRFILE_NAME.isEmpty() ? QString() : shown.fileName());
}

bool TOutline1::IsOutlineFileExt(const QString &WrkName)
{
    return OutlineTitles::isOutlineFileExt(WrkName);
}

void TOutline1::CMBTITLEChangeTracking()
{
    if (CMBTITLE->count() == 0 || CMBTITLE->currentIndex() < 0)
        return;
    const QString title = CMBTITLE->itemText(CMBTITLE->currentIndex());
    const QString chosen = m_settings.filesFolder() + m_settings.FILE_DELIM + title;
    // Typing in the box chooses no title: the outline shown stays.
    if (CMBTITLE->currentText() != title)
        return;
    if (!resolveUnsavedChanges(kUnsavedAdditions)) {
        showCurrentTitle();
        return;
    }
    {
        // A save or a discard on the way showed the outline open before in the box.
        const QSignalBlocker quiet(CMBTITLE);
        CMBTITLE->setCurrentIndex(CMBTITLE->findText(title, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
    if (!QFileInfo(chosen).isFile()) {
        ReadOptionsFile();
        return;
    }
    openOutline(*this, chosen);
}

bool TOutline1::resolveUnsavedChanges(const QString &text, bool revertOnDiscard)
{
    // A save under way ends first: what it leaves unsaved is what the question is about.
    m_document.waitForSave();
    if (!NEEDSAVE_FLG)
        return true;
    enum { Save, Discard, Cancel };
    Dialogs::Choice choice;
    choice.text = text;
    choice.buttons = {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")};
    choice.defaultButton = Save;
    choice.escapeButton = Cancel;
    switch (Dialogs::instance().choose(this, choice)) {
    case Save:
        saveToOpenFile();
        m_document.waitForSave();   // the command goes on once the file is written
        return !NEEDSAVE_FLG;   // not when the save was cancelled or failed
    case Discard:
        if (revertOnDiscard)
            revertToSaved();
        return true;
    default:
        return false;
    }
}

void TOutline1::NewBtnClick()
{
    if (!resolveUnsavedChanges(kUnsavedAdditions))
        return;
    {
        // The title box empties without running the title change, which would load the
        // previous outline again only to drop it.
        const QSignalBlocker quiet(CMBTITLE);
        CMBTITLE->setCurrentIndex(-1);
        CMBTITLE->setEditText(QString());
    }
    TreeView1->select(nullptr);
    clearPanel();
    m_document.clear();
    // A new outline has no file: the caption says so and Save proposes no name.
    showCaption(QStringLiteral("Vantrel Organizer"));
    m_editor.clearCurrent();
    ReadOptionsFile();
    Edit1->setFocus();
}

// The file is chosen first: a dialog cancelled keeps the outline shown and its unsaved changes.
void TOutline1::OpenBtnClick()
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Open Outline");
    request.folder = m_settings.filesFolder();
    request.filter = kOutlineFilter;
    const Dialogs::FileResult chosen = Dialogs::instance().openFile(this, request);
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return;
    // Discarding needs no reload: the chosen outline replaces the tree, and when it cannot be
    // read the changes are still shown.
    if (!resolveUnsavedChanges(kUnsavedAdditions, /*revertOnDiscard=*/false))
        return;
    openOutline(*this, chosen.fileName);
}

QString TOutline1::chooseSavePath(const QString &proposed)
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Save Outline");
    request.folder = m_settings.filesFolder();
    request.filter = kOutlineFilter;
    request.defaultSuffix = QStringLiteral("cds");
    request.fileName = proposed;
    request.confirmOverwrite = true;
    const Dialogs::FileResult chosen = Dialogs::instance().saveFile(this, request);
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return QString();
    QString path = chosen.fileName;
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
        path += QStringLiteral(".cds");
    return path;
}

void TOutline1::TSaveBtnClick()
{
    QString path = chooseSavePath(CURRFILE_NAME);
    if (!confirmSavePath(path))
        return;
    saveTo(path);
}

void TOutline1::saveToOpenFile()
{
    if (CURRFILE_NAME.isEmpty()) {
        TSaveBtnClick();
        return;
    }
    QString path = CURRFILE_NAME;
    if (confirmSavePath(path))
        saveTo(path);
}

void TOutline1::saveTo(const QString &path)
{
    if (m_editor.savesInBackground()) {
        saveInBackground(path);
        return;
    }
    try {
        SaveOutlineFile(path);
    } catch (const std::exception &error) {
        showSaveFailure(path, QString::fromUtf8(error.what()));
        return;
    }
    showSavedFile();
}

void TOutline1::showSaveFailure(const QString &path, const QString &reason)
{
    Dialogs::instance().warning(
        this, QStringLiteral("The outline was not saved to \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

void TOutline1::showSavedFile()
{
    // The file named is the file just written: caption, title box and Refresh follow it, and
    // how the outline is shown is kept for it (also for an outline saved for the first time).
    m_viewStateFile = CURRFILE_NAME;
    showCaption(QStringLiteral("Vantrel Organizer - ") + CURRFILE_NAME);
    LoadOutlineTitles();
    showCurrentTitle();
}

// Back to the outline as last saved, after asking when that drops unsaved changes. Writes nothing.
void TOutline1::RefreshBtnClick()
{
    m_document.waitForSave();
    // The outline shown is the last copy of a file that has gone: it stays, for Save to write again.
    if (m_document.fileGone()) {
        keepGoneOutline();
        return;
    }
    if (NEEDSAVE_FLG) {
        Dialogs::Choice choice;
        const QString outline = CURRFILE_NAME.isEmpty() ? QStringLiteral("the new outline") : QFileInfo(CURRFILE_NAME).fileName();
        choice.text = QStringLiteral("Discard the unsaved changes to %1?").arg(outline);
        choice.buttons = {QStringLiteral("Discard"), QStringLiteral("Cancel")};
        choice.defaultButton = 1;
        choice.escapeButton = 1;
        if (Dialogs::instance().choose(this, choice) != 0)
            return;
    }
    revertToSaved();
}

void TOutline1::revertToSaved()
{
    {
        // While the tree is rebuilt, nothing is selected and no selection change reaches the panel.
        TreeView1->select(nullptr);
        const QSignalBlocker quiet(TreeView1->selectionModel());
        endEditing();
        updateItemStyle();
        m_document.revert();
    }
    afterLoad();
    if (CURRFILE_NAME.isEmpty())
        showCaption(QStringLiteral("Vantrel Organizer"));
    // Nothing is unsaved now: the recovery copy goes.
    m_recovery->update();
}

void TOutline1::showCaption(const QString &text)
{
    setWindowTitle(text + QStringLiteral("[*]"));
    setWindowModified(NEEDSAVE_FLG);
}
