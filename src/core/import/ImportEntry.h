#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One outline item that an import makes: its link (key), name and description. A chosen folder
// carries the files directly inside it, which become its sub-items.
struct ImportEntry
{
    QString key;
    QString name;
    QString description;
    bool countsUp = false;            // a folder or a file that is not a shortcut raises the counters
    std::vector<ImportEntry> files;   // a folder's own files, in name order

    // What a chosen entry of the folder view (its full path and the text it shows) becomes: a
    // shortcut with an address links to the address; anything else links to its own path; a
    // folder (whose path ends with the delimiter) gets its own files.
    static ImportEntry fromChosen(const QString &fullPath, const QString &text);
    // The entries of files or folders given by path (dropped on the window, say), as the folder
    // view would show them.
    static std::vector<ImportEntry> fromPaths(const QStringList &paths);
    // One item per file directly inside the folder (no sub-folders), in name order; none when
    // the path names no folder. The folder path is used as given, ending with the delimiter.
    static std::vector<ImportEntry> folderFiles(const QString &folderPath);
};
