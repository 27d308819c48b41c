// The ribbon bar: construction with its controls, the tab operations, the
// options, the heights, the system button, the tab notifications, removal
// and destruction.
#include "toolkit/ribbon/ribbon_bar.h"

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/ribbon/ribbon_popups.h"
#include "toolkit/themes/office2007_frame_hook.h"

// Sets up the ribbon's fixed controls and manages its tabs, options, heights and teardown. The
// tabs live in the control tab, to which the tab operations forward. The option setters here store
// a changed value and lay the bar out through RecalcLayoutNow, which does nothing until there is a
// window. Heights come from an override where one is set, then from the ribbon paint manager, then
// from constants. Removal and destruction share several steps, so each of these has to tolerate
// running twice.
KT_IMPLEMENT_SERIAL(CKTRibbonBar, CKTMenuBar)

BEGIN_MESSAGE_MAP(CKTRibbonBar, CKTMenuBar)
  ON_WM_CREATE()
  ON_WM_SYSCOLORCHANGE()
  ON_COMMAND_RANGE(KT_ID_RIBBON_QUICKACCESS_BELOW, KT_ID_RIBBON_QUICKACCESS_ABOVE, OnQuickAccessPositionCommand)
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnCustomizeCommand)
  ON_WM_SHOWWINDOW()
  ON_WM_SETCURSOR()
  ON_WM_NCHITTEST()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

namespace {

// The fields of a tab's string resource: tooltip, caption, keyboard tip.
constexpr int kFieldTooltip = 1;
constexpr int kFieldCaption = 2;
constexpr int kFieldKeyboardTip = 3;

// A field beyond the end of the string comes back empty, so short resources need no check by the
// caller.
CString Field(const CString& strText, int nField) {
  CString strField;
  AfxExtractSubString(strField, strText, nField, '\n');
  return strField;
}

}  // namespace

// Null is accepted and gives null. The virtual test comes first, so the class cast is tried only
// on bars that call themselves ribbons.
CKTRibbonBar* KTGetRibbonBar(CKTCommandBar* pBar) {
  return pBar && pBar->IsRibbonBar() ? DYNAMIC_DOWNCAST(CKTRibbonBar, pBar) : nullptr;
}

// ---- Construction and destruction

CKTRibbonBar::CKTRibbonBar() {
  // The ribbon's own collection has to be in place before the first control is added below.
  SetControls(new CKTRibbonControls);
  m_dwFlags = KT_RIBBON_BAR_FLAGS;
  m_dwStyle = 0;
  m_bCustomizable = FALSE;
  m_bWrappedLayout = TRUE;
  SetAnimationOption(TRUE);
  EnableAnimation(TRUE);

  m_pQuickAccessControls = new CKTRibbonQuickAccessControls(this);
  m_pContextHeaders = new CKTRibbonTabContextHeaders;
  InitScrollButtons(this);
  // The collection holds this popup and the two controls after it; the members are direct pointers
  // to them, not further references.
  m_pQuickAccessPopup = new CKTRibbonBarControlQuickAccessPopup;
  m_pControls->AddControl(m_pQuickAccessPopup, KT_ID_RIBBON_QUICKACCESS, nullptr, -1, TRUE);
  m_pQuickAccessMorePopup = new CControlQuickAccessMorePopup;
  m_pControls->AddControl(m_pQuickAccessMorePopup, KT_ID_RIBBON_QUICKACCESS_MORE, nullptr, -1, TRUE);
  m_pControlTab = new CKTRibbonControlTab;
  m_pControls->AddControl(m_pControlTab, KT_ID_RIBBON_CONTROL_TAB, nullptr, -1, TRUE);
}

CKTRibbonBar::~CKTRibbonBar() {
  // All this runs before the base class destructors, while the control tab that RemoveAllTabs
  // needs is still there.
  DeleteFrameHook();
  RemoveAllTabs();
  m_pQuickAccessControls->RemoveAll();
  // The collection is reference counted, so the bar gives up its reference instead of deleting it;
  // the context headers below are owned outright.
  m_pQuickAccessControls->InternalRelease();
  m_pQuickAccessControls = nullptr;
  ClearContextHeaders();
  delete m_pContextHeaders;
  m_pContextHeaders = nullptr;
}

int CKTRibbonBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Returning -1 makes Windows destroy the new window, so the frame hook is set up only after the
  // base has succeeded.
  if (CKTCommandBar::OnCreate(lpCreateStruct) == -1) return -1;
  SetupFrameHook();
  return 0;
}

