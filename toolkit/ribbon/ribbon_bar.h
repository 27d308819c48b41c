// CKTRibbonBar: the command bar that takes a frame's menu-bar place with a
// ribbon: an optional system button, a quick-access toolbar, a strip of
// tabs (the control tab), the groups of the selected tab and, when the
// ribbon paints the frame, the caption. The manager makes one when its
// replaceable menu-bar class is this one.
//
// Layout (ribbon_bar_layout.cpp): the bar is as high as its caption band,
// tab row and groups band (and the quick access below it); a committed
// layout places the system button, the tab-row controls, the quick-access
// controls, the tab strip and the selected tab's groups. Drawing follows
// the ribbon's order (face, caption, groups area, tab strip, groups, own
// controls, customise marks) with the ribbon paint manager of the bar's
// paint manager.
//
// Its controls collection is a CKTRibbonControls: after construction it
// holds the two group scroll buttons, the quick-access popup (9603), the
// quick-access more popup (9611) and the control tab (9604). The system
// button goes in at index 0, quick-access copies after it.
//
// Files: ribbon_bar.cpp (construction, tabs, options, heights, removal),
// ribbon_bar_layout.cpp (heights, docking size, placement, groups),
// ribbon_bar_paint.cpp (drawing), ribbon_bar_caption.cpp (the frame hook,
// caption buttons, the caption's non-client answers),
// ribbon_bar_mouse.cpp (mouse, wheel, minimising, context menus, customise
// drops), ribbon_bar_keyboard.cpp (keys and keyboard tips),
// ribbon_popups.cpp (the tab and group popups),
// ribbon_context_headers.cpp (the context headers), ribbon_controls.cpp
// (the collections), ribbon_bar_controls.cpp (the popups and the system
// button), ribbon_scrollable_bar.cpp, the quick access and its menus
// (ribbon_quick_access*.cpp, ribbon_bar_context_menu.cpp), the saved state
// (ribbon_state.cpp); ribbon_internal.h maps them.
#pragma once

#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/ribbon/ribbon_controls.h"
#include "toolkit/ribbon/ribbon_scrollable_bar.h"
#include "toolkit/ribbon/ribbon_tab.h"

class CKTOffice2007FrameHook;
class CKTRibbonControlTab;
class CKTRibbonControlSystemButton;
class CKTRibbonPaintManager;
class CKTRibbonTabPopupToolBar;

// Ids of the ribbon's own controls.
#define KT_ID_RIBBON_QUICKACCESS 9603
#define KT_ID_RIBBON_QUICKACCESS_MORE 9611
// The site hears that the ribbon was minimised or restored: wParam the
// ribbon bar, lParam 0.
#define WM_KT_RIBBONMINIMIZED 0x286D
// The bar's Flags: stretched alone in its row (0x40) and 0x400.
#define KT_RIBBON_BAR_FLAGS 0x440
// The context menus: of the quick-access customise button, of any other
// control; their items, and the menu-resource ids of three items that take
// the ids 9607, 9608 and 9610 when the menu is built.
#define KT_IDR_RIBBON_QUICKACCESS_MENU 9601
#define KT_IDR_RIBBON_CONTROL_MENU 9602
#define KT_ID_RIBBON_QUICKACCESS_REMOVE 9605
#define KT_ID_RIBBON_QUICKACCESS_ADD 9606
#define KT_ID_RIBBON_QUICKACCESS_CUSTOMIZE 9607
#define KT_ID_RIBBON_QUICKACCESS_BELOW 9608
#define KT_ID_RIBBON_QUICKACCESS_ABOVE 9610
#define KT_ID_RIBBON_MINIMIZE 9612
#define KT_ID_RIBBON_QUICKACCESS_COMMANDS 9613
#define KT_ID_RIBBON_QUICKACCESS_HEADING 9614
#define KT_ID_RIBBON_QUICKACCESS_MORE_COMMANDS 9616
#define KT_ID_RIBBON_QUICKACCESS_SHOW_BELOW 9617
#define KT_ID_RIBBON_QUICKACCESS_SHOW_ABOVE 9618
// The string of the customise item where the ribbon does not offer quick-
// access customisation (also the customise sheet's title).
#define KT_IDS_RIBBON_CUSTOMIZE 9161

class CKTRibbonBar : public CKTMenuBar, public CKTRibbonScrollableBar {
  DECLARE_SERIAL(CKTRibbonBar)

