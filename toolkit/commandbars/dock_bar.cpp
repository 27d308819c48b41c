// The dock bar's window, its position, and its answer to the site's layout
// pass. Messages: WM_SIZEPARENT (the strip it takes), WM_PAINT,
// WM_PRINTCLIENT and WM_ERASEBKGND (the background), WM_RBUTTONDOWN (the
// toolbars context menu).
#include "toolkit/commandbars/dock_bar.h"

#include <algorithm>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_defs.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The constructor registers this class name and Create asks for it, so both have to use the same
// text.
constexpr LPCTSTR kDockBarClass = "KTDockBar";
// The dynamic-layout bits of the site's layout pass.
constexpr DWORD kModeStretch = LM_STRETCH;
// CalcDynamicLayout reads the direction from LM_HORZ alone, which is why the vertical mode must
// not contain it.
constexpr DWORD kModeHorzDock = LM_HORZ | LM_HORZDOCK;
constexpr DWORD kModeVertDock = LM_VERTDOCK;
constexpr DWORD kModeFloatingMRU = LM_HORZ | LM_MRUWIDTH;
// The length of a stretched dock bar before it is clipped to the site.
constexpr int kStretchedLength = 32767;

}  // namespace

IMPLEMENT_DYNCREATE(CKTDockBar, CWnd)

