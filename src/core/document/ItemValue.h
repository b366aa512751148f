#pragma once

#include "document/ItemPicture.h"

#include <QDateTime>
#include <QString>

// Everything an outline item holds, as one explicit value: what "Add Item", an import or a
// paste hands to the document, and what a load reads from a record.
struct ItemValue
{
    QString name;
    QString description;
    QString comments;
    QString link;        // UrlPath: the web address or file the item opens
    QString photoPath;   // the file the photo was chosen from (or the record's FullPath)
    ItemPicture photo;
    int iconType = 1;
    int recNo = 0;       // 0: the document gives a number no record and no item has
    QDateTime created;   // invalid: the time the item is added
};
