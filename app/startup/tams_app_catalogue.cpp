// The menu commands that open the catalogue editors: the staff tabs, the
// photo packages, the costume manager, the two lookup lists and the scenic
// spots. Each repaints the main panel once its dialog has closed.
#include "app/res/frame_ids.h"
#include "app/startup/tams_app.h"
#include "controls/list_helpers.h"
#include "records/costume_manager_dlg.h"
#include "records/lookup_list_dlg.h"
#include "records/package_dlg.h"
#include "records/scenic_spots_dlg.h"
#include "records/staff_tabs_dlg.h"

namespace {

// The staff commands in menu order; the position is the tab.
constexpr UINT kStaffCommands[kStaffTabCount] = {
    ID_MENU_STAFF_SHOP,    ID_MENU_STAFF_MAKEUP,  ID_MENU_STAFF_GOWN,    ID_MENU_STAFF_PHOTOGRAPHER,
    ID_MENU_STAFF_PROOF,   ID_MENU_STAFF_LAYOUT,  ID_MENU_STAFF_RETOUCH, ID_MENU_STAFF_MANAGER,
    ID_MENU_STAFF_PICKUP,  ID_MENU_STAFF_FITTING,
};

void RunLookupList(const char* title, int selector) {
  auto* dialog = new dlg_kehulaiyuan(nullptr);
  dialog->m_strTitle = title;
  dialog->m_nSelector = selector;
  dialog->DoModal();
  delete dialog;
  InvalidateMainPanel();
}

}  // namespace

BOOL CTAMSApp::OnMenuStaff(UINT id) {
  int tab = 0;
  while (tab < kStaffTabCount && kStaffCommands[tab] != id) ++tab;
  if (tab == kStaffTabCount) return FALSE;
  dlg_bumenmain dialog(nullptr);
  dialog.m_nCurrentTab = tab;
  dialog.DoModal();
  InvalidateMainPanel();
  return TRUE;
}

void CTAMSApp::OnMenuPackages() {
  dlg_taoxi dialog(nullptr);
  dialog.DoModal();
  InvalidateMainPanel();
}

void CTAMSApp::OnMenuCostumes() {
  auto* dialog = new dlg_fuzhuang_m(nullptr);
  dialog->DoModal();
  delete dialog;
  InvalidateMainPanel();
}

void CTAMSApp::OnMenuSources() { RunLookupList("客户来源", kLookupSources); }

void CTAMSApp::OnMenuServices() { RunLookupList("其它服务", kLookupServices); }

void CTAMSApp::OnMenuScenicSpots() {
  auto* dialog = new dlg_JingQu_M(nullptr);
  dialog->DoModal();
  delete dialog;
  InvalidateMainPanel();
}
