// CKTControlEdit: the command-bar edit control (type 6), a caption followed
// by a single-line edit window that lives as a child of the bar, with an
// optional icon left of the box, spin buttons, a buddy button, a hint (grey
// text shown while the edit is empty), read-only mode and a text limit.
// CKTControlEditCtrl is its window, a rich-edit window of the platform.
//
// The paint manager measures and draws the frame, label, icon and buttons
// (DrawControlEdit, DrawControlEditSpin); the window paints its own text.
// Notifications to the site: EN_SETFOCUS and EN_KILLFOCUS as editing begins
// and ends, EN_CHANGE for the user's changes, 0x1008/0x1009 before a spin
// step (a non-zero answer handles it), 100 after one, 0x100A for the buddy
// button.
//
// control_edit_internal.h maps the files.
#pragma once

#include "toolkit/commandbars/command_bar_edit_ctrl.h"
#include "toolkit/commandbars/control.h"

struct CHARFORMAT2A;
class CKTControlEdit;

// Notification codes of edit controls beyond the edit window's own.
#define KT_EDIT_NOTIFY_SPIN_UP 0x1008
#define KT_EDIT_NOTIFY_SPIN_DOWN 0x1009
#define KT_EDIT_NOTIFY_BUDDY 0x100A

// Selected and pressed values of an edit control's buttons.
enum KTEditButtonPart {
  ktEditSpinUp = 4,
  ktEditSpinDown = 5,
  ktEditBuddy = 6,
};

// The record of a spin notification: the control and the signed step.
struct NMKTSPINSTEP {
  NMKTCONTROL hdr;
  int nDelta;
};

// The edit window of an edit control: a rich-edit window when the library
// is there. Every message first reaches the bar's tooltip filter.
class CKTControlEditCtrl : public CKTCommandBarEditCtrl {
  DECLARE_DYNAMIC(CKTControlEditCtrl)

 public:
  CKTControlEditCtrl() = default;
  ~CKTControlEditCtrl() override = default;

  // A child of the bar with the style, as a rich-edit window that reports
  // its changes; a standard edit window without the library.
  BOOL CreateEdit(DWORD dwStyle, CWnd* pParentWnd);
  // Replaces the text; the clearing step sends no change notification.
  void SetEditText(const CString& strText);
  // Keys the window handles itself while its bar takes the keyboard: FALSE
  // passes them on to the window.
  BOOL ProcessEditKey(UINT nChar);
  // The control's character format (84 bytes with the rich-edit library),
  // and the background colour.
  void UpdateCharFormat();
  BOOL IsSettingText() const { return m_bSettingText; }
  BOOL IsComposing() const { return m_bComposing; }
  void SetCaptionGlass(BOOL bGlass) { m_bCaptionGlass = bGlass; }
  BOOL IsCaptionGlass() const { return m_bCaptionGlass; }

