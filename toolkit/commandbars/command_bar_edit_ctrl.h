// CKTCommandBarEditCtrl: the edit window of a command-bar edit or combo-box
// control, a rich edit (plain text, one undo level) when the rich-edit
// library loads, else a plain edit. The frame site recognises it by its
// run-time class: while it has the focus, keys go to it rather than to the
// frame's accelerators and the shortcut manager, and a WM_COMMAND it takes
// is the frame's answer. It answers 0x2A48 with 1, so that the toolkit can
// tell an in-bar edit window and use its parent bar.
//
// Copy, Cut and Paste reach it as commands (its own context menu, or the
// frame's routing): Copy and Cut need a selection, Cut and Paste an
// enabled, writable window, Paste text on the clipboard.
//
// CKTControlComboBoxEditCtrl is the combo box's own edit window; it hands
// its focus, typing, keys and mouse to its combo (control_combo_box.h).
#pragma once

#include "platform/afx/afx_win.h"

class CKTControl;
class CKTControlComboBox;

// Answered 1 by an in-bar edit window.
#define WM_KT_ISCOMMANDBAREDIT 0x2A48
// Posted to a combo's edit window when the shell's suggestion list shows.
#define WM_KT_AUTOSUGGESTSHOWN 0x2872
// The class library's clipboard commands.
#define KT_ID_EDIT_COPY 0xE122
#define KT_ID_EDIT_CUT 0xE123
#define KT_ID_EDIT_PASTE 0xE125

// The rich-edit library, loaded on the first edit window and kept.
struct KTRichEditLibrary {
  HMODULE hModule = nullptr;
  CString strClassName;      // the window class of its edits
  BOOL bVersion2 = FALSE;    // RICHED20 loaded (84-byte character formats)
};
const KTRichEditLibrary& GetRichEditLibrary();

class CKTCommandBarEditCtrl : public CEdit {
  DECLARE_DYNCREATE(CKTCommandBarEditCtrl)

 public:
  CKTCommandBarEditCtrl() = default;
  ~CKTCommandBarEditCtrl() override = default;

  // The window with the focus when it is one of these, else null.
  static CKTCommandBarEditCtrl* GetFocusedEdit();

  // Sets the text so that only the final text raises a change: the
  // clearing step before it is suppressed.
  void SetEditText(LPCTSTR lpszText);
  // Backspace, the keys from Page Up to Delete, and Ctrl+C/V/X/Z go to the
  // window through its dialog-key handling; TRUE when it took the key.
  BOOL ProcessEditKey(UINT nChar, LPARAM lParam);
  BOOL IsImeComposing() const { return m_bImeComposing; }
  BOOL IsChangeSuppressed() const { return m_bSuppressChange; }
  void SetPaintOpaque(BOOL bOpaque) { m_bPaintOpaque = bOpaque; }
  // Whether Copy, Cut or Paste may run now; any other id TRUE.
  BOOL IsCommandEnabled(UINT nID) const;

  // Copy, Cut and Paste: their update-command-UI enables by
  // IsCommandEnabled; nothing else is handled.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Copy, Cut and Paste become WM_COPY, WM_CUT and WM_PASTE.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // A Cut, Copy, Paste popup at a client point, when the module has the
  // Cut command's string; FALSE (no menu) otherwise.
  virtual BOOL ShowContextMenu(CKTControl* pControl, CPoint point);
  // The window: the rich-edit class, else a plain edit.
  virtual BOOL CreateEdit(DWORD dwStyle, CWnd* pParentWnd);

 protected:
  afx_msg LRESULT OnImeStartComposition(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnImeEndComposition(WPARAM wParam, LPARAM lParam);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnPaint();
  afx_msg LRESULT OnIsCommandBarEdit(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  BOOL m_bImeComposing = FALSE;   // an input-method composition is open
  BOOL m_bPaintOpaque = FALSE;    // make the client area's alpha opaque after painting
  BOOL m_bSuppressChange = FALSE; // the next change is SetEditText's clearing step
};

class CKTControlComboBoxEditCtrl : public CKTCommandBarEditCtrl {
 public:
  explicit CKTControlComboBoxEditCtrl(CKTControlComboBox* pControl = nullptr) : m_pControl(pControl) {}
  ~CKTControlComboBoxEditCtrl() override;
  CKTControlComboBox* GetComboBox() const { return m_pControl; }
  void SetComboBox(CKTControlComboBox* pControl) { m_pControl = pControl; }

  // The message first reaches the bar's tooltip filter.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnAutoSuggestShown(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEditChange();
  DECLARE_MESSAGE_MAP()

 private:
  CKTControlComboBox* m_pControl;  // the owning combo, not owned
};
