/*
 * Wraps the common controls' toolbar, status bar and rebar, and a dialog template, as bars a frame
 * can lay out. Each creation method moves the CBRS_ bits from the style into m_dwStyle before the
 * window exists, because the creation handlers read them there. Requests go to the control through
 * DefWindowProc, past the class's own message handlers. CalcFixedLayout reports a size to the
 * frame, and the borders and gaps of the three control bars become non-client area. At idle time
 * OnUpdateCmdUI walks the buttons or panes with a command object, whose setters write back only
 * real changes; child controls follow through UpdateDialogControls.
 */
#include "platform/afx/afx_bars_std.h"

#include <algorithm>

#include "platform/afx/afx_dialog.h"
#include "platform/afx/afx_dialog_controls.h"
#include "platform/resources/template_toolbar.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CReBar, CControlBar)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {
// The space between a status pane's text and its edges.
constexpr int kPaneBorder = 6;

// CalcInsideRect turns an empty rectangle inside out, so the negated width and height are the
// total inset. Left 13, top 3, right -6, bottom -3 give 19 x 6.
CSize InsideSize(const CControlBar* pBar, BOOL bHorz) {
  CRect rect;
  rect.SetRectEmpty();
  pBar->CalcInsideRect(rect, bHorz);
  return CSize(-rect.Width(), -rect.Height());
}

// The bar's whole inset (borders, gaps and gripper) is non-client area.
void InsetNonClient(const CControlBar* pBar, NCCALCSIZE_PARAMS* lpncsp, int nTopAdjust = 0) {
  CRect rect;
  rect.SetRectEmpty();
  pBar->CalcInsideRect(rect, (pBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  // rgrc[0] enters as the window rectangle and leaves as the client rectangle. The right and
  // bottom insets are negative, hence the plain additions.
  RECT& rc = lpncsp->rgrc[0];
  rc.left += rect.left;
  rc.top += rect.top + nTopAdjust;
  rc.right += rect.right;
  rc.bottom += rect.bottom;
  // Insets larger than the window leave an empty client area, not an inverted one.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
}
}  // namespace

// ---- CToolBar ----

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_WM_CREATE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CToolBar::CToolBar() {
  // A little more room above and below for grabbing.
  m_cyTopBorder = 3;
  m_cyBottomBorder = 3;
}

// The window goes while the object is still a CToolBar, so its last messages reach this class's
// handlers. The bitmap follows, once the control can no longer draw from it.
CToolBar::~CToolBar() {
  DestroyWindow();
  if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
}

// The CRect carries four gap widths, not a position. Passing the current ones keeps the
// constructor's values through the SetBorders call in CreateEx.
BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                  nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  SetBorders(rcBorders);
  // The bits in CBRS_ALL are split off here and removed from the window style below. Toolbar
  // styles therefore belong in dwCtrlStyle, which is added after the masking.
  m_dwStyle = dwStyle & CBRS_ALL;
  if (nID == AFX_IDW_TOOLBAR) m_dwStyle |= CBRS_HIDE_INPLACE;
  dwStyle &= ~CBRS_ALL;
  // The frame's layout places the bar, not the control itself.
  dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | dwCtrlStyle;
  ::InitCommonControls();
  CRect rect;
  rect.SetRectEmpty();
  if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  // Sizes set before creation were merely stored; this sends them to the new control.
  SetSizes(m_sizeButton, m_sizeImage);
  return TRUE;
}

int CToolBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBar::OnCreate(lpcs) == -1) return -1;
  // Makes the control send its notifications to the owner instead of the window it was created in.
  if (m_hWndOwner) DefWindowProc(TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWndOwner), 0);
  // The control needs the structure size before any button or bitmap is added.
  DefWindowProc(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  return 0;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;
  // Without a window the sizes are only remembered, and CreateEx applies them later.
  if (!m_hWnd) return;
  DefWindowProc(TB_SETBITMAPSIZE, 0, MAKELONG(sizeImage.cx, sizeImage.cy));
  DefWindowProc(TB_SETBUTTONSIZE, 0, MAKELONG(sizeButton.cx, sizeButton.cy));
  Invalidate();
}

// Extra height goes into the bottom gap. With 22-pixel buttons and gaps of 3 and 3, SetHeight(40)
// gives nHeight 34 and adds 12 to the bottom gap: 3 + 22 + 15 = 40. A height too small for the
// buttons leaves the gap as it is, so this does not shrink the bar.
void CToolBar::SetHeight(int cyHeight) {
  int nHeight = cyHeight - InsideSize(this, TRUE).cy;
  if (nHeight < m_sizeButton.cy) nHeight = m_sizeButton.cy;
  m_cyBottomBorder += (nHeight - m_sizeButton.cy);
  Invalidate();
}

