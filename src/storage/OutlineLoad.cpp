// Loading an outline file into the tree.
#include "app/TOutline1.h"

void TOutline1::OpenDataFile(const QString &) {}
void TOutline1::SelectParentItem() {}
