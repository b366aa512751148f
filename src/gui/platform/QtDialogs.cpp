/*
 * Shows message boxes and file dialogs modally: a call builds its box on the stack and returns
 * once exec() ends. openFile() and saveFile() share runFileDialog(), which gets its name filters
 * from qtFilters() and converts between the request's 1-based filter index and the 0-based list.
 * File and folder dialogs use Qt's own widgets instead of the platform's and return paths with
 * native separators.
 */
#include "platform/QtDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString boxTitle = QStringLiteral("Warning");

// One Qt name filter: "Label (*.a *.b)".
QString qtFilter(const QString &label, const QString &masks)
{
    // Blank masks are dropped: label "Pics" with "*.a; ;*.b" gives "Pics (*.a *.b)". Without masks
    // the pattern is "*", and an empty label is replaced by the patterns, as in "*.a (*.a)".
    QStringList patterns;
    for (const QString &mask : masks.split(QLatin1Char(';'))) {
        const QString pattern = mask.trimmed();
        if (!pattern.isEmpty())
            patterns << pattern;
    }
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    const QString joined = patterns.join(QLatin1Char(' '));
    return QStringLiteral("%1 (%2)").arg(label.isEmpty() ? joined : label, joined);
}

Dialogs::FileResult runFileDialog(QWidget *parent, const Dialogs::FileRequest &request,
                                  QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's option is the negative one, so the request's flag is inverted.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    }
    const QStringList filters = QtDialogs::qtFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // Index 2 selects filters.at(1); an index outside the list selects nothing here.
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);

    Dialogs::FileResult result;
    // The caller gets its own index back when the dialog is cancelled or the selected filter is
    // not found in the list.
    result.filterIndex = request.filterIndex;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.accepted = true;
    result.fileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    // Looked up by its text, so of two identical filters the first one's number is returned.
    const int chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        result.filterIndex = chosen + 1;
    return result;
}

} // namespace

void QtDialogs::warning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, boxTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::question(QWidget *parent, const QString &text)
{
    // No is also the escape button, so closing the box answers No.
    QMessageBox box(QMessageBox::Warning, boxTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

int QtDialogs::choose(QWidget *parent, const Choice &choice)
{
    QMessageBox box(QMessageBox::Warning, boxTitle, choice.text, QMessageBox::NoButton, parent);
    QList<QPushButton *> buttons;
    // One role for all, so the buttons keep the order given.
    for (const QString &name : choice.buttons)
        buttons << box.addButton(name, QMessageBox::ActionRole);
    if (choice.defaultButton >= 0 && choice.defaultButton < buttons.size())
        box.setDefaultButton(buttons[choice.defaultButton]);
    // With several buttons, all in ActionRole, Qt cannot work out an escape button by itself, and
    // Escape would do nothing.
    if (choice.escapeButton >= 0 && choice.escapeButton < buttons.size())
        box.setEscapeButton(buttons[choice.escapeButton]);
    box.exec();
    // If no button of the list was clicked, indexOf gives -1 and the caller gets escapeButton,
    // even one that is itself out of range.
    const int chosen = int(buttons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    return chosen >= 0 ? chosen : choice.escapeButton;
}

Dialogs::FileResult QtDialogs::openFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

Dialogs::FileResult QtDialogs::saveFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

void QtDialogs::information(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vantrel Organizer"), text, QMessageBox::Ok, parent);
    box.exec();
}

QString QtDialogs::chooseFolder(QWidget *parent, const QString &title, const QString &folder)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QStringList QtDialogs::qtFilters(const QString &filter)
{
    QStringList result;
    // Without a '|' the text is taken as Qt's own form: "A (*.a);;B (*.b)" becomes two entries,
    // and blank ones are dropped.
    if (!filter.contains(QLatin1Char('|'))) {
        for (const QString &part : filter.split(QStringLiteral(";;"))) {
            if (!part.trimmed().isEmpty())
                result << part.trimmed();
        }
        return result;
    }
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are read in pairs of label and masks: "Pics | *.a;*.b | All | *" gives "Pics (*.a
    // *.b)" and "All (*)". A last label without masks gets "*".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString label = parts.at(i).trimmed();
        const QString masks = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        // A trailing '|' leaves one empty part, which would otherwise become an extra filter "*
        // (*)".
        if (label.isEmpty() && masks.trimmed().isEmpty())
            continue;
        result << qtFilter(label, masks);
    }
    return result;
}
