// The pieces of the system popup that the ribbon's system button opens
// (CKTRibbonSystemPopupBar, in ribbon_bar.h): the page that opens beside
// one of its items, the buttons of its bottom band, and the rows of its
// lists with their caption rows. The system button's double click and its
// exclude rectangle, the popup's borders, fill, bottom-band layout and hit
// test are in ribbon_system_popup.cpp with the page and the band buttons;
// the rows are in ribbon_system_popup_items.cpp.
//
// A list row may carry a number mnemonic ("&1 name"): with the numbered
// flag the digit is drawn in a column of its own and the name after it. A
// pinable row also carries a pin at its right end; its check state is the
// pin.
#pragma once

#include "toolkit/commandbars/popup_bar.h"

class CKTImageManager;
class CKTRibbonSystemPopupBar;

// The system popup of a control's bar, or null.
CKTRibbonSystemPopupBar* KTGetSystemPopupBar(CKTCommandBar* pBar);

// A page opened from an item of the system popup: as high as the popup's
// item area at least, beside the popup's items.
class CKTRibbonSystemPopupBarPage : public CKTPopupBar {
  DECLARE_SERIAL(CKTRibbonSystemPopupBarPage)

 public:
  CKTRibbonSystemPopupBarPage() = default;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
  // The smallest height the last layout found (0 outside a system popup).
  int GetMinimumHeight() const { return m_nMinimumHeight; }

 protected:
  // The system popup the opening control sits in, or null.
  CKTRibbonSystemPopupBar* GetOpeningSystemPopup() const;

  int m_nMinimumHeight = 0;
};

// A button of the system popup's bottom band (such as 选项 and 退出). In
// any other bar it is a plain button.
class CKTRibbonControlSystemPopupBarButton : public CKTControlButton {
  DECLARE_SERIAL(CKTRibbonControlSystemPopupBarButton)

 public:
  CKTRibbonControlSystemPopupBarButton() = default;
  // The parent bar is a system popup.
  BOOL IsSystemPopupButton() const;
  BOOL IsFaceDrawingSkipped() const override { return IsSystemPopupButton(); }
  // In a system popup, the popup-style measure of the paint manager.
  CSize GetSize(CDC* pDC) override;
  // In a system popup, the ribbon painter's band button.
  void Draw(CDC* pDC) override;
  CSize GetButtonSize() const override { return CSize(22, 22); }
  CSize GetIconSize() const override { return CSize(16, 16); }
};

// A row of a list in the system popup: 300 × 21, text 7 pixels in.
class CKTRibbonControlSystemPopupBarListItem : public CKTControlButton {
  DECLARE_SERIAL(CKTRibbonControlSystemPopupBarListItem)

 public:
  CKTRibbonControlSystemPopupBarListItem();
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  BOOL IsNumbered() const { return m_bNumbered; }
  void SetNumbered(BOOL bNumbered) { m_bNumbered = bNumbered; }

 protected:
  // Draws the caption into rcText: with the numbered flag a leading "&N "
  // goes into a column of its own (the text moves right by the width of
  // "0" plus 7 in any case); the rest ends in an ellipsis.
  void DrawCaption(CDC* pDC, CRect rcText) const;

  BOOL m_bNumbered = FALSE;
};

// A list row with a pin in its right-most 28 pixels: a click there toggles
// the check state (the pin), elsewhere the row executes. Selection state 5
// marks a hot pin.
class CKTRibbonControlSystemPopupBarPinableListItem : public CKTRibbonControlSystemPopupBarListItem {
  DECLARE_SERIAL(CKTRibbonControlSystemPopupBarPinableListItem)

 public:
  // The hot pin's selection state and the pin area's width.
  static constexpr int kSelectedPin = 5;
  static constexpr int kPinWidth = 28;

  // Loads the two pins (image 0 pinned, 1 unpinned) of bitmap 9619.
  CKTRibbonControlSystemPopupBarPinableListItem();
  ~CKTRibbonControlSystemPopupBarPinableListItem() override;

  void Draw(CDC* pDC) override;
  void OnLButtonUp(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  BOOL SetSelected(int nSelected) override;
  CRect GetPinRect() const;
  CKTImageManager* GetPinImages() const { return m_pPinImages; }

 protected:
  BOOL IsCursorOverPin() const;

  CKTImageManager* m_pPinImages = nullptr;  // owned, referenced
};

// The caption row of a list: bold text over a shadow and a highlight line.
class CKTRibbonControlSystemPopupBarListCaption : public CKTControl {
  DECLARE_SERIAL(CKTRibbonControlSystemPopupBarListCaption)

 public:
  CKTRibbonControlSystemPopupBarListCaption();
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
};

// The toolkit bitmap of the two pins.
#define KT_IDB_RIBBON_PINS 9619
