// The simple extended controls of command bars: labels (plain, bitmap and
// markup), check boxes and radio buttons, the hyperlink and the grid
// selector. The list placeholders are in control_lists.h.
//
//   CKTControlLabel        type 8; never hot; a click only starts a
//                          customise drag.
//   CKTControlBitmap       a label showing its command's image at its own
//                          size; 0 x 0 and nothing drawn without one.
//   CKTControlMarkupLabel  a label whose caption is markup, measured and
//                          rendered through the markup engine.
//   CKTControlCheckBox     type 9; Space on a hot one clicks it.
//   CKTControlRadioButton  type 11; the same.
//   CKTControlHyperlink    its caption drawn blue (red when hot, grey when
//                          disabled); executing opens its tooltip text.
//   CKTControlSelector     a grid of cells the user picks a size from
//                          (columns x rows), growing while dragged past
//                          its edges.
#pragma once

#include "toolkit/commandbars/control_button.h"

class CKTMarkupUIElement;

class CKTControlLabel : public CKTControl {
  DECLARE_SERIAL(CKTControlLabel)

 public:
  CKTControlLabel();
  int GetSelected() const override { return 0; }
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  CKTControl* Clone(BOOL bRecursive) override;
};

class CKTControlBitmap : public CKTControlLabel {
  DECLARE_SERIAL(CKTControlBitmap)

 public:
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  CKTControl* Clone(BOOL bRecursive) override;
};

class CKTControlMarkupLabel : public CKTControlLabel {
  DECLARE_SERIAL(CKTControlMarkupLabel)

 public:
  ~CKTControlMarkupLabel() override;
  CKTMarkupUIElement* GetMarkupElement() const { return m_pMarkupElement; }
  void OnCaptionChanged() override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  CKTControl* Clone(BOOL bRecursive) override;

 private:
  // The font the element is measured and drawn in.
  HFONT GetLabelFont() const;
  CKTMarkupUIElement* m_pMarkupElement = nullptr;  // owned
};

class CKTControlCheckBox : public CKTControlButton {
  DECLARE_SERIAL(CKTControlCheckBox)

 public:
  CKTControlCheckBox();
  BOOL IsFocused() const override { return m_nSelected != ktSelectedNone; }
  BOOL OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  CKTControl* Clone(BOOL bRecursive) override;
};

class CKTControlRadioButton : public CKTControlButton {
  DECLARE_SERIAL(CKTControlRadioButton)

 public:
  CKTControlRadioButton();
  BOOL IsFocused() const override { return m_nSelected != ktSelectedNone; }
  BOOL OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  CKTControl* Clone(BOOL bRecursive) override;
};

class CKTControlHyperlink : public CKTControl {
  DECLARE_SERIAL(CKTControlHyperlink)

 public:
  CKTControlHyperlink();
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnMouseMove(CPoint point) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  // Opens the tooltip text with the shell's "open"; no command goes out.
  void OnExecute() override;
  CKTControl* Clone(BOOL bRecursive) override;

  // The text colour for the state (selected red, else blue; disabled grey).
  COLORREF GetTextColor() const;

 private:
  HCURSOR m_hCursorHand;
};

// Notification code of a selector whose selection changed.
#define KT_SELECTOR_NOTIFY_SELCHANGE 0x1006

class CKTControlSelector : public CKTControl {
  DECLARE_SERIAL(CKTControlSelector)

 public:
  CKTControlSelector();

  // Stores a changed (or forced) selection, redraws and notifies the site.
  void SetSelectedItem(int nColumns, int nRows, BOOL bForce);
  CSize GetSelection() const { return m_szSelection; }
  CSize GetResult() const { return m_szResult; }
  CSize GetGrid() const { return m_szGrid; }
  CSize GetItemsCount() const { return m_szItemsCount; }
  CSize GetItemsMax() const { return m_szItemsMax; }
  CSize GetItemSize() const { return m_szItem; }
  void SetItemsCount(CSize sz) { m_szItemsCount = sz; }
  void SetItemsMax(CSize sz) { m_szItemsMax = sz; }
  void SetItemSize(CSize sz) { m_szItem = sz; }

  void OnCalcDynamicSize(DWORD dwMode) override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnMouseMove(CPoint point) override;
  BOOL SetSelected(int nSelected) override;
  void OnLButtonUp(CPoint point) override;
  void DoPropExchange(CKTPropExchange* pPX) override;
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  CKTControl* Clone(BOOL bRecursive) override;

  // Draws the contents of one cell; nothing here.
  virtual void OnDrawItem(CDC* pDC, CRect rcItem, COLORREF clrText);

 private:
  // Puts damaged sizes back in range: a cell below one pixel, a maximum
  // beyond the grid limit, a count above the maximum.
  void Validate();

  CSize m_szItemsCount;  // the grid at rest
  CSize m_szItemsMax;    // the most it grows to
  CSize m_szSelection;   // columns and rows under the cursor
  CSize m_szItem;        // one cell in pixels
  CSize m_szResult;      // the selection the user chose
  CSize m_szGrid;        // columns and rows shown
  BOOL m_bGrowing = FALSE;
};
