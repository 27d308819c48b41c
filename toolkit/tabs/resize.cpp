// The float rectangle, registration and the layout pass of the resize
// object. One pass moves every control in a single deferred batch; the
// current rectangles stay in floats, so fractional anchors do not drift
// over many small resizes.
#include <cassert>
#include <cmath>

#include "toolkit/tabs/resize.h"

// ---- CKTResizeRect ----

CKTResizeRect& CKTResizeRect::operator+=(const CKTResizeRect& o) {
  // SetResize uses this to pile up anchors: two registrations with a left anchor of 0.5 make it 1.
  left += o.left;
  top += o.top;
  right += o.right;
  bottom += o.bottom;
  return *this;
}

CKTResizeRect CKTResizeRect::operator&(const CKTResizeRect& o) const {
  CKTResizeRect r(left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
                  bottom < o.bottom ? bottom : o.bottom);
  // Rectangles that just touch still count as overlapping: (0, 0, 10, 10) and (10, 0, 20, 10) give
  // (10, 0, 10, 10), of zero width. Only an inverted result is replaced by zeros.
  return r.IsNormalized() ? r : CKTResizeRect();
}

// ---- CKTResizeItem ----

void CKTResizeItem::MakeTransparent(CKTResize* pResize) {
  if (pResize->HasFlag(ResizeFlagNoTransparentGroups)) return;
  if (!::IsWindow(m_hWnd)) return;
  char szClass[16] = {0};
  ::GetClassNameA(m_hWnd, szClass, sizeof szClass);
  if (_stricmp(szClass, "Button") != 0) return;
  // A group box without the tab-stop style.
  const DWORD kGroupMask = BS_TYPEMASK | WS_TABSTOP;
  // Both parts are compared at once: a group box with WS_TABSTOP keeps that bit after masking and
  // so differs from BS_GROUPBOX.
  if ((::GetWindowLongA(m_hWnd, GWL_STYLE) & kGroupMask) != BS_GROUPBOX) return;
  CWnd* pWnd = CWnd::FromHandlePermanent(m_hWnd);
  // FromHandlePermanent finds only an object already attached to the window and makes no temporary
  // one. CKTResizeGroupBox is left out because it paints its own background.
  if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CKTResizeGroupBox))) return;
  ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, ::GetWindowLongA(m_hWnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Size and OffsetItems invalidate items with this flag after their batch, since a transparent
  // box does not restore what lies behind it.
  m_bTransparent = TRUE;
}

// ---- CKTResize ----

CKTResize::CKTResize(CWnd* pOwner, UINT nFlags) : m_nFlags(nFlags), m_pOwner(pOwner) {}

CKTResize::~CKTResize() {
  RemoveAllControls();
  if (m_sizeIcon.m_hWnd) m_sizeIcon.DestroyWindow();
}

CRect CKTResize::ChildRect(HWND hWnd) const {
  CRect rc;
  ::GetWindowRect(hWnd, rc);
  ::MapWindowPoints(nullptr, m_pOwner->m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
  return rc;
}

// Items are dropped before the size is taken, because their rectangles and the first move of each
// item belong to the old m_szInit. Controls therefore have to be registered after this call, and
// again after each further one.
void CKTResize::Init() {
  if (!m_pOwner || !m_pOwner->m_hWnd) return;
  RemoveAllControls();
  CRect rcClient;
  m_pOwner->GetClientRect(rcClient);
  m_szInit = m_szLast = rcClient.Size();
  if (!HasFlag(ResizeFlagNoMinSize)) m_szMin = m_szInit;
  if (!HasFlag(ResizeFlagNoClipChildren)) m_pOwner->ModifyStyle(0, WS_CLIPCHILDREN);
  if (HasFlag(ResizeFlagNoGripper)) return;
  // The grip window is made once; a later call keeps it and only registers it anew, its item
  // having gone with the others.
  if (!m_sizeIcon.m_hWnd) {
    CRect rc = rcClient;
    rc.OffsetRect(-1, -1);
    rc.left = rc.right - ::GetSystemMetrics(SM_CXVSCROLL);
    rc.top = rc.bottom - ::GetSystemMetrics(SM_CYHSCROLL);
    m_sizeIcon.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, rc, m_pOwner, kResizeGripId);
  }
  m_sizeIcon.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
  // With all four anchors at 1 both corners follow the client size fully, so the grip moves and
  // keeps its own size.
  SetResize(kResizeGripId, CKTResizeRect(1, 1, 1, 1));
}

