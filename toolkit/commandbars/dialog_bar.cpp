// The dialog bar: its hosted window, caption, sizes, focus flag, border hit
// test and the caption line's controls (dialog_bar.h). The layout and the
// stretch are in dialog_bar_layout.cpp.
#include "toolkit/commandbars/dialog_bar.h"

#include <algorithm>

#include "platform/kernel/mathapi.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

// Saved with the bars like every toolbar; no slot of the fixed list.
IMPLEMENT_SERIAL(CKTDialogBar, CKTToolBar, KT_SERIAL_SCHEMA)

namespace {

// A bar stretched along its dock side (the bar flag).
constexpr DWORD kFlagStretched = 0x40;
// The border band of the hit test.
constexpr int kResizeBorder = 3;
// The hide button's glyph and the caption control's insets and arrow.
constexpr char kMarlettClose[] = "r";
// In tenths of a point, as CreatePointFont takes it: 8 points.
constexpr int kMarlettPointSize = 80;
constexpr int kScreenDpi = 96;
constexpr int kCaptionInsetLeft = 2;
// Leaves room for the arrow, which spans 13 to 5 pixels from the control's right edge.
constexpr int kCaptionInsetRightWithItems = 15;
constexpr int kCaptionInsetRight = 2;
// The caption controls' flags: no keyboard focus, no command update, not
// movable (and, for the caption, no tooltip outside popups).
constexpr DWORD kHideButtonFlags = KT_CONTROLFLAG_SKIP_FOCUS | KT_CONTROLFLAG_MANUAL_UPDATE | KT_CONTROLFLAG_NO_MOVABLE;
constexpr DWORD kCaptionFlags = kHideButtonFlags | 0x04;

}  // namespace

BEGIN_MESSAGE_MAP(CKTDialogBar, CKTToolBar)
  ON_WM_NCHITTEST()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CKTDialogBar::CKTDialogBar() {
  m_pCaptionPopupBar = new CCaptionPopupBar;
  SetCustomizable(FALSE);
}

CKTDialogBar::~CKTDialogBar() {
  // The popup bar is reference counted, so the dialog bar gives up its reference and doesn't
  // delete it.
  if (m_pCaptionPopupBar) m_pCaptionPopupBar->InternalRelease();
  m_pCaptionPopupBar = nullptr;
}

CKTPopupBar* CKTDialogBar::GetCaptionPopupBar() const { return m_pCaptionPopupBar; }

// ---- Content and caption

void CKTDialogBar::SetChild(CWnd* pWnd) {
  // Only the handle is kept, so the window must exist before this call; one not yet created is
  // stored as null. PlaceChild checks the handle again on each use.
  m_hWndChild = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  PlaceChild();
  DelayLayout();
}

void CKTDialogBar::SetCaption(LPCTSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : "";
  DelayLayout();
}

void CKTDialogBar::SetCaptionVisible(BOOL bVisible) {
  m_bCaptionVisible = bVisible;
  DelayLayout();
}

void CKTDialogBar::SetSize(CSize sz) {
  // One size serves both the docked and the floating state.
  m_szDockingClient = m_szFloatingClient = sz;
  DelayLayout();
}

BOOL CKTDialogBar::LoadCaptionPopupMenu(UINT nIDMenu) {
  CMenu menu;
  if (!menu.LoadMenu(nIDMenu)) return FALSE;
  // The popup's items are those of the resource's first submenu. The existing items are removed
  // only after this succeeds, so a failed load leaves the popup as it was.
  CMenu* pSub = menu.GetSubMenu(0);
  if (!pSub || !m_pCaptionPopupBar) return FALSE;
  m_pCaptionPopupBar->GetControls()->RemoveAll();
  m_pCaptionPopupBar->LoadMenu(pSub);
  DelayLayout();
  return TRUE;
}

// Copies the settings but not the hosted window, which can sit in one bar only. From a source that
// isn't a dialog bar just the toolbar part is taken.
void CKTDialogBar::Copy(CKTCommandBar* pCommandBar, BOOL bRecursive) {
  CKTToolBar::Copy(pCommandBar, bRecursive);
  CKTDialogBar* pOther = DYNAMIC_DOWNCAST(CKTDialogBar, pCommandBar);
  if (!pOther) return;
  m_rcMargins = pOther->m_rcMargins;
  m_bResizable = pOther->m_bResizable;
  m_szMin = pOther->m_szMin;
  m_bCaptionVisible = pOther->m_bCaptionVisible;
  m_bCaptionPopup = pOther->m_bCaptionPopup;
  m_szDockingClient = pOther->m_szDockingClient;
  m_szFloatingClient = pOther->m_szFloatingClient;
  m_strCaption = pOther->m_strCaption;
}