 public:
  // The quick-access button of the controls that did not fit.
  class CControlQuickAccessMorePopup : public CKTControlPopup {
   public:
    CControlQuickAccessMorePopup();
    // (control height × 13 / 22, control height).
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    // Opening builds a new popup of the hidden copies (ribbon_quick_access.cpp).
    BOOL OnSetPopup(BOOL bPopup) override;
  };
  // One check item of the customise menu: a default quick-access command,
  // checked while the toolbar holds a copy of it. Executing it removes that
  // copy, or appends a new one (ribbon_quick_access.cpp).
  class CControlQuickAccessCommand : public CKTControlButton {
   public:
    CControlQuickAccessCommand(CKTRibbonQuickAccessControls* pQuickAccessControls, CKTControl* pDefault);
    ~CControlQuickAccessCommand() override;
    void OnExecute() override;
    CKTControl* GetDefaultControl() const { return m_pDefault; }
    CKTControl* GetPresentCopy() const { return m_pCopy; }

   private:
    CKTRibbonQuickAccessControls* m_pQuickAccessControls;  // the ribbon's, not referenced
    CKTControl* m_pDefault;                                 // referenced
    CKTControl* m_pCopy;                                    // referenced; null when absent
  };

  CKTRibbonBar();
  ~CKTRibbonBar() override;

  // ---- Tabs (ribbon_bar.cpp)
  CKTRibbonTab* InsertTab(int nIndex, LPCTSTR lpszCaption, int nId);
  CKTRibbonTab* AddTab(LPCTSTR lpszCaption, int nId);
  // The caption from a string resource; a string with newlines holds the
  // fields 0 to 3: 2 the caption (1 when 2 is empty), 1 the tooltip, 3
  // the keyboard tip. The id is the string id.
  CKTRibbonTab* InsertTabFromResource(int nIndex, UINT nIDString);
  CKTRibbonTab* AddTabFromResource(UINT nIDString);
  CKTRibbonTab* GetTab(int nIndex) const;
  int GetTabCount() const;
  CKTRibbonTab* FindTab(int nId) const;
  void RemoveTab(int nIndex);
  void RemoveAllTabs();
  CKTRibbonTab* GetSelectedTab() const;
  int GetSelectedTabIndex() const;
  void SelectTab(int nIndex);
  // Hide flag 0x80 on every group control outside the tab's visible groups
  // (all of them while minimised); offset 0.
  void ShowTabGroups(CKTRibbonTab* pTab);
  // The first group with the id, searching the tabs in order.
  CKTRibbonGroup* FindGroup(int nId) const;

  // ---- Options; each setter lays the bar out again on a change
  void SetGroupsVisible(BOOL bVisible);
  // The option is on, a tab is selected and the ribbon is not minimised.
  BOOL IsGroupsVisible() const;
  void SetTabsVisible(BOOL bVisible);
  BOOL IsTabsVisible() const { return m_bTabsVisible; }
  void ShowQuickAccessBelowRibbon(BOOL bBelow);
  BOOL IsQuickAccessBelowRibbon() const { return m_bQuickAccessBelow; }
  void ShowQuickAccess(BOOL bShow);
  BOOL IsQuickAccessVisible() const { return m_bQuickAccessVisible; }
  BOOL IsMinimized() const { return m_bMinimized; }
  BOOL IsFrameThemeEnabled() const { return m_pFrameHook != nullptr; }
  // A frame hook exists and composition draws its frame.
  BOOL IsDwmEnabled() const;
  BOOL IsCaptionVisible() const { return m_pFrameHook != nullptr || m_bShowCaptionAlways; }
  void SetFontHeight(int nFontHeight);
  int GetFontHeight() const;
  BOOL IsAllowDuplicateQuickAccessControls() const { return m_bAllowDuplicates; }
  void AllowDuplicateQuickAccessControls(BOOL bAllow) { m_bAllowDuplicates = bAllow; }
  BOOL IsAllowQuickAccessCustomization() const { return m_bAllowQuickAccessCustomization; }
  void AllowQuickAccessCustomization(BOOL bAllow) { m_bAllowQuickAccessCustomization = bAllow; }
  BOOL IsAllowMinimize() const { return m_bAllowMinimize; }
  void AllowMinimize(BOOL bAllow) { m_bAllowMinimize = bAllow; }
  int GetMinimumVisibleWidth() const { return m_nMinVisibleWidth; }
  void SetMinimumVisibleWidth(int nWidth) { m_nMinVisibleWidth = nWidth; }
  int GetMinimumVisibleHeight() const { return m_nMinVisibleHeight; }
  void SetMinimumVisibleHeight(int nHeight) { m_nMinVisibleHeight = nHeight; }
  int GetGroupsHeightOverride() const { return m_nGroupsHeightOverride; }
  void SetGroupsHeight(int nHeight) { m_nGroupsHeightOverride = nHeight; }
  int GetGroupControlsHeightOverride() const { return m_nGroupControlsHeightOverride; }
  void SetGroupControlsHeight(int nHeight) { m_nGroupControlsHeightOverride = nHeight; }
  int GetQuickAccessIconId() const { return m_nQuickAccessIconId; }
  void SetQuickAccessIconId(int nId) { m_nQuickAccessIconId = nId; }
  int GetQuickAccessHeight() const { return m_nQuickAccessHeight; }
  // 0 without the caption; else the paint manager's caption height, raised
  // to the quick access and the tab row - 2 while the quick access is in
  // the caption.
  int GetCaptionHeight() const;
  int GetFrameBorderTop() const;
  // The ribbon's button height + 4, raised to each visible quick-access
  // control's height + 4.
  int CalcQuickAccessHeight();
  // The width a large image has: the icon width when the bar has a button
  // size, else the options' large icons, else twice the icon width.
  int GetLargeImageWidth() const;
  // A group left its collapsed state: the command-UI pass runs after the
  // layout.
  void SetUpdateUIAfterLayout() { m_bUpdateUIAfterLayout = TRUE; }
  BOOL IsUpdateUIAfterLayout() const { return m_bUpdateUIAfterLayout; }
  // Lays out at once when the bar has a window.
  void RecalcLayoutNow();
  BOOL IsRibbonShown() const { return m_bRibbonShown; }