// Order matters: the sizes must be set before LoadBitmap, because SetBitmap divides the bitmap's
// width by the image width. A 16 x 15 image gives a 23 x 22 button. A failure part way leaves the
// steps already done in place.
BOOL CToolBar::LoadToolBar(LPCSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
  HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, RT_TOOLBAR);
  if (!hRsrc) return FALSE;
  HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
  const void* pData = hGlobal ? ::LockResource(hGlobal) : nullptr;
  platform::res::ToolBarTemplate toolbar;
  if (!pData || !platform::res::ParseToolBarTemplate(pData, ::SizeofResource(hInst, hRsrc), &toolbar)) return FALSE;
  std::vector<UINT> items(toolbar.items.begin(), toolbar.items.end());
  if (!SetButtons(items.data(), (int)items.size())) return FALSE;
  // The resource gives the image size; a button is 7 pixels larger.
  SetSizes(CSize(toolbar.width + 7, toolbar.height + 7), CSize(toolbar.width, toolbar.height));
  return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  HBITMAP hbm = ::LoadBitmapA(hInst, lpszResourceName);
  if (!hbm) return FALSE;
  // The bar owns the bitmap only once SetBitmap has succeeded; until then it must be deleted here.
  if (!SetBitmap(hbm)) {
    ::DeleteObject(hbm);
    return FALSE;
  }
  m_hInstImageWell = hInst;
  return TRUE;
}

// On success the bar takes over the bitmap and deletes the one it had; on failure it stays the
// caller's. A bitmap 160 pixels wide with 16-pixel images counts as 10 images. An image width of
// zero is refused before the division.
BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
  BITMAP bitmap{};
  if (!hbmImageWell || !::GetObjectA(hbmImageWell, sizeof bitmap, &bitmap) || m_sizeImage.cx <= 0) return FALSE;
  BOOL bResult;
  if (!m_hbmImageWell) {
    TBADDBITMAP addBitmap{};
    addBitmap.hInst = nullptr;  // nID is the bitmap itself
    addBitmap.nID = reinterpret_cast<UINT_PTR>(hbmImageWell);
    // TB_ADDBITMAP returns the index of the first new image. This is the control's first bitmap,
    // so success means 0.
    bResult = DefWindowProc(TB_ADDBITMAP, bitmap.bmWidth / m_sizeImage.cx, reinterpret_cast<LPARAM>(&addBitmap)) == 0;
  } else {
    TBREPLACEBITMAP replaceBitmap{};
    replaceBitmap.hInstOld = nullptr;
    replaceBitmap.nIDOld = reinterpret_cast<UINT_PTR>(m_hbmImageWell);
    replaceBitmap.hInstNew = nullptr;
    replaceBitmap.nIDNew = reinterpret_cast<UINT_PTR>(hbmImageWell);
    replaceBitmap.nButtons = bitmap.bmWidth / m_sizeImage.cx;
    bResult = (BOOL)DefWindowProc(TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replaceBitmap));
  }
  if (bResult) {
    // The old bitmap is deleted only after the control has switched to the new one.
    if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbmImageWell;
  }
  return bResult;
}

// Replaces all buttons. An id of 0 is a separator and uses up no image: ids 100, 0, 101 get image
// 0, a gap and image 1. A null array makes nIDCount plain buttons with id 0 and image 0, to be
// filled in with SetButtonInfo.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  int nCount = (int)DefWindowProc(TB_BUTTONCOUNT, 0, 0);
  while (nCount-- > 0) DefWindowProc(TB_DELETEBUTTON, 0, 0);
  TBBUTTON button{};
  button.iString = -1;
  int iImage = 0;
  for (int i = 0; i < nIDCount; i++) {
    button.fsState = TBSTATE_ENABLED;
    button.idCommand = lpIDArray ? (int)lpIDArray[i] : 0;
    if (lpIDArray && button.idCommand == 0) {
      button.fsStyle = TBSTYLE_SEP;
      button.iBitmap = (GetStyle() & TBSTYLE_FLAT) ? 6 : 8;  // separator width
    } else {
      button.fsStyle = TBSTYLE_BUTTON;
      button.iBitmap = lpIDArray ? iImage++ : 0;
    }
    if (!DefWindowProc(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button))) return FALSE;
  }
  // Read back from the control, so m_nCount is what it really holds.
  m_nCount = (int)DefWindowProc(TB_BUTTONCOUNT, 0, 0);
  m_bDelayedButtonLayout = TRUE;
  return TRUE;
}

// Returns the button with its enabled bit inverted, the form in which the TBBS_ flags apply. The
// structure is cleared first, so after a failure it reads as all zeros.
BOOL CToolBar::GetButton(int nIndex, TBBUTTON* pButton) const {
  *pButton = TBBUTTON{};
  if (!const_cast<CToolBar*>(this)->DefWindowProc(TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(pButton)))
    return FALSE;
  pButton->fsState ^= TBSTATE_ENABLED;  // TBBS_DISABLED is the enabled bit flipped
  return TRUE;
}

// Expects the inverted form GetButton returns, and turns both copies back before comparing them.
// Identical buttons cost no message and no repaint.
void CToolBar::SetButton(int nIndex, const TBBUTTON* pButton) {
  TBBUTTON old;
  if (!GetButton(nIndex, &old)) return;
  TBBUTTON button = *pButton;
  button.fsState ^= TBSTATE_ENABLED;
  old.fsState ^= TBSTATE_ENABLED;
  if (memcmp(&old, &button, sizeof button) == 0) return;
  if (old.fsStyle != button.fsStyle || old.idCommand != button.idCommand || old.iBitmap != button.iBitmap) {
    // Anything but the state: the button is replaced.
    DefWindowProc(TB_DELETEBUTTON, nIndex, 0);
    DefWindowProc(TB_INSERTBUTTONA, nIndex, reinterpret_cast<LPARAM>(&button));
    m_bDelayedButtonLayout = TRUE;
  } else {
    // TB_SETSTATE finds the button by command id, not by index.
    DefWindowProc(TB_SETSTATE, button.idCommand, MAKELONG(button.fsState, 0));
  }
  Invalidate(FALSE);
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  return (int)const_cast<CToolBar*>(this)->DefWindowProc(TB_COMMANDTOINDEX, nIDFind, 0);
}

