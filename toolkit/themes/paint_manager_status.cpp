// The base drawing of the status bar and the message bar.
#include "toolkit/themes/paint_manager_internal.h"

void CKTPaintManager::DrawStatusBarPaneEntry(CDC*, CRect, CKTStatusBarPane*) {}
void CKTPaintManager::DrawStatusBarButtonFace(CDC*, CRect, CKTStatusBarPane*) {}
int CKTPaintManager::DrawStatusBarSwitches(CDC*, CRect, CKTStatusBarSwitchPane*) { return 0; }
void CKTPaintManager::DrawStatusBarPaneBorder(CDC*, CRect, CKTStatusBarPane*, BOOL) {}
void CKTPaintManager::DrawStatusBarPaneSeparator(CDC*, CRect, CKTStatusBarPane*) {}
void CKTPaintManager::DrawStatusBarGripper(CDC*, CRect) {}
void CKTPaintManager::FillMessageBar(CDC*, CKTMessageBar*) {}
void CKTPaintManager::DrawMessageBarButton(CDC*, CKTMessageBarButton*) {}
void CKTPaintManager::FillStatusBar(CDC*, CKTStatusBar*) {}
