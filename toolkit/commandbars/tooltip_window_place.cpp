// Where a tip goes and what follows it while shown: the top-left corner
// under the cursor (by the depth of the cursor's visible image) or below
// the tool's exclusion rectangle, kept inside the work area of the monitor
// under the cursor; the cut-corner region of the resource-image look; and
// the one mouse hook per process that hides a tip when the cursor moves
// over another window.
#include <vector>

#include "toolkit/commandbars/tooltip_window_internal.h"

using namespace tooltipwnd;

namespace {

// The process-wide mouse hook and the tip window that installed it.
HHOOK g_hMouseHook = nullptr;
CKTToolTipContextToolTip* g_pHookOwner = nullptr;

// Whether row y of a mask bitmap of WORD-padded rows shows anything: an AND
// bit of 0 (opaque) or, in the XOR half of a monochrome cursor, a 1.
bool RowHasBits(const std::vector<BYTE>& bits, int nWidthBytes, int nRow, int nWidth, bool bAnd) {
  const BYTE* pRow = bits.data() + static_cast<size_t>(nRow) * nWidthBytes;
  for (int x = 0; x < nWidth; ++x) {
    bool bSet = (pRow[x / 8] >> (7 - x % 8)) & 1;
    if (bAnd ? !bSet : bSet) return true;
  }
  return false;
}

}  // namespace

int CKTToolTipContextToolTip::GetCursorDepthBelowHotSpot() {
  HCURSOR hCursor = ::GetCursor();
  ICONINFO ii{};
  if (!hCursor || !::GetIconInfo(hCursor, &ii)) return kDefaultCursorDepth;
  int nDepth = kDefaultCursorDepth;
  BITMAP bm{};
  if (ii.hbmMask && ::GetObject(ii.hbmMask, sizeof(bm), &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
    // Rows are padded to 16-bit words.
    int nWidthBytes = ((bm.bmWidth + 15) / 16) * 2;
    std::vector<BYTE> bits(static_cast<size_t>(nWidthBytes) * bm.bmHeight);
    if (::GetBitmapBits(ii.hbmMask, static_cast<LONG>(bits.size()), bits.data()) == static_cast<LONG>(bits.size())) {
      // A monochrome cursor stacks its XOR mask below the AND mask.
      bool bMono = ii.hbmColor == nullptr;
      int nHeight = bMono ? bm.bmHeight / 2 : bm.bmHeight;
      int nLast = -1;
      for (int y = nHeight - 1; y >= 0 && nLast < 0; --y) {
        if (RowHasBits(bits, nWidthBytes, y, bm.bmWidth, true) ||
            (bMono && RowHasBits(bits, nWidthBytes, y + nHeight, bm.bmWidth, false)))
          nLast = y;
      }
      if (nLast >= 0) nDepth = nLast + 1 - static_cast<int>(ii.yHotspot);
    }
  }
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  return nDepth;
}

CRect CKTToolTipContextToolTip::PlaceTip(const TOOLITEM& tool, CSize sz) const {
  POINT ptCursor;
  ::GetCursorPos(&ptCursor);
  CRect rc;
  if (tool.excludeRect.IsRectEmpty()) {
    rc = CRect(CPoint(ptCursor.x, ptCursor.y + GetCursorDepthBelowHotSpot()), sz);
    if (::GetWindowLong(tool.window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) rc.OffsetRect(-sz.cx, 0);
  } else {
    POINT pt{tool.rect.left, tool.excludeRect.bottom};
    ::ClientToScreen(tool.window, &pt);
    rc = CRect(pt, sz);
  }
  AdjustToWorkArea(rc, ptCursor);
  return rc;
}

void CKTToolTipContextToolTip::AdjustToWorkArea(CRect& rc, POINT ptCursor) {
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (!::GetMonitorInfo(::MonitorFromPoint(ptCursor, MONITOR_DEFAULTTONEAREST), &mi)) return;
  const CRect work(mi.rcWork);
  if (rc.right > work.right - kWorkAreaGap) rc.OffsetRect(work.right - kWorkAreaGap - rc.right, 0);
  if (rc.left < work.left) rc.OffsetRect(work.left - rc.left, 0);
  if (rc.bottom > work.bottom - kWorkAreaGap) rc.OffsetRect(0, ptCursor.y - kAboveHotSpot - rc.bottom);
}

// ---- The cut-corner region

void CKTToolTipContextToolTip::SetCornerRegion(CSize sz) {
  // Three rows of rectangles: the top and bottom rows lose their end
  // pixels, the rows between are whole.
  HRGN hRgn = ::CreateRectRgn(0, 1, sz.cx, sz.cy - 1);
  HRGN hTop = ::CreateRectRgn(1, 0, sz.cx - 1, 1);
  HRGN hBottom = ::CreateRectRgn(1, sz.cy - 1, sz.cx - 1, sz.cy);
  ::CombineRgn(hRgn, hRgn, hTop, RGN_OR);
  ::CombineRgn(hRgn, hRgn, hBottom, RGN_OR);
  ::DeleteObject(hTop);
  ::DeleteObject(hBottom);
  ::SetWindowRgn(m_hWnd, hRgn, FALSE);  // the window owns it now
  m_bRegionSet = TRUE;
}

void CKTToolTipContextToolTip::RemoveCornerRegion() {
  if (!m_bRegionSet) return;
  ::SetWindowRgn(m_hWnd, nullptr, FALSE);
  m_bRegionSet = FALSE;
}

// ---- The mouse hook

HWND CKTToolTipContextToolTip::GetMouseHookOwner() { return g_pHookOwner ? g_pHookOwner->GetSafeHwnd() : nullptr; }

void CKTToolTipContextToolTip::InstallMouseHook() {
  if (g_hMouseHook) return;  // another tip (or this one) holds it
  g_hMouseHook = ::SetWindowsHookEx(WH_MOUSE, &MouseHookProc, nullptr, ::GetCurrentThreadId());
  if (g_hMouseHook) g_pHookOwner = this;
}

void CKTToolTipContextToolTip::RemoveMouseHook() {
  if (g_pHookOwner != this) return;
  ::UnhookWindowsHookEx(g_hMouseHook);
  g_hMouseHook = nullptr;
  g_pHookOwner = nullptr;
}

LRESULT CALLBACK CKTToolTipContextToolTip::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  HHOOK hHook = g_hMouseHook;
  CKTToolTipContextToolTip* pOwner = g_pHookOwner;
  if (nCode >= 0 && pOwner && lParam) {
    const auto* pHook = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    HWND hWnd = pOwner->OnWindowFromPoint(pHook->pt);
    if (hWnd != pOwner->m_currentTool.window) {
      MSG msg{};
      msg.hwnd = hWnd;
      msg.message = WM_MOUSEMOVE;
      msg.pt = pHook->pt;
      msg.time = static_cast<DWORD>(::GetMessageTime());
      pOwner->RelayEvent(&msg);
    }
  }
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}
