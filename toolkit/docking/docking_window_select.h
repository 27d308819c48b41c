// Keyboard navigation of the docking panes: a keyboard hook per thread that
// watches Ctrl+Tab, Alt+F7, Alt+F6 and Alt+minus for every manager of the
// thread that turned navigation on, and the window selector those open: a
// top-most popup in the middle of the frame listing the panes in one column
// and the document windows in the next, with an information box for the
// selected entry. Releasing the modifier chooses the entry, which is then
// shown and focused.
#pragma once

#include <map>
#include <vector>

#include "platform/afx/afx_win.h"

class CKTDockingPane;
class CKTDockingPaneManager;
class CKTDockingPaneWindowSelect;

// Bits of a manager's keyboard navigation value.
enum KTDockingKeyboardNavigation {
  KTNavigationPaneMenu = 0x01,      // Alt+minus
  KTNavigationNextPane = 0x02,      // Alt+F6, Alt+Shift+F6
  KTNavigationSelectPanes = 0x04,   // Alt+F7
  KTNavigationSelectWindows = 0x08, // Ctrl+Tab, Ctrl+Shift+Tab
};

class CKTDockingPaneKeyboardHook : public CNoTrackObject {
 public:
  ~CKTDockingPaneKeyboardHook() override;

  // The calling thread's hook state (made on first use); none when the
  // thread has never used one.
  static CKTDockingPaneKeyboardHook* GetThreadHook();
  static CKTDockingPaneKeyboardHook* PeekThreadHook();

  void SetupKeyboardHook(CKTDockingPaneManager* pManager, BOOL bEnable);
  CKTDockingPaneManager* FindFocusedManager() const;
  static LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);

  HHOOK GetHook() const { return m_hHook; }
  int GetManagerCount() const { return static_cast<int>(m_managers.size()); }
  CKTDockingPaneWindowSelect* GetActiveSelector() const { return m_pActiveSelector; }
  // Ends the hook (the thread's teardown).
  void RemoveHook();

 private:
  // Opens a selector for the manager; TRUE when it ran.
  BOOL RunSelector(CKTDockingPaneManager* pManager, BOOL bPanesFirst);

  HHOOK m_hHook = nullptr;
  std::map<HWND, CKTDockingPaneManager*> m_managers;
  CKTDockingPaneWindowSelect* m_pActiveSelector = nullptr;
};

class CKTDockingPaneWindowSelect : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CKTDockingPaneWindowSelect)

 public:
  // The kinds of an entry.
  enum { kItemPane = 0, kItemChild = 1, kItemSite = 2 };
  struct CItem {
    CRect rc;
    void* pObject = nullptr;  // the pane, or the window's handle
    int nIndex = 0;
    int nColumn = 0;
    int nRow = 0;
    int nKind = kItemPane;
  };
  struct CColumn {
    int nFirst = 0;
    int nLast = 0;
  };

  CKTDockingPaneWindowSelect();
  ~CKTDockingPaneWindowSelect() override;

  // Creates, runs and destroys the window; TRUE when it was created.
  BOOL DoModal();

  virtual CString GetItemCaption(CItem* pItem);
  virtual CString GetItemDescription(CItem* pItem);
  virtual CString GetItemPath(CItem* pItem);
  virtual BOOL BuildItems();

  int GetRowHeight(CDC* pDC);
  CItem* HitTestItem(CPoint pt) const;
  void SelectItem(int nIndex);
  void SetSelectedItem(CItem* pItem);
  CItem* GetSelectedItem() const { return m_pSelected; }
  const std::vector<CItem*>& GetItems() const { return m_items; }
  const std::vector<CColumn>& GetColumns() const { return m_columns; }
  int GetFirstDocumentIndex() const { return m_nFirstDocument; }
  int GetPaneItemCount() const { return m_nPaneItems; }
  int GetModalResult() const { return m_nModalResult; }
  // Keys while open (Tab, arrows, anything else chooses).
  void HandleKeyDown(UINT nChar);

  CKTDockingPaneManager* m_pManager = nullptr;
  BOOL m_bPanesFirst = FALSE;

 protected:
  void DrawSelector(CDC* pDC);
  void PostNcDestroy() override {}
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnPaint();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void StartColumn(int& x, int& y, int& nColumn, int& nRow, int& nMostRows, int& nColumnStart, int h);
  void CloseColumn(int nColumnStart);
  void ClearItems();

  std::vector<CItem*> m_items;
  std::vector<CColumn> m_columns;
  CItem* m_pSelected = nullptr;
  HCURSOR m_hHandCursor = nullptr;
  HCURSOR m_hArrowCursor = nullptr;
  int m_nFirstDocument = 0;
  int m_nPaneItems = 0;
  CString m_strPanes;
  CString m_strDocuments;
  CFont m_fntNormal;
  CFont m_fntBold;
};
