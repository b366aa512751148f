#pragma once

#include <QByteArray>
#include <QString>

// Files that appear whole or not at all: they are written to a temporary file in the target's
// own folder (so on the same file system), flushed to the disk, renamed over the target, and the
// folder is flushed so that the rename itself survives a power loss.
//
// The temporary file has a short hidden name of its own for each target (".vantrel-<hash>.saving"),
// so a target whose name takes all the bytes the file system allows can still be written, and the
// temporary is never listed as an outline, backed up or taken for the target. The next write of
// the same target replaces a temporary file that a crash left behind.
namespace AtomicFile {

// The longest file name, in bytes of the file system's encoding, that a folder takes (255 on the
// usual file systems).
int maxNameBytes(const QString &folder);

// Why path cannot be the name of a file (a name longer than the file system allows, a path
// longer than the system's limit), or "" when it can.
QString nameProblem(const QString &path);

// stem + suffix, with the stem shortened (by whole characters) as far as the whole would be longer
// than the folder's file system allows.
QString fittedName(const QString &folder, QString stem, const QString &suffix);

// The temporary file a write of target goes through.
QString temporaryPath(const QString &target);
// Whether a file name is that of such a temporary file.
bool isTemporaryName(const QString &fileName);

// Flushes the written temporary file to the disk, renames it over target and flushes the folder.
// Returns why it failed ("" on success); the temporary file is then removed.
QString replace(const QString &temporary, const QString &target);

// Writes bytes as the whole new contents of target. Returns why it failed, or "": target is then
// as it was.
QString writeBytes(const QString &target, const QByteArray &bytes);

// Copies the file source to target byte for byte. Returns why it failed, or "".
QString copy(const QString &source, const QString &target);

} // namespace AtomicFile
