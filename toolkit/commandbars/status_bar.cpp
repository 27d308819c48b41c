// The status bar's creation, its pane set, the class library's pane
// interface, hosted windows, window text, command update and the services
// the panes draw with (status_bar.h).
#include <algorithm>
#include <cstring>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/status_bar_internal.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/themes/paint_manager.h"

IMPLEMENT_DYNAMIC(CKTStatusBar, CControlBar)

namespace {

constexpr char kStatusBarClass[] = "KTStatusBar";
// CCS_NOMOVEY | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER.
constexpr DWORD kCommonControlStyles = 0x4E;

}  // namespace

BEGIN_MESSAGE_MAP(CKTStatusBar, CControlBar)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONUP()
  ON_WM_NCHITTEST()
  ON_WM_NCCALCSIZE()
  ON_WM_SYSCOMMAND()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_WINDOWPOSCHANGED()
  ON_MESSAGE(SB_SETMINHEIGHT, OnSetMinHeight)
  ON_MESSAGE(WM_GETTEXT, OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
  ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CKTStatusBar::CKTStatusBar() {
  m_cxLeftBorder = 0;
  m_cxRightBorder = 0;
  m_cyTopBorder = 2;
  m_cyBottomBorder = 0;
  // This reference is given back in the destructor.
  m_pToolTipContext = new CKTToolTipContext;
}

CKTStatusBar::~CKTStatusBar() {
  m_pHotPane = nullptr;
  for (int i = 0; i < GetPaneCount(); ++i) m_arrPanes[i]->InternalRelease();
  m_arrPanes.RemoveAll();
  KTMarkupReleaseContext(&m_pMarkupContext);
  if (m_pToolTipContext) m_pToolTipContext->InternalRelease();
  m_pToolTipContext = nullptr;
  // The panes are already gone from the array, so handlers that run while the window is being
  // destroyed find none.
  DestroyWindow();
}

// ---- Creation

BOOL CKTStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

// Splits the style in two: the control-bar bits are kept in m_dwStyle, and the remaining bits go
// to the window together with the common-control bits and the caller's control style.
BOOL CKTStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  m_dwStyle = dwStyle & kKTControlBarStyleBits;
  m_bGripper = pParentWnd && pParentWnd->GetSafeHwnd() && (pParentWnd->GetStyle() & WS_THICKFRAME) != 0;
  // Without CS_DBLCLKS the window would get no double-click messages, and OnLButtonDblClk would
  // not run.
  RegisterWndClass(AfxGetInstanceHandle(), kStatusBarClass, CS_DBLCLKS);
  const DWORD dwWindowStyle = (dwStyle & ~kKTControlBarStyleBits) | kCommonControlStyles | dwCtrlStyle;
  CRect rc(0, 0, 0, 0);
  return CWnd::Create(kStatusBarClass, nullptr, dwWindowStyle, rc, pParentWnd, nID);
}

BOOL CKTStatusBar::PreCreateWindow(CREATESTRUCT& cs) {
  // Done before the base call, so that the base class works with the style that no longer has the
  // border bits.
  if ((m_dwStyle & 0xFF00) == kKTBottomWithTopBorder) m_dwStyle &= ~kKTBarBorderAndEdgeBits;
  return CControlBar::PreCreateWindow(cs);
}

int CKTStatusBar::OnCreate(LPCREATESTRUCT lpcs) { return CControlBar::OnCreate(lpcs); }

void CKTStatusBar::OnSize(UINT, int, int) {
  Default();
  RecalcLayout();
}

// ---- Panes

CKTStatusBarPane* CKTStatusBar::InsertPane(CKTStatusBarPane* pPane, int nIndex) {
  // Any index out of range, such as -1, appends. The array takes over the caller's reference
  // without adding one, and the layout is left to the caller, which can then finish setting up the
  // pane first.
  if (nIndex < 0 || nIndex > GetPaneCount()) nIndex = GetPaneCount();
  pPane->m_pStatusBar = this;
  m_arrPanes.InsertAt(nIndex, pPane);
  return pPane;
}

