// Keyboard navigation: the attached properties that mark tab stops, tab
// order and navigation groups (KeyboardNavigation.IsTabStop, .TabIndex and
// .TabNavigation), and the Tab traversal over the visual tree.
//
// Each markup context owns one. Its message handler answers 0 for every
// message and the focus report records nothing, so the host window keeps
// the keyboard and no element holds a markup focus; HandleKey is the
// traversal's entry point.
#pragma once

#include "toolkit/markup/markup_object.h"

class CKTMarkupContext;
class CKTMarkupInputElement;

// Values of TabNavigation; any value but Continue makes a navigation group.
enum KTMarkupTabNavigation {
  kTabContinue = 0,
  kTabOnce = 1,
  kTabCycle = 2,
  kTabNone = 3,
  kTabContained = 4,
  kTabLocal = 5,
};

class CKTMarkupKeyboardNavigation : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupKeyboardNavigation)
 public:
  // The context is not referenced: it owns the navigation.
  explicit CKTMarkupKeyboardNavigation(CKTMarkupContext* pContext = nullptr);
  ~CKTMarkupKeyboardNavigation() override;

  // Keyboard and focus messages of the host: never handled.
  virtual BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The report of an element's Focus: nothing is recorded.
  virtual void SetFocusedElement(CKTMarkupInputElement* pElement);

  // Tab moves the focused element's focus on (Shift+Tab moves nothing).
  void HandleKey(UINT nKey);
  // Focuses the element after pElement in tab order, when there is one.
  void MoveFocus(CKTMarkupObject* pElement, BOOL bBackward);
  // The tab stop after pCurrent (none: the first) inside pContainer; with
  // bInside the search does not leave the container.
  CKTMarkupObject* GetNextTab(CKTMarkupObject* pCurrent, CKTMarkupObject* pContainer, BOOL bInside);
  // The candidate (tab stop or group) after pCurrent in pContainer by tab
  // index and tree order, by the group's mode.
  CKTMarkupObject* NextInGroup(CKTMarkupObject* pCurrent, CKTMarkupObject* pContainer, int nMode);

  CKTMarkupInputElement* GetFocusedElement() const { return m_pFocusedElement; }
  CKTMarkupContext* GetContext() const { return m_pContext; }

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pIsTabStopProperty;
  static CKTMarkupDependencyProperty* m_pTabNavigationProperty;
  static CKTMarkupDependencyProperty* m_pTabIndexProperty;

 protected:
  CKTMarkupInputElement* m_pFocusedElement = nullptr;  // referenced

 private:
  CKTMarkupContext* m_pContext;
  // The property whose value gives a group's mode during a traversal.
  CKTMarkupDependencyProperty* m_pNavigationProperty = nullptr;
};
