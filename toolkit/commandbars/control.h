// CKTControl: the base of every item of a command bar (buttons and popups,
// combo boxes and edits, the extended controls, the bars' own service
// buttons, and elsewhere in the toolkit the ribbon's and the customise
// sheet's controls). A control is not a window: it lives in one bar's
// controls collection, takes its rectangle from that bar's layout, is
// measured and drawn by the paint manager, and reacts to the mouse and
// keyboard events its bar forwards. Reference counted: the collection holds
// one reference.
//
// Every displayed property follows one rule: the control's own value when
// set, else that of the action it is linked to (several controls of one
// command share one action). A click becomes a command through OnExecute:
// message 0x2862 with notification code 100 to the owner site first, and
// WM_COMMAND when the site does not answer.
//
// control_internal.h maps the files. The clicks, hover and popups of
// buttons and popup controls live in their classes (control_button.h).
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/com/ole_dragdrop.h"
#include "toolkit/commandbars/command_bars_defs.h"
#include "toolkit/foundation/accessible.h"

class CKTCommandBar;
class CKTCommandBarList;
class CKTCommandBars;
class CKTControl;
class CKTControlAction;
class CKTControls;
class CKTImageManager;
class CKTImageManagerIcon;
class CKTPaintManager;
class CKTPropExchange;
class CKTRibbonGroup;
struct CKTCommandBarsExchangeParam;


// Control types.
enum KTControlType {
  ktControlNone = 0,
  ktControlButton = 1,
  ktControlPopup = 2,
  ktControlButtonPopup = 3,
  ktControlSplitButtonPopup = 4,
  ktControlComboBox = 5,
  ktControlEdit = 6,
  ktControlCustom = 7,
  ktControlLabel = 8,
  ktControlCheckBox = 9,
  ktControlGallery = 10,
  ktControlRadioButton = 11,
};

// Whether a control type opens a popup bar.
inline BOOL KTIsPopupControlType(int nType) {
  return nType == ktControlPopup || nType == ktControlButtonPopup || nType == ktControlSplitButtonPopup;
}

// Selected states.
enum KTControlSelected {
  ktSelectedNone = 0,
  ktSelectedHot = 1,          // hot by mouse
  ktSelectedKeyForward = 2,   // selected by keyboard moving forward
  ktSelectedKeyBackward = 3,  // by keyboard moving backward
  ktSelectedSplitCommand = 4, // the command part of a split button is hot
  ktSelectedSplitDropDown = 5,// its drop-down part is hot
};

// Whether a selected state was set from the keyboard.
inline BOOL KTIsKeyboardSelected(int nSelected) {
  return nSelected == ktSelectedKeyForward || nSelected == ktSelectedKeyBackward;
}

// Button styles.
enum KTButtonStyle {
  ktButtonAutomatic = 0,
  ktButtonCaption = 1,         // caption only
  ktButtonIcon = 2,            // icon only
  ktButtonIconAndCaption = 3,
  ktButtonLarge = 4,           // icon with the caption below, in a column of its own
  ktButtonCaptionAndDescription = 5,
};

// Hide flags: why a control is not shown.
#define KT_HIDE_HIDDEN 0x01        // SetVisible(FALSE)
#define KT_HIDE_WRAP 0x02          // did not fit the layout
#define KT_HIDE_SCROLL 0x08        // scrolled out of a cut popup
#define KT_HIDE_CUSTOMIZE 0x10     // removed by the user
#define KT_HIDE_RARELY_USED 0x20   // rarely used, until the popup expands
#define KT_HIDE_DOCTEMPLATE 0x40   // not shown for the active document template
// The hide flags a copy does not take.
#define KT_HIDE_LAYOUT_BITS (KT_HIDE_WRAP | 0x04 | KT_HIDE_SCROLL | KT_HIDE_RARELY_USED)

// Control flags.
#define KT_CONTROLFLAG_RIGHT_ALIGN 0x01  // pushed to the far end of the last row
#define KT_CONTROLFLAG_SKIP_FOCUS 0x02   // skipped by keyboard navigation
#define KT_CONTROLFLAG_MANUAL_UPDATE 0x08  // the command-UI pass leaves it alone
#define KT_CONTROLFLAG_NO_MOVABLE 0x10   // not movable in customise mode
#define KT_CONTROLFLAG_STRETCHED 0x20    // takes a share of the free length of its row
#define KT_CONTROLFLAG_POPUP_TOOLTIP 0x40  // shows its tooltip also in a popup bar
#define KT_CONTROLFLAG_WRAP 0x80         // always starts a row (toolbars) or column (popups)

