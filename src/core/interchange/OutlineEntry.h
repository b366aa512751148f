#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// One item of an outline as plain values, with its sub-items: what the interchange formats
// read and write, free of the tree's display parts and of the record table.
struct OutlineEntry
{
    // The two item icons; the outline file stores the number as the record's Type. A file that
    // does not say gives NoIcon until setDefaultIcons().
    enum Icon { NoIcon = 0, FolderIcon = 1, DocumentIcon = 2 };

    QString name;
    QString description;
    QString comments;
    QString link;       // a web address or a file path
    int iconType = NoIcon;
    QDateTime created;  // invalid when unknown
    QByteArray photo;   // PNG bytes, empty when none
    std::vector<OutlineEntry> children;

    // This entry and everything below it.
    int itemCount() const;
    // Entries below this one (not counting itself).
    int descendantCount() const { return itemCount() - 1; }
    // Levels of sub-items below this one: 0 for an entry without sub-items.
    int subLevels() const;
    // Gives every item below this one that has no icon the folder icon when it has sub-items,
    // the document icon otherwise.
    void setDefaultIcons();

    bool operator==(const OutlineEntry &other) const = default;
};

// The outline an import reads: the top-level entries are the sub-items of `root`, whose name is
// the document's title when it has one.
struct ImportedOutline
{
    OutlineEntry root;
    // Items that lay deeper than an outline holds, placed at its deepest level by the reader.
    int flattened = 0;
    // What the reader could not keep as it was, one sentence each (a photo that cannot be read).
    QStringList notes;
};
