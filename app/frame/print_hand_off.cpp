/*
 * Reaches the print list through the main panel's singleton, adding rows before showing it.
 */
#include "app/frame/print_hand_off.h"

#include "app/frame/main_panel.h"
#include "reports/print_list.h"

void AddSelectionToPrintList(CListCtrl* list, ColumnDef* table, int count) {
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  // The object can exist without its window, hence both tests.
  if (!panel || !panel->m_pPrintList || !panel->m_pPrintList->GetSafeHwnd()) return;
  panel->m_pPrintList->AddSelectedRows(list, table, count);
  panel->m_pPrintList->ShowWindow(SW_SHOWNORMAL);
}
