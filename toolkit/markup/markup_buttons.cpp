// The buttons' properties and events, the press-capture-click state
// machine, toggling and radio exclusivity.
#include "toolkit/markup/markup_buttons.h"

#include "toolkit/markup/markup_internal.h"

// These statics are null until the two RegisterProperties methods have run, and the methods below
// use them without a test.
CKTMarkupRoutedEvent* CKTMarkupButtonBase::m_pClickEvent = nullptr;
CKTMarkupDependencyProperty* CKTMarkupButtonBase::m_pIsPressedProperty = nullptr;
CKTMarkupRoutedEvent* CKTMarkupToggleButton::m_pCheckedEvent = nullptr;
CKTMarkupRoutedEvent* CKTMarkupToggleButton::m_pUncheckedEvent = nullptr;
CKTMarkupRoutedEvent* CKTMarkupToggleButton::m_pIndeterminateEvent = nullptr;
CKTMarkupDependencyProperty* CKTMarkupToggleButton::m_pIsCheckedProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupToggleButton::m_pIsThreeStateProperty = nullptr;

namespace {

// The routing every button event is registered with.
constexpr DWORD kButtonEventRouting = CKTMarkupRoutedEvent::kBubble;

// "True", "False" and "" (indeterminate), without regard to case.
CKTMarkupObject* ConvertCheckState(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  // Null reports that this converter has no answer for the value.
  if (!pString) return nullptr;
  if (KTMarkupNameEquals(pString->GetText(), u"True")) return CreateEnum(kChecked);
  if (KTMarkupNameEquals(pString->GetText(), u"False")) return CreateEnum(kUnchecked);
  if (!*pString->GetText()) return CreateEnum(kIndeterminate);
  return nullptr;
}

// Events hang on the property change and not on the click, so SetIsChecked from code raises them
// as well. A missing new value counts as unchecked, and a value other than kUnchecked and kChecked
// is reported as indeterminate.
void OnIsCheckedChanged(CKTMarkupObject* pObject, const CKTMarkupPropertyChange& change) {
  CKTMarkupToggleButton* pButton = MarkupDynamicCast<CKTMarkupToggleButton>(pObject);
  if (!pButton) return;
  const int nState = KTMarkupEnumValue(change.pNewValue, kUnchecked);
  if (nState == kChecked) {
    CKTMarkupRoutedEventArgs args(CKTMarkupToggleButton::m_pCheckedEvent, pButton);
    pButton->OnChecked(&args);
  } else if (nState != kUnchecked) {
    CKTMarkupRoutedEventArgs args(CKTMarkupToggleButton::m_pIndeterminateEvent, pButton);
    pButton->OnIndeterminate(&args);
  } else {
    CKTMarkupRoutedEventArgs args(CKTMarkupToggleButton::m_pUncheckedEvent, pButton);
    pButton->OnUnchecked(&args);
  }
}

}  // namespace

// ---- Button base

CKTMarkupButtonBase::CKTMarkupButtonBase() {
  SetValue(CKTMarkupUIElement::m_pFocusableProperty, CreateBool(TRUE));
}

void CKTMarkupButtonBase::RegisterProperties() {
  m_pClickEvent = CKTMarkupRoutedEvent::RegisterRoutedEvent(u"Click", kButtonEventRouting, StaticType());
  // Registered as affecting arrangement, because a pressed push button may shift its content by a
  // pixel in ArrangeContent.
  m_pIsPressedProperty =
      CKTMarkupDependencyProperty::Register(u"IsPressed", CKTMarkupBool::StaticType(), StaticType(),
                                            new CKTMarkupPropertyMetadata(CreateBool(FALSE), KT_MARKUP_AFFECTS_ARRANGE));
}

// Differs from IsButtonDown: m_bPressed lasts from press to release or loss of capture, while this
// property also turns off when the pointer is dragged away and on again when it returns.
BOOL CKTMarkupButtonBase::IsPressed() const { return KTMarkupBoolValue(GetValue(m_pIsPressedProperty), FALSE); }