void CKTResize::SetResize(UINT nID, HWND hWnd, const CKTResizeRect& anchors) {
  if (!m_pOwner || !m_pOwner->m_hWnd) return;
  // Registering an id again adds to its anchors; the earliest item wins.
  CKTResizeItem* pFound = nullptr;
  // There is no break: running down to index 0 is what leaves the earliest match in pFound.
  for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) {
    CKTResizeItem* pItem = m_arrItems[i];
    if (::IsWindow(pItem->m_hWnd) && (UINT)::GetDlgCtrlID(pItem->m_hWnd) == nID) pFound = pItem;
  }
  if (pFound) {
    pFound->m_anchors += anchors;
    return;
  }
  if (!hWnd) hWnd = ::GetDlgItem(m_pOwner->m_hWnd, (int)nID);
  CKTResizeRect rect;
  // An id without a control still gets an item, with a null handle and an empty rectangle;
  // MoveItem skips it.
  if (hWnd) rect = ChildRect(hWnd);
  auto* pItem = new CKTResizeItem(hWnd, anchors, rect);
  pItem->MakeTransparent(this);
  m_arrItems.Add(pItem);
}

// Unlike SetResize, this takes the rectangle as given, does not look for an earlier item of the
// same control and leaves group boxes as they are.
void CKTResize::AddResizeItem(CWnd* pControl, const CKTResizeRect& anchors, RECT rect) {
  m_arrItems.Add(new CKTResizeItem(pControl ? pControl->m_hWnd : nullptr, anchors, rect));
}

BOOL CKTResize::RemoveResize(UINT nID) {
  for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) {
    CKTResizeItem* pItem = m_arrItems[i];
    if (::IsWindow(pItem->m_hWnd) && (UINT)::GetDlgCtrlID(pItem->m_hWnd) == nID) {
      m_arrItems.RemoveAt(i);
      delete pItem;
      return TRUE;
    }
  }
  return FALSE;
}

void CKTResize::RemoveAllControls() {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) delete m_arrItems[i];
  m_arrItems.RemoveAll();
}

// Shifts the items by borrowing MoveItem: the offsets stand in as anchors and the change is 1 by
// 1. With dx 10, a left edge at 20 becomes 10 * 1 + 20 = 30. The real anchors are put back
// afterwards.
void CKTResize::OffsetItems(int dx, int dy) {
  if (m_arrItems.GetSize() == 0) return;
  HDWP hdwp = ::BeginDeferWindowPos((int)m_arrItems.GetSize());
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    CKTResizeItem* pItem = m_arrItems[i];
    const CKTResizeRect anchors = pItem->m_anchors;
    pItem->m_anchors = CKTResizeRect((float)dx, (float)dy, (float)dx, (float)dy);
    // Without this, MoveItem would replace the 1 by 1 change with the whole change since Init and
    // multiply the offset by it.
    pItem->m_bLaidOut = TRUE;
    MoveItem(hdwp, pItem, 1, 1);
    pItem->m_anchors = anchors;
  }
  if (hdwp) ::EndDeferWindowPos(hdwp);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    if (m_arrItems[i]->m_bTransparent) ::InvalidateRect(m_arrItems[i]->m_hWnd, nullptr, TRUE);
}

// Moves no window. The next Size that sees the cleared flag places each item from its first
// rectangle, using the whole change since Init.
void CKTResize::ResetItems() {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    m_arrItems[i]->m_rcCurrent = m_arrItems[i]->m_rcInitial;
    m_arrItems[i]->m_bLaidOut = FALSE;
  }
}

void CKTResize::UpdateControlRect(CWnd* pControl) {
  if (!pControl || !m_pOwner) return;
  for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) {
    if (m_arrItems[i]->m_hWnd == pControl->m_hWnd) {
      // For a control that was moved outside a layout pass: the next pass starts from where it
      // really is, not from the remembered place.
      m_arrItems[i]->m_rcCurrent = ChildRect(pControl->m_hWnd);
      return;
    }
  }
}

void CKTResize::Size() {
  if (m_arrItems.GetSize() == 0 || !m_pOwner || !m_pOwner->m_hWnd) return;
  CRect rcClient;
  m_pOwner->GetClientRect(rcClient);
  // Minimised: keep everything, and the size before it as the last size.
  if (rcClient.Width() == 0 || rcClient.Height() == 0) return;
  CSize size = rcClient.Size();
  AdjustSize(size);
  // MoveItem needs the full size as well as the difference, for items that have not been laid out
  // yet.
  m_szPass = size;
  const int dx = size.cx - m_szLast.cx, dy = size.cy - m_szLast.cy;
  HDWP hdwp = ::BeginDeferWindowPos((int)m_arrItems.GetSize());
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) MoveItem(hdwp, m_arrItems[i], dx, dy);
  if (hdwp) ::EndDeferWindowPos(hdwp);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    if (m_arrItems[i]->m_bTransparent) ::InvalidateRect(m_arrItems[i]->m_hWnd, nullptr, TRUE);
  // Set after the moves, so the next pass measures its change from the size laid out here,
  // including what AdjustSize added.
  m_szLast = size;
}

