// The keyboard navigation's properties and the Tab traversal. The walk is
// a pre-order over visible visual children that does not enter nested
// groups; within a group candidates go by tab index, then tree order.
#include "toolkit/markup/markup_keyboard_navigation.h"

#include <climits>

#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_internal.h"

// Turns a Tab press into a focus move by searching the visible visual tree for the next tab stop.
// HandleKey passes the focused element to MoveFocus, which finds the group around it and asks
// GetNextTab for the following stop. GetNextTab takes candidates from NextInGroup, descends into
// them by recursion and climbs to the enclosing group when one runs out. The walk reads group
// modes through m_pNavigationProperty, which stays set between calls. RegisterProperties fills
// these static pointers, so it has to run before any traversal.
CKTMarkupDependencyProperty* CKTMarkupKeyboardNavigation::m_pIsTabStopProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupKeyboardNavigation::m_pTabNavigationProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupKeyboardNavigation::m_pTabIndexProperty = nullptr;

namespace {

// As the largest int, it sorts elements without a tab index after those with a smaller one; among
// themselves they tie and so follow tree order.
constexpr int kNoTabIndex = INT_MAX;

// Matches the names without regard to case. A value that is not a string, or a name outside the
// table, gives nullptr.
CKTMarkupObject* ConvertTabNavigation(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  static const struct {
    LPCWSTR lpszName;
    int nValue;
  } kModes[] = {{u"Continue", kTabContinue}, {u"Once", kTabOnce},           {u"Cycle", kTabCycle},
                {u"None", kTabNone},         {u"Contained", kTabContained}, {u"Local", kTabLocal}};
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  if (!pString) return nullptr;
  for (const auto& mode : kModes)
    if (KTMarkupNameEquals(pString->GetText(), mode.lpszName)) return CreateEnum(mode.nValue);
  return nullptr;
}

bool IsVisible(const CKTMarkupObject* pObject) {
  const CKTMarkupUIElement* pElement = MarkupDynamicCast<CKTMarkupUIElement>(pObject);
  return pElement && pElement->GetVisibility() == kVisibilityVisible;
}

// The nearest visible visual ancestor; a text element's hosting element.
CKTMarkupObject* ParentOf(const CKTMarkupObject* pObject) {
  if (const CKTMarkupVisual* pVisual = MarkupDynamicCast<CKTMarkupVisual>(pObject)) {
    for (CKTMarkupVisual* p = pVisual->GetVisualParent(); p; p = p->GetVisualParent())
      if (IsVisible(p)) return p;
    return nullptr;
  }
  if (MarkupDynamicCast<CKTMarkupFrameworkContentElement>(pObject)) {
    // A text element has no visual parent to ask, so the logical chain is climbed to the first
    // visual; its visibility is not tested here.
    for (CKTMarkupObject* p = pObject->GetLogicalParent(); p; p = p->GetLogicalParent())
      if (MarkupDynamicCast<CKTMarkupVisual>(p)) return p;
  }
  return nullptr;
}

// Children that are not visible are passed over together with all they contain, since the walk
// goes down only through this function.
CKTMarkupObject* FirstChildOf(const CKTMarkupObject* pObject) {
  if (!IsVisible(pObject)) return nullptr;
  const CKTMarkupVisual* pVisual = static_cast<const CKTMarkupVisual*>(pObject);
  for (int i = 0; i < pVisual->GetVisualChildCount(); ++i) {
    CKTMarkupVisual* pChild = pVisual->GetVisualChildAt(i);
    if (IsVisible(pChild)) return pChild;
  }
  return nullptr;
}

// The position is found again by a scan of the parent's children on each call. Objects that are
// not visuals, and visuals without a parent, have no sibling here.
CKTMarkupObject* NextSiblingOf(const CKTMarkupObject* pObject) {
  const CKTMarkupVisual* pVisual = MarkupDynamicCast<CKTMarkupVisual>(pObject);
  const CKTMarkupVisual* pParent = pVisual ? pVisual->GetVisualParent() : nullptr;
  if (!pParent) return nullptr;
  const int nCount = pParent->GetVisualChildCount();
  int i = 0;
  while (i < nCount && pParent->GetVisualChildAt(i) != pVisual) ++i;
  for (++i; i < nCount; ++i) {
    CKTMarkupVisual* pChild = pParent->GetVisualChildAt(i);
    if (IsVisible(pChild)) return pChild;
  }
  return nullptr;
}

int TabIndexOf(const CKTMarkupObject* pObject) {
  return KTMarkupIntValue(pObject->GetValue(CKTMarkupKeyboardNavigation::m_pTabIndexProperty), kNoTabIndex);
}

// An unset IsTabStop property counts as TRUE, so a focusable, enabled and visible framework
// element is a stop unless it opts out.
bool IsTabStop(const CKTMarkupObject* pObject) {
  const CKTMarkupFrameworkElement* pElement = MarkupDynamicCast<CKTMarkupFrameworkElement>(pObject);
  return pElement && pElement->GetFocusable() &&
         KTMarkupBoolValue(pElement->GetValue(CKTMarkupKeyboardNavigation::m_pIsTabStopProperty), TRUE) &&
         pElement->IsEnabled() && IsVisible(pElement);
}

// The traversal over one container with one navigation property.
class TabWalk {
 public:
  explicit TabWalk(const CKTMarkupDependencyProperty* pProperty) : m_pProperty(pProperty) {}

