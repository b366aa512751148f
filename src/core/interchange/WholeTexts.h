#pragma once

#include <QString>

struct OutlineEntry;

// An item's name, description and link as the user gave them. A text too long for its field was
// shortened on import (a link emptied) and kept whole as a field of the comments (CommentFields);
// an export writes the whole text, and the comments without the fields that kept it whenever an
// import of the export keeps them again exactly so.
struct WholeTexts
{
    QString name;
    QString description;
    QString link;
    QString comments;

    static WholeTexts of(const OutlineEntry &entry);
};
