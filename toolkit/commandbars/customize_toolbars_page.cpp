// The customise sheet's toolbars page and its check list.
#include "toolkit/commandbars/customize_toolbars_page.h"

#include <algorithm>

#include "platform/afx/afx_msgmap_ctrl.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/customize_sheet.h"
#include "toolkit/commandbars/new_toolbar_dialog.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

// The "BUTTON" theme's check box and its states.
constexpr int kCheckBoxPart = 3;
constexpr int kCheckBoxUnchecked = 1;
// The list draws just these two states, so every check value other than 1 is painted as an empty
// box.
constexpr int kCheckBoxChecked = 5;
constexpr int kThemeTrueSize = 1;
// The classic check box, and the room beside it.
constexpr int kClassicCheck = 13;
// Added to the box's height for the least row height and to its width for where the text cell
// starts: a box of 13 gives a row of at least 16 and a text cell 16 pixels in.
constexpr int kRowExtra = 3;
constexpr int kTextIndent = 2;
// A list that draws its fixed-height items and keeps their strings.
constexpr DWORD kOwnerDrawStrings = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
// Left, top, right, bottom as SetResize takes them: the list has its 1s at the right and bottom
// edges, so it grows with the page, while the buttons have theirs at left and right, so they keep
// their width and move sideways.
const RECT kListAnchors{0, 0, 1, 1};
const RECT kButtonAnchors{1, 0, 1, 0};
// Mixed right-to-left, right-aligned list.
constexpr DWORD kRtlListExStyle = WS_EX_LAYOUTRTL;

}  // namespace

// ---- The check list

BEGIN_MESSAGE_MAP(CKTCustomizeToolbarsPageCheckListBox, CCheckListBox)
  ON_MESSAGE(WM_SETFONT, OnSetFont)
END_MESSAGE_MAP()

CKTCustomizeToolbarsPageCheckListBox::CKTCustomizeToolbarsPageCheckListBox() {
  // Opened without a window, because the constructor runs before the list has one.
  m_theme.OpenThemeData(nullptr, u"BUTTON");
  SIZE sz{kClassicCheck, kClassicCheck};
  if (m_theme.IsModernThemeActive() &&
      SUCCEEDED(m_theme.GetThemePartSize(nullptr, kCheckBoxPart, 0, nullptr, kThemeTrueSize, &sz))) {
    m_szCheck = CSize(sz.cx, sz.cy);
  } else {
    m_szCheck = CSize(kClassicCheck, kClassicCheck);
    // The box size stays at the classic 13 x 13 from here on, and with the theme closed
    // PreDrawItem falls through to DrawFrameControl, so that size and drawing match.
    m_theme.CloseThemeData();
  }
}

CKTCustomizeToolbarsPageCheckListBox::~CKTCustomizeToolbarsPageCheckListBox() = default;

// Sets the row height from the current font and box size, so it must run again whenever the font
// changes. With a box of 13 and text 13 high the minimum is max(13, 15) = 15 and the row becomes
// max(15, 16) = 16; text 20 high gives 20. A list without both owner-draw styles is left alone.
void CKTCustomizeToolbarsPageCheckListBox::UpdateItemHeight() {
  if ((GetStyle() & kOwnerDrawStrings) != kOwnerDrawStrings) return;
  // The base's minimum: the text with room for its own box.
  int nTextHeight = 0;
  {
    CClientDC dc(this);
    CFont* pFont = GetFont();
    // A list with no font set is measured with the device context's own font; a font that was
    // selected has to come out again before the context is released.
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    nTextHeight = tm.tmHeight;
    if (pOld) dc.SelectObject(pOld);
  }
  const int nMinimum = std::max(nTextHeight, kClassicCheck + 2);
  // Index 0 stands for all rows, since a fixed-height list has a single item height.
  SetItemHeight(0, static_cast<UINT>(std::max(nMinimum, static_cast<int>(m_szCheck.cy) + kRowExtra)));
}

// Runs when DDX_Control attaches the object to the dialog's list. The dialog has already given the
// control its font by then, so no WM_SETFONT would arrive here to trigger the measuring.
void CKTCustomizeToolbarsPageCheckListBox::PreSubclassWindow() {
  CCheckListBox::PreSubclassWindow();
  UpdateItemHeight();
}