// 0 stands for a separator as well as for an index that does not exist.
UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON button;
  return GetButton(nIndex, &button) ? (UINT)button.idCommand : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!const_cast<CToolBar*>(this)->DefWindowProc(TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect)))
    ::SetRectEmpty(lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  TBBUTTON button;
  if (!GetButton(nIndex, &button)) return 0;
  // Low word style, high word state with the enabled bit inverted, so the result can be tested
  // with the TBBS_ flags and given back to SetButtonStyle.
  return MAKELONG(button.fsStyle, button.fsState);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  TBBUTTON button;
  if (!GetButton(nIndex, &button)) return;
  // The packed value is taken apart again, one byte from each word. An unchanged style stops here,
  // which keeps repeated idle updates from redrawing the bar.
  if (button.fsStyle != (BYTE)LOWORD(nStyle) || button.fsState != (BYTE)HIWORD(nStyle)) {
    button.fsStyle = (BYTE)LOWORD(nStyle);
    button.fsState = (BYTE)HIWORD(nStyle);
    SetButton(nIndex, &button);
  }
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  TBBUTTON button;
  // The result need not be checked: on failure the cleared structure gives zeros for all three
  // values.
  GetButton(nIndex, &button);
  nID = (UINT)button.idCommand;
  nStyle = MAKELONG(button.fsStyle, button.fsState);
  iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  TBBUTTON button;
  if (!GetButton(nIndex, &button)) return;
  button.idCommand = (int)nID;
  button.iBitmap = iImage;
  button.fsStyle = (BYTE)LOWORD(nStyle);
  button.fsState = (BYTE)HIWORD(nStyle);
  SetButton(nIndex, &button);
  m_bDelayedButtonLayout = TRUE;
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  // TBIF_BYINDEX makes the control take nIndex as a position; otherwise it would be read as a
  // command id.
  info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
  info.pszText = const_cast<LPSTR>(lpszText ? lpszText : "");
  BOOL bResult = (BOOL)DefWindowProc(TB_SETBUTTONINFOA, nIndex, reinterpret_cast<LPARAM>(&info));
  m_bDelayedButtonLayout = TRUE;
  return bResult;
}

