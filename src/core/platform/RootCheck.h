#pragma once

#include <QString>

// Whether the program can work in its root folder, checked once before any window is made:
// the folder must exist and be readable; the program's folders (Files, Bmps, Styles) are made
// when missing; and the root and Files folders must take a file (a full disk, a read-only folder
// or one the user may not write in does not).
namespace RootCheck {

enum class Access { Writable, ReadOnly, Unusable };

struct Check
{
    Access access = Access::Writable;
    QString reason; // what is wrong, for a message ("" when writable)
};

Check check(const QString &root);

} // namespace RootCheck
