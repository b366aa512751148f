#pragma once

#include <QString>
#include <QStringList>

class TOutline1;

// Synthetic outlines for the benchmark:
// depth up to 12, every item with a description, one in three with three lines of comments,
// one in twenty (when photos are wanted) with a photo of about 200 x 200 pixels.
namespace SyntheticOutline {

// Writes the photo files the items use into folder and returns their paths.
QStringList makePhotos(const QString &folder, int count);
// Writes the outline file of such an outline, as a save of it would.
void writeFile(const QString &path, int items, const QStringList &photos, unsigned seed = 7);
// Loads such an outline into the main window.
void build(TOutline1 &window, int items, const QStringList &photos, unsigned seed = 7);
// A folder of `files` small files to import.
void makeImportFolder(const QString &folder, int files);

} // namespace SyntheticOutline