BEGIN_MESSAGE_MAP(CKTDockBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_ERASEBKGND()
  ON_WM_RBUTTONDOWN()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CKTDockBar::CKTDockBar() {
  // The leading null is what the row code relies on: Insert asserts it, and RemoveCommandBar
  // treats an index below 1 as not found.
  m_arrBars.Add(nullptr);
  RegisterWndClass(nullptr, kDockBarClass, 0);
}

LPCTSTR CKTDockBar::GetPositionText(int nPosition) {
  static const LPCTSTR kTexts[] = {"ktBarTop", "ktBarBottom", "ktBarLeft", "ktBarRight"};
  // The position indexes the table directly, so the order of the texts has to follow the values 0
  // to 3; other values give an empty text.
  return nPosition >= ktBarTop && nPosition <= ktBarRight ? kTexts[nPosition] : "";
}

BOOL CKTDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // Stored before the window is created, because GetPosition on the next line derives the window
  // text from it.
  m_dwStyle = dwStyle & CBRS_ALL;
  return CWnd::Create(kDockBarClass, GetPositionText(GetPosition()), dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CKTDockBar::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

// The first match wins, and a style that matches none of the three tests counts as right.
int CKTDockBar::GetPosition() const {
  if (m_dwStyle & CBRS_TOP) return ktBarTop;
  if (m_dwStyle & CBRS_BOTTOM) return ktBarBottom;
  if (m_dwStyle & CBRS_LEFT) return ktBarLeft;
  return ktBarRight;
}

BOOL CKTDockBar::IsVerticalPosition() const { return !(m_dwStyle & CBRS_ORIENT_HORZ); }

// ---- Layout

CSize CKTDockBar::CalcDynamicLayout(int nLength, DWORD dwMode, AFX_SIZEPARENTPARAMS* pLayout) {
  CSize size(0, 0);
  const BOOL bHorz = (dwMode & LM_HORZ) != 0;
  if (dwMode & LM_STRETCH) {
    if (bHorz)
      size.cx = kStretchedLength;
    else
      size.cy = kStretchedLength;
  }
  AFX_SIZEPARENTPARAMS own{};
  AFX_SIZEPARENTPARAMS* pOwn = nullptr;
  // A batch in pLayout means the bars are to be moved; without one this is a pure measurement. The
  // toolbars are children of the dock bar, and one deferred batch can hold only windows with the
  // same parent, so they cannot join the site's batch. If BeginDeferWindowPos fails, LayoutRow
  // sees a null handle and just measures.
  if (pLayout && pLayout->hDWP) {
    own.hDWP = ::BeginDeferWindowPos(GetRowEntryCount());
    pOwn = &own;
  }
  int x = 0, y = 0;
  CArray<CKTToolBar*, CKTToolBar*> row;
  // Bars are collected until a null closes their row, so a run without a closing null would not be
  // laid out. The leading null and rows with only hidden bars find nothing collected and take no
  // space. Two rows 26 and 24 thick in a horizontal bar start at y 0 and 26 and give size.cy 50.
  for (int i = 0; i < GetRowEntryCount(); ++i) {
    CKTToolBar* pBar = m_arrBars[i];
    if (pBar) {
      if (pBar->IsVisible()) row.Add(pBar);
      continue;
    }
    if (row.GetSize() == 0) continue;
    const int nThickness = AdjustRow(row, x, y, nLength, bHorz, pOwn);
    row.RemoveAll();
    if (bHorz) {
      y += nThickness;
      size.cy = std::max<LONG>(size.cy, y);
    } else {
      x += nThickness;
      size.cx = std::max<LONG>(size.cx, x);
    }
  }
  if (pOwn && own.hDWP) ::EndDeferWindowPos(own.hDWP);
  return size;
}

LRESULT CKTDockBar::OnNcHitTest(CPoint point) {
  // The top dock bar holding a ribbon lets the frame's caption through.
  if (GetPosition() == ktBarTop && m_pCommandBars) {
    CKTToolBar* pMenuBar = m_pCommandBars->GetMenuBar();
    if (pMenuBar && pMenuBar->IsRibbonBar() && FindBar(pMenuBar) != -1) return HTTRANSPARENT;
  }
  return CWnd::OnNcHitTest(point);
}

LRESULT CKTDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
  AFX_SIZEPARENTPARAMS* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // A hidden dock bar leaves the rectangle untouched, so it claims no space.
  if (!pLayout || !(GetStyle() & WS_VISIBLE)) return 0;
  const BOOL bHorz = !IsVerticalPosition();
  DWORD dwMode = pLayout->bStretch ? kModeStretch : 0;
  if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
    dwMode |= kModeFloatingMRU;
  else
    dwMode |= bHorz ? kModeHorzDock : kModeVertDock;

  CRect rcAvail(pLayout->rect);
  // A stretched horizontal result is 32767 wide, and the clipping below turns it into the width
  // left: (32767, 50) in an 800 by 600 rectangle becomes (800, 50).
  CSize size = CalcDynamicLayout(bHorz ? rcAvail.Width() : rcAvail.Height(), dwMode, pLayout);
  // Clipped to the space left (none when the site is too small for any).
  size.cx = std::max<LONG>(0, std::min<LONG>(size.cx, rcAvail.Width()));
  size.cy = std::max<LONG>(0, std::min<LONG>(size.cy, rcAvail.Height()));

  CRect rcStrip(rcAvail.TopLeft(), size);
  // Each case cuts the strip off pLayout->rect, so windows that answer the message later share
  // only the rest. For a bottom bar 50 thick in a rectangle ending at 600, the strip starts at 550
  // and the rectangle now ends there.
  switch (GetPosition()) {
    case ktBarTop:
      pLayout->rect.top += size.cy;
      break;
    case ktBarBottom:
      rcStrip.top = rcAvail.bottom - size.cy;
      pLayout->rect.bottom -= size.cy;
      break;
    case ktBarLeft:
      pLayout->rect.left += size.cx;
      break;
    default:  // right
      rcStrip.left = rcAvail.right - size.cx;
      pLayout->rect.right -= size.cx;
      break;
  }
  if (bHorz) {
    pLayout->sizeTotal.cy += size.cy;
    pLayout->sizeTotal.cx = std::max<LONG>(pLayout->sizeTotal.cx, size.cx);
  } else {
    pLayout->sizeTotal.cx += size.cx;
    pLayout->sizeTotal.cy = std::max<LONG>(pLayout->sizeTotal.cy, size.cy);
  }
  // The bottom and right cases moved only one edge of the strip, so the far edges are set again
  // from the clipped size.
  rcStrip.right = rcStrip.left + size.cx;
  rcStrip.bottom = rcStrip.top + size.cy;
  if (pLayout->hDWP) AfxRepositionWindow(pLayout, m_hWnd, &rcStrip);
  Invalidate(FALSE);
  return 0;
}

// ---- Painting

void CKTDockBar::FillDockBar(CDC* pDC) {
  // Falls back to the current global paint manager while no command bars object is set.
  CKTPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : CKTPaintManager::GetCurrent();
  pPaintManager->FillDockBar(pDC, this);
}

void CKTDockBar::OnPaint() {
  CPaintDC dc(this);
  FillDockBar(&dc);
}

LRESULT CKTDockBar::OnPrintClient(WPARAM wParam, LPARAM) {
  if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) FillDockBar(pDC);
  return TRUE;
}

// Claims the erase as done because OnPaint fills the background itself; erasing first would
// flicker.
BOOL CKTDockBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTDockBar::OnRButtonDown(UINT, CPoint point) {
  if (!m_pCommandBars) return;
  ClientToScreen(&point);
  m_pCommandBars->ContextMenu(nullptr, point);
}