CString CToolBar::GetButtonText(int nIndex) const {
  // The zeroed buffer yields an empty text if the call fails; cchText keeps longer texts within
  // 256 characters.
  char szText[256] = {};
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
  info.pszText = szText;
  info.cchText = (int)sizeof szText;
  const_cast<CToolBar*>(this)->DefWindowProc(TB_GETBUTTONINFOA, nIndex, reinterpret_cast<LPARAM>(&info));
  return CString(szText);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // The buttons in one row (horizontal) or column, plus the insets; a
  // stretched bar takes the whole side.
  int nCount = (int)DefWindowProc(TB_BUTTONCOUNT, 0, 0);
  int cxButtons = 0, cyButtons = 0;
  for (int i = 0; i < nCount; ++i) {
    TBBUTTON button;
    // Hidden buttons take no room.
    if (!GetButton(i, &button) || (button.fsState & TBSTATE_HIDDEN)) continue;
    RECT rc{};
    DefWindowProc(TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // A button the control has not laid out may have an empty rectangle. The stored button size
    // stands in for it, or iBitmap for a separator, where that field is the width.
    if (cx <= 0) cx = (button.fsStyle & TBSTYLE_SEP) ? button.iBitmap : m_sizeButton.cx;
    if (cy <= 0) cy = m_sizeButton.cy;
    if (bHorz) {
      cxButtons += cx;
      cyButtons = std::max(cyButtons, (int)m_sizeButton.cy);
    } else {
      // In a column a separator adds its width value as height, since the control's rectangle
      // describes it as part of a row.
      cyButtons += (button.fsStyle & TBSTYLE_SEP) ? button.iBitmap : cy;
      cxButtons = std::max(cxButtons, (int)m_sizeButton.cx);
    }
  }
  if (bHorz)
    cyButtons = std::max(cyButtons, (int)m_sizeButton.cy);
  else
    cxButtons = std::max(cxButtons, (int)m_sizeButton.cx);
  // Example: three 23 x 22 buttons and an 8-pixel separator make 77 x 22; insets of 19 x 6 bring
  // the bar to 96 x 28. Stretched, the length becomes 32767 instead.
  CSize inside = InsideSize(this, bHorz);
  CSize size(cxButtons + inside.cx, cyButtons + inside.cy);
  CSize sizeStretch = CControlBar::CalcFixedLayout(bStretch, bHorz);
  size.cx = std::max(size.cx, sizeStretch.cx);
  size.cy = std::max(size.cy, sizeStretch.cy);
  m_bDelayedButtonLayout = FALSE;
  return size;
}

// The requested length is ignored, so buttons stay in one row or column and do not wrap.
CSize CToolBar::CalcDynamicLayout(int, DWORD dwMode) {
  return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CToolBar::OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) {
  // These bits change the non-client insets. SWP_FRAMECHANGED makes Windows ask for the client
  // area again without moving the bar; other style bits need no new frame.
  if ((dwOldStyle ^ dwNewStyle) & (CBRS_BORDER_ANY | CBRS_GRIPPER | CBRS_ORIENT_ANY | CBRS_FLOATING))
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  m_bDelayedButtonLayout = TRUE;
}

// Each button is offered to the bar's own handlers first, and one that claims it keeps the frame
// from seeing it. The calls name CWnd explicitly, so an OnCmdMsg override is bypassed.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = (UINT)DefWindowProc(TB_BUTTONCOUNT, 0, 0);
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
    TBBUTTON button;
    if (!GetButton((int)state.m_nIndex, &button)) continue;
    state.m_nID = (UINT)button.idCommand;
    if (button.fsStyle & TBSTYLE_SEP) continue;
    // The bar's own reflected and direct update handlers, then the frame.
    if (CWnd::OnCmdMsg(0, MAKELONG(CN_UPDATE_COMMAND_UI & 0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
      continue;
    if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
  // Controls placed on the bar are no buttons, so the loop above misses them.
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// Returns the command id of the button under the point and fills pTI if given. Separators and
// hidden buttons are passed over, disabled ones still count; a miss goes to the base class.
INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  int nCount = (int)const_cast<CToolBar*>(this)->DefWindowProc(TB_BUTTONCOUNT, 0, 0);
  for (int i = 0; i < nCount; ++i) {
    TBBUTTON button;
    if (!GetButton(i, &button) || (button.fsStyle & TBSTYLE_SEP) || (button.fsState & TBSTATE_HIDDEN)) continue;
    RECT rc;
    GetItemRect(i, &rc);
    if (!::PtInRect(&rc, point)) continue;
    if (pTI) {
      // The text comes from the frame (TTN_NEEDTEXT: the command's tip).
      pTI->hwnd = m_hWnd;
      pTI->uId = (UINT_PTR)button.idCommand;
      pTI->rect = rc;
      pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return button.idCommand;
  }
  return CControlBar::OnToolHitTest(point, pTI);
}

// Here the gaps are non-client area too, unlike in the base class, so the control's buttons start
// right at the client corner.
void CToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) { InsetNonClient(this, lpncsp); }
void CToolBar::OnNcPaint() { EraseNonClient(); }
void CToolBar::OnPaint() {
  // The control paints its buttons.
  Default();
}
BOOL CToolBar::OnEraseBkgnd(CDC* pDC) { return CWnd::OnEraseBkgnd(pDC); }

void CToolCmdUI::Enable(BOOL bOn) {
  // Set even when the style turns out unchanged: it records that the state was decided.
  m_bEnableChanged = TRUE;
  CToolBar* pToolBar = static_cast<CToolBar*>(m_pOther);
  UINT nNewStyle = pToolBar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
  // A disabled button must not stay pressed.
  if (!bOn) nNewStyle = (nNewStyle | TBBS_DISABLED) & ~TBBS_PRESSED;
  pToolBar->SetButtonStyle((int)m_nIndex, nNewStyle);
}

// 1 checks, 2 shows the undecided state, any other value clears both. The first call on a plain
// button also changes its style to a check box, so SetButton deletes and reinserts it; later calls
// only send the state.
void CToolCmdUI::SetCheck(int nCheck) {
  CToolBar* pToolBar = static_cast<CToolBar*>(m_pOther);
  UINT nNewStyle = pToolBar->GetButtonStyle((int)m_nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
  if (nCheck == 1)
    nNewStyle |= TBBS_CHECKED;
  else if (nCheck == 2)
    nNewStyle |= TBBS_INDETERMINATE;
  pToolBar->SetButtonStyle((int)m_nIndex, nNewStyle | TBBS_CHECKBOX);
}

void CToolCmdUI::SetText(LPCSTR) {}  // buttons keep their text

// ---- CStatusBar ----

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(WM_GETTEXT, OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
  // This gap counts in CalcFixedLayout's height, while OnNcCalcSize takes the same 2 pixels back,
  // so without borders the client area starts at the window's top.
  m_cyTopBorder = 2;
  m_cxLeftBorder = 0;
  m_cxRightBorder = 0;
  m_cyBottomBorder = 0;
  m_nMinHeight = ::GetSystemMetrics(SM_CYSMICON);
}

CStatusBar::~CStatusBar() { DestroyWindow(); }

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  m_dwStyle = dwStyle & CBRS_ALL;
  dwStyle &= ~CBRS_ALL;
  dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | dwCtrlStyle;
  // A sizable frame gets the size grip.
  if (pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME)) dwStyle |= SBARS_SIZEGRIP;
  ::InitCommonControls();
  CRect rect;
  rect.SetRectEmpty();
  return CWnd::Create(STATUSCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CStatusBar::PreCreateWindow(CREATESTRUCT& cs) {
  // At the bottom the frame's edge is border enough.
  if ((m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) == CBRS_BOTTOM) m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D);
  // Called after the clearing above: with its border bits gone, a bottom bar matches none of the
  // base class's border cases and gets no border back.
  return CControlBar::PreCreateWindow(cs);
}

// Discards all existing panes. A null array makes nIDCount default panes to be filled in with
// SetPaneInfo. If a text cannot be loaded, the panes from there on stay at their defaults, yet the
// bar is still updated and FALSE returned.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  if (nIDCount < 0) return FALSE;
  m_panes.assign((size_t)nIDCount, Pane{});
  m_nCount = nIDCount;
  BOOL bResult = TRUE;
  if (lpIDArray) {
    HDC hDC = ::GetDC(nullptr);
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // The control's own font must be selected for the measured widths to fit what it draws.
    HGDIOBJ hOldFont = hFont ? ::SelectObject(hDC, hFont) : nullptr;
    for (int i = 0; i < nIDCount; i++) {
      Pane& pane = m_panes[(size_t)i];
      pane.nID = lpIDArray[i];
      pane.bUpdate = TRUE;
      if (pane.nID != 0) {
        // An indicator is as wide as its text.
        if (!platform::AfxLoadStandardString(pane.nID, pane.strText)) {
          bResult = FALSE;
          break;
        }
        SIZE size{};
        ::GetTextExtentPoint32A(hDC, pane.strText, pane.strText.GetLength(), &size);
        pane.cxText = size.cx;
      } else {
        // An id of 0 has no text to measure, so it gets a quarter of the screen width, 480 pixels
        // on a 1920-pixel screen. In first place it is the borderless pane that stretches.
        pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
        if (i == 0) pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
      }
    }
    // The font has to be out of the DC before the DC is released.
    if (hOldFont) ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(nullptr, hDC);
  }
  UpdateAllPanes(TRUE, TRUE);
  return bResult;
}

// The control wants right edges, so widths are summed from the left. Example: 800 pixels inside,
// gap 2, left border 0, text widths 200 (stretching), 40 and 40. The spare width is 802 - 208 - 48
// - 48 = 498, and the edges fall at 704, 752 and 800.
void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
  if (!m_hWnd) return;
  if (bUpdateRects && m_nCount > 0) {
    CRect rect;
    GetWindowRect(rect);
    rect.OffsetRect(-rect.left, -rect.top);
    CalcInsideRect(rect, TRUE);
    int rgBorders[3] = {0, 0, 0};
    DefWindowProc(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(rgBorders));
    // What the fixed panes leave goes to the stretching ones.
    int cxExtra = rect.Width() + rgBorders[2];
    int nStretchyCount = 0;
    for (const Pane& pane : m_panes) {
      if (pane.nStyle & SBPS_STRETCH) ++nStretchyCount;
      cxExtra -= pane.cxText + kPaneBorder + rgBorders[2];
    }
    std::vector<int> rgRights((size_t)m_nCount);
    int right = rgBorders[0];
    for (int i = 0; i < m_nCount; i++) {
      const Pane& pane = m_panes[(size_t)i];
      right += pane.cxText + kPaneBorder;
      // Dividing by the stretching panes still to come leaves no remainder: 101 spare pixels for
      // two panes become 50 and 51. With nothing spare the panes keep their widths, even if they
      // run past the edge.
      if ((pane.nStyle & SBPS_STRETCH) && cxExtra > 0 && nStretchyCount > 0) {
        int cxAddExtra = cxExtra / nStretchyCount;
        right += cxAddExtra;
        --nStretchyCount;
        cxExtra -= cxAddExtra;
      }
      rgRights[(size_t)i] = right;
      right += rgBorders[2];
    }
    DefWindowProc(SB_SETPARTS, (WPARAM)m_nCount, reinterpret_cast<LPARAM>(rgRights.data()));
  }
  if (bUpdateText) {
    for (int i = 0; i < m_nCount; i++)
      if (m_panes[(size_t)i].bUpdate) SetPaneText(i, m_panes[(size_t)i].strText);
  }
}

// Gives the first pane with this id, or -1. The window text handlers look up id 0 this way.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < m_nCount; i++)
    if (m_panes[(size_t)i].nID == nIDFind) return i;
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  // 0 is also the id of the prompt pane, so it does not by itself show a bad index.
  return nIndex >= 0 && nIndex < m_nCount ? m_panes[(size_t)nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  ::SetRectEmpty(lpRect);
  if (nIndex < 0 || nIndex >= m_nCount) return;
  const_cast<CStatusBar*>(this)->DefWindowProc(SB_GETRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
}

CString CStatusBar::GetPaneText(int nIndex) const {
  // This is the stored text, so it includes text not yet sent and text hidden by a disabled pane.
  return nIndex >= 0 && nIndex < m_nCount ? m_panes[(size_t)nIndex].strText : CString();
}

// The pane's own bUpdate flag means its text still has to reach the control. Setting it beforehand
// forces a resend of the same text, as SetPaneInfo and SetPaneStyle do.
BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= m_nCount) return FALSE;
  Pane& pane = m_panes[(size_t)nIndex];
  if (!lpszNewText) lpszNewText = "";
  if (!pane.bUpdate && pane.strText.Compare(lpszNewText) == 0) return TRUE;  // nothing changes
  pane.strText = lpszNewText;
  // The text waits in the pane; OnPaint or another UpdateAllPanes with text sends it.
  if (!bUpdate || !m_hWnd) {
    pane.bUpdate = TRUE;
    return TRUE;
  }
  // SB_SETTEXT takes the pane index and drawing style in one value. The WORD cast leaves out
  // SBPS_DISABLED and SBPS_STRETCH, which lie above it and mean nothing to the control.
  pane.bUpdate = FALSE;
  // A disabled pane shows no text.
  DefWindowProc(SB_SETTEXTA, (WPARAM)(((WORD)pane.nStyle) | (UINT)nIndex),
                (pane.nStyle & SBPS_DISABLED) ? 0 : reinterpret_cast<LPARAM>(pane.strText.GetString()));
  return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  if (nIndex < 0 || nIndex >= m_nCount) {
    nID = nStyle = 0;
    cxWidth = 0;
    return;
  }
  const Pane& pane = m_panes[(size_t)nIndex];
  nID = pane.nID;
  nStyle = pane.nStyle;
  // The width of the text alone; the layout adds kPaneBorder to it.
  cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= m_nCount) return;
  Pane& pane = m_panes[(size_t)nIndex];
  BOOL bChanged = FALSE;
  pane.nID = nID;
  if (pane.nStyle != nStyle) {
    // Stretching affects where the panes lie, so it needs new edges; other bits change how the
    // pane is drawn and travel with its text.
    if ((pane.nStyle ^ nStyle) & SBPS_STRETCH) {
      bChanged = TRUE;
    } else {
      pane.nStyle = nStyle;
      pane.bUpdate = TRUE;
      SetPaneText(nIndex, pane.strText);
    }
    pane.nStyle = nStyle;
  }
  if (cxWidth != pane.cxText) {
    pane.cxText = cxWidth;
    bChanged = TRUE;
  }
  if (bChanged) UpdateAllPanes(TRUE, FALSE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < m_nCount ? m_panes[(size_t)nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= m_nCount) return;
  Pane& pane = m_panes[(size_t)nIndex];
  // Idle updates mostly end here, since the style seldom differs.
  if (pane.nStyle == nStyle) return;
  BOOL bStretchChanged = ((pane.nStyle ^ nStyle) & SBPS_STRETCH) != 0;
  pane.nStyle = nStyle;
  if (bStretchChanged) UpdateAllPanes(TRUE, FALSE);
  // The text itself is unchanged, so without this flag SetPaneText would return early and the
  // control would not learn the new style.
  pane.bUpdate = TRUE;
  SetPaneText(nIndex, pane.strText);
}