LRESULT CKTCustomizeToolbarsPageCheckListBox::OnSetFont(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // The list must store the new font first, because UpdateItemHeight asks for it through GetFont.
  const LRESULT lResult = Default();
  UpdateItemHeight();
  return lResult;
}

// Takes over WM_DRAWITEM as the parent reflects it, so that the base class doesn't paint its own
// check box; other notifications still go to the base.
BOOL CKTCustomizeToolbarsPageCheckListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                                         LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    PreDrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CCheckListBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CKTCustomizeToolbarsPageCheckListBox::PreDrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (!lpDrawItemStruct) return;
  // Work on a copy: the rectangle is narrowed below, and the caller's structure must keep the full
  // row.
  DRAWITEMSTRUCT dis = *lpDrawItemStruct;
  const int nIndex = static_cast<int>(dis.itemID);
  // An empty list can ask for drawing with item ID -1, which fails this test. A pure focus change
  // skips the box as well, since its look doesn't depend on the focus.
  if (nIndex >= 0 && nIndex < GetCount() && (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    const int cyItem = GetItemHeight(nIndex);
    CRect rcCheck;
    rcCheck.left = dis.rcItem.left + 1;
    rcCheck.right = rcCheck.left + m_szCheck.cx;
    // Centres the box, with one pixel more above: for a row of 16 and a box of 13 this is (16 -
    // 13) / 2 + 1 = 2, so the box covers rows 2 to 14. The clamp keeps a box taller than its row
    // from starting above it.
    rcCheck.top = dis.rcItem.top + std::max(0, (cyItem - static_cast<int>(m_szCheck.cy)) / 2) + 1;
    rcCheck.bottom = rcCheck.top + m_szCheck.cy;
    CRect rcCell(dis.rcItem);
    rcCell.right = dis.rcItem.left + m_szCheck.cx + 2;
    // The base's overridable hook for the box position; it gets the cell and the proposed box and
    // may return another rectangle.
    rcCheck = OnGetCheckPosition(rcCell, rcCheck);
    const BOOL bChecked = GetCheck(nIndex) == 1;
    if (m_theme.HasTheme() && m_theme.IsModernThemeActive())
      m_theme.DrawThemeBackground(dis.hDC, kCheckBoxPart, bChecked ? kCheckBoxChecked : kCheckBoxUnchecked, &rcCheck,
                                  nullptr);
    else
      ::DrawFrameControl(dis.hDC, &rcCheck, DFC_BUTTON, DFCS_BUTTONCHECK | (bChecked ? DFCS_CHECKED : 0));
  }
  // From here the row begins after the box, so DrawItem's background, highlight and focus
  // rectangle leave the box untouched.
  dis.rcItem.left += m_szCheck.cx + kRowExtra;
  DrawItem(&dis);
}

// Draws the text part of a row; PreDrawItem has already cut the check box off the rectangle.
void CKTCustomizeToolbarsPageCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const int nIndex = static_cast<int>(lpDrawItemStruct->itemID);
  const CRect rcItem(lpDrawItemStruct->rcItem);
  if (nIndex >= 0 && nIndex < GetCount() && (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    // A disabled list or row is drawn grey and without highlight, even while it is selected.
    const BOOL bEnabled = IsWindowEnabled() && IsEnabled(nIndex);
    COLORREF clrText = bEnabled ? ::GetSysColor(COLOR_WINDOWTEXT) : RGB(128, 128, 128);
    COLORREF clrBack = ::GetSysColor(COLOR_WINDOW);
    if (bEnabled && (lpDrawItemStruct->itemState & ODS_SELECTED)) {
      clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      clrBack = ::GetSysColor(COLOR_HIGHLIGHT);
    }
    const COLORREF clrOldText = pDC->SetTextColor(clrText);
    const COLORREF clrOldBack = pDC->SetBkColor(clrBack);
    CString strText;
    GetText(nIndex, strText);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int y = rcItem.top + std::max(0, static_cast<int>((rcItem.Height() - tm.tmHeight) / 2));
    // ETO_OPAQUE fills the whole rectangle with the background colour and clips nothing, so the
    // previous highlight is erased without a separate fill.
    pDC->ExtTextOut(rcItem.left + kTextIndent, y, ETO_OPAQUE, &rcItem, strText, nullptr);
    pDC->SetTextColor(clrOldText);
    pDC->SetBkColor(clrOldBack);
  }
  // DrawFocusRect works by XOR: the same call draws the rectangle when the focus comes and removes
  // it when it goes. It stands outside the index test, so an empty list can show the focus too.
  if (lpDrawItemStruct->itemAction & ODA_FOCUS) pDC->DrawFocusRect(&rcItem);
}

