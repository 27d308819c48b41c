// The toolkit's rebar: embedding toolbars as bands, sizing the bands from
// the toolbars' layout, flicker-free painting and the saved band state
// (rebar.h).
#include <cstdio>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/rebar.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/dc_wrappers.h"

IMPLEMENT_DYNAMIC(CKTReBar, CReBar)

namespace {

constexpr char kStateKey[] = "RebarStateInfo";
constexpr char kLineFormat[] = "wID=%04X, cx=%d, fStyle=%08X";
constexpr int kUnlimitedLength = 32000;
// The toolbar's dock flags (allowed sides and floating).
constexpr DWORD kDockFlags = 0x1F;
// A toolbar whose flags hold it is laid out committed to its width.
constexpr DWORD kFlagCommitWidth = 0x40;
// Layout modes: committed, horizontally docked, horizontal; the minimum
// (not committed); and the ideal size at the current width.
constexpr DWORD kModeEmbed = LM_COMMIT | LM_HORZDOCK | LM_HORZ;
constexpr DWORD kModeMinimum = LM_HORZDOCK | LM_HORZ;
constexpr DWORD kModeIdealCommitted = LM_COMMIT | LM_HORZDOCK | LM_HORZ | LM_STRETCH;
constexpr DWORD kModeIdeal = 0x80 | LM_COMMIT | LM_HORZDOCK | LM_HORZ;

}  // namespace

BEGIN_MESSAGE_MAP(CKTReBar, CReBar)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CKTReBar::CKTReBar() = default;
CKTReBar::~CKTReBar() = default;

BOOL CKTReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX), ICC_COOL_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&icc);
  return CReBar::Create(pParentWnd, dwCtrlStyle, dwStyle, nID);
}

// ---- Bands

BOOL CKTReBar::AddToolBar(CKTToolBar* pToolBar, DWORD dwBandStyle) {
  if (!pToolBar || !pToolBar->GetSafeHwnd() || !GetSafeHwnd()) return FALSE;

  // What a failure gives back.
  CKTDockBar* pDock = pToolBar->GetDockBar();
  const int nOldPosition = pToolBar->GetPosition();
  const DWORD dwOldFlags = pToolBar->GetFlags();
  const DWORD dwOldStyle = pToolBar->GetBarStyle();
  CRect rcOld;
  pToolBar->GetWindowRect(&rcOld);

  // A toolbar that is not docked keeps its flags, style and position field; only a docked one is
  // stripped for the rebar.
  if (pDock) {
    pDock->RemoveCommandBar(pToolBar);
    pToolBar->SetFlags(0, kDockFlags);
    pToolBar->SetBarStyle(pToolBar->GetBarStyle() & ~CBRS_GRIPPER);
    // The rebar's bands are horizontal, whichever side the bar came from.
    pToolBar->SetPositionField(ktBarTop);
  }
  const CSize sz = pToolBar->CalcDockingLayout(kUnlimitedLength, kModeEmbed);
  pToolBar->SetWindowPos(nullptr, 0, 0, sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!AddBar(pToolBar, nullptr, nullptr, dwBandStyle)) {
    pToolBar->SetPositionField(nOldPosition);
    // The second argument removes bits, so every bit outside the old value is cleared as well as
    // the old ones set: the flags end up exactly as saved.
    pToolBar->SetFlags(dwOldFlags, ~dwOldFlags);
    pToolBar->SetBarStyle(dwOldStyle);
    CKTCommandBars* pCommandBars = pToolBar->GetCommandBars();
    // Docking again takes the old rectangle in screen coordinates, as GetWindowRect gave it; the
    // plain move below needs it in the parent's client coordinates.
    if (pDock && pCommandBars) {
      pCommandBars->DockCommandBar(pToolBar, rcOld, pDock);
      pCommandBars->RecalcFrameLayout(FALSE);
    } else {
      CWnd* pParent = pToolBar->GetParent();
      if (pParent) pParent->ScreenToClient(&rcOld);
      pToolBar->MoveWindow(rcOld, TRUE);
    }
    return FALSE;
  }
  REBARBANDINFO info = {};
  info.cbSize = REBARBANDINFO_V6_SIZE;
  info.fMask = RBBIM_ID;
  info.wID = pToolBar->GetBarID();
  const UINT nCount = GetReBarCtrl().GetBandCount();
  // AddBar puts the new band last, so the last index is the one to label. LoadState finds bands by
  // this id, so the toolbars have to be added before it runs.
  if (nCount > 0) GetReBarCtrl().SetBandInfo(nCount - 1, &info);
  return TRUE;
}

int CKTReBar::DeleteToolBar(CKTToolBar* pToolBar) {
  const int nBand = FindBand(pToolBar);
  // The -1 for a missing band is nonzero too, so a plain truth test on the result would take it
  // for a successful delete.
  if (nBand < 0) return -1;
  return static_cast<int>(SendMessage(RB_DELETEBAND, static_cast<WPARAM>(nBand)));
}

CKTToolBar* CKTReBar::GetToolBar(int nBand) const {
  REBARBANDINFO info = {};
  info.cbSize = REBARBANDINFO_V6_SIZE;
  info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_SIZE;
  if (nBand < 0 || !GetReBarCtrl().GetBandInfo(static_cast<UINT>(nBand), &info)) return nullptr;
  // FromHandlePermanent finds only windows with an attached C++ object, and the downcast turns
  // other classes into null, so callers get null for a foreign child as well as for a bad index.
  return DYNAMIC_DOWNCAST(CKTToolBar, CWnd::FromHandlePermanent(info.hwndChild));
}