// ---- Focus

BOOL CKTDialogBar::IsFocusInside() const {
  const HWND hWndFocus = ::GetFocus();
  if (!hWndFocus || !m_hWnd) return FALSE;
  if (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus)) return TRUE;
  // For a focus window that isn't a descendant of the bar, go one step up, to its owner or else
  // its parent, and test that one. This catches windows owned by a control inside the bar.
  HWND hWndOwner = ::GetWindow(hWndFocus, GW_OWNER);
  if (!hWndOwner) hWndOwner = ::GetParent(hWndFocus);
  return hWndOwner && ::IsChild(m_hWnd, hWndOwner);
}

LRESULT CKTDialogBar::OnIdleUpdate(WPARAM wParam, LPARAM lParam) {
  const BOOL bActive = IsFocusInside();
  // The negations compare truth values, since a BOOL may be any nonzero number. Redrawing only on
  // a change keeps idle processing from repainting the bar all the time.
  if (!bActive != !m_bActive) {
    m_bActive = bActive;
    Redraw(nullptr, TRUE);
  }
  return CKTToolBar::OnIdleUpdate(wParam, lParam);
}

// Takes a screen point and returns 1 over the caption strip, -2 elsewhere or without a window. The
// lower bounds are included and the upper ones not: a strip from y = 100 with height 20 covers 100
// to 119.
int CKTDialogBar::MouseHitTest(CPoint point) const {
  if (!m_hWnd) return -2;
  CRect rc;
  GetWindowRect(&rc);
  if (point.x >= rc.left && point.x < rc.right && point.y >= rc.top && point.y < rc.top + m_nCaptionHeight) return 1;
  return -2;
}

// ---- The border hit test and the hosted window

LRESULT CKTDialogBar::OnNcHitTest(CPoint point) {
  // A resizable bar turns a band along its edges into sizing borders. The point and the rectangle
  // are in screen coordinates. With edges at 100 and 300 the deflated rectangle runs from 103 to
  // 297, so x = 100 to 102 is the left band and 297 to 299 the right.
  if (!m_bResizable) return CKTCommandBar::OnNcHitTest(point);
  CRect rc;
  GetWindowRect(&rc);
  rc.DeflateRect(kResizeBorder, kResizeBorder);
  const int nPosition = GetPosition();
  const BOOL bStretched = (GetFlags() & kFlagStretched) != 0;
  if (nPosition == ktBarFloating) {
    const BOOL bLeft = point.x < rc.left, bRight = point.x >= rc.right;
    const BOOL bTop = point.y < rc.top, bBottom = point.y >= rc.bottom;
    // Corners go first, or the single edges below would claim them.
    if (bTop && bLeft) return HTTOPLEFT;
    if (bTop && bRight) return HTTOPRIGHT;
    if (bBottom && bLeft) return HTBOTTOMLEFT;
    if (bBottom && bRight) return HTBOTTOMRIGHT;
    if (bTop) return HTTOP;
    if (bBottom) return HTBOTTOM;
    if (bLeft) return HTLEFT;
    if (bRight) return HTRIGHT;
    return CKTCommandBar::OnNcHitTest(point);
  }
  // A docked bar is never sized at the edge on its dock side. A stretched bar also refuses the
  // ends along that side: docked left and stretched, it offers only its right edge. The vertical
  // test comes first, so an unstretched bar docked at the top gives HTBOTTOM in its bottom right
  // corner.
  if (nPosition == ktBarBottom) {
    if (point.y < rc.top) return HTTOP;
  } else if (point.y >= rc.bottom && !(bStretched && (nPosition == ktBarLeft || nPosition == ktBarRight))) {
    return HTBOTTOM;
  }
  if (nPosition != ktBarRight) {
    if (point.x >= rc.right && !(bStretched && (nPosition == ktBarTop || nPosition == ktBarBottom))) return HTRIGHT;
  } else if (point.x < rc.left) {
    return HTLEFT;
  }
  return CKTCommandBar::OnNcHitTest(point);
}

void CKTDialogBar::OnSize(UINT, int, int) {
  // Let the base window handle the new size first, then fit the hosted window to it.
  Default();
  PlaceChild();
}

