// The program options (Options.cds) and outline options (DataOptions.cds).
#include "app/TOutline1.h"

void TOutline1::ReadOptionsFile() {}
void TOutline1::SaveWindowPosition() {}
void TOutline1::UpDateOptionsFile() {}
void TOutline1::OpenDataFileOptn(const QString &) {}
void TOutline1::UpDateDataFileOptn(const QString &) {}
