/*
 * Tallies what the items below the root hold that the format has no place for, then turns the
 * tallies into at most one sentence. `of` runs the recursive count over the root's children, so
 * the root's own texts, photo and date are left out. The same Counts is filled whatever the
 * format; bookmarks read its comments and photos, Markdown its dates, and the other formats return
 * an empty list.
 */
#include "interchange/ExportLosses.h"

#include "interchange/CommentFields.h"
#include "interchange/OutlineEntry.h"
#include "interchange/WholeTexts.h"

#include <QLocale>

namespace ExportLosses {

namespace {

struct Counts
{
    // Stays 0 unless the format is Bookmarks, because count() asks about comments for that format
    // alone.
    int comments = 0;
    int photos = 0;
    int dates = 0;
};

QString number(int n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

QString items(int n, const QString &what)
{
    // Verb and noun agree with the number: 1 gives "1 item has comments", 1200 gives "1,200 items
    // have comments".
    return (n == 1 ? QStringLiteral("1 item has ") : number(n) + QStringLiteral(" items have ")) + what;
}

// A bookmarks file keeps the whole name, link and description, the tags and the keyword; other
// comments have no place there.
bool hasBookmarkLessComments(const OutlineEntry &entry)
{
    // Tags and the keyword are taken out first, so an item whose comments hold nothing else is not
    // reported as a loss.
    const QString comments =
        CommentFields::without(WholeTexts::of(entry).comments, {CommentFields::Tags, CommentFields::Keyword});
    return !comments.trimmed().isEmpty();
}

void count(const std::vector<OutlineEntry> &entries, InterchangeFormat format, Counts &counts)
{
    for (const OutlineEntry &entry : entries) {
        if (format == InterchangeFormat::Bookmarks && hasBookmarkLessComments(entry))
            ++counts.comments;
        if (!entry.photo.isEmpty())
            ++counts.photos;
        if (entry.created.isValid())
            ++counts.dates;
        // Adds to the same totals, so items at all depths count alike.
        count(entry.children, format, counts);
    }
}

QString photos(int n)
{
    return n == 1 ? QStringLiteral("1 photo") : number(n) + QStringLiteral(" photos");
}

QStringList bookmarksLosses(const Counts &counts)
{
    const QString sentence = QStringLiteral("%1 not part of a bookmarks file: %2.");
    // The combined case comes first, since either single case below would also match and leave the
    // other loss unsaid.
    if (counts.comments > 0 && counts.photos > 0)
        return {sentence.arg(QStringLiteral("Comments and photos are"),
                             items(counts.comments, QStringLiteral("comments, ")) + photos(counts.photos))};
    if (counts.comments > 0)
        return {sentence.arg(QStringLiteral("Comments are"), items(counts.comments, QStringLiteral("comments")))};
    if (counts.photos > 0)
        return {sentence.arg(QStringLiteral("Photos are"),
                             items(counts.photos, counts.photos == 1 ? QStringLiteral("a photo") : QStringLiteral("photos")))};
    return {};
}

} // namespace

QStringList of(InterchangeFormat format, const OutlineEntry &root)
{
    Counts counts;
    count(root.children, format, counts);
    switch (format) {
    case InterchangeFormat::Bookmarks:
        return bookmarksLosses(counts);
    case InterchangeFormat::Markdown:
        // The sentence ends like "4 items have one", where "one" stands for a creation date.
        if (counts.dates > 0)
            return {QStringLiteral("Creation dates are not part of a Markdown file: %1.")
                        .arg(items(counts.dates, QStringLiteral("one")))};
        return {};
    case InterchangeFormat::Opml:
    case InterchangeFormat::Html:
    case InterchangeFormat::Pdf:
        break;
    }
    return {};
}

} // namespace ExportLosses