// ---- The page

IMPLEMENT_DYNCREATE(CKTCustomizeToolbarsPage, CKTPropertyPage)

BEGIN_MESSAGE_MAP(CKTCustomizeToolbarsPage, CKTPropertyPage)
  ON_LBN_SELCHANGE(KT_IDC_TOOLBARS_LIST, OnSelChange)
  ON_CLBN_CHKCHANGE(KT_IDC_TOOLBARS_LIST, OnCheckChange)
  ON_BN_CLICKED(KT_IDC_TOOLBARS_NEW, OnNewToolbar)
  ON_BN_CLICKED(KT_IDC_TOOLBARS_RENAME, OnRenameToolbar)
  ON_BN_CLICKED(KT_IDC_TOOLBARS_DELETE, OnDeleteToolbar)
  ON_BN_CLICKED(KT_IDC_TOOLBARS_RESET, OnResetToolbar)
END_MESSAGE_MAP()

CKTCustomizeToolbarsPage::CKTCustomizeToolbarsPage(CKTCustomizeSheet* pSheet)
    : CKTPropertyPage(KT_IDD_CUSTOMIZE_TOOLBARS), m_pCustomizeSheet(pSheet) {}

// The first exchange attaches the members to the dialog's controls; until then m_wndList has no
// window and the list methods return early.
void CKTCustomizeToolbarsPage::DoDataExchange(CDataExchange* pDX) {
  CKTPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, KT_IDC_TOOLBARS_LIST, m_wndList);
  DDX_Control(pDX, KT_IDC_TOOLBARS_RESET, m_btnReset);
  DDX_Control(pDX, KT_IDC_TOOLBARS_RENAME, m_btnRename);
  DDX_Control(pDX, KT_IDC_TOOLBARS_DELETE, m_btnDelete);
  DDX_Control(pDX, KT_IDC_TOOLBARS_NEW, m_btnNew);
}

BOOL CKTCustomizeToolbarsPage::OnInitDialog() {
  // Must come first, because the base runs the data exchange that gives the list and the buttons
  // their windows.
  CKTPropertyPage::OnInitDialog();
  CKTCommandBars* pCommandBars = m_pCustomizeSheet ? m_pCustomizeSheet->GetCommandBars() : nullptr;
  if (pCommandBars && pCommandBars->IsLayoutRTL()) m_wndList.ModifyStyleEx(0, kRtlListExStyle);
  RefreshToolbarsList();
  // The flag is read only here, so EnableNew has to be called before the page is initialised.
  m_btnNew.EnableWindow(m_bAllowNew);
  SetResize(KT_IDC_TOOLBARS_LIST, CKTResizeRect(kListAnchors.left, kListAnchors.top, kListAnchors.right,
                                                kListAnchors.bottom));
  for (UINT nID : {KT_IDC_TOOLBARS_RENAME, KT_IDC_TOOLBARS_NEW, KT_IDC_TOOLBARS_DELETE, KT_IDC_TOOLBARS_RESET})
    SetResize(nID, CKTResizeRect(kButtonAnchors.left, kButtonAnchors.top, kButtonAnchors.right, kButtonAnchors.bottom));
  // FALSE keeps Windows from setting the default focus.
  return FALSE;
}

