// A list box of strings that draws its own items through an off-screen
// buffer in one of three looks: the system highlight, a flat toolkit
// highlight with a frame, or the "LISTBOX" resource image with hot
// tracking. The owner-draw styles are added when a template's list box is
// subclassed, or in WM_CREATE for one made by Create.
#pragma once

#include "platform/afx/afx_ctrl_std.h"

enum KTListStyle {
  ktListStyleStandard = 0,
  ktListStyleFlat = 1,   // toolkit colours with a frame around the selection
  ktListStyleImage = 2,  // the "LISTBOX" image, with a hot item
};

class CKTListBox : public CListBox {
  DECLARE_DYNAMIC(CKTListBox)
 public:
  CKTListBox();

  void SetListStyle(int nStyle);
  int GetListStyle() const { return m_nListStyle; }
  // Theme 6 gives the image look, 4 the flat one, anything else standard.
  void SetTheme(int nTheme);
  void SetItemHeight(int nHeight) { m_nItemHeight = nHeight; }
  void SetTextIndent(int nIndent) { m_nTextIndent = nIndent; }
  int GetHotItem() const { return m_nHotItem; }

  virtual BOOL SetDefaultFont(BOOL bSet);
  virtual COLORREF GetBackColor();
  // Adds the owner-draw-variable and has-strings styles when missing.
  virtual void Init();

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

 protected:
  void PreSubclassWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  BOOL m_bStylesPending = TRUE;  // add the owner-draw styles at subclassing
  int m_nListStyle = ktListStyleStandard;
  int m_nItemHeight = 0;  // 0: the system menu height - 2
  int m_nTextIndent = 2;  // left and right of the text
  int m_nHotItem = -1;    // under the mouse, image look only
};
