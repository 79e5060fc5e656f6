// Sorting the whole outline through the external sorter.
#include "app/MainOutline.h"

void TfrmMainOutline::Sortentirelist1Click() {}