// The length is 32767 whatever bStretch says; OnSizeParent cuts it down. Height example: text 16
// less leading 3 less 1, borders 2 x 2, edges 2 x 1 and inset 2 give 20, which m_nMinHeight may
// raise. Without a window the DC's default font is measured and the control's borders count as 0.
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL bHorz) {
  TEXTMETRICA tm{};
  HDC hDC = ::GetDC(nullptr);
  HFONT hFont = m_hWnd ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
  HGDIOBJ hOldFont = hFont ? ::SelectObject(hDC, hFont) : nullptr;
  ::GetTextMetricsA(hDC, &tm);
  if (hOldFont) ::SelectObject(hDC, hOldFont);
  ::ReleaseDC(nullptr, hDC);
  CRect rect;
  rect.SetRectEmpty();
  CalcInsideRect(rect, bHorz);
  int rgBorders[3] = {0, 0, 0};
  if (m_hWnd) DefWindowProc(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(rgBorders));
  CSize size;
  size.cx = 32767;
  size.cy = tm.tmHeight - tm.tmInternalLeading - 1 + rgBorders[1] * 2 + ::GetSystemMetrics(SM_CYBORDER) * 2 -
            rect.Height();
  if (size.cy < m_nMinHeight) size.cy = m_nMinHeight;
  return size;
}

void CStatusBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) { InsetNonClient(this, lpncsp, -2); }
void CStatusBar::OnNcPaint() { EraseNonClient(); }
void CStatusBar::OnPaint() {
  // Waiting texts go to the control before it paints, so this paint already shows them.
  UpdateAllPanes(FALSE, TRUE);
  Default();
}

void CStatusBar::OnSize(UINT, int, int) {
  // The control takes in its new size first; the pane edges are then worked out from it.
  Default();
  UpdateAllPanes(TRUE, FALSE);  // the stretching pane follows the width
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  // The window text is the prompt pane (id 0).
  int nIndex = CommandToIndex(0);
  // Without a prompt pane there is nowhere to keep the text, so it is dropped.
  if (nIndex < 0) return -1;
  return SetPaneText(nIndex, reinterpret_cast<LPCSTR>(lParam)) ? 0 : -1;
}

// The buffer size includes the terminator: a 12-character text read into 10 bytes gives 9
// characters, a null and the result 9. Without a prompt pane the buffer receives an empty string.
LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  int nMaxLen = (int)wParam;
  if (nMaxLen == 0 || !lParam) return 0;
  int nIndex = CommandToIndex(0);
  CString str = nIndex >= 0 ? m_panes[(size_t)nIndex].strText : CString();
  int nLen = std::min(nMaxLen - 1, str.GetLength());
  memcpy(reinterpret_cast<char*>(lParam), str.GetString(), (size_t)nLen);
  reinterpret_cast<char*>(lParam)[nLen] = '\0';
  return nLen;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  int nIndex = CommandToIndex(0);
  return nIndex >= 0 ? m_panes[(size_t)nIndex].strText.GetLength() : 0;
}

// bDisableIfNoHndler reaches only the child controls, not the panes.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = (UINT)m_nCount;
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
    state.m_nID = m_panes[state.m_nIndex].nID;
    // The bar's own handlers first; panes are never disabled for want of
    // a handler.
    if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    state.DoUpdate(pTarget, FALSE);
  }
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// Disabling hides the text in the control, but the pane keeps it, so enabling the pane again
// brings it back. An indicator can thus be switched on and off without reloading its text.
void CStatusCmdUI::Enable(BOOL bOn) {
  m_bEnableChanged = TRUE;
  CStatusBar* pStatusBar = static_cast<CStatusBar*>(m_pOther);
  UINT nNewStyle = pStatusBar->GetPaneStyle((int)m_nIndex) & ~SBPS_DISABLED;
  if (!bOn) nNewStyle |= SBPS_DISABLED;
  pStatusBar->SetPaneStyle((int)m_nIndex, nNewStyle);
}

