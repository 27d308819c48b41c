// The customise sheet's commands page: its categories, the toolbar
// resource reader, the owner-drawn command list and the drag of a copy.
#include "toolkit/commandbars/customize_commands_page.h"

#include "platform/afx/afx_msgmap_ctrl.h"
#include "platform/resources/template_toolbar.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/customize_sheet.h"
#include "toolkit/commandbars/drag_tracker.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr int kMaxMenuText = 1024;
// The class library's toolbar resource type.
#define KT_RT_TOOLBAR MAKEINTRESOURCE(241)
// Right-to-left extended styles of the category list: right aligned, read
// right to left, the scroll bar on the left.
constexpr DWORD kRtlCategoryExStyle = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
// The list-box notification of a changed selection.
constexpr UINT kSelChange = LBN_SELCHANGE;

}  // namespace

// ---- The command list

BEGIN_MESSAGE_MAP(CKTCustomizeCommandsListBox, CListBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CKTCustomizeCommandsListBox::~CKTCustomizeCommandsListBox() = default;

void CKTCustomizeCommandsListBox::MeasureItem(LPMEASUREITEMSTRUCT /*lpMeasureItemStruct*/) {}

void CKTCustomizeCommandsListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CKTControl* pControl = reinterpret_cast<CKTControl*>(lpDrawItemStruct->itemData);
  if (!pControl || !m_pCommandBars || static_cast<int>(lpDrawItemStruct->itemID) < 0) return;
  m_pCommandBars->GetPaintManager()->DrawListBoxControl(CDC::FromHandle(lpDrawItemStruct->hDC), pControl,
                                                          CRect(lpDrawItemStruct->rcItem),
                                                          (lpDrawItemStruct->itemState & ODS_SELECTED) != 0, TRUE,
                                                          m_pCommandBars);
}

void CKTCustomizeCommandsListBox::PaintBackground(CDC* pDC, const CRect& rc) {
  if (m_pCommandBars)
    m_pCommandBars->GetPaintManager()->DrawListBoxControl(pDC, nullptr, rc, FALSE, TRUE, m_pCommandBars);
  else
    pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
}

LRESULT CKTCustomizeCommandsListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CKTBufferDC dc(dcPaint.GetSafeHdc(), rcClient);
    PaintBackground(&dc, rcClient);
    CListBox::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    return 0;
  }
  if (message == WM_ERASEBKGND) {
    CRect rcClient;
    GetClientRect(&rcClient);
    PaintBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rcClient);
    return TRUE;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

void CKTCustomizeCommandsListBox::OnSetFocus(CWnd* pOldWnd) {
  CListBox::OnSetFocus(pOldWnd);
  if ((::GetKeyState(VK_TAB) < 0 || ::GetKeyState(VK_MENU) < 0) && GetCurSel() < 0 && GetCount() > 0) SetCurSel(0);
}

void CKTCustomizeCommandsListBox::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_pCommandBars) return;
  m_pCommandBars->SetDragControl(nullptr);
  BOOL bOutside = TRUE;
  const int nItem = static_cast<int>(ItemFromPoint(point, bOutside));
  if (!bOutside && m_bDragEnabled && nItem >= 0 && nItem < GetCount()) {
    SetFocus();
    SetCurSel(nItem);
    CWnd* pOwner = GetOwner() ? GetOwner() : GetParent();
    if (pOwner)
      pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kSelChange), reinterpret_cast<LPARAM>(m_hWnd));
    CKTControl* pControl = reinterpret_cast<CKTControl*>(GetItemData(nItem));
    if (!pControl) return;
    CKTControlPopup* pPopup = DYNAMIC_DOWNCAST(CKTControlPopup, pControl);
    CKTCommandBar* pPopupBar = pPopup ? pPopup->GetCommandBar() : nullptr;
    if (pPopup && (!pPopupBar || pPopupBar->GetControls()->GetCount() == 0)) {
      // An empty menu is dragged as a clone of its own, so that every drop
      // makes a menu of its own.
      CKTControl* pClone = pControl->Clone(TRUE);
      if (pClone) {
        m_pCommandBars->GetDragTracker()->Track(pClone, TRUE);
        pClone->InternalRelease();
      }
    } else {
      m_pCommandBars->GetDragTracker()->Track(pControl, TRUE);
    }
    return;
  }
  CListBox::OnLButtonDown(nFlags, point);
}

