#pragma once

#include "links/LinkResult.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class SqliteDatabase;

// The results of the link check, kept per outline and link in one file of the root folder.
// The file is derived: deleting it loses nothing but the results, and one that cannot be read
// is made afresh. Its name does not end in "cds", so it is never listed as an outline nor
// backed up. Outline files are never written here.
class LinkStore
{
public:
    static QString fileName();
    static QString pathIn(const QString &rootFolder);

    explicit LinkStore(const QString &path);
    ~LinkStore();
    LinkStore(const LinkStore &) = delete;
    LinkStore &operator=(const LinkStore &) = delete;

    QString path() const { return m_path; }
    // Why results cannot be kept or read ("" while they can).
    QString problem() const { return m_problem; }

    // The results kept for the outline, by link.
    QHash<QString, LinkResult> resultsFor(const QString &outline);
    // Keeps a result; it reaches the file at the next flush().
    void keep(const QString &outline, const QString &link, const LinkResult &result);
    bool hasUnwritten() const { return !m_unwritten.empty(); }
    // Writes the results kept since the last flush (at most maxRows of them, the oldest), in one
    // transaction.
    void flush(int maxRows = -1);
    // Drops the results of links the outline no longer has.
    void keepOnly(const QString &outline, const QSet<QString> &links);

private:
    struct Unwritten
    {
        QString outline;
        QString link;
        LinkResult result;
    };

    SqliteDatabase &database();
    // Runs work on the file; a file that fails is made afresh once and the work done again.
    void use(const std::function<void(SqliteDatabase &)> &work);

    QString m_path;
    QString m_problem;
    std::unique_ptr<SqliteDatabase> m_db;
    std::deque<Unwritten> m_unwritten;
};