// Rebuilds the list from the command bars and keeps the selection and scroll position. Each row
// stores its toolbar's index as item data, because rows and indices differ once a toolbar is left
// out: with toolbars 0, 1 and 2 and 1 not customisable, the indices 0 and 2 remain. Call it after
// any change to the set of toolbars, or the stored indices go stale.
void CKTCustomizeToolbarsPage::RefreshToolbarsList() {
  if (!m_wndList.GetSafeHwnd()) return;
  CKTCommandBars* pCommandBars = m_pCustomizeSheet ? m_pCustomizeSheet->GetCommandBars() : nullptr;
  const int nSelected = m_wndList.GetCurSel();
  // Remember the toolbar's index and not the row, which may change; it must be read before
  // ResetContent discards the item data.
  const DWORD_PTR nRemembered = nSelected >= 0 ? m_wndList.GetItemData(nSelected) : 0;
  const int nTop = m_wndList.GetTopIndex();
  m_wndList.ResetContent();
  for (int i = 0; pCommandBars && i < pCommandBars->GetCount(); ++i) {
    CKTToolBar* pToolBar = pCommandBars->GetAt(i);
    // A hidden toolbar that can't be closed is left out; a closeable one stays listed while
    // hidden, so that its box can show it again.
    if (!pToolBar || !pToolBar->IsCustomizable() || !(pToolBar->IsCloseable() || pToolBar->IsVisible())) continue;
    // Use the returned row, as a sorted list may not append the string at its end.
    const int nRow = m_wndList.AddString(pToolBar->GetTitle());
    m_wndList.SetCheck(nRow, pToolBar->IsVisible() ? 1 : 0);
    m_wndList.SetItemData(nRow, static_cast<DWORD_PTR>(i));
    if (static_cast<DWORD_PTR>(i) == nRemembered) m_wndList.SetCurSel(nRow);
  }
  if (m_wndList.GetTopIndex() != nTop) m_wndList.SetTopIndex(nTop);
  // SetCurSel sends no selection notification, so the buttons are updated by hand.
  OnSelChange();
}

CKTToolBar* CKTCustomizeToolbarsPage::GetSelectedToolbar() const {
  CKTCommandBars* pCommandBars = m_pCustomizeSheet ? m_pCustomizeSheet->GetCommandBars() : nullptr;
  const int nRow = m_wndList.GetSafeHwnd() ? m_wndList.GetCurSel() : LB_ERR;
  if (!pCommandBars || nRow < 0) return nullptr;
  const DWORD_PTR nIndex = m_wndList.GetItemData(nRow);
  // The unsigned comparison also rejects LB_ERR, which turns into a huge value when the item data
  // can't be read.
  if (nIndex >= static_cast<DWORD_PTR>(pCommandBars->GetCount())) return nullptr;
  return pCommandBars->GetAt(static_cast<int>(nIndex));
}

void CKTCustomizeToolbarsPage::OnSelChange() {
  if (!m_wndList.GetSafeHwnd()) return;
  if (m_wndList.GetCurSel() < 0) {
    m_btnReset.EnableWindow(FALSE);
    m_btnRename.EnableWindow(FALSE);
    m_btnDelete.EnableWindow(FALSE);
    return;
  }
  CKTToolBar* pToolBar = GetSelectedToolbar();
  if (!pToolBar) return;
  const BOOL bBuiltIn = pToolBar->IsBuiltIn();
  // Reset applies to built-in toolbars, Rename and Delete to the user's own; the handlers test the
  // same condition again.
  m_btnReset.EnableWindow(bBuiltIn);
  m_btnRename.EnableWindow(!bBuiltIn);
  m_btnDelete.EnableWindow(!bBuiltIn);
}

void CKTCustomizeToolbarsPage::OnCheckChange() {
  CKTToolBar* pToolBar = GetSelectedToolbar();
  if (!pToolBar) return;
  const int nRow = m_wndList.GetCurSel();
  if (pToolBar->IsCloseable()) {
    // The box has already flipped when the notification arrives, so its state is the visibility
    // wanted.
    pToolBar->SetVisible(m_wndList.GetCheck(nRow) == 1);
  } else {
    // A toolbar that can't be closed is listed only while visible, so checked is the state to
    // restore.
    m_wndList.SetCheck(nRow, 1);
    ::MessageBeep(static_cast<UINT>(-1));
  }
  // Reads the visibility back, so the box shows what the toolbar really did.
  RefreshToolbarsList();
}

INT_PTR CKTCustomizeToolbarsPage::RunNewToolbarDialog(CKTNewToolbarDlg& dlg) { return dlg.DoModal(); }