void CKTRibbonBar::OnRemoved() {
  // Closing popups and leaving the command bars can drop references to the bar; this one keeps it
  // alive to the end of the method.
  CKTSelfReference hold(this);
  // Open popups close first: they show copies made from this ribbon.
  if (m_nTrackingMode) SetTrackingMode(0, TRUE, FALSE);
  KTDetachRibbonPopups(this);
  DeleteFrameHook();
  m_pQuickAccessControls->RemoveAll();
  RemoveAllTabs();
  // The base removal comes last, once the hook, the quick-access copies and the tabs are gone.
  CKTMenuBar::OnRemoved();
}

void CKTRibbonBar::DeleteFrameHook() {
  // The member is cleared before the delete, so that code running while the hook detaches already
  // finds no frame hook. With no hook the delete does nothing, which makes repeated calls
  // harmless.
  CKTOffice2007FrameHook* pHook = m_pFrameHook;
  m_pFrameHook = nullptr;
  delete pHook;
}

void CKTRibbonBar::OnSysColorChange() {
  CWnd::OnSysColorChange();
  // The metrics are refreshed before the tab strip is repositioned, because the strip is to be
  // placed with the new values.
  if (CKTRibbonPaintManager* pPainter = GetRibbonPaintManager()) pPainter->RefreshMetrics();
  m_pControlTab->Reposition();
}

// ---- Tabs

CKTRibbonTab* CKTRibbonBar::InsertTab(int nIndex, LPCTSTR lpszCaption, int nId) {
  CKTRibbonTab* pTab = new CKTRibbonTab;
  // The tab knows its ribbon and parent before the control tab receives it; caption and id follow
  // after the insertion.
  pTab->SetRibbonBar(this);
  pTab->SetParent(this);
  m_pControlTab->AddItem(nIndex, pTab);
  pTab->SetCaption(lpszCaption);
  pTab->SetId(nId);
  // A tab put at index 0 is selected only when nothing is selected yet. A later insertion at 0
  // leaves the user's selection alone.
  if (nIndex == 0 && !m_pControlTab->GetSelectedItem()) m_pControlTab->SetCurSel(0);
  m_nType = ktBarTypeRibbon;
  SetHoverTracking(FALSE);
  return pTab;
}

CKTRibbonTab* CKTRibbonBar::AddTab(LPCTSTR lpszCaption, int nId) { return InsertTab(GetTabCount(), lpszCaption, nId); }

CKTRibbonTab* CKTRibbonBar::InsertTabFromResource(int nIndex, UINT nIDString) {
  CString strText;
  // A string that cannot be loaded still yields a tab, with an empty caption and the string id as
  // its id.
  if (!GetResourceManager()->LoadString(&strText, nIDString)) strText.Empty();
  CString strCaption = strText, strTooltip, strKeyboardTip;
  // "Go\nHome page\nHome\nH" gives the tooltip "Home page", the caption "Home" and the keyboard
  // tip "H". With field 2 empty the caption would be "Home page" too. A string without a newline
  // is all caption and leaves the other two empty.
  if (strText.Find('\n') != -1) {
    strCaption = Field(strText, kFieldCaption);
    if (strCaption.IsEmpty()) strCaption = Field(strText, kFieldTooltip);
    strTooltip = Field(strText, kFieldTooltip);
    strKeyboardTip = Field(strText, kFieldKeyboardTip);
  }
  CKTRibbonTab* pTab = InsertTab(nIndex, strCaption, static_cast<int>(nIDString));
  pTab->SetTooltip(strTooltip);
  pTab->SetKeyboardTip(strKeyboardTip);
  return pTab;
}

CKTRibbonTab* CKTRibbonBar::AddTabFromResource(UINT nIDString) { return InsertTabFromResource(GetTabCount(), nIDString); }

CKTRibbonTab* CKTRibbonBar::GetTab(int nIndex) const { return m_pControlTab->GetTab(nIndex); }
int CKTRibbonBar::GetTabCount() const { return m_pControlTab->GetItemCount(); }
CKTRibbonTab* CKTRibbonBar::FindTab(int nId) const { return m_pControlTab->FindTab(nId); }
void CKTRibbonBar::RemoveTab(int nIndex) { m_pControlTab->DeleteItem(nIndex); }

void CKTRibbonBar::RemoveAllTabs() {
  // Headers and tabs are linked, so the links are cut before the tabs are deleted.
  ClearContextHeaders();
  m_pControlTab->DeleteAllItems();
}

CKTRibbonTab* CKTRibbonBar::GetSelectedTab() const { return m_pControlTab->GetSelectedTab(); }
int CKTRibbonBar::GetSelectedTabIndex() const { return m_pControlTab->GetCurSel(); }
void CKTRibbonBar::SelectTab(int nIndex) { m_pControlTab->SetCurSel(nIndex); }

