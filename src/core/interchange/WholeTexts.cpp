#include "interchange/WholeTexts.h"

#include "interchange/CommentFields.h"
#include "interchange/ImportFitting.h"
#include "interchange/OutlineEntry.h"
#include "storage/FieldText.h"

namespace {

// Whether `whole` is the text that was too long for a field of the width and shortened to
// `field` (or left out of it, for a link). A shortening of an earlier version could leave half a
// character before the "…", shown as the replacement character.
bool isWholeOf(const QString &whole, const QString &field, int width, bool emptiedWhenCut)
{
    if (whole.isEmpty() || FieldText::fits(whole, width))
        return false;
    if (field.isEmpty())
        return emptiedWhenCut;
    if (!field.endsWith(QChar(0x2026)))
        return false;
    QString start = field.chopped(1);
    while (start.endsWith(QChar::ReplacementCharacter))
        start.chop(1);
    return whole.startsWith(start);
}

// The whole text kept in the comments for the field; the field itself when they keep none.
QString restored(const QString &field, const QString &comments, const QString &label, int width,
                 bool emptiedWhenCut = false)
{
    for (const QString &whole : CommentFields::values(comments, label))
        if (isWholeOf(whole, field, width, emptiedWhenCut))
            return whole;
    return field;
}

} // namespace

WholeTexts WholeTexts::of(const OutlineEntry &entry)
{
    WholeTexts texts;
    texts.name = restored(entry.name, entry.comments, CommentFields::Name, ImportFitting::NameWidth);
    texts.link = restored(entry.link, entry.comments, CommentFields::Link, ImportFitting::LinkWidth, true);
    texts.description =
        restored(entry.description, entry.comments, CommentFields::Description, ImportFitting::DescriptionWidth);
    texts.comments = entry.comments;

    QStringList labels;
    QList<CommentFields::Field> fields;
    const auto note = [&](const QString &label, const QString &text, const QString &field) {
        if (text != field) {
            labels.append(label);
            fields.append({label, text});
        }
    };
    note(CommentFields::Name, texts.name, entry.name);
    note(CommentFields::Link, texts.link, entry.link);
    note(CommentFields::Description, texts.description, entry.description);
    if (labels.isEmpty())
        return texts;
    const QString rest = CommentFields::without(entry.comments, labels);
    if (CommentFields::prepended(fields, rest) == entry.comments)
        texts.comments = rest;
    return texts;
}
