// What guards the open outline's file against losses: the recovery copy kept while it has
// unsaved changes (offered at the next start after a crash), and noticing when another
// program changes the file.
#include "app/TOutline1.h"

#include "document/OutlineFileWatch.h"
#include "document/RecoveryCopy.h"
#include "outline/OutlineTreeView.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "storage/OutlineFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

namespace {

enum RecoveryButton { Recover, Discard };
enum ChangedFileButton { Replace, SaveAs, Cancel };
enum ReloadButton { Reload, Keep };

QString shownName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void TOutline1::connectFileGuards()
{
    m_recovery = new RecoveryCopy(m_document, m_settings.ROOTPATH, this);
    connect(m_recovery, &RecoveryCopy::writeFailed, this, [this](const QString &message) {
        Label1->setText(QStringLiteral("The recovery copy cannot be written: ") + message);
    });
    m_fileWatch = new OutlineFileWatch(m_document, this);
    for (auto signal : {&OutlineFileWatch::changedElsewhere, &OutlineFileWatch::removedElsewhere}) {
        connect(m_fileWatch, signal, this, [this](const QString &path) {
            ErrorReport::guarded(QStringLiteral("Reloading the outline"), [&] { offerReload(path); });
        });
    }
}

void TOutline1::offerRecovery()
{
    std::optional<RecoveryCopy::Found> found;
    try {
        found = m_recovery->find();
    } catch (const std::exception &error) {
        Dialogs::instance().warning(this, QStringLiteral("The recovery copy cannot be read and is removed. ") +
                                              QString::fromUtf8(error.what()));
    }
    if (found) {
        const QString outline =
            found->outline.isEmpty() ? QStringLiteral("a new outline") : QFileInfo(found->outline).fileName();
        Dialogs::Choice choice;
        choice.text = QStringLiteral("Vantrel Organizer was not closed properly. Recover the unsaved changes to %1 "
                                     "from %2?")
                          .arg(outline, Clock::dateTimeText(found->written));
        choice.buttons = {QStringLiteral("Recover"), QStringLiteral("Discard")};
        // Closing the box keeps the changes too: nothing reaches the outline file until a save.
        choice.defaultButton = Recover;
        choice.escapeButton = Recover;
        if (Dialogs::instance().choose(this, choice) == Recover)
            ErrorReport::guarded(QStringLiteral("Recovering the unsaved changes"),
                                 [&] { recoverCopy(found->outline); });
    }
    // A copy not recovered goes now; from here on the copy is this run's.
    m_recovery->start();
}

void TOutline1::recoverCopy(const QString &outline)
{
    if (!outline.isEmpty()) {
        ReadOptionsFile();
        OpenDataFileOptn(outline);
    }
    updateItemStyle();
    TreeView1->select(nullptr);
    endEditing();
    m_recovery->recover();
    afterLoad();
    if (outline.isEmpty())
        showCaption(QStringLiteral("Vantrel Organizer"));
    showCurrentTitle();
}

void TOutline1::offerReload(const QString &path)
{
    // Not on top of another box or dialog: asked once that has closed.
    if (QApplication::activeModalWidget()) {
        if (!m_reloadWaiting) {
            m_reloadWaiting = true;
            QTimer::singleShot(500, this, [this, path] {
                m_reloadWaiting = false;
                ErrorReport::guarded(QStringLiteral("Reloading the outline"), [&] { offerReload(path); });
            });
        }
        return;
    }
    // Nothing to ask when another outline is open by now, or the file is back as it was.
    if (!OutlineFiles::samePath(path, CURRFILE_NAME))
        return;
    if (m_document.fileGone()) {
        if (!m_document.keptAfterFileGone())
            keepGoneOutline();
        return;
    }
    if (!m_document.fileChangedElsewhere(path))
        return;
    const FileFingerprint now = FileFingerprint::of(path);
    if (now == m_reloadAskedAbout)
        return;
    m_reloadAskedAbout = now;
    Dialogs::Choice choice;
    choice.text = NEEDSAVE_FLG ? QStringLiteral("%1 was changed by another program. Reload it and drop the unsaved "
                                                "changes shown here?")
                                     .arg(shownName(path))
                               : QStringLiteral("%1 was changed by another program. Reload it?").arg(shownName(path));
    choice.buttons = {QStringLiteral("Reload"), QStringLiteral("Keep")};
    choice.defaultButton = NEEDSAVE_FLG ? Keep : Reload;
    choice.escapeButton = Keep;
    if (Dialogs::instance().choose(this, choice) == Reload)
        OpenDataFile(path);
}

// The open outline's file was deleted or moved away by another program: the outline shown is its
// last copy. It stays, marked unsaved, so that Save writes the file again.
void TOutline1::keepGoneOutline()
{
    m_document.keepAfterFileGone();
    Dialogs::instance().warning(this, QStringLiteral("%1 no longer exists on disk.").arg(shownName(CURRFILE_NAME)));
}

bool TOutline1::confirmSavePath(QString &path)
{
    while (!path.isEmpty() && m_document.fileChangedElsewhere(path)) {
        Dialogs::Choice choice;
        choice.text = QStringLiteral("%1 was changed by another program since it was opened.").arg(shownName(path));
        choice.buttons = {QStringLiteral("Replace"), QStringLiteral("Save As…"), QStringLiteral("Cancel")};
        choice.defaultButton = Cancel;
        choice.escapeButton = Cancel;
        const int answer = Dialogs::instance().choose(this, choice);
        if (answer == Replace)
            return true;
        path = answer == SaveAs ? chooseSavePath(QString()) : QString();
    }
    return !path.isEmpty();
}