// ---- The page

IMPLEMENT_DYNCREATE(CKTCustomizeCommandsPage, CKTPropertyPage)

BEGIN_MESSAGE_MAP(CKTCustomizeCommandsPage, CKTPropertyPage)
  ON_LBN_SELCHANGE(KT_IDC_COMMANDS_CATEGORIES, OnCategorySelChange)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CKTCustomizeCommandsPage::CKTCustomizeCommandsPage(CKTCustomizeSheet* pSheet)
    : CKTPropertyPage(KT_IDD_CUSTOMIZE_COMMANDS), m_pCustomizeSheet(pSheet) {}

CKTCustomizeCommandsPage::~CKTCustomizeCommandsPage() {
  for (INT_PTR i = 0; i < m_arrCategories.GetSize(); ++i) {
    CustomizeCategory* pCategory = m_arrCategories[i];
    if (pCategory->pControls) pCategory->pControls->InternalRelease();
    delete pCategory;
  }
  m_arrCategories.RemoveAll();
}

CKTCommandBars* CKTCustomizeCommandsPage::GetCommandBars() const {
  return m_pCustomizeSheet ? m_pCustomizeSheet->GetCommandBars() : nullptr;
}

void CKTCustomizeCommandsPage::DoDataExchange(CDataExchange* pDX) {
  CKTPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, KT_IDC_COMMANDS_CATEGORIES, m_wndCategories);
  DDX_Control(pDX, KT_IDC_COMMANDS_LIST, m_wndCommands);
}

// ---- Categories

CustomizeCategory* CKTCustomizeCommandsPage::FindCategory(LPCTSTR lpszName) const {
  const CString strName(lpszName);
  for (INT_PTR i = 0; i < m_arrCategories.GetSize(); ++i)
    if (m_arrCategories[i]->strName == strName) return m_arrCategories[i];
  return nullptr;
}

CustomizeCategory* CKTCustomizeCommandsPage::GetCategory(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCategoryCount() ? m_arrCategories[nIndex] : nullptr;
}

CKTControls* CKTCustomizeCommandsPage::GetControls(LPCTSTR lpszName) const {
  CustomizeCategory* pCategory = FindCategory(lpszName);
  return pCategory ? pCategory->pControls : nullptr;
}

CustomizeCategory* CKTCustomizeCommandsPage::NewCategory(LPCTSTR lpszName) {
  auto* pCategory = new CustomizeCategory;
  pCategory->strName = lpszName;
  pCategory->pControls = new CKTControls;
  pCategory->pControls->SetCommandBars(GetCommandBars());
  return pCategory;
}

void CKTCustomizeCommandsPage::InsertCategory(CustomizeCategory* pCategory, int nIndex) {
  if (nIndex < 0 || nIndex > GetCategoryCount()) nIndex = GetCategoryCount();
  m_arrCategories.InsertAt(nIndex, pCategory);
}

CKTControls* CKTCustomizeCommandsPage::AddCategory(LPCTSTR lpszName, int nIndex) {
  if (CustomizeCategory* pCategory = FindCategory(lpszName)) return pCategory->pControls;
  CustomizeCategory* pCategory = NewCategory(lpszName);
  InsertCategory(pCategory, nIndex);
  return pCategory->pControls;
}

BOOL CKTCustomizeCommandsPage::InsertCategoryFromMenu(UINT nIDMenu, UINT nIDName, int nIndex) {
  CMenu menu;
  if (!GetResourceManager()->LoadMenu(&menu, nIDMenu)) return FALSE;
  CustomizeCategory* pCategory = NewCategory(GetResourceManager()->LoadString(nIDName));
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) pCategory->pControls->AddMenuItem(&menu, static_cast<int>(i));
  InsertCategory(pCategory, nIndex);
  return TRUE;
}

