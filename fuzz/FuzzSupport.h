#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share: a scratch folder for the run and writing an input to a file.
namespace FuzzSupport
{

// A folder of this run's own, removed when the run ends (in memory when /dev/shm exists, so
// writing and syncing the inputs costs little).
QString scratchFolder();

// Replaces the file at path with the bytes; aborts when it cannot, since the run would
// then test nothing.
void writeInput(const QString &path, const uint8_t *data, size_t size);

// Drops Qt's warnings (undecodable pictures and the like), which would flood the run's output.
void silenceQtMessages();

} // namespace FuzzSupport
