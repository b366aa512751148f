// Saving the tree to an outline file.
#include "app/TOutline1.h"

void TOutline1::SaveOutlineFile(const QString &) {}
void TOutline1::WriteTreeRecords() {}