void CKTCustomizeToolbarsPage::SendToSite(UINT nMessage, CKTToolBar* pToolBar) {
  CWnd* pSite = m_pCustomizeSheet ? m_pCustomizeSheet->GetSite() : nullptr;
  // Sent and not posted: the site has finished with the toolbar pointer when this returns, which
  // the delete command relies on.
  if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(nMessage, 0, reinterpret_cast<LPARAM>(pToolBar));
}

void CKTCustomizeToolbarsPage::OnNewToolbar() {
  CKTCommandBars* pCommandBars = m_pCustomizeSheet ? m_pCustomizeSheet->GetCommandBars() : nullptr;
  if (!pCommandBars) return;
  CKTNewToolbarDlg dlg(m_pCustomizeSheet, pCommandBars);
  if (RunNewToolbarDialog(dlg) != IDOK) return;
  CKTToolBar* pToolBar = pCommandBars->Add(dlg.m_strToolbarName, dlg.m_nNewID);
  if (!pToolBar) return;
  // Needed for Rename and Delete to accept the new toolbar, so it is set before the list is
  // refreshed and the site is told.
  pToolBar->SetBuiltIn(FALSE);
  RefreshToolbarsList();
  SendToSite(WM_KT_TOOLBARCREATED, pToolBar);
}

void CKTCustomizeToolbarsPage::OnRenameToolbar() {
  CKTToolBar* pToolBar = GetSelectedToolbar();
  if (!pToolBar || pToolBar->IsBuiltIn()) return;
  // The sheet needs no test of its own here: GetSelectedToolbar returns null without one.
  CKTNewToolbarDlg dlg(m_pCustomizeSheet, m_pCustomizeSheet->GetCommandBars(), pToolBar);
  if (RunNewToolbarDialog(dlg) != IDOK) return;
  pToolBar->SetTitle(dlg.m_strToolbarName);
  const int nRow = m_wndList.GetCurSel();
  const DWORD_PTR nIndex = m_wndList.GetItemData(nRow);
  // A list box can't change a string in place, so the row is replaced. That drops its check, item
  // data and selection, which are all put back; InsertString doesn't sort, so the row keeps its
  // place.
  m_wndList.DeleteString(static_cast<UINT>(nRow));
  m_wndList.InsertString(nRow, pToolBar->GetTitle());
  m_wndList.SetCheck(nRow, pToolBar->IsVisible() ? 1 : 0);
  m_wndList.SetItemData(nRow, nIndex);
  m_wndList.SetCurSel(nRow);
}

void CKTCustomizeToolbarsPage::OnDeleteToolbar() {
  CKTToolBar* pToolBar = GetSelectedToolbar();
  if (!pToolBar || pToolBar->IsBuiltIn()) return;
  CString strPrompt;
  strPrompt.Format(GetResourceManager()->LoadString(KT_IDS_DELETE_TOOLBAR), static_cast<LPCTSTR>(pToolBar->GetTitle()));
  if (m_pCustomizeSheet->MessageBox(strPrompt, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
  // The site is told before the removal, while the pointer is still valid.
  SendToSite(WM_KT_TOOLBARDELETED, pToolBar);
  // The rows keep the indices from before the removal until the refresh below, so nothing may look
  // up a toolbar by row in between.
  m_pCustomizeSheet->GetCommandBars()->Remove(pToolBar);
  // With no row remembered the refresh selects the toolbar of index 0.
  m_wndList.SetCurSel(-1);
  RefreshToolbarsList();
}

void CKTCustomizeToolbarsPage::OnResetToolbar() {
  CKTToolBar* pToolBar = GetSelectedToolbar();
  if (!pToolBar || !pToolBar->IsBuiltIn()) return;
  CString strPrompt;
  strPrompt.Format(GetResourceManager()->LoadString(KT_IDS_RESET_TOOLBAR), static_cast<LPCTSTR>(pToolBar->GetTitle()));
  if (m_pCustomizeSheet->MessageBox(strPrompt, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
  pToolBar->Reset(FALSE);
  // The reset may have changed what the row shows, so it is read again.
  RefreshToolbarsList();
}