// The command-map code with which the manager asks a control to redraw
// (id 1) when the customise selection moves on or off it.
#define KT_CONTROL_REDRAW_CODE (-2)
#define KT_CONTROL_REDRAW_ID 1

// The notification code of an executed control (message 0x2862).
#define KT_CONTROL_NOTIFY_EXECUTE 100

// The record of message 0x2862: a notification header and the control.
struct NMKTCONTROL {
  NMHDR hdr;
  CKTControl* pControl;
};

// The action properties a linked control hears of.
enum KTActionProperty {
  ktActionEnabled = 0,
  ktActionVisible = 2,
  ktActionCaption = 3,
  ktActionEditHint = 4,
};

class CKTControl : public CCmdTarget, public CKTAccessible {
  DECLARE_SERIAL(CKTControl)

 public:
  // The resource ids of the document templates a control is shown (or
  // hidden) with.
  class CDocTemplateMap : public CMap<UINT, UINT, BOOL, BOOL> {
   public:
    CDocTemplateMap() : CMap<UINT, UINT, BOOL, BOOL>(10) {}
    void Copy(const CDocTemplateMap& other);
  };

  CKTControl();
  ~CKTControl() override;

  // ---- Effective values: own, else the action's (control.cpp)
  // CustomStyle when set, else Style when set, else the parent's default.
  int GetStyle() const;
  // The parent's override, else Enabled, else (-1) the action's.
  BOOL GetEnabled() const;
  int GetCheckState() const;
  int GetChecked() const { return GetCheckState(); }
  int GetIconId() const;
  int GetHelpId() const;
  CString GetShortcutText() const;
  CString GetKeyboardTip() const;
  CString GetCategory() const;

  // ---- Texts and ids
  // Splits a caption at its tab (the rest is the automatic shortcut text).
  void SetCaption(LPCTSTR lpszCaption);
  void SetCaptionFromResource(UINT nIDString);
  // The prompt format: description \n tooltip \n caption \n keyboard tip.
  void SetPrompt(LPCTSTR lpszPrompt);
  // Stores the id, taking the prompt of its string resource.
  void SetID(int nId);
  int GetID() const { return m_nId; }
  void SetCustomCaption(LPCTSTR lpszCaption);
  CString GetCustomCaption() const { return m_strCustomCaption; }
  CString GetOwnCaption() const { return m_strCaption; }
  void SetTooltip(LPCTSTR lpszText) { m_strTooltipText = lpszText ? lpszText : ""; }
  void SetDescription(LPCTSTR lpszText) { m_strDescriptionText = lpszText ? lpszText : ""; }
  void SetShortcutText(LPCTSTR lpszText) { m_strShortcutText = lpszText ? lpszText : ""; }
  CString GetOwnShortcutText() const { return m_strShortcutText; }
  CString GetShortcutTextAuto() const { return m_strShortcutTextAuto; }
  void SetShortcutTextAuto(LPCTSTR lpszText) { m_strShortcutTextAuto = lpszText ? lpszText : ""; }
  CString GetParameter() const { return m_strParameter; }
  void SetParameter(LPCTSTR lpszParameter) { m_strParameter = lpszParameter ? lpszParameter : ""; }
  void SetKeyboardTip(LPCTSTR lpszText) { m_strKeyboardTip = lpszText ? lpszText : ""; }
  void SetCategory(LPCTSTR lpszCategory) { m_strCategory = lpszCategory ? lpszCategory : ""; }