// ---- Options

void CKTRibbonBar::RecalcLayoutNow() {
  // Before the window exists an option is only stored, and counts from the first layout on.
  if (m_hWnd) OnRecalcLayout();
}

void CKTRibbonBar::SetGroupsVisible(BOOL bVisible) {
  if (bVisible == m_bGroupsVisible) return;
  m_bGroupsVisible = bVisible;
  RecalcLayoutNow();
}

BOOL CKTRibbonBar::IsGroupsVisible() const { return m_bGroupsVisible && GetSelectedTab() && !m_bMinimized; }

void CKTRibbonBar::SetTabsVisible(BOOL bVisible) {
  if (bVisible == m_bTabsVisible) return;
  m_bTabsVisible = bVisible;
  RecalcLayoutNow();
}

void CKTRibbonBar::ShowQuickAccessBelowRibbon(BOOL bBelow) {
  if (bBelow == m_bQuickAccessBelow) return;
  m_bQuickAccessBelow = bBelow;
  // The layout comes first, so that the frame is redrawn for the toolbar's new place.
  RecalcLayoutNow();
  // The toolbar left or entered the caption the frame draws.
  if (!m_hWnd || !m_pFrameHook) return;
  // With composition the bar's pending painting is finished before the hook updates the frame
  // region. Otherwise the site repaints its frame itself; a wParam of 1 stands for the entire
  // frame.
  if (IsDwmEnabled()) {
    UpdateWindow();
    m_pFrameHook->UpdateFrameRegion();
  } else if (CWnd* pSite = GetSite(); pSite && pSite->GetSafeHwnd()) {
    pSite->SendMessage(WM_NCPAINT, 1, 0);
  }
}

void CKTRibbonBar::ShowQuickAccess(BOOL bShow) {
  if (bShow == m_bQuickAccessVisible) return;
  m_bQuickAccessVisible = bShow;
  RecalcLayoutNow();
}

int CKTRibbonBar::GetFontHeight() const {
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  return pPainter ? pPainter->GetFontHeight() : 0;
}

// ---- Heights

int CKTRibbonBar::GetTabsHeight() const {
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  // Hidden tabs still take a small fixed height, and the same value serves when there is no ribbon
  // paint manager.
  return m_bTabsVisible && pPainter ? pPainter->GetTabHeight() : kKTRibbonHiddenTabsHeight;
}

int CKTRibbonBar::GetGroupsAreaHeight() const { return IsGroupsVisible() ? GetGroupsHeight() : 0; }

int CKTRibbonBar::GetGroupControlsHeight() const {
  // Zero or less means no override; the height is then a fixed number of rows of the paint
  // manager's control height.
  if (m_nGroupControlsHeightOverride > 0) return m_nGroupControlsHeightOverride;
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  return kKTRibbonGroupRows * (pPainter ? pPainter->GetControlHeight() : kKTRibbonMinControlHeight);
}

int CKTRibbonBar::GetGroupsHeight() const {
  if (m_nGroupsHeightOverride > 0) return m_nGroupsHeightOverride;
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  // An override of the controls' height still counts here: 60 for the controls and a caption of 17
  // make 77 plus the fixed extra. An override of the groups' height replaces the whole sum.
  return GetGroupControlsHeight() + (pPainter ? pPainter->GetGroupCaptionHeight() : 0) + kKTRibbonGroupsExtra;
}

// ---- Parts and services

CKTRibbonPaintManager* CKTRibbonBar::GetRibbonPaintManager() const { return KTGetRibbonPaintManager(GetPaintManager()); }

CKTTabPaintManager* CKTRibbonBar::GetTabPaintManager() const {
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  return pPainter ? pPainter->GetTabPaintManager() : nullptr;
}

CKTControlPopup* CKTRibbonBar::AddSystemButton(int nId) {
  // A second call returns the existing button and ignores its id argument.
  if (m_pSystemButton) return m_pSystemButton;
  CKTRibbonControlSystemButton* pButton = new CKTRibbonControlSystemButton;
  m_pControls->InsertAt(pButton, 0);
  if (nId > 0) pButton->SetID(nId);
  CKTRibbonSystemPopupBar* pPopup = new CKTRibbonSystemPopupBar;
  pPopup->SetCommandBars(GetCommandBars());
  pButton->SetCommandBar(pPopup);
  // The button has taken a reference of its own, so the one from construction is released. Doing
  // this before SetCommandBar would destroy the popup.
  pPopup->InternalRelease();
  m_pSystemButton = pButton;
  return pButton;
}