void CKTMarkupButtonBase::SetPressed(BOOL bPressed) {
  m_bPressed = bPressed;
  if (bPressed) {
    SetValue(m_pIsPressedProperty, CreateBool(TRUE));
    return;
  }
  SetValue(m_pIsPressedProperty, nullptr);
  // OnMouseLeave does not call the base class during a press, so the element can still count as
  // hovered after the pointer has gone. That is made up for here, once the press ends outside the
  // button.
  if (!m_bMouseOver && IsMouseOver()) {
    SetIsMouseOver(FALSE);
    InvalidateVisual();
  }
}

// The order is the precedence: disabled beats pressed, and pressed beats hot. A held button whose
// pointer has been dragged off has IsPressed false and gives 2 for as long as IsMouseOver still
// holds.
int CKTMarkupButtonBase::GetChromeState() const {
  if (!IsEnabled()) return 4;
  if (IsPressed()) return 3;
  if (IsMouseOver()) return 2;
  return 1;
}

void CKTMarkupButtonBase::OnClick() {
  CKTMarkupRoutedEventArgs args(m_pClickEvent, this);
  RaiseEvent(&args);
}

void CKTMarkupButtonBase::OnMouseLeftButtonDown(CKTMarkupMouseButtonEventArgs* pArgs) {
  // Set before the enabled test, so a press on a disabled button counts as handled too.
  pArgs->m_bHandled = TRUE;
  if (!IsEnabled()) return;
  Focus();
  SetPressed(TRUE);
  CaptureMouse();
}

void CKTMarkupButtonBase::OnMouseLeftButtonUp(CKTMarkupMouseButtonEventArgs* pArgs) {
  // A release that did not begin with a press here, or whose press was cancelled by lost capture,
  // is left unhandled and makes no click.
  if (!m_bPressed) return;
  // The element may go while its click handlers run.
  CKTMarkupAutoPtr<> self(this);
  // Balances the release that the auto pointer does at the end of the method; the element
  // therefore lasts until the handled flag has been set.
  AddRef();
  ReleaseMouseCapture();
  // Comes before the click so that handlers find the button up. It may repeat what
  // OnLostMouseCapture has done, which changes nothing further. m_bMouseOver is untouched by it
  // and still tells whether the release was over the button, the condition for a click.
  SetPressed(FALSE);
  if (m_bMouseOver) OnClick();
  pArgs->m_bHandled = TRUE;
}

// Coming back with the button held restores the pressed look alone; the base class hears of the
// pointer just outside a press.
void CKTMarkupButtonBase::OnMouseEnter(CKTMarkupMouseEventArgs* pArgs) {
  m_bMouseOver = TRUE;
  if (m_bPressed) {
    SetValue(m_pIsPressedProperty, CreateBool(TRUE));
    return;
  }
  CKTMarkupContentControl::OnMouseEnter(pArgs);
  InvalidateVisual();
}

// During a press m_bPressed stays set, so the press can resume on return; SetPressed catches up on
// the hover state later.
void CKTMarkupButtonBase::OnMouseLeave(CKTMarkupMouseEventArgs* pArgs) {
  m_bMouseOver = FALSE;
  if (m_bPressed) {
    SetValue(m_pIsPressedProperty, nullptr);
    return;
  }
  CKTMarkupContentControl::OnMouseLeave(pArgs);
  InvalidateVisual();
}

// Cancels the press without a click, as the later button-up finds m_bPressed cleared.
void CKTMarkupButtonBase::OnLostMouseCapture(CKTMarkupMouseEventArgs* /*pArgs*/) { SetPressed(FALSE); }

// ---- Toggle button

