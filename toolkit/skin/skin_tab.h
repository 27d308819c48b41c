// The skin object of tab controls, painted wholly from the skin's TAB
// class (pane, items with hot and selected states, images, captions,
// focus); TCS_BUTTONS tabs are push buttons of the BUTTON class without a
// pane. The property pages' background brush, made from the TAB class's
// body image, is the frame's (GetDialogBackgroundBrush, defined here).
#pragma once

#include "toolkit/skin/skin_object_frame.h"

class CKTSkinObjectTab : public CKTSkinObjectFrame {
 public:
  CKTSkinObjectTab();
  static CKTSkinObject* Create() { return new CKTSkinObjectTab; }
  // The client rectangle cut to the band that holds the tabs.
  CRect GetTabStripRect();
  void DrawTabBackground(CDC* pDC, const CRect& rect);
  int GetHotItem() const { return m_nHotItem; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void Paint(CDC* pDC);
  void DrawItem(CDC* pDC, int index, int selected, int count);
  void OnMouseAt(CPoint pt);

  int m_nHotItem = -1;
};
