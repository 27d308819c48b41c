// Clickable elements: the button base (press, capture and click), the push
// button, the toggle button with two or three states, the check box and
// the radio button (exclusive among the radio buttons of one parent). They
// are content controls that draw their own chrome: with the "BUTTON"
// visual style when the application is themed, else in the classic look.
// State and events are in markup_buttons.cpp; measuring, arranging and
// drawing in markup_buttons_layout.cpp.
#pragma once

#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/markup/markup_controls.h"

class CKTMarkupRoutedEvent;
class CKTMarkupRoutedEventArgs;

// Values of IsChecked.
enum KTMarkupCheckState { kUnchecked = 0, kChecked = 1, kIndeterminate = 2 };

class CKTMarkupButtonBase : public CKTMarkupContentControl {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupButtonBase)
 public:
  CKTMarkupButtonBase();

  // Raises Click with the button as its source.
  virtual void OnClick();

  void OnMouseLeave(CKTMarkupMouseEventArgs* pArgs) override;
  void OnMouseEnter(CKTMarkupMouseEventArgs* pArgs) override;
  void OnMouseLeftButtonUp(CKTMarkupMouseButtonEventArgs* pArgs) override;
  void OnMouseLeftButtonDown(CKTMarkupMouseButtonEventArgs* pArgs) override;
  void OnLostMouseCapture(CKTMarkupMouseEventArgs* pArgs) override;

  BOOL IsPressed() const;
  BOOL IsButtonDown() const { return m_bPressed; }

  static void RegisterProperties();
  static CKTMarkupRoutedEvent* m_pClickEvent;
  static CKTMarkupDependencyProperty* m_pIsPressedProperty;

 protected:
  // The pressed state and IsPressed with it.
  void SetPressed(BOOL bPressed);
  // 4 disabled, 3 pressed, 2 hot, 1 normal: the theme's state numbering.
  int GetChromeState() const;

  CKTWinThemeWrapper m_theme{TRUE};
  BOOL m_bPressed = FALSE;
  BOOL m_bMouseOver = FALSE;
};

class CKTMarkupButton : public CKTMarkupButtonBase {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupButton)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  void OnDrawFocus(CKTMarkupDrawingContext* pDC) override;
};

class CKTMarkupToggleButton : public CKTMarkupButtonBase {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupToggleButton)
 public:
  // Toggles, then clicks.
  void OnClick() override;
  // Unchecked to checked, checked to indeterminate (three states) or
  // unchecked, indeterminate to unchecked.
  virtual void OnToggle();
  virtual void OnChecked(CKTMarkupRoutedEventArgs* pArgs);
  virtual void OnUnchecked(CKTMarkupRoutedEventArgs* pArgs);
  virtual void OnIndeterminate(CKTMarkupRoutedEventArgs* pArgs);

  int GetIsChecked() const;
  void SetIsChecked(int nState);
  BOOL IsThreeState() const;
  void SetIsThreeState(BOOL bThreeState);

  static void RegisterProperties();
  static CKTMarkupRoutedEvent* m_pCheckedEvent;
  static CKTMarkupRoutedEvent* m_pUncheckedEvent;
  static CKTMarkupRoutedEvent* m_pIndeterminateEvent;
  static CKTMarkupDependencyProperty* m_pIsCheckedProperty;
  static CKTMarkupDependencyProperty* m_pIsThreeStateProperty;

 protected:
  // The glyph's box (13 x 13, centred down the left edge), the content
  // to its right.
  SIZE MeasureGlyphControl(CKTMarkupDrawingContext* pDC, int cx, int cy, int nMinHeightWithoutContent);
  SIZE ArrangeGlyphControl(int cx, int cy);
  RECT GetGlyphRect() const;
  void DrawGlyphFocus(CKTMarkupDrawingContext* pDC);
};

class CKTMarkupCheckBox : public CKTMarkupToggleButton {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupCheckBox)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  void OnDrawFocus(CKTMarkupDrawingContext* pDC) override;
};

class CKTMarkupRadioButton : public CKTMarkupToggleButton {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupRadioButton)
 public:
  // Always checks: a click never unchecks a radio button.
  void OnToggle() override;
  // Unchecks the other radio buttons of the same parent first.
  void OnChecked(CKTMarkupRoutedEventArgs* pArgs) override;

  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  void OnDrawFocus(CKTMarkupDrawingContext* pDC) override;
};
