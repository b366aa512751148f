// Importing outline files of other programs (OPML, bookmarks, Markdown) into the open outline,
// and exporting it to them, to an HTML page or to the PDF report.
#include "app/TOutline1.h"

#include "document/ItemTransfer.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "interchange/ImportFitting.h"
#include "interchange/InterchangeError.h"
#include "interchange/InterchangeFiles.h"
#include "interchange/InterchangeFormat.h"
#include "interchange/OutlineFileEntries.h"
#include "import/TImport1.h"
#include "outline/OutlineTreeView.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "print/ReportPdf.h"
#include "storage/FieldText.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>

namespace {

// An import may add only what is left of this after the items already in the outline: with 32,000
// items there, 767 more.
constexpr int kMostItems = 32767;   // record numbers are small integers

} // namespace

// The file goes in under the selected item; with nothing selected the parent is null and its
// entries become top-level items.
void TOutline1::ImportOutlineFile()
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Import Outline File");
    request.folder = QDir::homePath();
    request.filter = InterchangeFormats::fileFilters(InterchangeFormats::importFormats()).join(QStringLiteral(";;"));
    const Dialogs::FileResult chosen = Dialogs::instance().openFile(this, request);
    if (chosen.accepted && !chosen.fileName.isEmpty())
        importOutlineFileAt(chosen.fileName, TreeView1->Selected());
}