  // ---- Parts and services
  // The system button, made once: at index 0, with the id when > 0, and a
  // system popup bar of this bar's command bars.
  CKTControlPopup* AddSystemButton(int nId = 0);
  CKTRibbonQuickAccessControls* GetQuickAccessControls() const { return m_pQuickAccessControls; }
  CKTRibbonControlTab* GetControlTab() const { return m_pControlTab; }
  CKTControlPopup* GetSystemButton() const { return m_pSystemButton; }
  CKTControlPopup* GetQuickAccessPopup() const { return m_pQuickAccessPopup; }
  CKTControlPopup* GetQuickAccessMorePopup() const { return m_pQuickAccessMorePopup; }
  CKTOffice2007FrameHook* GetFrameHook() const { return m_pFrameHook; }
  CKTRibbonTabContextHeaders* GetContextHeaders() const { return m_pContextHeaders; }
  // The controls collection forgets a system button it removed.
  void ForgetSystemButton(CKTControl* pControl) {
    if (pControl == m_pSystemButton) m_pSystemButton = nullptr;
  }
  // The system button's popup is a backstage view that is open
  // (ribbon_backstage.cpp).
  BOOL IsBackstageVisible() const;
  // The quick-access popups, or a control of the quick-access collection
  // outside a group.
  BOOL IsQuickAccessControl(CKTControl* pControl) const;
  CKTRibbonPaintManager* GetRibbonPaintManager() const;
  CKTTabPaintManager* GetTabPaintManager() const;
  // Called by the control tab when it learnt that a tab is about to change
  // (a non-zero answer vetoes) and after it changed.
  LRESULT NotifyTab(int nCode, CKTRibbonTab* pTab);

  // ---- Quick access and the context menu (ribbon_quick_access*.cpp,
  // ribbon_bar_context_menu.cpp)
  // WM_COMMAND 9608 to 9610: popups closed; 9608 puts the toolbar below the
  // ribbon, the others above.
  afx_msg void OnQuickAccessPositionCommand(UINT nID);
  // Message 0x2862 from the context menu's items: 9605 removes the target
  // (the item's Tag), 9606 adds a copy, 9607 asks the site to customise,
  // 9612 toggles minimised; other ids of 9000-10000 are not handled (0);
  // any other id goes on to the command bars' site (1).
  afx_msg LRESULT OnCustomizeCommand(WPARAM wParam, LPARAM lParam);
  // A copy of the control appended to the quick-access toolbar, shown, its
  // style 2 for galleries and popups, else 0, and the quick-access icon id
  // when it has no 16-pixel image. Null for a control refused.
  CKTControl* AddQuickAccessCopy(CKTControl* pControl);

