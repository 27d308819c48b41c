// The edit, list box, list view and tree view skin objects.
#include "toolkit/skin/skin_edit.h"

#include "platform/comctl/listview.h"
#include "platform/comctl/treeview.h"
#include "platform/controls/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// The distance at which a buddy up-down control overlaps an edit.
constexpr int kBuddyOverlap = 2;

}  // namespace

// ---- The family ----

BOOL CKTSkinObjectUser32Control::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The control may move its scroll position or range while it handles these messages. Each case
  // therefore lets the message run to its end and compares the scroll bars afterwards; a refresh
  // before it would see the old values.
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_WINDOWPOSCHANGED:
    case WM_KEYDOWN:
    case WM_CHAR:
      *pResult = message == WM_WINDOWPOSCHANGED ? CKTSkinObjectFrame::OnWindowPosChanged(wParam, lParam)
                                                : DefWindowProc(message, wParam, lParam);
      RefreshScrollBars();
      return TRUE;
    case WM_ERASEBKGND:
      *pResult = CKTSkinObjectFrame::OnEraseBkgnd(wParam, lParam);
      RefreshScrollBars();
      return TRUE;
    case WM_MOUSEWHEEL: {
      // The frame gets the wheel first, and the default procedure runs only if the frame declined.
      // The answer is TRUE in both cases, because by then the message has been processed and must
      // not run a second time.
      const BOOL handled = CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
      if (!handled) *pResult = DefWindowProc(message, wParam, lParam);
      RefreshScrollBars();
      return TRUE;
    }
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

void CKTSkinObjectUser32Control::RefreshScrollBars() {
  // From version 6 of the common controls on, this refresh is left out.
  if (!m_pManager || m_pManager->GetComCtlVersion() >= kSkinComCtlVersion6) return;
  RefreshUser32ScrollBars();
}

void CKTSkinObjectUser32Control::RefreshUser32ScrollBars() {
  // The message just handled may have led to the window's destruction, so the handle is tested
  // before use.
  if (!::IsWindow(m_hWnd)) return;
  // SB_HORZ is 0 and SB_VERT is 1, so the kind also serves as the index into m_spi and
  // m_cachedInfo.
  for (int kind : {SB_HORZ, SB_VERT}) {
    if (!m_spi[kind].visible) continue;
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, kind, &info);
    SCROLLINFO& cached = m_cachedInfo[kind];
    // Only a changed position or range costs a redraw. With a range of 0 to 100, a key that moves
    // the position from 10 to 13 redraws the bar; one that leaves it at 10 does nothing.
    if (info.nPos == cached.nPos && info.nMax == cached.nMax && info.nMin == cached.nMin) continue;
    // The new values are stored before the redraw, so a refresh entered during it would find no
    // difference and not draw again.
    cached = info;
    RedrawScrollBar(kind);
  }
}

// Here the platform decides and not the controls' version: the comparison runs on Windows 9x only.
void CKTSkinObjectComCtl32Control::RefreshScrollBars() {
  if (m_pManager && m_pManager->IsWindows9x()) RefreshUser32ScrollBars();
}

// ---- Edit ----

CKTSkinObjectEdit::CKTSkinObjectEdit() {
  m_strClassName = "EDIT";
  m_nCtlColorMessage = WM_CTLCOLOREDIT;
}

// The style is read at each call because an edit can be made read-only or disabled at any time.
// The platform sends WM_CTLCOLORSTATIC for an edit in either state.
UINT CKTSkinObjectEdit::GetCtlColorMessage() {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  if ((style & ES_READONLY) || (style & WS_DISABLED)) return WM_CTLCOLORSTATIC;
  return WM_CTLCOLOREDIT;
}

void CKTSkinObjectEdit::DrawFrame(CDC* pDC) {
  // A buddy up-down control overlaps the edit by two pixels: its part of
  // the border is left to it.
  HWND next = ::GetWindow(m_hWnd, GW_HWNDNEXT);
  if (next && ::IsWindowVisible(next)) {
    CRect mine, other, overlap;
    ::GetWindowRect(m_hWnd, &mine);
    ::GetWindowRect(next, &other);
    // The exact width tells a buddy from a sibling that merely overlaps. An edit from x 100 to 200
    // and a neighbour starting at 198 share two pixels.
    if (overlap.IntersectRect(&mine, &other) && overlap.Width() == kBuddyOverlap) {
      // Turns screen coordinates into window ones, in which the frame is drawn: 198 to 200 becomes
      // 98 to 100 for an edit at 100.
      overlap.OffsetRect(-mine.left, -mine.top);
      ::ExcludeClipRect(pDC->GetSafeHdc(), overlap.left, overlap.top, overlap.right, overlap.bottom);
    }
  }
  CKTSkinObjectFrame::DrawFrame(pDC);
}

// ---- List box ----

CKTSkinObjectListBox::CKTSkinObjectListBox() {
  m_strClassName = "LISTBOX";
  m_nCtlColorMessage = WM_CTLCOLORLISTBOX;
}

