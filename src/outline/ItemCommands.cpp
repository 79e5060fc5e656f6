// Item commands: add, add child, edit, delete, and collapse or expand all.
#include "app/MainOutline.h"

void TfrmMainOutline::btnAddParentClick() {}
void TfrmMainOutline::btnAddChildClick() {}
void TfrmMainOutline::btnEditClick() {}
void TfrmMainOutline::btnDeleteSelectedClick() {}
void TfrmMainOutline::MainMenuConfirmDeletionsClick() {}
void TfrmMainOutline::OutlineNotesClick() {}
void TfrmMainOutline::OutlineNotesKeyDown(int&, Qt::KeyboardModifiers) {}
void TfrmMainOutline::AddItemAtCurrentLevel() {}
void TfrmMainOutline::AddChildItem() {}
void TfrmMainOutline::SelectAddedItem(std::int32_t) {}
void TfrmMainOutline::OfferChildItem() {}
void TfrmMainOutline::ConfirmAndDeleteItem() {}
void TfrmMainOutline::DeleteSelectedItem() {}
void TfrmMainOutline::AfterItemCommand() {}
void TfrmMainOutline::CollapseAllLevelsClick() {}
