// Editing the selected item: name, description, comments, photo, icon, delete, move.
#include "app/TOutline1.h"

void TOutline1::Edit1Exit() {}
void TOutline1::Edit2Exit() {}
void TOutline1::Memo1Exit() {}
void TOutline1::OpnPicBtnClick() {}
void TOutline1::ShowItemPhoto() {}
void TOutline1::ClosePicBtnClick() {}
void TOutline1::RDICON1Change() {}
void TOutline1::TDelBtnClick() {}
void TOutline1::UndoBtnClick() {}
void TOutline1::TreeView1MouseDown(Qt::MouseButton, const QPoint &) {}
bool TOutline1::TreeView1DragChange(OutlineItem *, OutlineItem *) { return false; }
void TOutline1::TreeView1DragDrop() {}
