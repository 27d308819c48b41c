// CKTRibbonBarMorePopupToolBar: the popup of the quick-access more button.
// It lists copies of the quick-access controls that did not fit the
// toolbar, then a copy of the customise button, in rows no wider than 300
// pixels (CKTRibbonBar::CreateMoreQuickAccessPopup fills it). It takes the
// ribbon's icon and button sizes and paints its face with the ribbon paint
// manager.
#pragma once

#include "toolkit/commandbars/popup_bar.h"

class CKTRibbonBar;

// The widest row of the more popup.
inline constexpr int kKTRibbonMorePopupWidth = 300;

class CKTRibbonBarMorePopupToolBar : public CKTPopupToolBar {
  DECLARE_DYNAMIC(CKTRibbonBarMorePopupToolBar)

 public:
  explicit CKTRibbonBarMorePopupToolBar(CKTRibbonBar* pRibbonBar);

  CSize GetIconSize() const override;
  CSize GetButtonSize() const override;
  void FillCommandBarEntry(CDC* pDC) override;

  CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

 private:
  CKTRibbonBar* m_pRibbonBar;  // not referenced: the ribbon owns the button that owns this popup
};