  int ModeOf(const CKTMarkupObject* pObject) const {
    return KTMarkupEnumValue(pObject->GetValue(m_pProperty), kTabContinue);
  }
  bool IsGroup(const CKTMarkupObject* pObject) const { return ModeOf(pObject) != kTabContinue; }
  // A group counts even when it cannot take focus itself, because GetNextTab has to be offered it
  // to look for stops inside.
  bool IsCandidate(const CKTMarkupObject* pObject) const { return IsTabStop(pObject) || IsGroup(pObject); }

  // Without any group on the way up, the topmost object reached serves as the container, so there
  // is still a root to search. The result is null only when there is nothing to start from.
  CKTMarkupObject* GroupParentOf(CKTMarkupObject* pObject, bool bIncludeSelf) const {
    CKTMarkupObject* p = bIncludeSelf ? pObject : ParentOf(pObject);
    CKTMarkupObject* pTop = p;
    for (; p; p = ParentOf(p)) {
      if (IsGroup(p)) return p;
      pTop = p;
    }
    return pTop;
  }

  // Pre-order inside the container, not entering nested groups.
  CKTMarkupObject* NextInTree(CKTMarkupObject* pObject, CKTMarkupObject* pContainer) const {
    // The container is itself usually a group, so it is exempted from the rule that keeps the walk
    // out of groups; otherwise the walk would end at once.
    if (pObject == pContainer || !IsGroup(pObject))
      if (CKTMarkupObject* pChild = FirstChildOf(pObject)) return pChild;
    // With no child to enter, the next sibling of the object or of its nearest ancestor below the
    // container follows. Reaching the container ends the walk.
    for (CKTMarkupObject* p = pObject; p && p != pContainer; p = ParentOf(p))
      if (CKTMarkupObject* pSibling = NextSiblingOf(p)) return pSibling;
    return nullptr;
  }

  // The first candidate in tree order whose tab index passes the test and
  // is the lowest of those that pass.
  template <class Test>
  CKTMarkupObject* LowestCandidate(CKTMarkupObject* pContainer, Test test) const {
    CKTMarkupObject* pBest = nullptr;
    int nBest = 0;
    for (CKTMarkupObject* p = NextInTree(pContainer, pContainer); p; p = NextInTree(p, pContainer)) {
      if (!IsCandidate(p)) continue;
      const int nIndex = TabIndexOf(p);
      if (!test(nIndex)) continue;
      // The strict comparison keeps the earlier element on a tie: indices 5, 2, 2 in tree order
      // give the second element. Testing pBest lets the first match in whatever its index,
      // kNoTabIndex included.
      if (!pBest || nIndex < nBest) {
        pBest = p;
        nBest = nIndex;
      }
    }
    return pBest;
  }

 private:
  const CKTMarkupDependencyProperty* m_pProperty;
};

}  // namespace

CKTMarkupKeyboardNavigation::CKTMarkupKeyboardNavigation(CKTMarkupContext* pContext) : m_pContext(pContext) {}

CKTMarkupKeyboardNavigation::~CKTMarkupKeyboardNavigation() {
  if (m_pFocusedElement) m_pFocusedElement->Release();
}

void CKTMarkupKeyboardNavigation::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  using MD = CKTMarkupPropertyMetadata;
  m_pIsTabStopProperty = DP::RegisterAttached(u"IsTabStop", CKTMarkupBool::StaticType(), StaticType(),
                                              new MD(CreateBool(TRUE)));
  // The default is null, which ModeOf reads as Continue, so an element forms a group only when a
  // mode is set on it.
  m_pTabNavigationProperty = DP::RegisterAttached(u"TabNavigation", CKTMarkupEnum::StaticType(), StaticType(),
                                                  new MD(nullptr, &ConvertTabNavigation));
  m_pTabIndexProperty = DP::RegisterAttached(u"TabIndex", CKTMarkupInt::StaticType(), StaticType(),
                                             new MD(new CKTMarkupInt(kNoTabIndex)));
}

BOOL CKTMarkupKeyboardNavigation::OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                            LRESULT* /*pResult*/) {
  return FALSE;
}

