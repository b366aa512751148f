#pragma once

#include <QByteArray>
#include <QString>

// What a file was when the program last read or wrote it: whether it existed, its size, its
// modification time and a hash of its bytes. Compared with the file as it is now, it tells
// whether another program has changed the file since.
class FileFingerprint
{
public:
    // How closely a file is compared.
    enum class Check {
        // Trusts an unchanged size and time without reading the file (for change notices,
        // which also come after the program's own writes).
        Quick,
        // Reads the file whenever its size is unchanged, so a change that keeps the size and
        // the time is found too (before the file is replaced).
        Thorough,
    };

    FileFingerprint() = default;
    // The file as it is now; a missing file, or one that cannot be read, gives a fingerprint that
    // says so.
    static FileFingerprint of(const QString &path);
    // Stored values (a recovery copy keeps the fingerprint of its outline's file).
    static FileFingerprint fromValues(bool exists, qint64 size, qint64 modifiedMs, const QByteArray &hash);

    bool isNull() const { return !m_taken; }
    bool exists() const { return m_exists; }
    qint64 size() const { return m_size; }
    qint64 modifiedMs() const { return m_modifiedMs; } // since the epoch, UTC
    QByteArray hash() const { return m_hash; }

    // Whether the file at path is still the file this fingerprint was taken of. A file that has
    // gone counts as unchanged when it was missing before too; a null fingerprint matches anything.
    bool matches(const QString &path, Check check) const;

    bool operator==(const FileFingerprint &other) const = default;

private:
    static QByteArray hashOf(const QString &path);

    bool m_taken = false;
    bool m_exists = false;
    qint64 m_size = -1;
    qint64 m_modifiedMs = 0;
    QByteArray m_hash;
};