  // ---- State (ribbon_state.cpp)
  // The three flags, the customisable bar's own keys, system button and
  // tabs, then the quick-access controls.
  void DoPropExchange(CKTPropExchange* pPX) override;
  // Quick access below and minimised (a minimised copy selects no tab); a
  // customisable other's bar, tabs and system button; copies of its
  // quick-access controls.
  void Copy(CKTCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTCommandBar* Clone(BOOL bRecursive) override;
  // The loaded bar is copied in (RestoreState).
  void MergeLoadedBar(CKTToolBar* pLoaded, BOOL bSilent) override;
  // A ribbon is saved even when nothing changed.
  BOOL ShouldSaveControls() override { return TRUE; }
  void GenerateCommandBarList(DWORD& nID, CKTCommandBarList* pCommandBarList,
                              CKTCommandBarsExchangeParam* pParam) override;
  void RestoreCommandBarList(CKTCommandBarList* pCommandBarList) override;
  // The site hears 0x2864; the menu, the command-UI pass and the layout
  // follow.
  void Reset(BOOL bShowWarning) override;

  // ---- Rectangles of the last layout (client coordinates)
  CRect GetTabControlRect() const { return m_rcTabControl; }
  CRect GetGroupsRectField() const { return m_rcGroups; }
  CRect GetCaptionRect() const { return m_rcCaption; }
  CRect GetCaptionTextRect() const { return m_rcCaptionText; }
  CRect GetHeaderRect() const { return m_rcHeader; }
  CRect GetQuickAccessRect() const { return m_rcQuickAccess; }
  // Where the layout puts these; the context headers are tested on them.
  void SetCaptionRects(const CRect& rcCaption, const CRect& rcHeader, const CRect& rcCaptionText) {
    m_rcCaption = rcCaption;
    m_rcHeader = rcHeader;
    m_rcCaptionText = rcCaptionText;
  }
  void SetQuickAccessRect(const CRect& rc) { m_rcQuickAccess = rc; }

  // ---- Caption and frame (ribbon_bar_caption.cpp)
  // On: a frame hook attached to the command bars' site. Off: the caption
  // buttons go, the hook is deleted (detaching it) and the bar laid out.
  void EnableFrameTheme(BOOL bEnable = TRUE);
  // The bar's non-client code at a client point: 0 none, HTCAPTION,
  // HTSYSMENU or HTTOP; 0 in customise mode or without a frame hook.
  int HitTestCaption(CPoint point) const;
  // The caption's mouse actions for a hit code; TRUE when the frame took
  // the click.
  BOOL OnCaptionLButtonDown(int nHit, CPoint point);
  BOOL OnCaptionLButtonDblClk(int nHit, CPoint point);
  BOOL OnCaptionRButtonUp(int nHit, CPoint point);
  // The caption button of a system command in the bar's controls, or null.
  CKTControl* FindCaptionButton(int nId) const;

  // ---- Mouse (ribbon_bar_mouse.cpp)
  // The wheel over the ribbon or one of its children switches tabs; FALSE
  // over a disabled frame or elsewhere.
  BOOL ProcessMouseWheel(BOOL bForward);
  void SwitchTab(BOOL bForward);
  // The context menu of a control at a client point of the control's bar.
  void ShowContextMenu(CPoint point, CKTControl* pControl);
  BOOL IsSelectedTabClicked() const { return m_bSelectedTabClicked; }

  // ---- Keyboard (ribbon_bar_keyboard.cpp)
  // Alt, Alt+digit and tab mnemonics; TRUE when the ribbon took the key.
  BOOL HandleFrameMnemonic(UINT nKey);

  // ---- Context headers (ribbon_context_headers.cpp)
  // Rebuilds the headers from the tabs and fits them into the caption.
  void RepositionContextHeaders();
  // Fits the headers between two edges; FALSE when they do not fit.
  BOOL ArrangeContextHeaders(int nLeft, int nRight);

  // ---- Its own virtual operations, in this order
  virtual void SetMinimized(BOOL bMinimized);
  // The ribbon paint manager's tab height with the tabs shown, else 2.
  virtual int GetTabsHeight() const;
  virtual int GetGroupsAreaHeight() const;
  virtual int GetGroupControlsHeight() const;
  virtual int GetGroupsHeight() const;
  virtual BOOL IsAllowQuickAccessControl(CKTControl* pControl);
  virtual LRESULT OnTabChanging(CKTRibbonTab* pTab);
  virtual void OnTabChanged(CKTRibbonTab* pTab);
  // The popup of a minimised ribbon's tab; null until the popups come.
  virtual CKTRibbonTabPopupToolBar* CreateTabPopupToolBar(CKTRibbonTab* pTab);
  // The context menu of a control; null until the quick-access menus come.
  virtual CKTPopupBar* CreateContextMenu(CKTControl* pControl);
  virtual CKTPopupBar* CreateMoreQuickAccessPopup();

  // ---- The command bar's operations
  BOOL IsRibbonBar() const override { return TRUE; }
  // A change of the shown state lets the frame hook lay the frame out.
  void SetVisible(BOOL bVisible) override;
  void RefreshSysButtons() override;
  void FindDropIndex(CKTControl* pDataObject, CPoint pt, CRect* pRect, int* pIndex, BOOL* pbAfter) override;
  void OnCustomizeDrop(CKTControl* pDataObject, DROPEFFECT* pDropEffect, CPoint ptDrop, CPoint ptDrag) override;
  void OnPopupRButtonUp(CKTCommandBar* pCommandBar, CPoint point) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
  BOOL PreviewMnemonicKey(UINT nKey) override { return HandleFrameMnemonic(nKey); }
  BOOL HandleNavigationKey(int nKey) override;
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  BOOL SetTrackingMode(int bMode, BOOL bSelection = TRUE, BOOL bKeyboard = FALSE) override;
  void EnsureVisible(CKTControl* pControl) override;
  // -1 unless the backstage view is open.
  int IsControlEnabled(const CKTControl* pControl) const override;
  void CreateKeyboardTips() override;
  void OnKeyboardTip(CKTCommandBarKeyboardTip* pTip) override;
  CSize GetIconSize() const override;
  CSize GetButtonSize() const override;
  BOOL IsKeyboardCuesVisible() const override;
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  void OnRemoved() override;
  // Hidden (length, 0) when the frame is below the minimum size; else the
  // ribbon's height, placing everything when committed.
  CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0) override;

