// The ribbon's context menu. No menu is built yet: every right click that
// asks for one gets none, and nothing shows.
#include "toolkit/ribbon/ribbon_bar.h"

CKTPopupBar* CKTRibbonBar::CreateContextMenu(CKTControl*) { return nullptr; }