BOOL CKTResize::MoveItem(HDWP& hdwp, CKTResizeItem* pItem, int dx, int dy) {
  assert(pItem);
  if (!::IsWindow(pItem->m_hWnd)) return TRUE;
  if (!pItem->m_bLaidOut) {
    // The first move covers the whole change since registration.
    dx = m_szPass.cx - m_szInit.cx;
    dy = m_szPass.cy - m_szInit.cy;
    pItem->m_bLaidOut = TRUE;
  }
  const CKTResizeRect& a = pItem->m_anchors;
  const CKTResizeRect& c = pItem->m_rcCurrent;
  // With a left anchor of 0.5 and a left edge at 10, growing by 1 gives 10.5 and the window stays
  // at 10; growing by 1 again gives 11. Starting from whole pixels each time, it would never move.
  const CKTResizeRect rcNew(a.left * (float)dx + c.left, a.top * (float)dy + c.top, a.right * (float)dx + c.right,
                            a.bottom * (float)dy + c.bottom);
  if (rcNew == c) return TRUE;
  const int x = (int)rcNew.left, y = (int)rcNew.top;
  const int cx = (int)(rcNew.right - rcNew.left), cy = (int)(rcNew.bottom - rcNew.top);
  // The target is compared with the window's real place, so a change of less than a pixel does not
  // cause a move.
  const CRect rcNow = ChildRect(pItem->m_hWnd);
  UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  if (x == rcNow.left && y == rcNow.top) nFlags |= SWP_NOMOVE;
  if ((int)rcNew.right - x == rcNow.Width() && (int)rcNew.bottom - y == rcNow.Height())
    nFlags |= SWP_NOSIZE;
  else
    nFlags |= SWP_NOCOPYBITS;
  // An earlier item lost the batch, so this one is neither moved nor marked as moved.
  if (!hdwp) return FALSE;
  HDWP hNext = ::DeferWindowPos(hdwp, pItem->m_hWnd, nullptr, x, y, cx, cy, nFlags);
  if (!hNext) {
    // A failed batch is gone; the rest of the pass moves nothing.
    hdwp = nullptr;
    return FALSE;
  }
  hdwp = hNext;
  // Stored only after the move was queued, fractions included, as the start of the next pass.
  pItem->m_rcCurrent = rcNew;
  return TRUE;
}

// The limits are kept as client sizes, while MINMAXINFO wants window sizes, so the frame is added:
// a minimum width of 300 with a frame of 16 gives 316.
void CKTResize::GetMinMaxInfo(MINMAXINFO* pMMI) {
  if (!m_pOwner || !m_pOwner->m_hWnd || !pMMI) return;
  CRect rcClient, rcWindow;
  m_pOwner->GetClientRect(rcClient);
  m_pOwner->GetWindowRect(rcWindow);
  // A minimised owner has an empty client area, from which no frame size can be worked out.
  if (rcClient.IsRectEmpty()) return;
  const int cxFrame = rcWindow.Width() - rcClient.Width();
  const int cyFrame = rcWindow.Height() - rcClient.Height();
  if (m_szLast != CSize(0, 0)) {
    if (HasFlag(ResizeFlagFixedWidth)) pMMI->ptMaxSize.x = pMMI->ptMaxTrackSize.x = m_szLast.cx + cxFrame;
    if (HasFlag(ResizeFlagFixedHeight)) pMMI->ptMaxSize.y = pMMI->ptMaxTrackSize.y = m_szLast.cy + cyFrame;
  }
  if (m_szMin.cx) pMMI->ptMinTrackSize.x = m_szMin.cx + cxFrame;
  if (m_szMin.cy) pMMI->ptMinTrackSize.y = m_szMin.cy + cyFrame;
  // Comes after the fixed sizes, so a maximum that is set replaces their tracking limit.
  if (m_szMax.cx) pMMI->ptMaxTrackSize.x = m_szMax.cx + cxFrame;
  if (m_szMax.cy) pMMI->ptMaxTrackSize.y = m_szMax.cy + cyFrame;
}

BOOL CKTResize::LoadPlacement(LPCSTR lpszSection) {
  return m_pOwner ? KTLoadWindowPlacement(m_pOwner->m_hWnd, lpszSection) : FALSE;
}

BOOL CKTResize::SavePlacement(LPCSTR lpszSection) {
  return m_pOwner ? KTSaveWindowPlacement(m_pOwner->m_hWnd, lpszSection) : FALSE;
}

BOOL CKTResize::AutoLoadPlacement(LPCSTR lpszSection) {
  // The section is remembered even if no placement could be loaded from it.
  m_strSection = lpszSection;
  return LoadPlacement(lpszSection);
}
