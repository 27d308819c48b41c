// A page of the main panel whose report list (control 1001) lies over a
// search strip: once the page has painted for the first time, the list
// takes the client area less 100 pixels and the strip, when it exists, the
// band below it; a click on a column header sorts by that column and a
// second click reverses; Enter and Esc leave the page alone. The card and
// follow-up pages are such pages.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"

class SearchListPage : public CDialog {
 public:
  // The page's list on every page template.
  enum { kListId = 1001 };

  SearchListPage(UINT templateId, CWnd* pParent, int stripHeight);

  // Places list and strip; nothing before the first paint.
  void LayoutControls();

  bool m_bSortAscending = true;
  int m_nSortColumn = -1;
  BYTE m_bLaidOut = 0;

 protected:
  virtual CListCtrl& PageList() = 0;
  // The search strip, null while it does not exist.
  virtual CWnd* SearchStrip() { return nullptr; }

  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nStripHeight;
};
