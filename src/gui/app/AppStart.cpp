/*
 * Settles how the program may start in its root folder. run() checks the folder, then takes the
 * lock file in it, and only the holder of the lock listens for the requests of later starts. A
 * start that finds the lock held asks the holder to come to the front, through the same list of
 * names. Both read-only outcomes have writes refused before their message is shown.
 */
#include "app/AppStart.h"

#include "app/FrontRequests.h"

#include "platform/Dialogs.h"
#include "platform/RootCheck.h"
#include "storage/RecordFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>

namespace
{

QString shown(const QString &root)
{
    return QDir::toNativeSeparators(root);
}

} // namespace

AppStart::AppStart() = default;
// Defined here, where the types behind the unique_ptr members are complete. Members go in reverse
// order, so m_front stops listening before m_lock gives up the folder.
AppStart::~AppStart() = default;

QString AppStart::lockFileName(const QString &root)
{
    return QDir(root).filePath(QStringLiteral(".vantrel.lock"));
}

// The listening program and a later start each work this list out for themselves, so it must
// depend on nothing but the root.
QStringList AppStart::frontRequestsNames(const QString &root)
{
    // A Unix socket's path holds at most about a hundred bytes.
    constexpr qsizetype kLongestSocketPath = 100;
    QStringList names;
    const QString beside = QDir(root).filePath(QStringLiteral(".vantrel.socket"));
    // Counts encoded bytes, not characters: a path of 99 bytes is kept, one of 100 is left out.
    if (QFile::encodeName(beside).size() < kLongestSocketPath)
        names << beside;
    // The hash gives a name of 48 characters however deep the folder lies: "vantrel-" and 40 hex
    // digits.
    const QByteArray folder = QFile::encodeName(QDir(root).absolutePath());
    names << QStringLiteral("vantrel-") +
                 QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex());
    return names;
}

AppStart::Outcome AppStart::run(const QString &root)
{
    const RootCheck::Check folder = RootCheck::check(root);
    if (folder.access == RootCheck::Access::Unusable) {
        Dialogs::instance().warning(
            nullptr,
            QStringLiteral("Vantrel Organizer cannot work in the folder \"%1\": %2. Vantrel Organizer ends now.")
                .arg(shown(root), folder.reason));
        return Outcome::End;
    }
    if (folder.access == RootCheck::Access::ReadOnly) {
        // Nothing is written, so another Vantrel in the same folder can come to no harm.
        RecordFile::refuseWrites(QStringLiteral("Vantrel Organizer was started read-only"));
        Dialogs::instance().warning(
            nullptr, QStringLiteral("Vantrel Organizer cannot write in the folder \"%1\": %2. Vantrel Organizer starts "
                                    "read-only: outlines can be opened and looked at, but "
                                    "nothing is saved.")
                         .arg(shown(root), folder.reason));
        return Outcome::StartReadOnly;
    }
    RecordFile::refuseWrites(QString());
    m_lock = std::make_unique<QLockFile>(lockFileName(root));
    m_lock->setStaleLockTime(0); // a lock is stale only when the Vantrel that took it has gone
    // A timeout of 0 gives up at once when the lock is held, so the start does not wait.
    if (m_lock->tryLock(0)) {
        m_front = std::make_unique<FrontRequests>(frontRequestsNames(root));
        return Outcome::Start;
    }
    // LockFailedError means that another process holds the lock; other errors mean that no lock
    // could be made, and lead to the read-only start below.
    if (m_lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, application;
        // Must be read before the reset below; pid stays 0 when the lock's details cannot be had.
        m_lock->getLockInfo(&pid, &host, &application);
        m_lock.reset();
        if (FrontRequests::ask(frontRequestsNames(root)))
            return Outcome::AlreadyRunning;
        Dialogs::instance().warning(
            nullptr, QStringLiteral("Vantrel Organizer is already working in the folder \"%1\" (process %2), "
                                    "but it does not answer. Only one Vantrel Organizer at a time can work in a "
                                    "folder, so this one ends now.")
                         .arg(shown(root))
                         .arg(pid));
        return Outcome::AlreadyRunning;
    }
    m_lock.reset();
    RecordFile::refuseWrites(QStringLiteral("Vantrel Organizer was started read-only"));
    Dialogs::instance().warning(
        nullptr, QStringLiteral("Vantrel Organizer cannot write in the folder \"%1\": its lock file cannot be "
                                "made. Vantrel Organizer starts read-only: outlines can be opened and "
                                "looked at, but nothing is saved.")
                     .arg(shown(root)));
    return Outcome::StartReadOnly;
}