void CKTCustomizeCommandsPage::InsertNewMenuCategory(UINT nIDName, int nIndex) {
  CustomizeCategory* pCategory = NewCategory(GetResourceManager()->LoadString(nIDName));
  if (CKTControl* pControl = pCategory->pControls->AddByType(ktControlPopup, 0))
    pControl->SetCaption(pCategory->strName);
  InsertCategory(pCategory, nIndex);
}

void CKTCustomizeCommandsPage::InsertAllCommandsCategory(UINT nIDName, int nIndex, BOOL bSort) {
  CustomizeCategory* pCategory = NewCategory(GetResourceManager()->LoadString(nIDName));
  for (INT_PTR i = 0; i < m_arrCategories.GetSize(); ++i) {
    CKTControls* pControls = m_arrCategories[i]->pControls;
    for (int j = 0; j < pControls->GetCount(); ++j) pCategory->pControls->AddCopy(pControls->GetAt(j));
  }
  if (bSort) pCategory->pControls->Sort();
  InsertCategory(pCategory, nIndex);
}

BOOL CKTCustomizeCommandsPage::AddCategoryFromMenu(LPCTSTR lpszName, CMenu* pMenu, BOOL bListSubItems) {
  CKTControls* pControls = AddCategory(lpszName, -1);
  if (!pMenu) return TRUE;
  for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
    if (pMenu->GetMenuItemID(static_cast<int>(i)) == 0) continue;  // separators
    CKTControl* pControl = pControls->AddMenuItem(pMenu, static_cast<int>(i));
    CKTControlPopup* pPopup = DYNAMIC_DOWNCAST(CKTControlPopup, pControl);
    if (!pPopup || !bListSubItems || !pPopup->GetCommandBar()) continue;
    CKTControls* pSubControls = pPopup->GetCommandBar()->GetControls();
    for (int j = 0; j < pSubControls->GetCount(); ++j) pControls->AddCopy(pSubControls->GetAt(j));
  }
  return TRUE;
}

BOOL CKTCustomizeCommandsPage::LoadToolBar(CKTCommandBar* pBar, UINT nIDResource) {
  if (!pBar || LOWORD(nIDResource) == 0) return FALSE;
  LPCSTR lpszName = MAKEINTRESOURCE(nIDResource);
  HINSTANCE hInstance = AfxFindResourceHandle(lpszName, KT_RT_TOOLBAR);
  HRSRC hInfo = hInstance ? ::FindResourceA(hInstance, lpszName, KT_RT_TOOLBAR) : nullptr;
  HGLOBAL hData = hInfo ? ::LoadResource(hInstance, hInfo) : nullptr;
  const void* pData = hData ? ::LockResource(hData) : nullptr;
  if (!pData) return FALSE;
  platform::res::ToolBarTemplate toolbar;
  if (!platform::res::ParseToolBarTemplate(pData, ::SizeofResource(hInstance, hInfo), &toolbar)) return FALSE;
  CArray<UINT, UINT> ids;
  for (WORD id : toolbar.items) ids.Add(id);
  return pBar->SetButtons(ids.GetData(), static_cast<int>(ids.GetSize()));
}

BOOL CKTCustomizeCommandsPage::AddToolbarCategory(LPCTSTR lpszName, UINT nIDToolBar) {
  CKTCommandBar* pBar = DYNAMIC_DOWNCAST(CKTCommandBar, RUNTIME_CLASS(CKTCommandBar)->CreateObject());
  if (!pBar) return FALSE;
  pBar->SetCommandBars(GetCommandBars());
  if (!LoadToolBar(pBar, nIDToolBar)) {
    pBar->InternalRelease();
    return FALSE;
  }
  CKTControls* pControls = AddCategory(lpszName, -1);
  for (int i = 0; i < pBar->GetControls()->GetCount(); ++i) pControls->AddCopy(pBar->GetControls()->GetAt(i));
  pBar->InternalRelease();
  return TRUE;
}

