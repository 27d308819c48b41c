// Input elements and routed events. CKTMarkupInputElement is the base of
// every element that can receive input (the layout elements and the text
// elements): it carries the mouse properties (Cursor, IsMouseOver,
// ToolTip), the focus flags, Style and Resources, the element's handler
// table, and the state of its style triggers. Routed events are properties
// of a special kind: an event attribute names a delegate of the markup
// context, and raising the event calls the element's handlers (and its
// ancestors' when the event bubbles).
//
// Value lookup of an input element: its local value, then the value of an
// active trigger, then its style's, then its type's default style's; the
// property's default after that (markup_object.cpp).
#pragma once

#include <vector>

#include "toolkit/markup/markup_object.h"

class CKTMarkupActiveTriggerCollection;
class CKTMarkupContext;
class CKTMarkupDelegate;
class CKTMarkupStyle;

// A registered event; its value type is String (the handler's name).
class CKTMarkupRoutedEvent : public CKTMarkupDependencyProperty {
 public:
  // The routing flag that makes an event bubble.
  static constexpr DWORD kBubble = 1;

  BOOL IsEvent() const override { return TRUE; }
  BOOL IsBubbling() const { return HasFlag(kBubble); }
  // Flags other than 0 become the event's metadata flags.
  static CKTMarkupRoutedEvent* RegisterRoutedEvent(LPCWSTR lpszName, DWORD dwRouting,
                                                   CKTMarkupType& ownerType);
};

class CKTMarkupRoutedEventArgs : public CKTMarkupObject {
 public:
  CKTMarkupRoutedEventArgs(CKTMarkupRoutedEvent* pEvent = nullptr, CKTMarkupObject* pSource = nullptr)
      : m_pEvent(pEvent), m_pSource(pSource) {}

  CKTMarkupRoutedEvent* m_pEvent;  // borrowed
  CKTMarkupObject* m_pSource;      // borrowed: the element the event concerns
  BOOL m_bHandled = FALSE;
};

class CKTMarkupMouseEventArgs : public CKTMarkupRoutedEventArgs {
 public:
  CKTMarkupMouseEventArgs(CKTMarkupRoutedEvent* pEvent = nullptr, CKTMarkupObject* pSource = nullptr,
                          HWND hWnd = nullptr, int x = 0, int y = 0)
      : CKTMarkupRoutedEventArgs(pEvent, pSource), m_hWnd(hWnd), m_x(x), m_y(y) {}
  // The position less the visual offsets of the element and its ancestors;
  // the window position without an element.
  POINT GetPosition(const CKTMarkupObject* pRelativeTo) const;

  HWND m_hWnd;
  int m_x, m_y;  // client coordinates of the host window
};

class CKTMarkupMouseButtonEventArgs : public CKTMarkupMouseEventArgs {
 public:
  using CKTMarkupMouseEventArgs::CKTMarkupMouseEventArgs;
};

class CKTMarkupQueryCursorEventArgs : public CKTMarkupMouseEventArgs {
 public:
  using CKTMarkupMouseEventArgs::CKTMarkupMouseEventArgs;
  HCURSOR m_hCursor = nullptr;  // filled in by the handler that decides
};

class CKTMarkupMouseWheelEventArgs : public CKTMarkupMouseEventArgs {
 public:
  using CKTMarkupMouseEventArgs::CKTMarkupMouseEventArgs;
  int m_nDelta = 0;  // positive away from the user
};

