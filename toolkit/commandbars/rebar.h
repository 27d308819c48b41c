// CKTReBar: toolkit toolbars as bands of the common-controls rebar, under
// the class library's rebar control bar. The command bars find it as the
// frame's child with the rebar id (AFX_IDW_REBAR) and embed a toolbar in it
// when the toolbar is added, remove it when it goes. The bands are sized
// from the toolbars' own layout; the bar paints through a buffer; the band
// order, widths and styles go to the profile as "RebarStateInfo", one line
// "wID=%04X, cx=%d, fStyle=%08X" per band, joined by "\n".
//
// A band whose child is not a toolkit toolbar is left as the rebar control
// sizes it, and is skipped by the operations below.
#pragma once

#include "platform/afx/afx_bars_std.h"
#include "platform/afx/afx_ctrl_bars.h"

class CKTToolBar;

class CKTReBar : public CReBar {
  DECLARE_DYNAMIC(CKTReBar)

 public:
  CKTReBar();
  ~CKTReBar() override;

  // The class library's creation, after the rebar control's window class
  // is registered.
  BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
              UINT nID = AFX_IDW_REBAR) override;

  // Takes the toolbar out of its dock bar (its dock flags 0x1F and gripper
  // cleared) into a new last band whose id is the bar id. When the band
  // cannot be added, the toolbar gets its flags, gripper and dock place
  // back and the answer is FALSE.
  BOOL AddToolBar(CKTToolBar* pToolBar, DWORD dwBandStyle);
  // RB_DELETEBAND's answer, or -1 when the toolbar has no band.
  int DeleteToolBar(CKTToolBar* pToolBar);
  CKTToolBar* GetToolBar(int nBand) const;
  int FindBand(CKTToolBar* pToolBar) const;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

  void SaveState(LPCTSTR lpszProfileName);
  // Lines that do not scan fully, and ids without a band, are skipped.
  void LoadState(LPCTSTR lpszProfileName);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  DECLARE_MESSAGE_MAP()
};
