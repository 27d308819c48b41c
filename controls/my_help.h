// A balloon-shaped tooltip that paints itself: a pale yellow rounded box
// sized to its text, with a soft shadow under the text and an optional
// icon. Kept for dialogs that want richer hints; none creates it yet.
#pragma once

#include "platform/afx/afx_win.h"

class MyHelp : public CToolTipCtrl {
 public:
  MyHelp() = default;
  ~MyHelp() override = default;

  // An icon (resource id) drawn at the box's left; the box grows for it.
  void SetIcon(bool bIcon, UINT nIconID) {
    m_bIcon = bIcon;
    m_nIconID = nIconID;
  }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  bool m_bIcon = false;
  UINT m_nIconID = 0;
};