// Replaces the whole pane set; each non-zero id is also the id of the string resource that gives
// the pane's text. A missing string ends the loop with FALSE, keeping the panes made so far, the
// failing one included. A null array just empties the bar and gives TRUE.
BOOL CKTStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  RemoveAll();
  BOOL bResult = TRUE;
  for (int i = 0; lpIDArray && i < nIDCount; ++i) {
    CKTStatusBarPane* pPane = InsertPane(new CKTStatusBarPane, -1);
    pPane->m_nID = lpIDArray[i];
    if (pPane->m_nID != 0) {
      CString strText;
      if (!strText.LoadString(pPane->m_nID)) {
        bResult = FALSE;
        break;
      }
      pPane->SetText(strText);
    } else if (i == 0) {
      // An id of 0 in first place makes the stretching message pane. Width 1 counts as a set
      // width, whereas 0 would mean an automatic one that follows the text.
      pPane->m_nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
      pPane->m_nWidth = 1;
    }
  }
  RecalcLayout();
  return bResult;
}

// The id is checked before a pane is allocated. This covers id 0 too, so a second pane with id 0
// is refused here, though SetIndicators accepts several.
CKTStatusBarPane* CKTStatusBar::AddIndicator(UINT nID, int nIndex) {
  if (FindPane(nID)) return nullptr;
  return AddIndicator(new CKTStatusBarPane, nID, nIndex);
}

CKTStatusBarPane* CKTStatusBar::AddIndicator(CKTStatusBarPane* pPane, UINT nID, int nIndex) {
  if (!pPane) return nullptr;
  if (FindPane(nID)) {
    pPane->InternalRelease();
    return nullptr;
  }
  // Resolved here as well as in InsertPane, because the test for first place below needs the real
  // index: -1 on an empty bar becomes 0.
  if (nIndex < 0 || nIndex > GetPaneCount()) nIndex = GetPaneCount();
  InsertPane(pPane, nIndex);
  pPane->m_nID = nID;
  if (nID != 0) {
    CString strText;
    // Unlike in SetIndicators, a missing string is no failure; the pane is added with its text
    // unchanged.
    if (strText.LoadString(nID)) pPane->SetText(strText);
  } else if (nIndex == 0) {
    pPane->m_nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
    pPane->m_nWidth = 1;
  }
  RecalcLayout();
  return pPane;
}

BOOL CKTStatusBar::RemoveAt(int nIndex) {
  CKTStatusBarPane* pPane = GetPane(nIndex);
  if (!pPane) return FALSE;
  // The hot pane is a plain pointer without a reference, so it must be cleared before the pane can
  // go away.
  if (m_pHotPane == pPane) m_pHotPane = nullptr;
  m_arrPanes.RemoveAt(nIndex);
  // Someone else may still hold a reference to the pane, so it is detached from the bar before the
  // bar's own reference is released.
  pPane->m_pStatusBar = nullptr;
  pPane->InternalRelease();
  RecalcLayout();
  return TRUE;
}

BOOL CKTStatusBar::RemoveIndicator(UINT nID) {
  const int nIndex = CommandToIndex(nID);
  return nIndex >= 0 && RemoveAt(nIndex);
}

// Detaches and releases each pane as RemoveAt does, but lays the bar out once at the end instead
// of once per pane.
void CKTStatusBar::RemoveAll() {
  m_pHotPane = nullptr;
  for (int i = 0; i < GetPaneCount(); ++i) {
    m_arrPanes[i]->m_pStatusBar = nullptr;
    m_arrPanes[i]->InternalRelease();
  }
  m_arrPanes.RemoveAll();
  RecalcLayout();
}

CKTStatusBarPane* CKTStatusBar::GetPane(int nIndex) const {
  return nIndex >= 0 && nIndex < GetPaneCount() ? m_arrPanes[nIndex] : nullptr;
}

CKTStatusBarPane* CKTStatusBar::FindPane(UINT nID) const {
  const int nIndex = CommandToIndex(nID);
  return nIndex >= 0 ? m_arrPanes[nIndex] : nullptr;
}

// When several panes share an id, the first one is found; FindPane, RemoveIndicator and the window
// text rely on this. -1 means there is none.
int CKTStatusBar::CommandToIndex(UINT nID) const {
  for (int i = 0; i < GetPaneCount(); ++i)
    if (m_arrPanes[i]->m_nID == nID) return i;
  return -1;
}