BOOL CKTCustomizeCommandsPage::AddCategories(UINT nIDMenu, BOOL bListSubItems) {
  CMenu menu;
  if (!GetResourceManager()->LoadMenu(&menu, nIDMenu)) return FALSE;
  BOOL bResult = TRUE;
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    CMenu* pSubMenu = menu.GetSubMenu(static_cast<int>(i));
    CString strName;
    GetResourceManager()->GetMenuString(&menu, i, strName, MF_BYPOSITION);
    if (strName.GetLength() > kMaxMenuText) strName = strName.Left(kMaxMenuText);
    if (!pSubMenu || strName.IsEmpty()) continue;
    CKTPaintManager::StripMnemonics(strName);
    const int nTab = strName.Find('\t');
    if (nTab > 0) strName = strName.Left(nTab);
    if (!AddCategoryFromMenu(strName, pSubMenu, bListSubItems)) bResult = FALSE;
  }
  return bResult;
}

BOOL CKTCustomizeCommandsPage::AddCategories(CKTControls* pControls) {
  for (int i = 0; pControls && i < pControls->GetCount(); ++i) {
    CKTControl* pControl = pControls->GetAt(i);
    const CString strCategory = pControl->GetCategory();
    if (!strCategory.IsEmpty()) AddCategory(strCategory, -1)->AddCopy(pControl);
  }
  return TRUE;
}

// ---- Window

BOOL CKTCustomizeCommandsPage::OnInitDialog() {
  CKTPropertyPage::OnInitDialog();
  for (int i = 0; i < GetCategoryCount(); ++i) {
    const int nRow = m_wndCategories.AddString(m_arrCategories[i]->strName);
    m_wndCategories.SetItemData(nRow, static_cast<DWORD_PTR>(i));
  }
  if (GetCategoryCount() > 0) m_wndCategories.SetCurSel(0);
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars) {
    const CSize sz = pCommandBars->GetPaintManager()->DrawListBoxControl(nullptr, nullptr, CRect(0, 0, 0, 0), FALSE,
                                                                         FALSE, pCommandBars);
    m_wndCommands.SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(-1), MAKELPARAM(sz.cy, 0));
    m_wndCommands.SetCommandBars(pCommandBars);
    m_wndCommands.EnableDrag(TRUE);
    if (pCommandBars->IsLayoutRTL()) {
      m_wndCommands.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
      m_wndCategories.ModifyStyleEx(0, kRtlCategoryExStyle);
    }
  }
  GetThreadMouseManager()->AddTrustedWindow(m_hWnd);
  OnCategorySelChange();
  SetResize(KT_IDC_COMMANDS_CATEGORIES, CKTResizeRect(0, 0, 0, 1));
  SetResize(KT_IDC_COMMANDS_LIST, CKTResizeRect(0, 0, 1, 1));
  return FALSE;
}

void CKTCustomizeCommandsPage::OnCategorySelChange() {
  if (!m_wndCommands.GetSafeHwnd()) return;
  m_wndCommands.ResetContent();
  const int nRow = m_wndCategories.GetCurSel();
  if (nRow < 0) return;
  CustomizeCategory* pCategory = GetCategory(static_cast<int>(m_wndCategories.GetItemData(nRow)));
  if (!pCategory) return;
  for (int i = 0; i < pCategory->pControls->GetCount(); ++i) {
    CKTControl* pControl = pCategory->pControls->GetAt(i);
    if (pControl->IsVisible(KT_HIDE_WRAP)) m_wndCommands.SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                                                               reinterpret_cast<LPARAM>(pControl));
  }
}

void CKTCustomizeCommandsPage::OnDestroy() {
  GetThreadMouseManager()->RemoveTrustedWindow(m_hWnd);
  CKTPropertyPage::OnDestroy();
}