void CKTMarkupToggleButton::RegisterProperties() {
  using RE = CKTMarkupRoutedEvent;
  m_pCheckedEvent = RE::RegisterRoutedEvent(u"Checked", kButtonEventRouting, StaticType());
  m_pUncheckedEvent = RE::RegisterRoutedEvent(u"Unchecked", kButtonEventRouting, StaticType());
  m_pIndeterminateEvent = RE::RegisterRoutedEvent(u"Indeterminate", kButtonEventRouting, StaticType());
  m_pIsCheckedProperty = CKTMarkupDependencyProperty::Register(
      u"IsChecked", CKTMarkupEnum::StaticType(), StaticType(),
      new CKTMarkupPropertyMetadata(CreateEnum(kUnchecked), &ConvertCheckState, &OnIsCheckedChanged,
                                    KT_MARKUP_AFFECTS_RENDER));
  m_pIsThreeStateProperty =
      CKTMarkupDependencyProperty::Register(u"IsThreeState", CKTMarkupBool::StaticType(), StaticType(),
                                            new CKTMarkupPropertyMetadata(CreateBool(FALSE), KT_MARKUP_AFFECTS_RENDER));
}

int CKTMarkupToggleButton::GetIsChecked() const { return KTMarkupEnumValue(GetValue(m_pIsCheckedProperty), kUnchecked); }

void CKTMarkupToggleButton::SetIsChecked(int nState) { SetValue(m_pIsCheckedProperty, CreateEnum(nState)); }

BOOL CKTMarkupToggleButton::IsThreeState() const {
  return KTMarkupBoolValue(GetValue(m_pIsThreeStateProperty), FALSE);
}

void CKTMarkupToggleButton::SetIsThreeState(BOOL bThreeState) {
  SetValue(m_pIsThreeStateProperty, CreateBool(bThreeState));
}

// The state changes first, so Checked, Unchecked or Indeterminate is raised ahead of Click, and a
// Click handler reads the new state.
void CKTMarkupToggleButton::OnClick() {
  OnToggle();
  CKTMarkupButtonBase::OnClick();
}

void CKTMarkupToggleButton::OnToggle() {
  switch (GetIsChecked()) {
    case kChecked:
      // With three states, clicks go 0, 1, 2, 0; with two they go 0, 1, 0.
      SetIsChecked(IsThreeState() ? kIndeterminate : kUnchecked);
      break;
    case kUnchecked:
      SetIsChecked(kChecked);
      break;
    // Does not ask for IsThreeState: an indeterminate value can be set on a two-state button too,
    // and the next click clears it.
    default:
      SetIsChecked(kUnchecked);
      break;
  }
}

void CKTMarkupToggleButton::OnChecked(CKTMarkupRoutedEventArgs* pArgs) { RaiseEvent(pArgs); }
void CKTMarkupToggleButton::OnUnchecked(CKTMarkupRoutedEventArgs* pArgs) { RaiseEvent(pArgs); }
void CKTMarkupToggleButton::OnIndeterminate(CKTMarkupRoutedEventArgs* pArgs) { RaiseEvent(pArgs); }

// ---- Radio button

void CKTMarkupRadioButton::OnToggle() { SetIsChecked(kChecked); }

// Reached through the property change, so checking from code excludes the others just as a click
// does. Without a visual parent no other button is touched.
void CKTMarkupRadioButton::OnChecked(CKTMarkupRoutedEventArgs* pArgs) {
  if (CKTMarkupVisual* pParent = GetVisualParent()) {
    // The group is the parent's direct visual children; a radio button nested deeper does not
    // belong to it. The count is read anew on each pass, as Unchecked handlers run inside the
    // loop.
    for (int i = 0; i < pParent->GetVisualChildCount(); ++i) {
      CKTMarkupRadioButton* pOther = MarkupDynamicCast<CKTMarkupRadioButton>(pParent->GetVisualChildAt(i));
      // The others raise Unchecked here, before this button raises Checked. Their change goes to
      // OnUnchecked and so does not start this loop again.
      if (pOther && pOther != this && pOther->GetIsChecked() != kUnchecked) pOther->SetIsChecked(kUnchecked);
    }
  }
  CKTMarkupToggleButton::OnChecked(pArgs);
}
