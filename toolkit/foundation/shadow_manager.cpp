/*
 * Puts thin popup windows beside a menu or toolbar so that it seems to cast a shadow. SetShadow
 * and SetShadowRect decide which strips are wanted; CreateShadow makes each window, places it,
 * joins it with neighbouring strips, lists it, cuts popups out of it, shows it and hooks it to its
 * popup. Sizing a strip repaints its alpha ramp through WM_SIZE. A shadow ends in DestroyShadow,
 * reached from RemoveShadow or from the popup's WM_DESTROY.
 */
#include "toolkit/foundation/shadow_manager.h"

#include <vector>

#include "toolkit/foundation/color_manager.h"

namespace {

// A 32-bit pixel (blue, green, red, alpha bytes) of the shadow colour scaled
// by f, with alpha a.
DWORD ShadowPixel(COLORREF clr, double f, int nAlpha) {
  // f has to stay within 0 to 1, or a channel would spill into the next byte: red 200 at 0.8 gives
  // 160, but at 1.5 it would give 300. Fractions are cut off.
  DWORD r = static_cast<DWORD>(GetRValue(clr) * f);
  DWORD g = static_cast<DWORD>(GetGValue(clr) * f);
  DWORD b = static_cast<DWORD>(GetBValue(clr) * f);
  return (static_cast<DWORD>(nAlpha & 0xFF) << 24) | (r << 16) | (g << 8) | b;
}

CRect WindowRectOf(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

}  // namespace

// ---- The manager -------------------------------------------------------------------

CKTShadowManager::CKTShadowManager() : m_shadows(new ShadowList) {
  // Looked up at run time so that the program still loads where USER32 lacks the function. The
  // choice between layered and solid strips is made once, here.
  HMODULE hUser32 = ::GetModuleHandleA("USER32.dll");
  FARPROC pfn = hUser32 ? ::GetProcAddress(hUser32, "UpdateLayeredWindow") : nullptr;
  m_updateLayeredWindow = reinterpret_cast<UpdateLayeredWindowFn>(reinterpret_cast<void*>(pfn));
  m_bLayeredShadows = !CKTColorManager::IsLowColor(nullptr) && m_updateLayeredWindow != nullptr;
}

// Only the list object is freed; each shadow holds a reference, so none is left when the last
// reference ends the manager.
CKTShadowManager::~CKTShadowManager() { delete m_shadows; }

void CKTShadowManager::SetShadow(CWnd* pPopup, const CRect& rcExclude, UINT nKey) {
  if (!pPopup || !::IsWindow(pPopup->GetSafeHwnd())) return;
  if (!(m_shadowOptions & KT_SHADOW_ALWAYS)) {
    BOOL bDropShadow = FALSE;
    if (!m_bLayeredShadows || !::SystemParametersInfoA(SPI_GETDROPSHADOW, 0, &bDropShadow, 0) || !bDropShadow)
      return;
  }
  CRect rcPopup = WindowRectOf(pPopup->GetSafeHwnd());
  CreateShadow(CShadowWnd::kBottom, rcPopup, rcExclude, pPopup, FALSE, nKey);
  CreateShadow(CShadowWnd::kRight, rcPopup, rcExclude, pPopup, FALSE, nKey);
  // GetWindowRgn needs an existing region to copy into, hence the empty one. Only a popup shaped
  // by a complex region gets the extra one-pixel corner.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  if (::GetWindowRgn(pPopup->GetSafeHwnd(), hRgn) == COMPLEXREGION)
    CreateShadow(CShadowWnd::kCorner, rcPopup, rcExclude, pPopup, FALSE, nKey);
  ::DeleteObject(hRgn);
}

void CKTShadowManager::SetShadowRect(int nLeft, int nTop, int nRight, int nBottom, CWnd* pWnd) {
  // Both option bits must be set, or nothing is drawn. The strips are marked m_bRect, so
  // OffsetShadows leaves them alone.
  if ((m_shadowOptions & (KT_SHADOW_ALWAYS | KT_SHADOW_CLIP)) != (KT_SHADOW_ALWAYS | KT_SHADOW_CLIP)) return;
  CRect rc(nLeft, nTop, nRight, nBottom);
  CreateShadow(CShadowWnd::kBottom, rc, CRect(0, 0, 0, 0), pWnd, TRUE, 0);
  CreateShadow(CShadowWnd::kRight, rc, CRect(0, 0, 0, 0), pWnd, TRUE, 0);
}

void CKTShadowManager::RemoveShadow(CWnd* pPopup) {
  // Collected first: each shadow takes itself out of the list.
  std::vector<CShadowWnd*> shadows;
  for (POSITION pos = m_shadows->GetHeadPosition(); pos;) {
    CShadowWnd* pShadow = m_shadows->GetNext(pos);
    if (pShadow->m_pPopup == pPopup) shadows.push_back(pShadow);
  }
  for (CShadowWnd* pShadow : shadows) {
    // The hook goes first, because DestroyShadow deletes the object that the hook manager would
    // call.
    if (pPopup) GetHookManager()->RemoveHook(pPopup->GetSafeHwnd(), pShadow);
    pShadow->DestroyShadow();
  }
}

void CKTShadowManager::CreateShadow(int nKind, const CRect& rcPopup, const CRect& rcExclude, CWnd* pPopup,
                                    BOOL bRect, UINT nKey) {
  CShadowWnd* pShadow = new CShadowWnd(this, bRect, nKey, pPopup, nKind);
  if (!pShadow->CreateShadowWindow()) {
    delete pShadow;
    return;
  }
  // Strips are shifted by their own thickness. For a popup from (100, 100) to (300, 400) and
  // thickness 4, the bottom strip is (104, 400) to (304, 404) and the right one (300, 104) to
  // (304, 400), so the bottom strip fills the outer corner and the two do not overlap.
  int nThickness = m_bLayeredShadows ? 4 : 2;
  CRect rc;
  switch (nKind) {
    case CShadowWnd::kCorner:
      rc.SetRect(rcPopup.right - 1, rcPopup.bottom - 1, rcPopup.right, rcPopup.bottom);
      break;
    case CShadowWnd::kBottom:
      rc.SetRect(rcPopup.left + nThickness, rcPopup.bottom, rcPopup.right + nThickness, rcPopup.bottom + nThickness);
      break;
    default:
      rc.SetRect(rcPopup.right, rcPopup.top + nThickness, rcPopup.right + nThickness, rcPopup.bottom);
      break;
  }
  // Growing from size 0 sends WM_SIZE, which paints the ramp before the window is first shown.
  pShadow->MoveWindow(&rc, FALSE);

  // Where a bottom strip meets the right strip of a popup above (cascading
  // popups), the strips are joined.
  if (nKind != CShadowWnd::kCorner) {
    CRect rcWnd = WindowRectOf(pShadow->GetSafeHwnd());
    for (POSITION pos = m_shadows->GetHeadPosition(); pos;) {
      CShadowWnd* pOther = m_shadows->GetNext(pos);
      if (!pOther->GetSafeHwnd()) continue;
      CRect rcOther = WindowRectOf(pOther->GetSafeHwnd());
      if (nKind == CShadowWnd::kBottom && pOther->m_nKind == CShadowWnd::kRight) {
        // With a right strip over x 300 to 304, a bottom strip starting at 303 is widened to start
        // at 303 - 1 - 8 = 294. Its four faded columns then lie left of 300, inside the other
        // popup, where the cutting below removes them if both share a key.
        if (rcWnd.left == rcOther.right - 1 && rcOther.top < rcWnd.top && rcWnd.bottom < rcOther.bottom)
          rcWnd.left = rcWnd.left - 1 + 2 * (rcOther.left - rcOther.right);
      } else if (nKind == CShadowWnd::kRight && pOther->m_nKind != CShadowWnd::kRight) {
        if (rcWnd.top == rcOther.bottom - 1 && rcWnd.right < rcOther.right && rcOther.left < rcWnd.right)
          rcWnd.top = rcWnd.top + 2 * (rcOther.top - rcOther.bottom);
      }
    }
    pShadow->MoveWindow(&rcWnd, FALSE);
  }

  // Listed after the joining, so that it is not compared with itself, but before the cutting, so
  // that its own popup is among those cut out.
  m_shadows->AddTail(pShadow);
  if (m_shadowOptions & KT_SHADOW_CLIP) pShadow->ExcludeRect(rcExclude);

  // Shadows of one group never paint over each other's popups.
  for (POSITION pos = m_shadows->GetHeadPosition(); pos;) {
    CShadowWnd* pOther = m_shadows->GetNext(pos);
    if (!pOther->m_pPopup || pOther->m_nKey != nKey) continue;
    // A corner lies inside its own popup and would be cut away whole.
    if (nKind == CShadowWnd::kCorner && pOther->m_pPopup == pPopup) continue;
    HWND hWndOther = pOther->m_pPopup->GetSafeHwnd();
    if (hWndOther) pShadow->ExcludeRect(WindowRectOf(hWndOther));
  }

  HWND hWndPopup = pPopup ? pPopup->GetSafeHwnd() : nullptr;
  BOOL bTopMost = hWndPopup && (::GetWindowLongA(hWndPopup, GWL_EXSTYLE) & WS_EX_TOPMOST);
  ::SetWindowPos(pShadow->GetSafeHwnd(), bTopMost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
  // From here on the popup's messages reach OnHookMessage; a shadow without a popup window does
  // not hide or end by itself.
  if (hWndPopup) GetHookManager()->SetHook(hWndPopup, pShadow);
}

// ---- The list ----------------------------------------------------------------------

void CKTShadowManager::ShadowList::OffsetShadows(CWnd* pPopup, int dx, int dy) {
  // A right-to-left popup is taken to grow leftwards: the right strip keeps its x and the bottom
  // strip moves left by dx.
  BOOL bRtl = pPopup && pPopup->GetSafeHwnd() &&
              (::GetWindowLongA(pPopup->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  for (POSITION pos = GetHeadPosition(); pos;) {
    CShadowWnd* pShadow = GetNext(pos);
    if (pShadow->m_pPopup != pPopup || !pShadow->GetSafeHwnd() || pShadow->m_bRect) continue;
    ::SetWindowRgn(pShadow->GetSafeHwnd(), nullptr, FALSE);
    pShadow->m_bRegion = FALSE;
    CRect rc = WindowRectOf(pShadow->GetSafeHwnd());
    int x = rc.left, y = rc.top, cx = rc.Width(), cy = rc.Height();
    // Left to right with dx 10 and dy 20, a bottom strip (104, 400) to (304, 404) becomes (104,
    // 420) to (314, 424), and a right strip (300, 104) to (304, 400) becomes (310, 104) to (314,
    // 420).
    switch (pShadow->m_nKind) {
      case CShadowWnd::kBottom:
        x = bRtl ? x - dx : x;
        y += dy;
        cx += dx;
        break;
      case CShadowWnd::kCorner:
        x = bRtl ? x : x + dx;
        y += dy;
        break;
      default:
        x = bRtl ? x : x + dx;
        cy += dy;
        break;
    }
    ::SetWindowPos(pShadow->GetSafeHwnd(), nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

CKTShadowManager::CShadowWnd* CKTShadowManager::ShadowList::GetFirstShadow(CWnd* pPopup,
                                                                           POSITION& pos) const {
  pos = GetHeadPosition();
  return GetNextShadow(pPopup, pos);
}

CKTShadowManager::CShadowWnd* CKTShadowManager::ShadowList::GetNextShadow(CWnd* pPopup, POSITION& pos) const {
  // pos already points past the shadow returned, so a caller may unlist that shadow and go on.
  while (pos) {
    CShadowWnd* pShadow = GetNext(pos);
    if (pShadow->m_pPopup == pPopup) return pShadow;
  }
  return nullptr;
}

// ---- One shadow ---------------------------------------------------------------------

CKTShadowManager::CShadowWnd::CShadowWnd(CKTShadowManager* pManager, BOOL bRect, UINT nKey, CWnd* pPopup, int nKind)
    : m_nKind(nKind), m_pPopup(pPopup), m_nKey(nKey), m_bRect(bRect), m_pManager(pManager) {
  m_pManager->InternalAddRef();
}

CKTShadowManager::CShadowWnd::~CShadowWnd() {
  if (GetSafeHwnd()) DestroyWindow();
  // Released last, since this may be the final reference and delete the manager.
  m_pManager->InternalRelease();
}

BOOL CKTShadowManager::CShadowWnd::CreateShadowWindow() {
  if (!GetSafeHwnd()) {
    DWORD dwExStyle = WS_EX_TOOLWINDOW | (m_pManager->m_bLayeredShadows ? WS_EX_LAYERED : 0);
    UINT nClassStyle = m_pManager->m_bSaveUnderBits ? (CS_SAVEBITS | CS_OWNDC) : 0;
    LPCSTR lpszClass = AfxRegisterWndClass(nClassStyle, ::LoadCursorA(nullptr, IDC_ARROW));
    // The popup itself is not the owner, so the system does not destroy the shadow along with it;
    // the hook on WM_DESTROY does.
    HWND hWndOwner = m_pPopup && m_pPopup->GetSafeHwnd() ? ::GetParent(m_pPopup->GetSafeHwnd()) : nullptr;
    if (!CreateEx(dwExStyle, lpszClass, "", WS_POPUP, 0, 0, 0, 0, hWndOwner, nullptr)) return FALSE;
  }
  ::SetWindowRgn(GetSafeHwnd(), nullptr, FALSE);
  m_bRegion = FALSE;
  return TRUE;
}

void CKTShadowManager::CShadowWnd::ExcludeRect(const CRect& rcExclude) {
  CRect rcWnd = WindowRectOf(GetSafeHwnd());
  CRect rcCut;
  if (!rcCut.IntersectRect(&rcWnd, &rcExclude)) return;
  // Window regions count from the window's top left: a strip (300, 104) to (304, 400) cut by (302,
  // 200) to (500, 300) loses (2, 96) to (4, 196).
  rcCut.OffsetRect(-rcWnd.left, -rcWnd.top);
  // An earlier cut stays: the region so far loses one more rectangle.
  HRGN hRgn = ::CreateRectRgn(0, 0, rcWnd.Width(), rcWnd.Height());
  if (m_bRegion) ::GetWindowRgn(GetSafeHwnd(), hRgn);
  HRGN hCut = ::CreateRectRgn(rcCut.left, rcCut.top, rcCut.right, rcCut.bottom);
  ::CombineRgn(hRgn, hRgn, hCut, RGN_DIFF);
  ::DeleteObject(hCut);
  ::SetWindowRgn(GetSafeHwnd(), hRgn, FALSE);  // the window owns the region now
  m_bRegion = TRUE;
}

void CKTShadowManager::CShadowWnd::DestroyShadow() {
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
  // Without a popup, UpdateAlphaRamp does nothing and searches by popup no longer find this
  // shadow.
  m_pPopup = nullptr;
  ShadowList* pList = m_pManager->m_shadows;
  if (POSITION pos = pList->Find(this)) pList->RemoveAt(pos);
  if (GetSafeHwnd()) DestroyWindow();
  delete this;
}

int CKTShadowManager::CShadowWnd::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT&) {
  switch (nMessage) {
    case WM_SHOWWINDOW:
      if (GetSafeHwnd()) ShowWindow(wParam ? SW_SHOWNA : SW_HIDE);
      break;
    case WM_DESTROY:
      GetHookManager()->RemoveHook(hWnd, this);
      // Deletes this object, so nothing after it may read a member.
      DestroyShadow();
      break;
    default:
      break;
  }
  return 0;  // the popup handles the message as usual
}

LRESULT CKTShadowManager::CShadowWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // clicks reach the window below
    case WM_PAINT: {
      CPaintDC dc(this);
      CRect rc;
      GetClientRect(&rc);
      dc.FillSolidRect(&rc, m_pManager->m_bLayeredShadows ? RGB(0, 0, 0) : GetColorManager()->GetColor(16));
      return 0;
    }
    case WM_SIZE: {
      LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
      UpdateAlphaRamp(LOWORD(lParam), HIWORD(lParam));
      return lResult;
    }
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void CKTShadowManager::CShadowWnd::UpdateAlphaRamp(int cx, int cy) {
  if (cx <= 0 || cy <= 0 || !m_pManager->m_bLayeredShadows || !m_pManager->m_updateLayeredWindow || !m_pPopup)
    return;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = cy;  // bottom-up
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pvBits = nullptr;
  HDC hdcWindow = ::GetDC(GetSafeHwnd());
  HBITMAP hBitmap = ::CreateDIBSection(hdcWindow, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  if (!hBitmap || !pvBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    ::ReleaseDC(GetSafeHwnd(), hdcWindow);
    return;
  }
  DWORD* pBits = static_cast<DWORD*>(pvBits);
  // Row r counted from the top lies at memory row cy - 1 - r.
  auto pixelFromTop = [&](int x, int r) -> DWORD& { return pBits[static_cast<size_t>(cy - 1 - r) * cx + x]; };
  auto pixelFromBottom = [&](int x, int r) -> DWORD& { return pBits[static_cast<size_t>(r) * cx + x]; };

  const COLORREF clr = m_pManager->m_shadowColor;
  // Under KT_SHADOW_ALWAYS k is 1, which halves each alpha below.
  const int k = (m_pManager->m_shadowOptions & KT_SHADOW_ALWAYS) ? 1 : 2;
  // Fades the end of a strip in two directions. With k 2, j 4 and i 3 give alpha 96 and colour
  // factor 0.8, while j 1 and i 0 give 6 and 0.05.
  auto rampEnd = [&](int j, int i) { return ShadowPixel(clr, j * (i + 1) / 20.0, 3 * k * j * (i + 1)); };
  // Used away from the ends, where only the distance from the popup counts: with k 2, l 4 beside
  // the popup gives alpha 120 and l 1 at the outer edge gives 30.
  auto rampSide = [&](int l) { return ShadowPixel(clr, l / 4.0, 15 * k * l); };

  if (m_nKind == kCorner) {
    pixelFromTop(0, 0) = ShadowPixel(clr, 1.0, 60 * k);
  } else if (m_nKind == kRight) {
    // x counts away from the popup, so the column touching it is the darkest, and the top four
    // rows fade in.
    for (int x = 0; x < cx && x < 4; ++x) {
      for (int i = 0; i < cy && i < 4; ++i) pixelFromTop(x, i) = rampEnd(4 - x, i);
      for (int r = 4; r < cy; ++r) pixelFromTop(x, r) = rampSide(4 - x);
    }
  } else {
    for (int i = 0; i < cy && i < 4; ++i) {
      for (int x = 0; x < cx && x < 4; ++x) pixelFromBottom(x, i) = rampEnd(x + 1, i);
      // Up to 8 columns there is no middle. Below 8 the two ends overlap and the right one,
      // written later, wins: at width 6 it takes columns 2 to 5.
      if (cx > 8)
        for (int x = 4; x <= cx - 5; ++x) pixelFromBottom(x, i) = rampSide(i + 1);
      for (int x = cx - 1; x >= cx - 4 && x >= 0; --x) pixelFromBottom(x, i) = rampEnd(cx - x, i);
    }
  }

  HDC hdcMem = ::CreateCompatibleDC(hdcWindow);
  HGDIOBJ hOld = ::SelectObject(hdcMem, hBitmap);
  SIZE size{cx, cy};
  POINT ptSrc{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // The null destination point leaves the strip where it was moved to, and the constant alpha of
  // 255 leaves the pixels' own alpha in charge.
  m_pManager->m_updateLayeredWindow(GetSafeHwnd(), nullptr, nullptr, &size, hdcMem, &ptSrc, 0, &blend,
                                    ULW_ALPHA);
  ::SelectObject(hdcMem, hOld);
  ::DeleteDC(hdcMem);
  ::DeleteObject(hBitmap);
  ::ReleaseDC(GetSafeHwnd(), hdcWindow);
}
