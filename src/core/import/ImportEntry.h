#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Which of a folder's files an import takes: those the folder view shows.
struct FolderListing
{
    QStringList nameFilters;   // the view's file filter ("*.jpg"…); empty or "*" takes every file
    bool hidden = false;       // whether hidden files are shown
};

// One outline item that an import makes: its link (key), name and description. A chosen folder
// carries the files directly inside it, which become its sub-items, and counts what it leaves out.
struct ImportEntry
{
    QString key;
    QString name;
    QString description;
    bool countsUp = false;            // a folder or a file that is not a shortcut raises the counters
    std::vector<ImportEntry> files;   // a folder's own files, in name order

    // What a folder leaves out of its files, and why.
    bool unreadable = false;   // the folder cannot be read (or is gone): it adds nothing
    int subFolders = 0;        // sub-folders: only a folder's own files are added
    int filteredOut = 0;       // files the filter does not show
    int hiddenOut = 0;         // hidden files and folders, while the view does not show them

    // What a chosen entry of the folder view (its full path and the text it shows) becomes: a
    // shortcut with an address links to the address; anything else links to its own path; a
    // folder (whose path ends with the delimiter) gets the files of it that the listing takes.
    static ImportEntry fromChosen(const QString &fullPath, const QString &text, const FolderListing &listing = {});
    // The entries of files or folders given by path (dropped on the window, say), as the folder
    // view would show them.
    static std::vector<ImportEntry> fromPaths(const QStringList &paths, const FolderListing &listing = {});
    // One item per file directly inside the folder that the listing takes, in name order; none
    // when the path names no folder. The folder path is used as given, ending with the delimiter.
    // What was left out is counted in `tally` when given.
    static std::vector<ImportEntry> folderFiles(const QString &folderPath, const FolderListing &listing = {},
                                                ImportEntry *tally = nullptr);

    // The messages for the folders among the entries that could not be read or left something
    // out: one line each, naming the folder; none when every folder was taken whole.
    static QStringList leftOutReport(const std::vector<ImportEntry> &entries);
};