void CStatusCmdUI::SetCheck(int nCheck) {
  // A checked pane's text pops out.
  CStatusBar* pStatusBar = static_cast<CStatusBar*>(m_pOther);
  UINT nNewStyle = pStatusBar->GetPaneStyle((int)m_nIndex) & ~SBPS_POPOUT;
  if (nCheck != 0) nNewStyle |= SBPS_POPOUT;
  pStatusBar->SetPaneStyle((int)m_nIndex, nNewStyle);
}

void CStatusCmdUI::SetText(LPCSTR lpszText) { static_cast<CStatusBar*>(m_pOther)->SetPaneText((int)m_nIndex, lpszText); }

// ---- CReBar ----

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
  ON_WM_CREATE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_PAINT()
  ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, OnHeightChange)
  ON_NOTIFY_REFLECT(RBN_ENDDRAG, OnHeightChange)
END_MESSAGE_MAP()

CReBar::CReBar() { SetBorders(); }
CReBar::~CReBar() { DestroyWindow(); }

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  m_dwStyle = dwStyle & CBRS_ALL;
  dwStyle &= ~CBRS_ALL;
  // RBS_VARHEIGHT lets rows differ in height, each as high as its bands need.
  dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | RBS_VARHEIGHT | dwCtrlStyle;
  ::InitCommonControls();
  CRect rect;
  rect.SetRectEmpty();
  return CWnd::Create(REBARCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CReBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBar::OnCreate(lpcs) == -1) return -1;
  REBARINFO rbi{};
  rbi.cbSize = sizeof rbi;
  // An empty fMask sets no image list.
  DefWindowProc(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&rbi));
  return 0;
}

// Completes the caller's structure, which is changed in the process, and appends the band. The
// child window must already exist, since its handle and size go into the band.
BOOL CReBar::AddBand(CWnd* pBar, REBARBANDINFOA* pRBBI) {
  if (!pBar || !pBar->m_hWnd) return FALSE;
  pRBBI->cbSize = REBARBANDINFO_V6_SIZE;
  pRBBI->fMask |= RBBIM_CHILD | RBBIM_CHILDSIZE;
  pRBBI->hwndChild = pBar->m_hWnd;
  CSize size;
  if (pBar->IsKindOf(RUNTIME_CLASS(CControlBar))) {
    // A control bar is asked for its natural size in the rebar's direction, without stretching,
    // which would give a minimum width of 32767. Other windows count with their present size.
    size = static_cast<CControlBar*>(pBar)->CalcFixedLayout(FALSE, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  } else {
    CRect rect;
    pBar->GetWindowRect(&rect);
    size = rect.Size();
  }
  pRBBI->cxMinChild = (UINT)size.cx;
  pRBBI->cyMinChild = (UINT)size.cy;
  BOOL bResult = (BOOL)DefWindowProc(RB_INSERTBANDA, (WPARAM)-1, reinterpret_cast<LPARAM>(pRBBI));
  // The new band may change the rebar's height, so the frame lays its bars out again.
  if (CFrameWnd* pFrameWnd = GetParentFrame()) pFrameWnd->RecalcLayout();
  return bResult;
}

BOOL CReBar::AddBar(CWnd* pBar, LPCSTR pszText, CBitmap* pbmp, DWORD dwStyle) {
  REBARBANDINFOA rbBand{};
  // Fields not named in fMask are ignored, so text and background may stay unset.
  rbBand.fMask = RBBIM_STYLE;
  rbBand.fStyle = dwStyle;
  if (pszText) {
    rbBand.fMask |= RBBIM_TEXT;
    rbBand.lpText = const_cast<LPSTR>(pszText);
  }
  if (pbmp) {
    rbBand.fMask |= RBBIM_BACKGROUND;
    rbBand.hbmBack = static_cast<HBITMAP>(pbmp->GetSafeHandle());
  }
  return AddBand(pBar, &rbBand);
}

BOOL CReBar::AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCSTR pszText, DWORD dwStyle) {
  REBARBANDINFOA rbBand{};
  rbBand.fMask = RBBIM_STYLE | RBBIM_COLORS;
  rbBand.fStyle = dwStyle;
  rbBand.clrFore = clrFore;
  rbBand.clrBack = clrBack;
  if (pszText) {
    rbBand.fMask |= RBBIM_TEXT;
    rbBand.lpText = const_cast<LPSTR>(pszText);
  }
  return AddBand(pBar, &rbBand);
}

