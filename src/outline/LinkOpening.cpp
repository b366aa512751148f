// Opening an item's link with the application the desktop associates with it.
#include "app/TOutline1.h"

void TOutline1::LoadBtnClick() {}
void TOutline1::TreeView1DblClick() {}
void TOutline1::RunBrowser(const QString &) {}