  // ---- The scrollable base's operations
  void ScrollGroups(BOOL bScrollLeft) override;
  CRect GetGroupsRect() const override { return m_rcGroups; }
  CKTRibbonGroup* HitTestGroup(CPoint point) const override;
  CKTRibbonGroups* GetShownGroups() const override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSysColorChange();
  // Caption and frame (ribbon_bar_caption.cpp).
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  // Mouse (ribbon_bar_mouse.cpp).
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // Detaches and deletes the frame hook, when there is one.
  void DeleteFrameHook();
  // Adds, removes or places one caption button in the header rectangle.
  void AddCaptionButton(int nId, BOOL bShown, BOOL bEnabled, CRect& rcHeader);
  // The move blocked for the group highlight and the strip's hot tab.
  BOOL IsRibbonMouseBlocked() const;

  // Removes every header and the tabs' links to them.
  void ClearContextHeaders();
  // Section "SystemButton" of the state (ribbon_state.cpp).
  void ExchangeSystemButton(CKTPropExchange* pPX);
  // The placement of a committed layout (ribbon_bar_layout.cpp).
  void RepositionControls(int cx, int cy);
  void RepositionGroups(CDC* pDC, CRect rcGroups);
  void RepositionCaptionButtons();
  // Steps of DrawCommandBar (ribbon_bar_paint.cpp).
  void DrawGroups(CDC* pDC, CRect rcClipBox);
  void DrawOwnControls(CDC* pDC, CRect rcClipBox);
  void DrawCustomizeMarks(CDC* pDC);

