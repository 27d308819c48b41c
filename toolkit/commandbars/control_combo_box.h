// CKTControlComboBox: the command-bar control of type 5, a field with a
// drop-down button that opens a list. In drop-down style ("DropDown") it
// owns an edit window, a child of its bar, in which the user types; in
// drop-list style the control draws the field with the selected entry. The
// list is a popup bar of its own (CKTControlComboBoxList) whose window is a
// list box. The site hears what happens through the combo-box notification
// codes (CBN_SELCHANGE and the rest, message 0x2862).
//
// Notifications, in the order a user meets them:
//   focus arrives            CBN_SETFOCUS (the selection and text are kept
//                            to restore on Escape)
//   the list opens/closes    CBN_DROPDOWN / CBN_CLOSEUP
//   typing                   CBN_EDITCHANGE (after completing from the list)
//   a list selection         CBN_SELCHANGE (after it reached the field)
//   an entry chosen          CBN_SELENDOK, then the command
//   closed without choosing  CBN_SELENDCANCEL (a drop-list combo closed by
//                            the mouse also gets its selection back)
//   focus leaves             CBN_KILLFOCUS
//
// The list and edit windows are in control_combo_list.cpp and
// command_bar_edit_ctrl.cpp; the paint manager draws the field and calls
// DrawEditText for its contents.
#pragma once

#include "platform/controls/richedit.h"
#include "toolkit/commandbars/command_bar_edit_ctrl.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/popup_bar.h"

class CKTControlComboBox;
class CKTControlComboBoxAutoCompleteWnd;

// The shell auto-complete flag that lets Tab pick a suggestion.
#define KT_SHACF_USETAB 0x00000008

// The popup bar of a combo-style drop-down: the list interface the combo
// talks to. This base stands for a bar without a list.
class CKTControlComboBoxPopupBar : public CKTPopupBar {
  DECLARE_SERIAL(CKTControlComboBoxPopupBar)

 public:
  CKTControlComboBoxPopupBar();

  virtual int GetCurSel() const { return -1; }
  virtual int FindString(int /*nStartAfter*/, LPCTSTR /*lpszText*/) const { return -1; }
  virtual int FindStringExact(int /*nStartAfter*/, LPCTSTR /*lpszText*/) const { return -1; }
  virtual int SetTopIndex(int /*nIndex*/) { return -1; }
  virtual void SetCurSel(int /*nIndex*/) {}
  virtual void GetText(int /*nIndex*/, CString& strText) const { strText.Empty(); }
  // Keys for the list; TRUE when taken.
  virtual BOOL ProcessHookKeyDown(CKTControlComboBox* pComboBox, UINT nChar, LPARAM lParam);

  int OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  CKTCommandBar* Clone(BOOL bRecursive) override;

  // The combo that opened the bar, or null.
  CKTControlComboBox* GetComboBox() const;
};

// The drop-down list: a popup bar whose window is a list box.
class CKTControlComboBoxList : public CKTControlComboBoxPopupBar {
  DECLARE_SERIAL(CKTControlComboBoxList)

 public:
  CKTControlComboBoxList();

  // The list box style (LBS_ bits); the window takes it when created.
  DWORD GetListStyle() const { return m_dwListStyle; }
  void SetListStyle(DWORD dwStyle) { m_dwListStyle = dwStyle; }
  int GetListIconId() const { return m_nListIconId; }
  void SetListIconId(int nId) { m_nListIconId = nId; }
  // The drop-down's fixed width; 0: the control's.
  int GetFixedWidth() const { return m_nFixedWidth; }
  void SetFixedWidth(int nWidth) { m_nFixedWidth = nWidth; }

  int GetCurSel() const override;
  int FindString(int nStartAfter, LPCTSTR lpszText) const override;
  int FindStringExact(int nStartAfter, LPCTSTR lpszText) const override;
  int SetTopIndex(int nIndex) override;
  void SetCurSel(int nIndex) override;
  void GetText(int nIndex, CString& strText) const override;
  BOOL ProcessHookKeyDown(CKTControlComboBox* pComboBox, UINT nChar, LPARAM lParam) override;

