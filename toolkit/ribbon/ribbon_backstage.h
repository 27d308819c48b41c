// CKTRibbonBackstageView: what the ribbon's system button can open in place
// of its system popup: a child window of the frame that covers the client
// area below the ribbon's tab row, with a column of rows at its left
// (commands, which execute and close the view, and tabs, which show their
// page) and the active tab's page to the right. The page is any window the
// application supplies, usually a dialog; the view borrows it as its child
// while the tab is active and gives it back to the frame, hidden, after.
//
// The view is a command bar that is never docked: the system button pops it
// up like a popup bar, and leaving its tracking mode destroys the window.
// While it is open it hides the frame's other children (all but the top
// dock bar, which holds the ribbon), watches the frame's messages through
// the hook manager and the thread's keys through the keyboard manager, and
// the ribbon's controls are disabled (CKTRibbonBar::IsBackstageVisible).
// Closing shows the hidden windows again.
//
// Files: ribbon_backstage.cpp (the rows, opening, layout, tabs, hooks,
// closing), ribbon_backstage_input.cpp (mouse, keys, pre-translation),
// ribbon_backstage_paint.cpp (drawing).
#pragma once

#include <vector>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"

class CKTRibbonBar;
class CKTRibbonControlSystemButton;

// A command row: executing it closes the view first.
class CKTRibbonBackstageCommand : public CKTControl {
  DECLARE_SERIAL(CKTRibbonBackstageCommand)

 public:
  CKTRibbonBackstageCommand() = default;
};

// A tab row and its page window. A copy does not take the page.
class CKTRibbonBackstageTab : public CKTControl {
  DECLARE_SERIAL(CKTRibbonBackstageTab)

 public:
  CKTRibbonBackstageTab() = default;
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;

  HWND GetPageWindow() const { return m_hWndPage; }
  void SetPageWindow(HWND hWnd) { m_hWndPage = hWnd; }
  int GetMinimumPageWidth() const { return m_nMinPageWidth; }
  int GetMinimumPageHeight() const { return m_nMinPageHeight; }
  void SetMinimumPageSize(int cx, int cy) {
    m_nMinPageWidth = cx;
    m_nMinPageHeight = cy;
  }

 protected:
  HWND m_hWndPage = nullptr;
  int m_nMinPageWidth = 0;
  int m_nMinPageHeight = 0;
};

class CKTRibbonBackstageView : public CKTCommandBar {
  DECLARE_SERIAL(CKTRibbonBackstageView)

 public:
  // The layout's numbers: the left column is at least 132 wide; command
  // rows at least 26 high and tab rows 37; rows start 7 down.
  static constexpr int kMinMenuWidth = 132;
  static constexpr int kCommandRowHeight = 26;
  static constexpr int kTabRowHeight = 37;
  static constexpr int kFirstRowTop = 7;
  // The id of the frame's top dock bar, which stays shown.
  static constexpr int kTopDockBarId = 59419;

  CKTRibbonBackstageView();
  ~CKTRibbonBackstageView() override;

  // A new view bound to the command bars; the ribbon's system button, when
  // there is one, takes it as its popup bar (with a reference of its own).
  // The caller owns the returned reference.
  static CKTRibbonBackstageView* CreateBackstageView(CKTCommandBars* pCommandBars);

  // ---- Rows
  CKTRibbonBackstageCommand* AddCommand(int nId);
  // The page's window becomes the tab's page (none for a null page).
  CKTRibbonBackstageTab* AddTab(CWnd* pPage, int nId);

  // ---- State
  // The active tab's page when the active item is a tab and the handle is
  // a window; else null.
  HWND GetActiveTabWindow() const;
  int GetMenuWidth() const { return m_nMenuWidth; }
  CKTControl* GetHotItem() const { return m_pHotItem; }
  CKTControl* GetFocusedItem() const { return m_pFocusedItem; }
  CKTControl* GetActiveTab() const { return m_pActiveTab; }
  CKTRibbonControlSystemButton* GetSystemButton() const { return m_pSystemButton; }
  const std::vector<HWND>& GetHiddenWindows() const { return m_arrHiddenWindows; }
  CFont* GetCommandFont() { return &m_fontCommand; }
  CFont* GetTabFont() { return &m_fontTab; }

  // ---- Operations
  // Leaves tracking (which closes the window) and executes the item.
  void ExecuteCommand(CKTControl* pItem);
  void SetFocusedItem(CKTControl* pItem);
  void SetActiveTab(CKTControl* pTab);
  void RecalcLayout();
  // The row under a client point, or null.
  CKTControl* HitTestItem(CPoint point) const;
  static BOOL IsCommandItem(const CKTControl* pItem);

  // ---- The command bar's operations
  BOOL SetTrackingMode(int bMode, BOOL bSelection = TRUE, BOOL bKeyboard = FALSE) override;
  // Only a system button opens the view.
  BOOL Popup(CKTControlPopup* pControlPopup, BOOL bSelectFirst = FALSE) override;
  // The rows that leave forget their marks.
  void OnControlsChanged() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The frame's and the keyboard's messages.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

  // ---- Its own
  // Leaves tracking: Escape, IDCANCEL and the frame's WM_CLOSE.
  virtual void OnCancel();

 protected:
  // Creates the window over the frame's client area and hides the frame's
  // other children; FALSE without a frame or window.
  BOOL ShowBackstage();
  // The ribbon re-evaluates its controls' enabled states.
  void NotifyRibbonControls();
  CKTRibbonBar* GetRibbonBar() const;
  CWnd* GetSiteWindow() const;
  void DrawItem(CDC* pDC, CKTControl* pItem);
  // The control at an index of the rows, wrapping.
  CKTControl* RowAt(int nIndex) const;

  afx_msg void OnPaint();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnCommandCancel();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int m_nMenuWidth = 0;
  CFont m_fontCommand;
  CFont m_fontTab;
  CKTControl* m_pHotItem = nullptr;      // in the controls
  CKTControl* m_pFocusedItem = nullptr;  // in the controls
  CKTControl* m_pActiveTab = nullptr;    // in the controls
  CKTRibbonControlSystemButton* m_pSystemButton = nullptr;  // referenced while open
  std::vector<HWND> m_arrHiddenWindows;
  BOOL m_bDestroying = FALSE;
};