UINT CKTStatusBar::GetItemID(int nIndex) const {
  CKTStatusBarPane* pPane = GetPane(nIndex);
  return pPane ? pPane->m_nID : 0;
}

void CKTStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!lpRect) return;
  CKTStatusBarPane* pPane = GetPane(nIndex);
  *lpRect = pPane ? pPane->m_rcPane : CRect(0, 0, 0, 0);
}

int CKTStatusBar::GetVisiblePaneCount() const {
  int nCount = 0;
  for (int i = 0; i < GetPaneCount(); ++i)
    if (m_arrPanes[i]->IsVisible()) ++nCount;
  return nCount;
}

UINT CKTStatusBar::GetPaneStyle(int nIndex) const {
  CKTStatusBarPane* pPane = GetPane(nIndex);
  return pPane ? pPane->m_nStyle : 0;
}

void CKTStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (CKTStatusBarPane* pPane = GetPane(nIndex)) pPane->SetStyle(nStyle);
}

void CKTStatusBar::SetPaneWidth(int nIndex, int cxWidth) {
  if (CKTStatusBarPane* pPane = GetPane(nIndex)) pPane->SetWidth(cxWidth);
}

void CKTStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  CKTStatusBarPane* pPane = GetPane(nIndex);
  if (!pPane) {
    nID = 0;
    nStyle = 0;
    cxWidth = 0;
    return;
  }
  nID = pPane->m_nID;
  nStyle = pPane->m_nStyle;
  // This is the effective width, not the stored one: an automatic pane with a stored width of 0
  // reports its best width, say 60. Passing that back to SetPaneInfo makes 60 a set width.
  cxWidth = pPane->GetWidth();
}

// Gathers the changes so that the bar is laid out at most once, and not at all when neither the
// width nor the stretch bit changes.
void CKTStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  CKTStatusBarPane* pPane = GetPane(nIndex);
  if (!pPane) return;
  pPane->m_nID = nID;
  BOOL bLayout = FALSE;
  if (pPane->m_nStyle != nStyle) {
    // TRUE means the stretch bit flipped, which affects the other panes' places too; for other
    // style bits a redraw of this pane is enough.
    if (pPane->ChangeStyle(nStyle))
      bLayout = TRUE;
    else
      pPane->Redraw();
  }
  if (pPane->m_nWidth != cxWidth) {
    // Written directly, since SetWidth would bring a layout of its own.
    pPane->m_nWidth = cxWidth;
    bLayout = TRUE;
  }
  if (bLayout) RecalcLayout();
}

CString CKTStatusBar::GetPaneText(int nIndex) const {
  CKTStatusBarPane* pPane = GetPane(nIndex);
  return pPane ? pPane->m_strText : CString();
}

BOOL CKTStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText) {
  CKTStatusBarPane* pPane = GetPane(nIndex);
  if (!pPane) return FALSE;
  pPane->SetText(lpszNewText);
  return TRUE;
}

// Only the window handle is kept, and a null window detaches the hosted one. The controls are
// placed at once, without a full layout.
BOOL CKTStatusBar::AddControl(CWnd* pWnd, UINT nID, BOOL bAutoDelete) {
  CKTStatusBarPane* pPane = FindPane(nID);
  if (!pPane) return FALSE;
  pPane->m_hWndChild = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  pPane->m_bOwnsChild = bAutoDelete;
  PositionControls();
  return TRUE;
}

void CKTStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL) {
  if (bUpdateRects) RecalcLayout();
}

// ---- Window text: the pane with id 0

LRESULT CKTStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  const int nBuffer = static_cast<int>(wParam);
  LPSTR lpszBuffer = reinterpret_cast<LPSTR>(lParam);
  if (nBuffer <= 0 || !lpszBuffer) return 0;
  CKTStatusBarPane* pPane = FindPane(0);
  const CString strText = pPane ? pPane->m_strText : CString();
  // One character of the buffer is kept for the terminator: "Ready" in a buffer of 4 gives "Rea"
  // and the answer 3.
  const int nCopied = std::min(strText.GetLength(), nBuffer - 1);
  std::memcpy(lpszBuffer, static_cast<LPCSTR>(strText), static_cast<size_t>(nCopied));
  lpszBuffer[nCopied] = '\0';
  return nCopied;
}