  BOOL Create() override;
  BOOL SetTrackingMode(int bMode, BOOL bSelection = TRUE, BOOL bKeyboard = FALSE) override;
  BOOL Popup(CKTControlPopup* pControlPopup, BOOL bSelectFirst = FALSE) override;
  BOOL IsCustomizable() const override { return FALSE; }
  void DoPropExchange(CKTPropExchange* pPX) override;
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  int OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  // The wheel, which comes to the open list's hook wherever the pointer
  // is, scrolls the list's rows.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  void Copy(CKTCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTCommandBar* Clone(BOOL bRecursive) override;

  // Its own operations.
  virtual BOOL CreateListBox();
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

  // The number of entries; the rows and pixel size the open list takes.
  int GetCount() const;
  int GetVisibleRows() const;
  CSize GetDropDownSize() const;

 protected:
  // The visible rows of a list that is not owner-drawn, each through the
  // combo's DrawItem.
  void DrawRows(CDC* pDC, CKTControlComboBox* pComboBox, CRect rcClient);

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnNcPaint();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  int m_nListIconId = -1;
  DWORD m_dwListStyle = 0;
  int m_nFixedWidth = 0;
};

class CKTControlComboBox : public CKTControlPopup {
  DECLARE_SERIAL(CKTControlComboBox)

 public:
  explicit CKTControlComboBox(CKTCommandBars* pCommandBars = nullptr);
  ~CKTControlComboBox() override;

  // ---- Style and the edit
  void SetDropDownListStyle(BOOL bDropDown = TRUE);
  BOOL GetDropDownListStyle() const { return m_bDropDown; }
  BOOL HasEditCtrl() const { return m_pEdit != nullptr; }
  CKTControlComboBoxEditCtrl* GetEditCtrl() const { return m_pEdit; }
  // The field's text (an empty field when the hint shows).
  CString GetEditText() const;
  void SetEditText(LPCTSTR lpszText);
  CString GetEditHint() const;
  void SetEditHint(LPCTSTR lpszHint);
  void EnableAutoComplete(BOOL bEnable) { m_bAutoComplete = bEnable; }
  BOOL IsAutoCompleteEnabled() const { return m_bAutoComplete; }
  // The shell's auto-complete on the edit window, with a watcher of its
  // suggestion list. The shell library has no auto-complete here, so
  // enabling answers E_FAIL and no watcher stays.
  HRESULT EnableShellAutoComplete(DWORD dwFlags);
  CKTControlComboBoxAutoCompleteWnd* GetAutoCompleteWnd() const { return m_pAutoCompleteWnd; }
  DWORD GetShellAutoCompleteFlags() const { return m_dwShellAutoCompleteFlags; }
  void SetEditStyle(DWORD dwStyle);
  DWORD GetEditStyle() const { return m_dwEditStyle; }
  void SetTextLimit(int nLimit);
  int GetTextLimit() const { return m_nTextLimit; }
  void SetEditIconId(int nId) { m_nEditIconId = nId; }
  int GetEditIconId() const { return m_nEditIconId; }
  void SetComboStyle(int nStyle) { m_comboStyle = nStyle; }
  int GetComboStyle() const { return m_comboStyle; }

  // ---- The list
  int GetCurSel() const;
  void SetCurSel(int nIndex);
  int AddString(LPCTSTR lpszText);
  int GetCount() const;
  void ResetContent();
  void GetLBText(int nIndex, CString& strText) const;
  BOOL GetDroppedState() const { return m_bDropped; }
  int GetDropDownItemCount() const { return m_nDropDownItemCount; }
  void SetDropDownItemCount(int nCount) { m_nDropDownItemCount = nCount; }
  int GetDropDownWidth() const;
  void SetDropDownWidth(int nWidth);
  BOOL ModifyListBoxStyle(DWORD dwRemove, DWORD dwAdd);
  void SetListIconId(int nId);
  int GetListIconId() const;
  // Shows the entry matching the field: selected when exact, else the
  // nearest at the top without a selection.
  void UpdateListSelection();
  BOOL IsImageVisible() const;
  BOOL IsFocusedOrTracking() const;
  // The list bar when the popup bar is one.
  CKTControlComboBoxList* GetList() const;

  // ---- What the edit window tells its combo
  void MarkEditTextStale() { m_bEditTextStale = TRUE; }
  void CacheEditText(const CString& strText) {
    m_strEditText = strText;
    m_bEditTextStale = FALSE;
  }
  // The list's selection moved (keys or the mouse): the field takes the
  // entry, CBN_SELCHANGE goes out, the edit's text is selected.
  void OnListSelectionMoved();
  // The character format applied again (colours of text, hint, background).
  void RefreshCharFormat() { ApplyCharFormat(); }