// ---- List view ----

CKTSkinObjectListView::CKTSkinObjectListView() {
  m_strClassName = "LISTVIEW";
  m_nCtlColorMessage = WM_CTLCOLORLISTBOX;
}

// The list view is handed real colours in both cases, so switching the skin off writes the
// system's values back. The text background equals the window colour, or each label would stand in
// a box of its own.
void CKTSkinObjectListView::SetColors(BOOL skinned) {
  const COLORREF window = skinned ? GetColor(COLOR_WINDOW) : ::GetSysColor(COLOR_WINDOW);
  const COLORREF text = skinned ? GetColor(COLOR_WINDOWTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
  ::SendMessageA(m_hWnd, LVM_SETBKCOLOR, 0, (LPARAM)window);
  ::SendMessageA(m_hWnd, LVM_SETTEXTBKCOLOR, 0, (LPARAM)window);
  ::SendMessageA(m_hWnd, LVM_SETTEXTCOLOR, 0, (LPARAM)text);
}

void CKTSkinObjectListView::OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) {
  SetColors(newEnabled);
  CKTSkinObjectComCtl32Control::OnSkinChanged(prevEnabled, newEnabled);
}

BOOL CKTSkinObjectListView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_CREATE) {
    *pResult = CKTSkinObjectFrame::OnCreate(wParam, lParam);
    // Without an enabled skin the new control keeps the colours it was created with; OnSkinChanged
    // sets them later if a skin is switched on.
    if (m_pManager && m_pManager->IsEnabled()) SetColors(TRUE);
    return TRUE;
  }
  const int command = LOWORD(wParam);
  // A null lParam means the list view's own scroll bar and not a separate scroll bar control.
  // Every other scroll command takes the usual way through the base class.
  if ((message == WM_HSCROLL || message == WM_VSCROLL) && !lParam && m_pManager && m_pManager->IsWindows9x() &&
      (command == SB_THUMBPOSITION || command == SB_THUMBTRACK)) {
    // The list view of that platform does not scroll to a tracked thumb.
    const int pos = (short)HIWORD(wParam);
    // LVM_SCROLL wants a distance in pixels, not a position, so the current position is subtracted
    // from the thumb's. Vertically the positions are taken as rows and multiplied by the row
    // height: from 5 to 12 with rows of 17 pixels gives 119.
    if (message == WM_HSCROLL) {
      ::SendMessageA(m_hWnd, LVM_SCROLL, (WPARAM)(pos - ::GetScrollPos(m_hWnd, SB_HORZ)), 0);
    } else {
      const int itemHeight = HIWORD(::SendMessageA(m_hWnd, LVM_GETITEMSPACING, TRUE, 0));
      ::SendMessageA(m_hWnd, LVM_SCROLL, 0, (LPARAM)((pos - ::GetScrollPos(m_hWnd, SB_VERT)) * itemHeight));
    }
    *pResult = 0;
    // The message ends here; passed on, it would reach the base class's scroll handling as well.
    return TRUE;
  }
  return CKTSkinObjectComCtl32Control::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- Tree view ----

CKTSkinObjectTreeView::CKTSkinObjectTreeView() {
  m_strClassName = "TREEVIEW";
  m_nCtlColorMessage = WM_CTLCOLORLISTBOX;
}

// Unlike the list view, the tree view has a value for its default colours, -1 or CLR_DEFAULT for
// the lines, so no system colour is read when the skin goes off.
void CKTSkinObjectTreeView::SetColors(BOOL skinned, BOOL withLines) {
  ::SendMessageA(m_hWnd, TVM_SETBKCOLOR, 0, (LPARAM)(skinned ? GetColor(COLOR_WINDOW) : (COLORREF)-1));
  ::SendMessageA(m_hWnd, TVM_SETTEXTCOLOR, 0, (LPARAM)(skinned ? GetColor(COLOR_WINDOWTEXT) : (COLORREF)-1));
  if (withLines)
    ::SendMessageA(m_hWnd, TVM_SETLINECOLOR, 0, (LPARAM)(skinned ? GetColor(COLOR_GRAYTEXT) : CLR_DEFAULT));
}

void CKTSkinObjectTreeView::OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) {
  // The lines are included here so that switching the skin off also takes back a line colour set
  // earlier.
  SetColors(newEnabled, TRUE);
  CKTSkinObjectComCtl32Control::OnSkinChanged(prevEnabled, newEnabled);
}

BOOL CKTSkinObjectTreeView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_CREATE) {
    *pResult = CKTSkinObjectFrame::OnCreate(wParam, lParam);
    // On creation the line colour is left alone; only a later skin change sets it.
    if (m_pManager && m_pManager->IsEnabled()) SetColors(TRUE, FALSE);
    return TRUE;
  }
  return CKTSkinObjectComCtl32Control::OnWndMsg(message, wParam, lParam, pResult);
}