BOOL CKTRibbonBar::IsQuickAccessControl(CKTControl* pControl) const {
  if (!pControl) return FALSE;
  if (pControl == m_pQuickAccessPopup || pControl == m_pQuickAccessMorePopup) return TRUE;
  // This searches the quick-access collection itself; the original control that a copy was made
  // from does not count.
  return m_pQuickAccessControls && m_pQuickAccessControls->IndexOf(pControl) != -1;
}

// Refuses null first, then a control that already has a copy, unless duplicates are allowed. What
// remains is judged by its id if it is a group's button, and by its no-movable flag otherwise.
BOOL CKTRibbonBar::IsAllowQuickAccessControl(CKTControl* pControl) {
  if (!pControl) return FALSE;
  if (!m_bAllowDuplicates && m_pQuickAccessControls->FindCopy(pControl)) return FALSE;
  // A group's own buttons stand for the group: they need an id of their own.
  if (pControl->IsKindOf(RUNTIME_CLASS(CKTRibbonGroupControlPopup)) ||
      pControl->IsKindOf(RUNTIME_CLASS(CKTRibbonGroupOption)))
    return pControl->GetID() > 0;
  return (pControl->GetFlags() & KT_CONTROLFLAG_NO_MOVABLE) == 0;
}

CSize CKTRibbonBar::GetIconSize() const {
  // A size of (0, 0) means not set: the bar's own size wins, then the command bars' options, then
  // the default square.
  if (m_szIcons != CSize(0, 0)) return m_szIcons;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pCommandBars->GetCommandBarsOptions()->IconsSize != CSize(0, 0))
    return pCommandBars->GetCommandBarsOptions()->IconsSize;
  return CSize(kKTRibbonDefaultIconSize, kKTRibbonDefaultIconSize);
}

CSize CKTRibbonBar::GetButtonSize() const {
  if (m_szButtons != CSize(0, 0)) return m_szButtons;
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  // Buttons without a set size are squares of the control height, so a height of 22 gives 22 × 22.
  const int nHeight = pPainter ? pPainter->GetControlHeight() : kKTRibbonMinControlHeight;
  return CSize(nHeight, nHeight);
}

BOOL CKTRibbonBar::IsKeyboardCuesVisible() const {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return TRUE;
  // While keyboard tips are in use the cues are reported as hidden, whatever the command bars say.
  if (pCommandBars->GetCommandBarsOptions()->bShowKeyboardTips) return FALSE;
  return pCommandBars->IsKeyboardCuesVisible();
}

// ---- Tab notifications

LRESULT CKTRibbonBar::NotifyTab(int nCode, CKTRibbonTab* pTab) {
  NMKTRIBBONTAB record{};
  record.pTab = pTab;
  // The site gets the address of the record's inner header. The record is on the stack, so a
  // receiver must not keep the pointer after it returns.
  return m_pControlTab->NotifySiteEx(nCode, &record.hdr.hdr);
}

LRESULT CKTRibbonBar::OnTabChanging(CKTRibbonTab* pTab) { return NotifyTab(KT_RIBBON_NOTIFY_TAB_CHANGING, pTab); }

// The answer is dropped, since the change has already happened and can no longer be vetoed.
void CKTRibbonBar::OnTabChanged(CKTRibbonTab* pTab) { NotifyTab(KT_RIBBON_NOTIFY_TAB_CHANGED, pTab); }

// ---- The scrollable base

void CKTRibbonBar::ScrollGroups(BOOL bScrollLeft) {
  CKTRibbonTab* pTab = GetSelectedTab();
  if (!pTab) return;
  // Popups and keyboard tips go first, because the controls they belong to are about to move.
  CKTCommandBars::ClosePopups(GetCommandBars());
  if (CKTCommandBars* pCommandBars = GetCommandBars()) pCommandBars->HideKeyboardTips();
  // The step starts from the offset the groups really have, which may differ from the one last
  // requested: with 300 requested and 240 applied, scrolling left starts at 240.
  const int nApplied = pTab->GetGroups()->GetScrollOffset();
  int nOffset = nApplied + (bScrollLeft ? -kKTRibbonScrollStep : kKTRibbonScrollStep);
  if (nOffset < 0) nOffset = 0;
  // Only the lower end is limited here. At offset 0 a further step left is cut back to 0 and ends
  // here without a layout.
  if (nOffset == m_nGroupsScrollPos) return;
  m_nGroupsScrollPos = nOffset;
  RecalcLayoutNow();
}
