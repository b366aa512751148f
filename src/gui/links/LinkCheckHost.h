#pragma once

#include <QString>

class OutlineDocument;

// What the link check window needs of the program: where the root folder is and the open
// outline, which it reads and mends through the document's own operations.
class LinkCheckHost
{
public:
    virtual ~LinkCheckHost() = default;

    // The root folder: its Files folder holds the outlines, and the results are kept in it.
    virtual QString rootFolder() const = 0;
    virtual OutlineDocument &openDocument() = 0;
};