// Reading and fitting both finish before the document is touched, so a file refused here leaves
// the outline as it was. The result is false only after a warning has been shown. Exceptions other
// than InterchangeError go on to the caller.
bool TOutline1::importOutlineFileAt(const QString &path, const OutlineItem *parent)
{
    const auto format = InterchangeFormats::forImport(path);
    if (!format) {
        Dialogs::instance().warning(this, QStringLiteral("\"%1\" is not a file Vantrel Organizer can import (OPML, bookmarks "
                                                         "HTML or Markdown).")
                                              .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    QStringList messages;
    ImportedOutline imported;
    try {
        imported = InterchangeFiles::read(path, *format);
        // The depth left shrinks with the parent's own level: under a parent at level 3 the
        // imported tree may use MaxLevels - 3 levels, at the top all of them.
        const int levels = OutlineDocument::MaxLevels - (parent ? parent->Level() : 0);
        messages = ImportFitting::fit(imported, levels, kMostItems - m_document.model()->totalCount());
    } catch (const InterchangeError &error) {
        Dialogs::instance().warning(this, QString::fromUtf8(error.what()));
        return false;
    }
    updateItemStyle();
    // All entries are added inside one macro, so the document takes the import as a single change
    // named after the file.
    m_document.beginMacro(QStringLiteral("Import ") + QFileInfo(path).fileName());
    OutlineFileEntries::addEntries(m_document, imported.root, parent);
    m_document.endMacro();
    if (parent)
        TreeView1->setExpandedItem(parent, true);
    setBranchExpanded(parent, true);
    Label1->setText(QStringLiteral("Imported %1 items from %2.")
                        .arg(imported.root.descendantCount())
                        .arg(QDir::toNativeSeparators(path)));
    // These messages from the fitting come after the import and do not undo it: the result is
    // still true.
    if (!messages.isEmpty())
        Dialogs::instance().warning(this, messages.join(QLatin1Char('\n')));
    return true;
}

void TOutline1::ExportOutline()
{
    if (m_document.model()->Count() == 0) {
        Dialogs::instance().warning(this, QStringLiteral("The outline has no items to export."));
        return;
    }
    // The same list builds the dialog's filters and later turns the picked filter's index back
    // into a format, so both uses must keep its order.
    const QList<InterchangeFormat> formats = InterchangeFormats::exportFormats();
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Export Outline");
    request.folder = QDir::homePath();
    request.filter = InterchangeFormats::fileFilters(formats).join(QStringLiteral(";;"));
    // Only the last extension is dropped: "Plans.old.cds" proposes "Plans.old".
    const QString title = CURRFILE_NAME.isEmpty() ? QStringLiteral("Outline") : QFileInfo(CURRFILE_NAME).completeBaseName();
    request.fileName = QDir(request.folder).filePath(
        AtomicFile::fittedName(request.folder, title, InterchangeFormats::extension(formats.first())));
    request.confirmOverwrite = true;
    const Dialogs::FileResult chosen = Dialogs::instance().saveFile(this, request);
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return;
    // The format the user picked in the dialog, unless the name's extension says otherwise.
    const InterchangeFormat picked = formats.value(chosen.filterIndex - 1, formats.first());
    // Filter indexes count from 1, so index 2 means formats[1]; index 0 looks up -1 and falls back
    // to the first format. A name with a known extension overrides that choice.
    const InterchangeFormat format = InterchangeFormats::forExport(chosen.fileName).value_or(picked);
    QString path = chosen.fileName;
    // Any existing extension stays, even an unknown one: "notes.v2" is written under that name in
    // the picked format.
    if (QFileInfo(path).suffix().isEmpty())
        path += InterchangeFormats::extension(format);
    exportOutlineTo(path, format);
}

// The entries come from the document in memory, not from its file, and CURRFILE_NAME only supplies
// the root's name. Losses are reported after a successful write and still return true.
bool TOutline1::exportOutlineTo(const QString &path, InterchangeFormat format)
{
    QStringList losses;
    try {
        OutlineEntry root = OutlineFileEntries::entriesOf(m_document);
        root.name = CURRFILE_NAME.isEmpty() ? QStringLiteral("Outline") : QFileInfo(CURRFILE_NAME).completeBaseName();
        if (format == InterchangeFormat::Pdf) {
            // The report of the outline as shown, unsaved changes included.
            QTemporaryDir scratch;
            const QString shown = scratch.filePath(QStringLiteral("Shown.cds"));
            // The report is made from an outline file, so the entries go to a scratch file first.
            // The temporary folder must outlive the report's writing; it is removed when this
            // block ends.
            OutlineFileEntries::write(shown, root);
            ReportPdf::write(shown, path);
        } else {
            losses = InterchangeFiles::write(path, format, root, true);
        }
    } catch (const std::exception &error) {
        Dialogs::instance().warning(this, QString::fromUtf8(error.what()));
        return false;
    }
    Label1->setText(QStringLiteral("Exported to ") + QDir::toNativeSeparators(path));
    if (!losses.isEmpty())
        Dialogs::instance().warning(this, losses.join(QLatin1Char('\n')));
    return true;
}

// URLs without a scheme are ignored. The rest is handled by kind, not in drop order: importable
// outline files first, then other files and folders together, then links.
void TOutline1::dropFromOutside(const QMimeData *data, const OutlineItem *target)
{
    QStringList files;
    QList<QUrl> links;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
        else if (!url.scheme().isEmpty())
            links << url;
    }
    // importPaths is given no target, so the selection and the editor's current item have to be
    // set before it runs.
    TreeView1->select(target);
    if (target)
        m_editor.setCurrent(target);
    else
        m_editor.clearCurrent();
    // An outline file of another program is imported; other files and folders are added as
    // an import from the folder browser adds them.
    QStringList plain;
    for (const QString &file : files) {
        // The isFile test sends a folder to the folder import even when its name ends like an
        // importable file's.
        if (QFileInfo(file).isFile() && InterchangeFormats::forImport(file))
            importOutlineFileAt(file, target);
        else
            plain << file;
    }
    if (!plain.isEmpty())
        importWindow().importPaths(plain);
    for (const QUrl &link : links)
        addDroppedLink(link, droppedLinkTitle(data, link), target);
}

QString TOutline1::droppedLinkTitle(const QMimeData *data, const QUrl &link)
{
    // Browsers put "address\ntitle" under this type, in UTF-16.
    const QByteArray moz = data->data(QStringLiteral("text/x-moz-url"));
    if (!moz.isEmpty()) {
        // The size is in bytes and fromUtf16 wants 16-bit units: 20 bytes are 10 units, and an odd
        // last byte is left out.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(moz.constData()), moz.size() / 2);
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The title belongs to the address on the first line only. When several links are dropped,
        // those that differ from it get their host as title. Trimming also removes a carriage
        // return before the line break.
        if (lines.size() > 1 && !lines[1].trimmed().isEmpty() && QUrl(lines[0].trimmed()) == link)
            return lines[1].trimmed();
    }
    // Some links, such as mailto ones, have no host and show their whole text instead.
    const QString host = link.host();
    return host.isEmpty() ? link.toDisplayString() : host;
}

// Length, depth and room are checked before anything changes; each refusal warns and returns null.
const OutlineItem *TOutline1::addDroppedLink(const QUrl &link, const QString &title, const OutlineItem *target)
{
    // The limit applies to the encoded form, where one space counts as three characters (%20). 250
    // characters pass, 251 are refused.
    const QString address = link.toString(QUrl::FullyEncoded);
    if (address.size() > 250) {
        Dialogs::instance().warning(this, QStringLiteral("The link %1 is longer than an item's link can hold (250 "
                                                         "characters); it was not added.")
                                              .arg(address.left(80) + QStringLiteral("…")));
        return nullptr;
    }
    if (!OutlineDocument::fitsUnder(target)) {
        warnLevels();
        return nullptr;
    }
    if (!m_document.hasRoomFor(1)) {
        Dialogs::instance().warning(this, OutlineDocument::itemLimitText());
        return nullptr;
    }
    ItemValue value;
    // A long title is cut to fit, unlike the link, which would no longer lead to the same place if
    // shortened.
    value.name = FieldText::shortened(title, ItemTransfer::NameLength);
    value.link = address;
    value.iconType = ICON_TYPE;
    updateItemStyle();
    const OutlineItem *added = m_document.addItem(value, target);
    if (target)
        TreeView1->setExpandedItem(target, true);
    return added;
}