void CKTMarkupKeyboardNavigation::SetFocusedElement(CKTMarkupInputElement* /*pElement*/) {}

void CKTMarkupKeyboardNavigation::HandleKey(UINT nKey) {
  if (!m_pFocusedElement || nKey != VK_TAB) return;
  // A negative key state means that Shift is down, which makes the move a backward one.
  MoveFocus(m_pFocusedElement, ::GetKeyState(VK_SHIFT) < 0);
}

void CKTMarkupKeyboardNavigation::MoveFocus(CKTMarkupObject* pElement, BOOL bBackward) {
  if (bBackward || !pElement) return;
  m_pNavigationProperty = m_pTabNavigationProperty;
  const TabWalk walk(m_pNavigationProperty);
  // The element itself may be the group, and then its own contents are searched before anything
  // that follows it.
  CKTMarkupObject* pNext = GetNextTab(pElement, walk.GroupParentOf(pElement, true), FALSE);
  if (CKTMarkupInputElement* pInput = MarkupDynamicCast<CKTMarkupInputElement>(pNext)) pInput->Focus();
}

// Order is by tab index, then by tree position. With A(2), B(1), C(2) in tree order, the sequence
// is B, A, C; after C, Cycle starts again at B and other modes give nullptr. Once yields only the
// first candidate, None yields nothing.
CKTMarkupObject* CKTMarkupKeyboardNavigation::NextInGroup(CKTMarkupObject* pCurrent, CKTMarkupObject* pContainer,
                                                          int nMode) {
  if (nMode == kTabNone || !pContainer) return nullptr;
  const TabWalk walk(m_pNavigationProperty ? m_pNavigationProperty : m_pTabNavigationProperty);
  if (!pCurrent || pCurrent == pContainer) return walk.LowestCandidate(pContainer, [](int) { return true; });
  if (nMode == kTabOnce) return nullptr;

  const int nCurrent = TabIndexOf(pCurrent);
  // Elements sharing the current index come first, but only those later in the tree; earlier ones
  // have had their turn.
  for (CKTMarkupObject* p = walk.NextInTree(pCurrent, pContainer); p; p = walk.NextInTree(p, pContainer))
    if (walk.IsCandidate(p) && TabIndexOf(p) == nCurrent) return p;
  if (CKTMarkupObject* pHigher = walk.LowestCandidate(pContainer, [nCurrent](int n) { return n > nCurrent; }))
    return pHigher;
  if (nMode == kTabCycle) return walk.LowestCandidate(pContainer, [](int) { return true; });
  return nullptr;
}

CKTMarkupObject* CKTMarkupKeyboardNavigation::GetNextTab(CKTMarkupObject* pCurrent, CKTMarkupObject* pContainer,
                                                         BOOL bInside) {
  if (!m_pNavigationProperty) m_pNavigationProperty = m_pTabNavigationProperty;
  const TabWalk walk(m_pNavigationProperty);
  while (pContainer) {
    int nMode = walk.ModeOf(pContainer);
    // Without a current element the search is entering the container, so a container that is a
    // stop comes before its contents.
    if (!pCurrent && IsTabStop(pContainer)) return pContainer;
    // The search goes one level up: the container becomes the current
    // element of its own group.
    auto climb = [&]() {
      // pCurrent must take the old container before pContainer is replaced; a null container then
      // ends the loop.
      pCurrent = pContainer;
      pContainer = ParentOf(pContainer) ? walk.GroupParentOf(pContainer, false) : nullptr;
    };
    // Leaving a Once or None group skips its remaining members. With a Once group G holding A and
    // B, followed by C, Tab from A makes G the current element and goes on to C.
    if (pCurrent && pCurrent != pContainer && (nMode == kTabOnce || nMode == kTabNone)) {
      if (bInside) return nullptr;
      climb();
      continue;
    }
    CKTMarkupObject* pFirst = nullptr;
    for (CKTMarkupObject* p = NextInGroup(pCurrent, pContainer, nMode); p; p = NextInGroup(p, pContainer, nMode)) {
      // In Cycle mode NextInGroup wraps round without end, so meeting the first candidate again
      // means that none of them held a stop.
      if (p == pFirst) break;
      if (!pFirst) pFirst = p;
      // The recursion returns the candidate if it is a stop, or the first stop inside it if it is
      // a group. An empty group gives nullptr and the next candidate is tried.
      if (CKTMarkupObject* pFound = GetNextTab(nullptr, p, TRUE)) return pFound;
      // NextInGroup gives a Once group nothing after its first candidate; the switch to Contained
      // lets the loop try later ones when the first held no stop.
      if (nMode == kTabOnce) nMode = kTabContained;
    }
    if (bInside || nMode == kTabContained || !ParentOf(pContainer)) return nullptr;
    bInside = FALSE;
    climb();
  }
  return nullptr;
}