// Works in two passes, because showing or hiding a band can move the others: visibility is settled
// first, then the rectangles of the visible bands are joined.
CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  int nCount = (int)DefWindowProc(RB_GETBANDCOUNT, 0, 0);
  REBARBANDINFOA rbBand{};
  rbBand.cbSize = REBARBANDINFO_V6_SIZE;
  // The bands follow their bars' visibility.
  for (int i = nCount; i--;) {
    rbBand.fMask = RBBIM_CHILD | RBBIM_STYLE;
    if (!DefWindowProc(RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&rbBand))) continue;
    CWnd* pChild = CWnd::FromHandlePermanent(rbBand.hwndChild);
    BOOL bWindowVisible;
    // IsVisible counts a pending DelayShow, so the band changes in this layout together with its
    // bar. For other windows the style bit is read, which does not depend on the parents being
    // visible.
    if (pChild && pChild->IsKindOf(RUNTIME_CLASS(CControlBar)))
      bWindowVisible = static_cast<CControlBar*>(pChild)->IsVisible();
    else
      bWindowVisible = rbBand.hwndChild && (::GetWindowLongA(rbBand.hwndChild, GWL_STYLE) & WS_VISIBLE) != 0;
    BOOL bBandVisible = (rbBand.fStyle & RBBS_HIDDEN) == 0;
    if (bWindowVisible != bBandVisible) DefWindowProc(RB_SHOWBAND, i, bWindowVisible);
  }
  CRect rectBound;
  rectBound.SetRectEmpty();
  for (int i = nCount; i--;) {
    rbBand.fMask = RBBIM_STYLE;
    if (!DefWindowProc(RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&rbBand))) continue;
    if ((rbBand.fStyle & RBBS_HIDDEN) == 0) {
      CRect rect;
      DefWindowProc(RB_GETRECT, i, reinterpret_cast<LPARAM>(&rect));
      rectBound.UnionRect(rectBound, rect);
    }
  }
  // With no visible band the insets are left out, so an empty rebar takes up no thickness.
  if (!rectBound.IsRectEmpty()) {
    CSize inside = InsideSize(this, bHorz);
    rectBound.right += inside.cx;
    rectBound.bottom += inside.cy;
  }
  return CSize((bHorz && bStretch) ? 32767 : rectBound.Width(), (!bHorz && bStretch) ? 32767 : rectBound.Height());
}

CSize CReBar::CalcDynamicLayout(int, DWORD dwMode) {
  return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

// The rebar has no command items of its own, only child controls.
void CReBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CReBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) { InsetNonClient(this, lpncsp); }
void CReBar::OnNcPaint() { EraseNonClient(); }
void CReBar::OnPaint() { Default(); }

void CReBar::OnHeightChange(NMHDR*, LRESULT* pResult) {
  // The frame makes room for the new height.
  if (CFrameWnd* pFrameWnd = GetParentFrame()) pFrameWnd->RecalcLayout();
  if (pResult) *pResult = 0;
}

// ---- CDialogBar ----

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
END_MESSAGE_MAP()

CDialogBar::CDialogBar() = default;
CDialogBar::~CDialogBar() { DestroyWindow(); }

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID) {
  m_dwStyle = nStyle & CBRS_ALL;
  // This structure serves PreCreateWindow alone, which may refuse the creation and settles the
  // border bits in m_dwStyle. The window itself is built from the template.
  CREATESTRUCT cs{};
  cs.lpszClass = kLibraryControlBarClass;
  cs.style = (LONG)(nStyle | WS_CHILD);
  cs.hMenu = reinterpret_cast<HMENU>((UINT_PTR)nID);
  cs.hInstance = AfxGetInstanceHandle();
  cs.hwndParent = platform::AfxHwndOf(pParentWnd);
  if (!PreCreateWindow(cs)) return FALSE;

  HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  HRSRC hRsrc = ::FindResourceA(hInst, lpszTemplateName, RT_DIALOG);
  HGLOBAL hTemplate = hRsrc ? ::LoadResource(hInst, hRsrc) : nullptr;
  const DLGTEMPLATE* lpTemplate = hTemplate ? static_cast<const DLGTEMPLATE*>(::LockResource(hTemplate)) : nullptr;
  if (!lpTemplate) return FALSE;
  // The control classes must be registered first, or creating the dialog could fail on an unknown
  // class.
  AfxRegisterTemplateControlClasses(lpTemplate, ::SizeofResource(hInst, hRsrc));

  // A modeless child dialog attached to this object from its first message.
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  // The hook and the object being created are thread-wide. Both are noted here so that a creation
  // already under way around this call finds its state again afterwards.
  bool bInstalledHook = pThreadState->m_hCreationHook == nullptr;
  CWnd* pOldInit = pThreadState->m_pWndCreating;
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpTemplate, platform::AfxHwndOf(pParentWnd), &AfxDlgProc, 0);
  AfxUnhookWindowCreate();
  pThreadState->m_pWndCreating = pOldInit;
  // The hook is removed only if it was installed during this call and no outer creation still
  // waits for it.
  if (bInstalledHook && pThreadState->m_hCreationHook && !pOldInit) {
    ::UnhookWindowsHookEx(pThreadState->m_hCreationHook);
    pThreadState->m_hCreationHook = nullptr;
  }
  if (!hWnd) return FALSE;
  // The creation call takes no child id, so it is set afterwards.
  SetDlgCtrlID((int)nID);
  CRect rect;
  GetWindowRect(&rect);
  // Must be read before SetWindowPos below shrinks the window to nothing; CalcFixedLayout reports
  // this template size from then on.
  m_sizeDefault = rect.Size();
  // PreCreateWindow added this style to cs only, so the real window gets it here.
  ModifyStyle(0, WS_CLIPSIBLINGS);
  // The frame's layout gives it its place.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return TRUE;
}

// No insets are added: m_sizeDefault is already the whole window. A 300 x 40 dialog stretched
// along the top asks for 32767 x 40, and along a side for 300 x 32767.
CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  if (bStretch) return CSize(bHorz ? 32767 : m_sizeDefault.cx, bHorz ? m_sizeDefault.cy : 32767);
  return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