  CRect m_rcTabControl{0, 0, 0, 0};
  CRect m_rcGroups{0, 0, 0, 0};
  CRect m_rcCaption{0, 0, 0, 0};
  CRect m_rcCaptionText{0, 0, 0, 0};
  CRect m_rcHeader{0, 0, 0, 0};
  CRect m_rcQuickAccess{0, 0, 0, 0};
  BOOL m_bRibbonShown = TRUE;
  BOOL m_bGroupsVisible = TRUE;
  BOOL m_bTabsVisible = TRUE;
  BOOL m_bQuickAccessBelow = FALSE;
  BOOL m_bQuickAccessVisible = TRUE;
  BOOL m_bAllowDuplicates = FALSE;
  BOOL m_bAllowQuickAccessCustomization = TRUE;
  BOOL m_bUpdateUIAfterLayout = FALSE;
  int m_nQuickAccessHeight = 0;
  BOOL m_bAllowMinimize = TRUE;
  CKTRibbonQuickAccessControls* m_pQuickAccessControls;  // owned, referenced
  CKTRibbonControlTab* m_pControlTab;                     // in the controls
  CKTControlPopup* m_pQuickAccessPopup;                   // in the controls
  CKTControlPopup* m_pQuickAccessMorePopup;               // in the controls
  CKTControlPopup* m_pSystemButton = nullptr;             // in the controls
  BOOL m_bSelectedTabClicked = FALSE;
  int m_nMinVisibleWidth = 250;
  int m_nMinVisibleHeight = -1;  // -1: the minimum width decides
  CKTOffice2007FrameHook* m_pFrameHook = nullptr;  // owned; none until the frame hook comes
  CKTRibbonTabContextHeaders* m_pContextHeaders;   // owned
  int m_nGroupsHeightOverride = 0;
  int m_nGroupControlsHeightOverride = 0;
  BOOL m_bMinimized = FALSE;
  BOOL m_bShowCaptionAlways = TRUE;
  CString m_strCaptionText;
  int m_nQuickAccessIconId = -1;
};

// A caption button of the frame the ribbon paints: its id is the system
// command it stands for; temporary, Flags 0x1A.
class CKTRibbonBarControlCaptionButton : public CKTControlButton {
  DECLARE_DYNAMIC(CKTRibbonBarControlCaptionButton)

 public:
  explicit CKTRibbonBarControlCaptionButton(CKTOffice2007FrameHook* pFrameHook);
  // WM_SYSCOMMAND with the id to the site.
  void OnExecute() override;
  void Draw(CDC* pDC) override;
  BOOL IsCustomizeMovable() const override { return FALSE; }
  CKTOffice2007FrameHook* GetFrameHook() const { return m_pFrameHook; }

 protected:
  CKTOffice2007FrameHook* m_pFrameHook;  // not owned
};

// The quick-access customise button: temporary, Flags 0x18.
class CKTRibbonBarControlQuickAccessPopup : public CKTControlPopup {
  DECLARE_SERIAL(CKTRibbonBarControlQuickAccessPopup)

 public:
  CKTRibbonBarControlQuickAccessPopup();
  // (control height × 13 / 22, control height).
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  BOOL IsCustomizeMovable() const override { return FALSE; }
  CKTControl* Clone(BOOL bRecursive) override;
  // Opening builds the root ribbon's context menu for this button
  // (ribbon_quick_access.cpp).
  BOOL OnSetPopup(BOOL bPopup) override;
};

// The system (application) button at the left of the tab row.
class CKTRibbonControlSystemButton : public CKTControlPopup {
  DECLARE_SERIAL(CKTRibbonControlSystemButton)

 public:
  CKTRibbonControlSystemButton();
  // The base size; shown as an ordinary button (an effective style), at
  // least 56 × 23.
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  BOOL IsCloseOnDoubleClick() const { return m_bCloseOnDoubleClick; }
  void SetCloseOnDoubleClick(BOOL bClose) { m_bCloseOnDoubleClick = bClose; }
  // Closes the popups; a top-level site with close on double click and a
  // button without an effective style is sent SC_CLOSE, else the button
  // executes as on a click (ribbon_system_popup.cpp).
  BOOL OnLButtonDblClk(CPoint point) override;
  // On a ribbon with caption and tabs shown, the system popup overlaps the
  // button's lower 18 pixels.
  void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

 protected:
  BOOL m_bCloseOnDoubleClick = TRUE;
};

// The system button's popup: wide borders for its bands, no gripper.
class CKTRibbonSystemPopupBar : public CKTPopupBar {
  DECLARE_SERIAL(CKTRibbonSystemPopupBar)

 public:
  CKTRibbonSystemPopupBar();
  // The bar's own borders, not the paint manager's (ribbon_system_popup.cpp).
  CRect GetBorders() override;
  void FillCommandBarEntry(CDC* pDC) override;
  // The popup layout without the bottom-band buttons, which are then placed
  // right-aligned in the bottom border band.
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

 protected:
  // The system button drawn over the popup's corner stays reachable.
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()
};

// The ribbon bar of a command bar, or null.
CKTRibbonBar* KTGetRibbonBar(CKTCommandBar* pBar);
