// New, Open, Save, Refresh and the title list.
#include "app/TOutline1.h"

void TOutline1::LoadOutlineTitles() {}
bool TOutline1::IsOutlineFileExt(const QString &) { return false; }
void TOutline1::CMBTITLEChangeTracking() {}
void TOutline1::NewBtnClick() {}
void TOutline1::OpenBtnClick() {}
void TOutline1::TSaveBtnClick() {}
void TOutline1::RefreshBtnClick() {}