class CKTMarkupInputElement : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupInputElement)
 public:
  CKTMarkupInputElement();
  ~CKTMarkupInputElement() override;

  CKTMarkupObject* GetValueCore(const CKTMarkupDependencyProperty* pProperty) const override;
  // Event attributes name a delegate of the context; other properties as
  // the object's.
  void SetPropertyObject(CKTMarkupBuilder* pBuilder, CKTMarkupDependencyProperty* pProperty,
                         CKTMarkupObject* pValue) override;
  // Detaches from the context before the element goes.
  void OnFinalRelease() override;

  // ---- Class handlers, after the object's slots.
  virtual void OnMouseLeave(CKTMarkupMouseEventArgs* pArgs);
  virtual void OnMouseEnter(CKTMarkupMouseEventArgs* pArgs);
  virtual void OnMouseMove(CKTMarkupMouseEventArgs* pArgs);
  virtual void OnQueryCursor(CKTMarkupQueryCursorEventArgs* pArgs);
  virtual void OnMouseLeftButtonUp(CKTMarkupMouseButtonEventArgs* pArgs);
  virtual void OnMouseRightButtonUp(CKTMarkupMouseButtonEventArgs* pArgs);
  virtual void OnMouseLeftButtonDown(CKTMarkupMouseButtonEventArgs* pArgs);
  virtual void OnMouseRightButtonDown(CKTMarkupMouseButtonEventArgs* pArgs);
  virtual void OnLostMouseCapture(CKTMarkupMouseEventArgs* pArgs);
  virtual void OnMouseWheel(CKTMarkupMouseWheelEventArgs* pArgs);
  // The deepest element taking the point (the visual answers); null here.
  virtual CKTMarkupInputElement* HitTestPoint(int x, int y);
  // The implicit style by type, then a full trigger evaluation
  // (markup_triggers.cpp).
  virtual void ApplyStyle();

  // ---- Events.
  // Appends the delegate (one reference taken) to the event's list.
  void AddHandler(CKTMarkupRoutedEvent* pEvent, CKTMarkupDelegate* pDelegate);
  void RaiseEvent(CKTMarkupRoutedEventArgs* pArgs);
  void CaptureMouse();
  void ReleaseMouseCapture();
  // Hands the element to the keyboard navigation's focus; the context.
  CKTMarkupContext* Focus();

  // ---- Context, styles, resources.
  CKTMarkupContext* GetMarkupContext() const { return m_pContext; }
  // Set by the context that creates the element; the reference it adds for
  // the element is the element's.
  void SetMarkupContext(CKTMarkupContext* pContext) { m_pContext = pContext; }
  CKTMarkupObject* FindResource(const CKTMarkupObject* pKey);
  // Post-order over the logical tree: ApplyStyle on every input element.
  void ApplyStylesInTree();
  // Deactivates and activates triggers for a change of pProperty to
  // pNewValue (all triggers when pProperty is null) and reports the trigger
  // values that changed (markup_triggers.cpp).
  void UpdateTriggers(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pNewValue);
  CKTMarkupStyle* GetStyleInForce() const { return m_pStyle; }
  // Takes a reference of its own; null clears.
  void SetStyleInForce(CKTMarkupStyle* pStyle);
  CKTMarkupActiveTriggerCollection* GetActiveTriggers() const { return m_pActiveTriggers; }
  CKTMarkupProperties* GetTriggerValues() const { return m_pTriggerValues; }

  // ---- Properties.
  int GetCursor() const;  // 0 when unset
  BOOL IsMouseOver() const;
  void SetIsMouseOver(BOOL bMouseOver);
  CKTMarkupObject* GetResources() const { return GetValue(m_pResourcesProperty); }
  CKTMarkupStyle* GetStyle() const;
  BOOL IsKeyboardFocused() const;
  BOOL IsFocusable() const;
  CKTMarkupObject* GetToolTip() const { return GetValue(m_pToolTipProperty); }
  void SetToolTip(LPCWSTR lpszToolTip);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pCursorProperty;
  static CKTMarkupDependencyProperty* m_pIsMouseOverProperty;
  static CKTMarkupDependencyProperty* m_pResourcesProperty;
  static CKTMarkupDependencyProperty* m_pStyleProperty;
  static CKTMarkupDependencyProperty* m_pIsKeyboardFocusedProperty;
  static CKTMarkupDependencyProperty* m_pIsFocusableProperty;
  static CKTMarkupDependencyProperty* m_pToolTipProperty;
  static CKTMarkupRoutedEvent* m_pMouseLeaveEvent;
  static CKTMarkupRoutedEvent* m_pMouseEnterEvent;
  static CKTMarkupRoutedEvent* m_pMouseLeftButtonUpEvent;
  static CKTMarkupRoutedEvent* m_pMouseLeftButtonDownEvent;
  static CKTMarkupRoutedEvent* m_pMouseRightButtonUpEvent;
  static CKTMarkupRoutedEvent* m_pMouseRightButtonDownEvent;
  static CKTMarkupRoutedEvent* m_pMouseMoveEvent;
  static CKTMarkupRoutedEvent* m_pLostMouseCaptureEvent;

 private:
  struct HandlerList {
    CKTMarkupRoutedEvent* pEvent;
    std::vector<CKTMarkupDelegate*> delegates;  // referenced
  };
  // Calls the delegates registered here for the event; whether there were any.
  bool InvokeHandlers(CKTMarkupRoutedEventArgs* pArgs);
  // Steps of UpdateTriggers (markup_triggers.cpp).
  struct TriggerChanges;
  bool DeactivateTriggers(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pNewValue,
                          TriggerChanges& changes);
  bool CollectTriggers(CKTMarkupStyle* pStyle, CKTMarkupDependencyProperty* pProperty,
                       CKTMarkupObject* pValue);
  void StoreTriggerValues(TriggerChanges& changes);
  void ReportTriggerChanges(TriggerChanges& changes);

  std::vector<HandlerList>* m_pHandlers = nullptr;
  CKTMarkupContext* m_pContext = nullptr;
  CKTMarkupActiveTriggerCollection* m_pActiveTriggers = nullptr;
  CKTMarkupProperties* m_pTriggerValues = nullptr;
  CKTMarkupStyle* m_pStyle = nullptr;  // referenced
  int m_nTriggerDepth = 0;             // nested UpdateTriggers on this element
};
