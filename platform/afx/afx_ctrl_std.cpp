// The standard control wrappers: creation, owner-draw dispatch and the
// members that need more than one message.
#include "platform/afx/afx_ctrl_std.h"

// Binds six system control classes to CWnd: creation passes the system class name to CWnd::Create,
// and later calls are messages sent to the resulting window. Owner-draw traffic takes the other
// direction: OnChildNotify receives the message, casts lParam to the matching structure and calls
// a handler such as DrawItem, leaving unhandled messages to CWnd. CEdit and CScrollBar have no
// such dispatch here. The query methods unpack message results into plain integers, points or
// strings.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

// The destructors destroy the control while the object still has its own
// type, so notifications of the dying control reach the right overrides.
CStatic::~CStatic() { DestroyWindow(); }
CButton::~CButton() { DestroyWindow(); }
CEdit::~CEdit() { DestroyWindow(); }
CListBox::~CListBox() { DestroyWindow(); }
CComboBox::~CComboBox() { DestroyWindow(); }
CScrollBar::~CScrollBar() { DestroyWindow(); }

// ---- CStatic ----

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// An owner-drawn control stays blank until a derived class replaces this empty handler.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  // A null pResult is allowed; the TRUE return alone reports the message as handled.
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// ---- CButton ----

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// ---- CEdit ----

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD dwStart = 0, dwEnd = 0;
  // The positions come back through the pointers because the message's own return value has only
  // 16 bits for each. The zero start values stand if nothing is written.
  SendMessage(EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
  nStartChar = (int)dwStart;
  nEndChar = (int)dwEnd;
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  // The low word is the start and the high word the end, so 0x00050002 selects from 2 to 5.
  // Positions above 65535 need the overload taking two ints.
  SendMessage(EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
  if (!bNoScroll) SendMessage(EM_SCROLLCARET, 0, 0);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  // Full ints pass through here, so an end of -1 reaches the control and means the end of the
  // text.
  SendMessage(EM_SETSEL, nStartChar, nEndChar);
  if (!bNoScroll) SendMessage(EM_SCROLLCARET, 0, 0);
}

CPoint CEdit::PosFromChar(UINT nChar) const {
  DWORD dw = (DWORD)SendMessage(EM_POSFROMCHAR, nChar, 0);
  // The casts to short keep the sign: a character scrolled out above the top may report 0xFFF0,
  // which must become -16 and not 65520.
  return CPoint((short)LOWORD(dw), (short)HIWORD(dw));
}

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const {
  // Storing the WORD needs two bytes. Sizes above 0xFFFF are clamped because the cast would wrap,
  // turning 70000 into 4464.
  if (nMaxLength < 2) return 0;  // the first word carries the size
  *reinterpret_cast<WORD*>(lpszBuffer) = (WORD)(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
  // The control adds no terminating null; the caller must end the text at the returned count.
  return (int)SendMessage(EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
}

// ---- CListBox ----

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
  DWORD dw = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
  // A nonzero high word means the point lies outside the client area; the low word then still
  // names the nearest item.
  bOutside = HIWORD(dw) != 0;
  return LOWORD(dw);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  int nLen = GetTextLen(nIndex);
  // An empty item and a failed length query both give an empty string.
  if (nLen <= 0) {
    rString.Empty();
    return;
  }
  LPSTR p = rString.GetBuffer(nLen + 1);
  int n = GetText(nIndex, p);
  // A negative error result is turned into length 0, so a failed copy also leaves the string
  // empty.
  rString.ReleaseBuffer(n > 0 ? n : 0);
}

int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
  // The message has no select flag: ascending order selects and descending order deselects.
  // Clearing 2 to 5 therefore sends 5, 2, and callers must pass the lower index first.
  if (bSelect) return (int)SendMessage(LB_SELITEMRANGEEX, nFirstItem, nLastItem);
  return (int)SendMessage(LB_SELITEMRANGEEX, nLastItem, nFirstItem);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero means equal, so a sorted owner-draw list gets no useful order without an override.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
// Returning -1 asks the list box to carry out its default action for the key.
int CListBox::VKeyToItem(UINT, UINT) { return -1; }
int CListBox::CharToItem(UINT, UINT) { return -1; }

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // TRUE is the answer for draw, measure and delete; the compare and key cases replace it with the
  // handler's value.
  LRESULT lResult = TRUE;
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      break;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      break;
    case WM_COMPAREITEM:
      lResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case WM_DELETEITEM:
      DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      break;
    case WM_VKEYTOITEM:
      // The low word is the key and the high word the caret position.
      lResult = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
      break;
    case WM_CHARTOITEM:
      lResult = CharToItem(LOWORD(wParam), HIWORD(wParam));
      break;
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = lResult;
  return TRUE;
}

// ---- CComboBox ----

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int nLen = GetLBTextLen(nIndex);
  if (nLen <= 0) {
    rString.Empty();
    return;
  }
  // The extra character leaves room for the terminating null that the control writes.
  LPSTR p = rString.GetBuffer(nLen + 1);
  int n = GetLBText(nIndex, p);
  rString.ReleaseBuffer(n > 0 ? n : 0);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = TRUE;
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      break;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      break;
    case WM_COMPAREITEM:
      lResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case WM_DELETEITEM:
      DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      break;
    // Keyboard messages have no case here, unlike in CListBox, and go to the base class.
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = lResult;
  return TRUE;
}

// ---- CScrollBar ----

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
  // The system call rejects a structure whose size is not set, so both fields are overwritten here
  // whatever the caller stored.
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

int CScrollBar::GetScrollLimit() {
  SCROLLINFO info{};
  if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE)) return 0;
  // The thumb's page covers the end of the range, so the last reachable position is lower than
  // nMax: range 0 to 100 with page 10 gives 91.
  int nLimit = info.nMax - (info.nPage > 0 ? (int)info.nPage - 1 : 0);
  // A page larger than the range would fall below the minimum: 0 to 5 with page 10 gives -4, which
  // is raised to 0.
  return nLimit > info.nMin ? nLimit : info.nMin;
}