// The length does not count the terminator, so a caller needs a buffer one larger to get the whole
// text.
LRESULT CKTStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  CKTStatusBarPane* pPane = FindPane(0);
  return pPane ? pPane->m_strText.GetLength() : 0;
}

LRESULT CKTStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  CKTStatusBarPane* pPane = FindPane(0);
  if (!pPane) return -1;
  pPane->SetText(reinterpret_cast<LPCSTR>(lParam));
  return 0;
}

// The new height is only stored; no layout is started here.
LRESULT CKTStatusBar::OnSetMinHeight(WPARAM wParam, LPARAM) {
  Default();
  m_nMinHeight = static_cast<int>(wParam);
  return 0;
}

// ---- Command update

void CKTStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  // One record serves all panes in turn: its index tells Enable, SetCheck and SetText which pane
  // to change, so it must be set before a handler runs.
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetPaneCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    CKTStatusBarPane* pPane = GetPane(static_cast<int>(state.m_nIndex));
    // The count was taken before the loop, so this stops it if a handler has removed panes
    // meanwhile.
    if (!pPane) break;
    state.m_nID = pPane->m_nID;
    // The bar's own handlers come first; when one takes the update, the frame is not asked about
    // this pane.
    if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
    // FALSE keeps a pane without an update handler from being disabled, which suits panes that
    // only show text.
    state.DoUpdate(pTarget, FALSE);
  }
  // Child controls in the bar are updated separately, and here the caller's flag does apply.
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CKTStatusBar::CStatusCmdUI::Enable(BOOL bOn) {
  // Tells the class library that a handler has set the state, so that its automatic disabling
  // leaves it alone.
  m_bEnableChanged = TRUE;
  if (CKTStatusBarPane* pPane = static_cast<CKTStatusBar*>(m_pOther)->GetPane(static_cast<int>(m_nIndex)))
    pPane->SetEnabled(bOn);
}

void CKTStatusBar::CStatusCmdUI::SetCheck(int nCheck) {
  // A pane has just two check states, so the indeterminate value 2 counts as checked as well.
  if (CKTStatusBarPane* pPane = static_cast<CKTStatusBar*>(m_pOther)->GetPane(static_cast<int>(m_nIndex)))
    pPane->SetChecked(nCheck != 0);
}

void CKTStatusBar::CStatusCmdUI::SetText(LPCTSTR lpszText) {
  static_cast<CKTStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), lpszText);
}

// ---- Services

CKTPaintManager* CKTStatusBar::GetPaintManager() const {
  // A bar attached to command bars takes their paint manager; one on its own falls back to the
  // current global one.
  return m_pCommandBars ? m_pCommandBars->GetPaintManager() : CKTPaintManager::GetCurrent();
}

CKTImageManager* CKTStatusBar::GetImageManager() const {
  return m_pCommandBars ? m_pCommandBars->GetImageManager() : ::GetImageManager();
}

CFont* CKTStatusBar::GetFont() const {
  if (m_font.GetSafeHandle()) return const_cast<CFont*>(&m_font);
  return GetPaintManager()->GetStatusFont();
}

// The bar builds its own font from the description, so the caller keeps ownership of the one
// passed in. A null font leaves m_font without a handle, and GetFont then returns the paint
// manager's font.
void CKTStatusBar::SetFont(CFont* pFont, BOOL bRedraw) {
  m_font.DeleteObject();
  LOGFONT lf;
  if (pFont && pFont->GetSafeHandle() && pFont->GetLogFont(&lf)) m_font.CreateFontIndirect(&lf);
  if (bRedraw && GetSafeHwnd()) Invalidate();
}

void CKTStatusBar::EnableMarkup(BOOL bEnable) {
  // Releasing first means that enabling twice replaces the context rather than leaking the old
  // one.
  KTMarkupReleaseContext(&m_pMarkupContext);
  if (bEnable) m_pMarkupContext = KTMarkupCreateContext(GetSafeHwnd());
}

BOOL CKTStatusBar::IsParentMaximized() const {
  CWnd* pParent = GetParent();
  return pParent && pParent->GetSafeHwnd() && pParent->IsZoomed();
}

void CKTStatusBar::HideBar() {
  if (GetSafeHwnd())
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Also done when there is no window yet.
  DelayShow(FALSE);
}
