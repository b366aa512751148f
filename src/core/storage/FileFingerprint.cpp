#include "storage/FileFingerprint.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <xxhash.h>

namespace {

using HashState = std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)>;

} // namespace

FileFingerprint FileFingerprint::of(const QString &path)
{
    FileFingerprint fingerprint;
    fingerprint.m_taken = true;
    const QFileInfo info(path);
    fingerprint.m_exists = info.exists();
    if (!fingerprint.m_exists)
        return fingerprint;
    fingerprint.m_size = info.size();
    fingerprint.m_modifiedMs = info.lastModified().toMSecsSinceEpoch();
    fingerprint.m_hash = hashOf(path);
    return fingerprint;
}

FileFingerprint FileFingerprint::fromValues(bool exists, qint64 size, qint64 modifiedMs, const QByteArray &hash)
{
    FileFingerprint fingerprint;
    fingerprint.m_taken = true;
    fingerprint.m_exists = exists;
    fingerprint.m_size = exists ? size : -1;
    fingerprint.m_modifiedMs = exists ? modifiedMs : 0;
    fingerprint.m_hash = exists ? hash : QByteArray();
    return fingerprint;
}

bool FileFingerprint::matches(const QString &path, Check check) const
{
    if (!m_taken)
        return true;
    const QFileInfo info(path);
    if (info.exists() != m_exists)
        return false;
    if (!m_exists)
        return true;
    if (info.size() != m_size)
        return false;
    if (check == Check::Quick && info.lastModified().toMSecsSinceEpoch() == m_modifiedMs)
        return true;
    // A new time alone (a copy, a touch) is no change while the bytes are the same.
    return hashOf(path) == m_hash;
}

QByteArray FileFingerprint::hashOf(const QString &path)
{
    // Reading a pipe or a device could block for ever: only regular files are read.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // XXH3 (128 bits) reads a large outline file in a few milliseconds, so every load and save can
    // afford it; a change that keeps the hash by chance is out of reach.
    HashState state(XXH3_createState(), &XXH3_freeState);
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK)
        return {};
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 read = 0;
    while ((read = file.read(buffer.data(), buffer.size())) > 0)
        XXH3_128bits_update(state.get(), buffer.constData(), size_t(read));
    if (read < 0)
        return {};
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state.get()));
    return QByteArray(reinterpret_cast<const char *>(canonical.digest), sizeof canonical.digest);
}
