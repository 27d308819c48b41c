// The geometry and page brush shared by the list and tree navigators (a
// control 150 pixels wide, at least 50 high, left of a framed page), and
// the list navigator on the owner-drawn list box.
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/property_sheet.h"

namespace {

// Child, visible, vertical bar, group, tab stop, notify, owner-draw fixed,
// has strings, no integral height.
constexpr DWORD kListNavigatorStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP | LBS_NOTIFY |
                                      LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
// Counts once in the row height and again as the indent beside the text.
constexpr int kListItemPadding = 12;

}  // namespace

// ---- CKTPropertyPageControlNavigator ----

void CKTPropertyPageControlNavigator::PageToSize(HDWP& hdwp, int cx, int cy, CRect& rcPage, CSize& szTotal) {
  const CRect& m = m_rcMargins;
  // The control has a minimum height but the page keeps its own: a page 40 high stands beside a
  // control of 50.
  const int nHeight = std::max(cy, (int)m_szControl.cy);
  // The left margin counts twice, outside the control and between it and the page. With margins of
  // 6, a page 300 wide gives 12 + 6 + 300 + 150 = 468 and starts at 162.
  szTotal = CSize(2 * m.left + m.right + cx + m_szControl.cx, nHeight + m.top + m.bottom);
  rcPage = CRect(CPoint(m_szControl.cx + 2 * m.left, m.top), CSize(cx, cy));
  Move(hdwp, GetSafeHwnd(), CRect(m.left, m.top, m.left + m_szControl.cx, m.top + nHeight));
}

void CKTPropertyPageControlNavigator::SizeToPage(HDWP& hdwp, int cx, int cy, CRect& rcPage) {
  const CRect& m = m_rcMargins;
  // Inverts PageToSize: a client width of 468 with margins of 6 gives a page from 162 to 462,
  // again 300 wide.
  rcPage = CRect(m_szControl.cx + 2 * m.left, m.top, cx - m.right, cy - m.bottom);
  Move(hdwp, GetSafeHwnd(), CRect(m.left, m.top, m.left + m_szControl.cx, cy - m.bottom));
}

HBRUSH CKTPropertyPageControlNavigator::GetPageBrush(CDC*, CKTPropertyPage*) {
  if (!m_pSheet || m_pSheet->GetPageBorderStyle() != ktPageBorderFrame) return nullptr;
  const COLORREF clr = ToolkitColor(COLOR_WINDOW);
  // The brush is cached until the window colour changes. The old object goes first because a
  // CBrush cannot take a new handle while it holds one. The navigator keeps ownership of the
  // handle it returns.
  if (clr != m_clrBrush || !m_brushPage.GetSafeHandle()) {
    m_brushPage.DeleteObject();
    m_brushPage.CreateSolidBrush(clr);
    m_clrBrush = clr;
  }
  return static_cast<HBRUSH>(m_brushPage.GetSafeHandle());
}

void CKTPropertyPageControlNavigator::SetPropertySheet(CKTPropertySheet* pSheet) {
  CKTPropertyPageNavigator::SetPropertySheet(pSheet);
  // GetPageBrush gives a brush only while the sheet has this style.
  if (pSheet) pSheet->SetPageBorderStyle(ktPageBorderFrame);
}

CString CKTPropertyPageControlNavigator::GetPageItemText(const CString& strCaption) {
  // '(', '&' and ')' are never the second byte of a double-byte character.
  CString strText = strCaption;
  const int n = strText.GetLength();
  // "Options (&O)" becomes "Options". The test on the letter leaves "(&&)" alone, since that is a
  // literal ampersand.
  if (n >= 4 && strText[n - 4] == '(' && strText[n - 3] == '&' && strText[n - 2] != '&' &&
      strText[n - 1] == ')') {
    strText = strText.Left(n - 4);
    strText.TrimRight(' ');
  }
  StripAmpersands(strText);
  return strText;
}

// ---- CKTPropertyPageListNavigator ----

BEGIN_MESSAGE_MAP(CKTPropertyPageListNavigator, CKTListBox)
  ON_CONTROL_REFLECT(LBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

CKTPropertyPageListNavigator::CKTPropertyPageListNavigator() {
  m_nSetting = kListItemPadding;
  m_nTextIndent = kListItemPadding;
  m_nItemHeight = 0;
}

BOOL CKTPropertyPageListNavigator::Create() {
  if (!m_pSheet) return FALSE;
  CFont* pFont = m_pSheet->GetFont();
  {
    CWindowDC dc(nullptr);
    CFont* pOld = pFont->GetSafeHandle() ? dc.SelectObject(pFont) : nullptr;
    // Must be set before CreateEx and the filling, because an owner-drawn list box asks for item
    // heights during them. Text 16 high gives rows of 28.
    m_nItemHeight = m_nSetting + dc.GetTextExtent("X", 1).cy;
    if (pOld) dc.SelectObject(pOld);
  }
  if (!CreateEx(WS_EX_CLIENTEDGE, "LISTBOX", nullptr, kListNavigatorStyle, CRect(0, 0, 0, 0), m_pSheet,
                kNavigatorId))
    return FALSE;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), TRUE);
  OnPageChanged();
  return TRUE;
}

void CKTPropertyPageListNavigator::OnPageChanged() {
  if (!m_hWnd || !m_pSheet) return;
  ResetContent();
  for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
    CKTPropertyPage* pPage = m_pSheet->GetPage(i);
    // Without a sort style the string is appended, so the list index equals the page index.
    // OnSelChange relies on this when it restores the selection from GetActiveIndex.
    const int nIndex = AddString(GetPageItemText(pPage->GetCaption()));
    SetItemDataPtr(nIndex, pPage);
    pPage->SetNavigatorItem((DWORD_PTR)nIndex);
  }
}

void CKTPropertyPageListNavigator::SetActivePage(CKTPropertyPage* pPage) {
  // SetCurSel sends no LBN_SELCHANGE, so this does not loop back into OnSelChange.
  if (pPage && m_hWnd) SetCurSel((int)pPage->GetNavigatorItem());
}

void CKTPropertyPageListNavigator::OnSelChange() {
  // The notification arrives after the list has moved its selection, so a refusal has to be undone
  // here.
  const int nIndex = GetCurSel();
  if (nIndex < 0 || !m_pSheet) return;
  auto* pPage = static_cast<CKTPropertyPage*>(GetItemDataPtr(nIndex));
  if (!pPage) return;
  // A refused switch puts the selection back.
  if (!m_pSheet->SetActivePage(pPage)) SetCurSel(m_pSheet->GetActiveIndex());
}
