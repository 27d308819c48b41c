// The tree navigator: one item per page (or groups of them, in a derived
// CreateTree); an item without a page stands for its first child's page,
// and a refused switch refuses the selection change.
#include "platform/comctl/commctrl.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/property_sheet.h"

namespace {
constexpr DWORD kTreeNavigatorStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP;
}  // namespace

BEGIN_MESSAGE_MAP(CKTPropertyPageTreeNavigator, CTreeCtrl)
  ON_NOTIFY_REFLECT(TVN_SELCHANGINGA, OnSelChanging)
  ON_NOTIFY_REFLECT(TVN_SELCHANGINGW, OnSelChanging)
END_MESSAGE_MAP()

CKTPropertyPageTreeNavigator::CKTPropertyPageTreeNavigator(DWORD dwExtraStyle) { m_nSetting = (int)dwExtraStyle; }

BOOL CKTPropertyPageTreeNavigator::Create() {
  if (!m_pSheet) return FALSE;
  // The tree class is registered on first use, as the class library's
  // tree control does.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES};
  ::InitCommonControlsEx(&icc);
  if (!CreateEx(WS_EX_CLIENTEDGE, "SysTreeView32", nullptr, (DWORD)m_nSetting | kTreeNavigatorStyle,
                CRect(0, 0, 0, 0), m_pSheet, kNavigatorId))
    return FALSE;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pSheet->GetFont()->GetSafeHandle()), TRUE);
  return CreateTree();
}

BOOL CKTPropertyPageTreeNavigator::CreateTree() {
  if (!m_pSheet) return FALSE;
  for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
    CKTPropertyPage* pPage = m_pSheet->GetPage(i);
    HTREEITEM hItem = InsertItem(GetPageItemText(pPage->GetCaption()), TVI_ROOT, TVI_LAST);
    SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pPage));
    pPage->SetNavigatorItem(reinterpret_cast<DWORD_PTR>(hItem));
  }
  return TRUE;
}

void CKTPropertyPageTreeNavigator::OnPageChanged() {
  if (!m_hWnd) return;
  DeleteAllItems();
  CreateTree();
}

void CKTPropertyPageTreeNavigator::SetActivePage(CKTPropertyPage* pPage) {
  if (!pPage || !m_hWnd) return;
  auto hItem = reinterpret_cast<HTREEITEM>(pPage->GetNavigatorItem());
  EnsureVisible(hItem);
  SelectItem(hItem);
}

void CKTPropertyPageTreeNavigator::OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  // The new item sits at the same place in the ANSI and wide records.
  HTREEITEM hNew = reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemNew.hItem;
  if (!hNew || !m_pSheet) return;
  auto* pPage = reinterpret_cast<CKTPropertyPage*>(GetItemData(hNew));
  if (!pPage) {
    HTREEITEM hChild = GetChildItem(hNew);
    pPage = hChild ? reinterpret_cast<CKTPropertyPage*>(GetItemData(hChild)) : nullptr;
  }
  if (pPage && !m_pSheet->SetActivePage(pPage)) *pResult = 1;
}