int CKTReBar::FindBand(CKTToolBar* pToolBar) const {
  if (!pToolBar || !GetSafeHwnd()) return -1;
  for (int i = static_cast<int>(GetReBarCtrl().GetBandCount()) - 1; i >= 0; --i)
    if (GetToolBar(i) == pToolBar) return i;
  return -1;
}

// ---- Layout and painting

CSize CKTReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  const CSize sz = CReBar::CalcFixedLayout(bStretch, bHorz);
  if (!GetSafeHwnd()) return sz;
  Invalidate();
  for (int i = static_cast<int>(GetReBarCtrl().GetBandCount()) - 1; i >= 0; --i) {
    CKTToolBar* pToolBar = GetToolBar(i);
    if (!pToolBar) continue;
    const CSize szMin = pToolBar->CalcDockingLayout(kUnlimitedLength, kModeMinimum);
    CRect rc;
    pToolBar->GetWindowRect(&rc);
    const DWORD dwMode = (pToolBar->GetFlags() & kFlagCommitWidth) ? kModeIdealCommitted : kModeIdeal;
    const CSize szIdeal = pToolBar->CalcDockingLayout(rc.Width(), dwMode);
    REBARBANDINFO info = {};
    info.cbSize = REBARBANDINFO_V6_SIZE;
    info.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    info.cxMinChild = static_cast<UINT>(szMin.cx);
    // The minimum height comes from the layout at the toolbar's present width, while the minimum
    // width comes from the uncommitted layout with no width limit.
    info.cyMinChild = static_cast<UINT>(szIdeal.cy);
    info.cxIdeal = static_cast<UINT>(szIdeal.cx);
    GetReBarCtrl().SetBandInfo(static_cast<UINT>(i), &info);
    pToolBar->Redraw(nullptr, FALSE);
  }
  return sz;
}

void CKTReBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // Declared after dc, so it is destroyed first, while the paint DC it was built on is still
  // valid.
  CKTBufferDC buffer(dc.GetSafeHdc(), rc);
  buffer.FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  // OnEraseBkgnd paints nothing, so the control's own background is drawn here, into the buffer,
  // before its bands. Calling DefWindowProc goes round that handler.
  DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.GetSafeHdc()), 0);
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.GetSafeHdc()), 0);
}

BOOL CKTReBar::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- Saved state

void CKTReBar::SaveState(LPCTSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !lpszProfileName || !GetSafeHwnd()) return;
  CString strState;
  const UINT nCount = GetReBarCtrl().GetBandCount();
  for (UINT i = 0; i < nCount; ++i) {
    REBARBANDINFO info = {};
    info.cbSize = REBARBANDINFO_V6_SIZE;
    info.fMask = RBBIM_ID | RBBIM_SIZE | RBBIM_STYLE;
    GetReBarCtrl().GetBandInfo(i, &info);
    CString strLine;
    strLine.Format(kLineFormat, info.wID, info.cx, info.fStyle);
    // The newline goes between lines, not after the last, which is why LoadState takes the end of
    // the text as a line end too.
    if (i > 0) strState += '\n';
    strState += strLine;
  }
  pApp->WriteProfileString(lpszProfileName, kStateKey, strState);
}

void CKTReBar::LoadState(LPCTSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !lpszProfileName || !GetSafeHwnd()) return;
  const CString strState = pApp->GetProfileString(lpszProfileName, kStateKey, "");
  if (strState.IsEmpty()) return;
  const UINT nCount = GetReBarCtrl().GetBandCount();
  int nStart = 0;
  // After the last line nStart is one past the text's length, which ends the loop. The index i
  // also counts skipped lines, so a line's number is its band's target index.
  for (UINT i = 0; i < nCount && nStart <= strState.GetLength(); ++i) {
    int nEnd = strState.Find('\n', nStart);
    if (nEnd < 0) nEnd = strState.GetLength();
    const CString strLine = strState.Mid(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    // A line must scan whole; a damaged one is skipped.
    unsigned int nID = 0, nStyle = 0;
    int cx = 0, nUsed = -1;
    // %n is not counted in the result, so a whole line gives 3. nUsed must equal the length
    // because trailing text would otherwise pass unnoticed; its start value of -1 never matches.
    if (std::sscanf(strLine, "wID=%04X, cx=%d, fStyle=%08X%n", &nID, &cx, &nStyle, &nUsed) != 3 ||
        nUsed != strLine.GetLength())
      continue;
    const int nFrom = GetReBarCtrl().IDToIndex(nID);
    if (nFrom < 0) continue;
    GetReBarCtrl().MoveBand(static_cast<UINT>(nFrom), i);
    REBARBANDINFO info = {};
    info.cbSize = REBARBANDINFO_V6_SIZE;
    info.fMask = RBBIM_ID | RBBIM_SIZE | RBBIM_STYLE;
    GetReBarCtrl().GetBandInfo(i, &info);
    info.cx = static_cast<UINT>(cx);
    // Break and hidden bits are cleared first so that the saved style decides them; the other bits
    // are only added. A band now at 0x201 with a saved 0x200 ends at 0x200 and no longer starts a
    // new row.
    info.fStyle = (info.fStyle & ~(RBBS_BREAK | RBBS_HIDDEN)) | nStyle;
    GetReBarCtrl().SetBandInfo(i, &info);
    if ((nStyle & RBBS_HIDDEN) != 0)
      if (CKTToolBar* pToolBar = GetToolBar(static_cast<int>(i))) pToolBar->SetVisible(FALSE);
  }
}