  // ---- Plain fields
  DWORD_PTR GetTag() const { return m_nTag; }
  void SetTag(DWORD_PTR nTag) { m_nTag = nTag; }
  int GetIndex() const { return m_nIndex; }
  int GetType() const { return m_nType; }
  void SetType(int nType) { m_nType = nType; }
  int GetOwnIconId() const { return m_nIconId; }
  void SetIconId(int nIconId) { m_nIconId = nIconId; }
  void SetHelpId(int nHelpId) { m_nHelpId = nHelpId; }
  int GetCustomIconId() const { return m_nCustomIconId; }
  void SetCustomIconId(int nId) { m_nCustomIconId = nId; }
  BOOL GetBeginGroup() const { return m_bBeginGroup; }
  BOOL GetWrap() const { return m_bWrap; }
  void SetWrap(BOOL bWrap) { m_bWrap = bWrap; }
  int GetOwnEnabled() const { return m_bEnabled; }
  int GetOwnCheckState() const { return m_nChecked; }
  void SetPressed(int nPressed) { m_nPressed = nPressed; }
  BOOL IsTemporary() const { return m_bTemporary; }
  void SetTemporary(BOOL bTemporary) { m_bTemporary = bTemporary; }
  CRect GetRect() const { return m_rcControl; }
  CRect GetRowRect() const { return m_rcRow; }
  void SetRowRect(const CRect& rc) { m_rcRow = rc; }
  DWORD GetHideFlags() const { return m_dwHideFlags; }
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
  CKTControls* GetControls() const { return m_pControls; }
  CKTCommandBar* GetParent() const { return m_pParent; }
  CKTControlAction* GetAction() const { return m_pAction; }
  BOOL IsRarelyUsed() const { return m_bRarelyUsed; }
  // Clearing the mark also clears hide flag 0x20.
  void SetRarelyUsed(BOOL bRarelyUsed);
  BOOL IsDefaultItem() const { return m_bDefaultItem; }
  // A change delays the parent's layout.
  void SetDefaultItem(BOOL bDefaultItem);
  int GetOwnStyle() const { return m_nStyle; }
  void SetStyle(int nStyle);
  int GetCustomStyle() const { return m_nCustomStyle; }
  void SetCustomStyle(int nStyle) { m_nCustomStyle = nStyle; }
  // The style a ribbon group's layout gives the control (0 none); GetStyle
  // takes it after the custom and the own style.
  int GetBuiltInStyle() const { return m_nBuiltInStyle; }
  void SetBuiltInStyle(int nStyle) { m_nBuiltInStyle = nStyle; }
  // The ribbon group the control belongs to, or null (not referenced).
  CKTRibbonGroup* GetRibbonGroup() const { return m_pRibbonGroup; }
  void SetRibbonGroup(CKTRibbonGroup* pGroup) { m_pRibbonGroup = pGroup; }
  BOOL GetCloseSubMenuOnClick() const { return m_bCloseSubMenuOnClick; }
  void SetCloseSubMenuOnClick(BOOL bClose) { m_bCloseSubMenuOnClick = bClose; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetExecuteOnPressInterval() const { return m_nExecuteOnPressInterval; }
  void SetExecuteOnPressInterval(int nInterval) { m_nExecuteOnPressInterval = nInterval; }
  CSize GetOwnIconSize() const { return m_szIcon; }
  void SetIconSize(CSize size) { m_szIcon = size; }
  CDocTemplateMap& GetDocTemplatesAssigned() { return m_mapDocTemplatesAssigned; }
  CDocTemplateMap& GetDocTemplatesExcluded() { return m_mapDocTemplatesExcluded; }

  // ---- Visibility and layout requests
  // Sets or clears hide flag 0x01, delaying the layout on a change.
  void SetVisible(BOOL bVisible);
  // Clears the three customisations; -1 when there were none, else the
  // parent's new layout.
  int ResetCustomization();
  void SetCustomIcon(HICON hIcon);
  void DelayLayout();
  void DelayRedrawParent();
  // The parent redraws the control's rectangle when the control is visible.
  void RedrawParent(BOOL bAnimate = TRUE);
  BOOL IsCustomizeMode() const;
  CKTPaintManager* GetPaintManager() const;
  CKTImageManager* GetImageManager() const;
  // The command bars of the parent bar, else of the collection.
  CKTCommandBars* GetCommandBars() const;

  // ---- Commands and notifications (control_execute.cpp)
  // Message 0x2862 with the code to the site (else the owner site); unless
  // answered and the site is not the parent bar, the site's command map
  // hears the notification. Returns the answer.
  LRESULT NotifySite(CWnd* pSite, int nCode, NMHDR* pRecord);
  LRESULT NotifySiteEx(int nCode, NMHDR* pRecord);
  LRESULT NotifyCode(int nCode) { return NotifySiteEx(nCode, nullptr); }
  // Code 100 to the window, else WM_COMMAND with the id.
  void ExecuteTo(CWnd* pWnd);
  // The control an update handler's command-UI object stands for.
  static CKTControl* FromUI(CCmdUI* pCmdUI);
  BOOL IsCursorOver() const;
  // The control lies in the caption of a ribbon drawn on the composited
  // frame (the ribbon's files answer it).
  BOOL IsInRibbonCaption() const;

  // ---- Virtual operations, in this order after the command target's own
  virtual CString GetCaption() const;
  virtual CString GetDescription() const;
  virtual CString GetTooltip() const;
  virtual void SetBeginGroup(BOOL bBeginGroup);
  virtual void SetEnabled(int bEnabled);
  virtual void OnEnabledChanged();
  virtual void SetChecked(int nChecked);
  virtual int GetSelected() const;
  virtual void SetFocused(BOOL bFocused);
  virtual BOOL IsFocused() const;
  virtual int GetPressed() const;
  virtual void SetRect(CRect rcControl);
  // FALSE for an invisible action; else no hide flag outside dwSkip.
  virtual BOOL IsVisible(DWORD dwSkip = 0) const;
  virtual BOOL IsCaptionVisible() const;
  virtual BOOL Compare(CKTControl* pOther);
  // The popup bar of popup controls; null here.
  virtual CKTCommandBar* GetCommandBar() const;
  virtual BOOL IsFaceDrawingSkipped() const;
  virtual void SetHideFlags(DWORD dwFlags);
  virtual void OnExecute();
  // The paint manager's measuring and drawing.
  virtual CSize GetSize(CDC* pDC);
  virtual void Draw(CDC* pDC);
  virtual void OnCalcDynamicSize(DWORD dwMode);
  // The image manager's icon for the icon id at a width; null for none.
  virtual CKTImageManagerIcon* GetImage(int nWidth = 16) const;
  virtual void DoPropExchange(CKTPropExchange* pPX);
  virtual void OnUnderlineActivate();
  virtual BOOL GetPopuped() const;
  // Unlinks from the old action and links to the new one.
  virtual void SetAction(CKTControlAction* pAction);
  virtual void OnThemeChanged();
  virtual void SetWidth(int nWidth);
  virtual void SetHeight(int nHeight);
  virtual CSize GetButtonSize() const;
  virtual CSize GetIconSize() const;
  virtual void Copy(CKTControl* pControl, BOOL bRecursive = FALSE);
  virtual void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0));
  virtual BOOL IsCustomizeMovable() const;
  virtual BOOL IsFocusable() const;
  virtual BOOL OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam);
  virtual BOOL OnHookMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  virtual void SetParent(CKTCommandBar* pParent);
  virtual BOOL OnSetPopup(BOOL bPopup);
  virtual void OnLButtonUp(CPoint point);
  virtual BOOL OnLButtonDown(CPoint point);
  virtual BOOL OnRButtonDown(CPoint point);
  virtual BOOL OnRButtonUp(CPoint point);
  virtual BOOL OnLButtonDblClk(CPoint point);
  virtual void OnMouseMove(CPoint point);
  virtual void OnMouseHover();
  virtual BOOL SetSelected(int nSelected);
  virtual void CustomizeStartDrag(CPoint pt);
  // The edge resize of customise mode; FALSE unless the point is on an
  // edge of the rectangle.
  virtual BOOL CustomizeStartResize(CPoint point);
  virtual void OnCustomizeDragOver(CKTControl* pDataObject, CPoint point, DROPEFFECT* pDropEffect);
  virtual BOOL IsCustomizeDragOverAvail(CKTCommandBar* pCommandBar, CPoint point, DROPEFFECT* pDropEffect);
  virtual BOOL IsCustomizeResizeAllow() const;
  virtual int GetCustomizeMinWidth() const;
  virtual int GetCustomizeMinHeight() const;
  virtual void OnIdleUpdate();
  virtual void OnRemoved();
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const;
  virtual void RestoreCommandBarList(CKTCommandBarList* pCommandBarList);
  virtual void GenerateCommandBarList(DWORD& nID, CKTCommandBarList* pCommandBarList,
                                      CKTCommandBarsExchangeParam* pParam);
  virtual void OnActionChanged(int nProperty);
  virtual void OnActionChanging(int nProperty);
  virtual void OnCaptionChanged();
  // A new control of this one's class with Copy(this, bRecursive); the
  // caller owns its reference.
  virtual CKTControl* Clone(BOOL bRecursive);

  // ---- The command target's overrides
  // Code -2 with id 1 redraws the control (the manager's drag control
  // changed); everything else goes to the base.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  CCmdTarget* GetCmdTarget() override { return this; }

  // ---- Accessibility (control_access.cpp)
  HRESULT get_accParent(IDispatch** ppdispParent) override;
  HRESULT get_accChildCount(LONG* pcountChildren) override;
  HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
  HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
  HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
  HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
  HRESULT accSelect(LONG flagsSelect, VARIANT varChild) override;
  HRESULT accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) override;
  HRESULT accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override;
  HRESULT accDoDefaultAction(VARIANT varChild) override;
  // The caption without mnemonic ampersands, a tab and the shortcut text
  // when there is one: the accessible name of the control.
  CString GetAccessibleName() const;

 protected:
  friend class CKTControls;
  friend class CKTControlAction;
  DECLARE_INTERFACE_MAP()

 protected:
  // The edge loop of CustomizeStartResize (control_customize.cpp).
  BOOL TrackResizeEdge(CRect& rcScreen, BOOL bLeftEdge);
  // How a command leaves its popups: the root bar's own tracking for a
  // recursive popup, else every popup of the manager or the thread.
  void EndPopups(CKTCommandBar* pRootBar, CKTCommandBars* pCommandBars);

  DWORD_PTR m_nTag = 0;
  int m_nIndex = 0;                  // position in the collection
  int m_nId = 0;                     // command id
  int m_nIconId = 0;                 // 0 or less: the action's, or the command id
  int m_nHelpId = 0;                 // 0 or less: the action's, or the command id
  int m_nCustomIconId = 0;           // chosen in customisation; wins over IconId
  BOOL m_bWrap = FALSE;              // starts a new row or column (set by layout)
  BOOL m_bBeginGroup = FALSE;        // a separator is drawn before it
  int m_bEnabled = TRUE;             // TRUE, FALSE, -1 the action's; split buttons 4 and 5
  int m_nChecked = FALSE;            // FALSE, TRUE, 2 indeterminate, -1 the action's
  int m_nSelected = ktSelectedNone;  // KTControlSelected
  int m_nPressed = 0;                // 1 in the press loop, 2 while its command runs
  BOOL m_bTemporary = FALSE;         // not saved
  CRect m_rcRow;                     // the row or column it sits in
  CRect m_rcControl;                 // client coordinates of the bar
  DWORD m_dwHideFlags = 0;
  DWORD m_dwFlags = 0;
  CString m_strCaption;
  CString m_strCustomCaption;
  CString m_strShortcutText;
  CString m_strShortcutTextAuto;
  CString m_strTooltipText;
  CString m_strDescriptionText;
  CString m_strParameter;
  CString m_strKeyboardTip;
  CKTControls* m_pControls = nullptr;  // the collection it is in
  int m_nType = ktControlNone;
  CKTCommandBar* m_pParent = nullptr;  // not referenced
  BOOL m_bRarelyUsed = FALSE;
  CString m_strCategory;
  BOOL m_bDefaultItem = FALSE;         // drawn bold
  CDocTemplateMap m_mapDocTemplatesAssigned;
  CDocTemplateMap m_mapDocTemplatesExcluded;
  int m_nStyle = ktButtonAutomatic;
  int m_nCustomStyle = -1;
  BOOL m_bCloseSubMenuOnClick = TRUE;
  CKTControlAction* m_pAction = nullptr;
  int m_nWidth = 0;                    // fixed width, 0 measured
  int m_nHeight = 0;                   // fixed height, 0 measured
  int m_nExecuteOnPressInterval = 0;   // auto-repeat period while held
  CSize m_szIcon = CSize(0, 0);        // (0, 0): the bar's
  int m_nBuiltInStyle = 0;             // written by a ribbon group's layout
  CKTRibbonGroup* m_pRibbonGroup = nullptr;
};