void CKTDialogBar::PlaceChild() {
  // The hosted window may have been destroyed since SetChild, and SetChild may run before the bar
  // has a window; in that case a later OnSize does the placing.
  if (!m_hWndChild || !::IsWindow(m_hWndChild) || !m_hWnd) return;
  const CRect rcBorders = GetClientBorders();
  CRect rc;
  GetClientRect(&rc);
  ::SetWindowPos(m_hWndChild, nullptr, rcBorders.left, rcBorders.top,
                 std::max(0, rc.Width() - rcBorders.left - rcBorders.right),
                 std::max(0, rc.Height() - rcBorders.top - rcBorders.bottom), SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(m_hWndChild, nullptr, TRUE);
}

// ---- The caption line's controls

CKTDialogBar::CControlButtonHide::CControlButtonHide() {
  m_nId = KT_ID_DIALOGBAR_HIDE;
  m_dwFlags = kHideButtonFlags;
}

void CKTDialogBar::CControlButtonHide::OnExecute() {
  // The bar is only hidden, so it can be made visible again.
  if (CKTCommandBar* pBar = m_pParent) pBar->SetVisible(FALSE);
}

void CKTDialogBar::CControlButtonHide::Draw(CDC* pDC) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  pPaintManager->DrawControlEntry(pDC, this);
  const int nDpi = pDC->GetDeviceCaps(LOGPIXELSX);
  CFont font;
  // CreatePointFont scales with the resolution, and this scaling cancels it, so the glyph keeps
  // its pixel size: 80 at 96 dpi, but 80 * 96 / 144 = 53 at 144 dpi, both close to 11 pixels. A
  // resolution of 0 is replaced to avoid a division by zero.
  font.CreatePointFont(::MulDiv(kMarlettPointSize, kScreenDpi, nDpi > 0 ? nDpi : kScreenDpi), "Marlett", pDC);
  // Declared after the font, so it is destroyed first, while the font still exists.
  CKTFontDC fontDC(pDC, &font);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(pPaintManager->GetControlTextColor(this));
  CRect rc = m_rcControl;
  pDC->DrawText(kMarlettClose, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
}

CKTDialogBar::CControlCaptionPopup::CControlCaptionPopup() {
  m_nId = KT_ID_DIALOGBAR_CAPTION;
  m_nType = ktControlPopup;
  m_dwFlags = kCaptionFlags;
}

void CKTDialogBar::CControlCaptionPopup::Draw(CDC* pDC) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  CKTFontDC fontDC(pDC, pPaintManager->GetSmallCaptionFont());
  COLORREF clrText = ::GetSysColor(COLOR_BTNTEXT);
  // Without items the caption is a plain label: no control background, no arrow, and the system's
  // button text colour.
  if (m_bHasItems) {
    pPaintManager->DrawControlEntry(pDC, this);
    clrText = pPaintManager->GetControlTextColor(this);
  }
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(clrText);
  CRect rc = m_rcControl;
  rc.left += kCaptionInsetLeft;
  rc.right -= m_bHasItems ? kCaptionInsetRightWithItems : kCaptionInsetRight;
  // DT_NOPREFIX shows an ampersand in the caption as it is, and a text too long for the line ends
  // in an ellipsis.
  pDC->DrawText(GetCaption(), rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
  if (!m_bHasItems) return;
  const int right = m_rcControl.right, mid = (m_rcControl.top + m_rcControl.bottom) / 2;
  // A downward arrow 8 pixels wide and 4 high: with the right edge at 100 it spans 87 to 95 with
  // its tip at 91, clear of the text, which ends at 85.
  CKTPaintManager::Triangle(pDC, CPoint(right - 13, mid - 2), CPoint(right - 5, mid - 2), CPoint(right - 9, mid + 2),
                            clrText);
}

BOOL CKTDialogBar::CControlCaptionPopup::OnSetPopup(BOOL bPopup) {
  // With no items there is nothing to open, so the base isn't asked and the call still reports
  // TRUE.
  if (!m_bHasItems) return TRUE;
  return CKTControlPopup::OnSetPopup(bPopup);
}

CKTDialogBar::CCaptionPopupBar::CCaptionPopupBar() { m_dwPopupFlags = KT_POPUP_BELOW; }

void CKTDialogBar::CCaptionPopupBar::UpdatePopupDirection() {
  // The base goes first, because the position and direction set below must replace whatever it
  // chooses.
  CKTPopupBar::UpdatePopupDirection();
  // Under the caption, from its left edge.
  m_ptPopup = CPoint(m_rcExclude.left, m_rcExclude.bottom);
  m_dwPopupFlags = KT_POPUP_BELOW;
}