  CKTControlEdit* m_pControl = nullptr;  // not owned

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnToolTipParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStartComposition(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEndComposition(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnChangeReflect();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bComposing = FALSE;     // an input-method composition is open
  BOOL m_bCaptionGlass = FALSE;  // drawn on a glass caption
  BOOL m_bSettingText = FALSE;   // SetEditText is under way
};

class CKTControlEdit : public CKTControl {
  DECLARE_SERIAL(CKTControlEdit)

 public:
  // Type 6, width 100.
  CKTControlEdit();
  // Unlinks and deletes the window.
  ~CKTControlEdit() override;

  // ---- Text and hint (control_edit.cpp). The raw text is what the window
  // shows, the hint included.
  CString GetRawText();
  void SetRawText(const CString& strText);
  // The own hint, else the action's.
  CString GetEditHint() const;
  // Empty while the hint shows.
  CString GetEditText();
  // An empty text shows the hint.
  void SetEditText(const CString& strText);
  void SetEditHint(const CString& strHint);
  BOOL GetReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(BOOL bReadOnly);
  int GetTextLimit() const { return m_nTextLimit; }
  void SetTextLimit(int nLimit);
  DWORD GetEditStyle() const { return m_dwEditStyle; }
  // Recreates an existing window at the next layout.
  void SetEditStyle(DWORD dwStyle);
  // Stores the flags and, with a window, asks the shell to complete what is
  // typed (SHAutoComplete) where the system offers it. The control keeps no
  // completion object of its own.
  void EnableShellAutoComplete(DWORD dwFlags);
  DWORD GetShellAutoCompleteFlags() const { return m_dwShellAutoCompleteFlags; }
  BOOL HasLabel() const { return m_bHasLabel; }
  void ShowLabel(BOOL bHasLabel);
  BOOL IsSpinButtonsVisible() const { return m_bShowSpinButtons; }
  void ShowSpinButtons(BOOL bShow);
  int GetEditIconId() const { return m_nEditIconId; }
  void SetEditIconId(int nId);
  int GetBuddyButtonId() const { return m_nBuddyButtonId; }
  void SetBuddyButtonId(int nId);
  // Set by the paint manager when it measures the control; a change
  // repositions the window at the next layout.
  int GetLabelWidth() const { return m_nLabelWidth; }
  void SetLabelWidth(int nWidth);
  CKTControlEditCtrl* GetEditCtrl() const { return m_pEdit; }
  // Shows or hides the window with the control.
  void UpdateEditVisibility();

  // ---- Buttons (control_edit_layout.cpp), in the control's rectangle
  CRect GetSpinButtonsRect() const;
  CRect GetBuddyButtonRect() const;

  // ---- Editing (control_edit_focus.cpp)
  // While the bar tracks the keyboard: 0 not handled, 1 handled, 2 pass
  // it on.
  BOOL OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  // The bar's keyboard tips go, editing begins.
  void ActivateByKey();

  // ---- Spin and buddy buttons (control_edit_spin.cpp)
  void TrackSpinButton(CPoint point);
  void TrackBuddyButton(CPoint point);

  // ---- Control overrides
  void OnEnabledChanged() override;
  void SetFocused(BOOL bFocused) override;
  BOOL IsFocused() const override { return m_bFocused; }
  void SetRect(CRect rcControl) override;
  BOOL IsCaptionVisible() const override;
  BOOL Compare(CKTControl* pOther) override;
  void SetHideFlags(DWORD dwFlags) override;
  void OnCalcDynamicSize(DWORD dwMode) override;
  void DoPropExchange(CKTPropExchange* pPX) override;
  void OnThemeChanged() override;
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL IsFocusable() const override { return TRUE; }
  void SetParent(CKTCommandBar* pParent) override;
  void OnMouseMove(CPoint point) override;
  void OnMouseHover() override;
  BOOL SetSelected(int nSelected) override;
  int GetCustomizeMinWidth() const override { return m_nLabelWidth + kCustomizeMinField; }
  void OnRemoved() override;
  void OnActionChanged(int nProperty) override;
  void OnActionChanging(int nProperty) override;
  // The window exists.
  BOOL HasOwnWindow() const { return m_pEdit && m_pEdit->GetSafeHwnd(); }
  // Resized in customise mode.
  int GetCustomizeResizeFlags() const { return 1; }

  // ---- New virtual operations
  virtual CKTControlEditCtrl* CreateEditCtrl();
  virtual void DrawEditIcon(CDC* pDC, int x, int nTop, int nRight, int nBottom);
  virtual void OnEditSetFocus(HWND hWndOld);
  virtual void OnEditKillFocus();
  virtual void AdjustIconRect(CRect& rc);
  virtual void OnEditChanged();
  virtual void GetCharFormat(CHARFORMAT2A* pFormat);
  // One step: n x d, then on to a multiple of n.
  virtual void OnSpin(int nStep, int nDirection);

 protected:
  friend class CKTControlEditCtrl;
  static constexpr int kCustomizeMinField = 10;

  // The window, made on first use and linked to the control.
  CKTControlEditCtrl* EnsureEditCtrl();
  void DestroyEditCtrl();
  // The raw text equals a non-empty hint.
  BOOL IsHintShowing();
  // The window took the focus or the text from it.
  BOOL HasFocusInWindow() const;
  // Lock count of the thread's mouse manager while editing.
  void LockMouse(BOOL bLock);
  // The shell's completion on the window, when flags are set.
  void ApplyShellAutoComplete();
  // The modal loops' common end.
  void EndButtonTracking(int nSelected);

  CKTControlEditCtrl* m_pEdit = nullptr;  // owned
  BOOL m_bHasLabel = FALSE;
  BOOL m_bReadOnly = FALSE;
  int m_nLabelWidth = 0;
  BOOL m_bRelayout = FALSE;
  BOOL m_bRecreate = FALSE;
  CString m_strEditHint;
  BOOL m_bFocused = FALSE;
  CString m_strTextOnFocus;
  CString m_strTextCache;
  BOOL m_bTextDirty = TRUE;
  DWORD m_dwShellAutoCompleteFlags = 0;
  DWORD m_dwEditStyle = 0;
  BOOL m_bShowSpinButtons = FALSE;
  int m_nEditIconId = 0;
  int m_nTextLimit = 0;
  int m_nBuddyButtonId = 0;
  BOOL m_bMouseLocked = FALSE;  // this control holds one lock of the mouse manager
};