  // ---- Measures the paint manager keeps here
  int GetLabelWidth() const { return m_nLabelWidth; }
  void SetLabelWidth(int nWidth) { m_nLabelWidth = nWidth; }
  int GetThumbWidth() const { return m_nThumbWidth; }
  void SetThumbWidth(int nWidth) { m_nThumbWidth = nWidth; }

  // ---- Its own virtual operations, in order
  virtual CString GetListBoxText() const;
  virtual void GetEditCharFormat(CHARFORMAT2& cf);
  virtual void DrawEditText(CDC* pDC, CRect rcText);
  virtual CString GetText() const { return GetListBoxText(); }
  virtual void OnEditChanged();
  virtual void OnSelChanged();
  virtual CKTControlComboBoxEditCtrl* CreateEditControl();
  virtual void OnEditSetFocus(CWnd* pOldWnd);
  virtual void OnEditKillFocus();
  virtual void AdjustEditRect(CRect& rc);
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

  // ---- The control's operations
  void OnEnabledChanged() override;
  void SetFocused(BOOL bFocused) override;
  BOOL IsFocused() const override { return m_bFocused; }
  void SetRect(CRect rcControl) override;
  BOOL IsCaptionVisible() const override;
  BOOL Compare(CKTControl* pOther) override;
  void SetHideFlags(DWORD dwFlags) override;
  void OnExecute() override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnCalcDynamicSize(DWORD dwMode) override;
  void DoPropExchange(CKTPropExchange* pPX) override;
  void OnUnderlineActivate() override;
  void OnThemeChanged() override { m_bForceReposition = TRUE; }
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL IsFocusable() const override { return TRUE; }
  BOOL OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  BOOL OnHookMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void SetParent(CKTCommandBar* pParent) override;
  BOOL OnSetPopup(BOOL bPopup) override;
  void OnLButtonUp(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  void OnMouseHover() override {}
  BOOL SetSelected(int nSelected) override;
  BOOL IsCustomizeResizeAllow() const override { return TRUE; }
  int GetCustomizeMinWidth() const override;
  void OnRemoved() override;
  void OnActionChanged(int nProperty) override;
  void OnActionChanging(int nProperty) override;
  CKTControl* Clone(BOOL bRecursive) override;

  // The key answers of OnKeyboardHookKeyDown.
  enum { keyNotHandled = 0, keyHandled = 1, keyPassOn = 2 };

 protected:
  // The edit window's place for the control's rectangle.
  CRect GetEditWindowRect(CRect rc);
  void UpdateEditVisibility();
  void DestroyEditWindow();
  void ApplyCharFormat();
  // Whether the field shows the hint as its text.
  BOOL IsHintShown() const;
  void ShowHintIfEmpty();
  void Notify(int nCode) { NotifyCode(nCode); }

  CKTControlComboBoxEditCtrl* m_pEdit = nullptr;  // owned; null in drop-list style
  BOOL m_bDropDown = FALSE;
  int m_comboStyle = 0;
  int m_nLastSel = -1;
  CString m_strLastText;
  BOOL m_bRecreateEdit = FALSE;
  BOOL m_bForceReposition = FALSE;
  int m_nLabelWidth = 0;
  int m_nThumbWidth = 0;
  CString m_strEditHint;
  BOOL m_bAutoComplete = FALSE;
  BOOL m_bIgnoreAutoComplete = FALSE;
  DWORD m_dwShellAutoCompleteFlags = 0;
  BOOL m_bFocused = FALSE;
  int m_nEditIconId = 0;
  BOOL m_bSelEndOk = FALSE;
  int m_nDropDownItemCount = 12;
  mutable CString m_strEditText;
  mutable BOOL m_bEditTextStale = TRUE;
  int m_nTextLimit = 0;
  CKTControlComboBoxAutoCompleteWnd* m_pAutoCompleteWnd = nullptr;  // owned
  DWORD m_dwEditStyle = 0;
  int m_nCurSel = -1;
  BOOL m_bSelChanging = FALSE;
  BOOL m_bDropped = FALSE;
  HWND m_hWndFocusBefore = nullptr;  // given the focus back when the edit loses it
  CRect m_rcEditPlaced;              // the rectangle the edit window was placed for
};
