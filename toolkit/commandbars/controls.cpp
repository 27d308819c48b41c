// The controls collection: inserting and removing, binding to commands,
// finding, navigation, sorting, snapshots and comparison.
#include <algorithm>

#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/controls_internal.h"
#include "toolkit/themes/paint_manager.h"

// Keeps a bar's controls in one array and their back links in step with it. Insertion runs through
// InsertAt and removal through Remove; both end in RefreshIndexes, which rewrites the links and
// then notifies the bar. Remove and MoveControl trust those links to find a control, so a change
// to the array must be followed by a refresh. Copies, snapshots and comparisons pass over
// temporary controls, so generated entries do not count as content.
IMPLEMENT_DYNCREATE(CKTControls, CCmdTarget)
IMPLEMENT_DYNCREATE(CKTOriginalControls, CKTControls)

CKTControls::CKTControls() = default;

// Virtual calls made from here reach this class's own versions, so IsFixedControl answers FALSE
// and controls that a derived class holds fixed are removed too.
CKTControls::~CKTControls() {
  RemoveAll();
  SetOriginalControls(nullptr);
}

// ---- Adding and removing

CKTControl* CKTControls::InsertAt(CKTControl* pControl, int nBefore) {
  if (!pControl) return nullptr;
  if (nBefore < 0 || nBefore > GetCount()) nBefore = GetCount();
  m_arrControls.InsertAt(nBefore, pControl);
  OnControlAdded(pControl);
  return pControl;
}

CKTControl* CKTControls::AddCopy(CKTControl* pClone, int nBefore, BOOL bRecursive) {
  if (!pClone) return nullptr;
  CObject* pObject = pClone->GetRuntimeClass()->CreateObject();
  if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CKTControl))) {
    delete pObject;
    return nullptr;
  }
  CKTControl* pControl = static_cast<CKTControl*>(pObject);
  // Inserted before copying, so that Copy runs on a control that already has its collection and
  // parent bar.
  InsertAt(pControl, nBefore);
  pControl->Copy(pClone, bRecursive);
  return pControl;
}

CKTControl* CKTControls::AddControl(CKTControl* pControl, int nId, LPCTSTR lpszParameter, int nBefore,
                                    BOOL bTemporary) {
  if (!pControl) return nullptr;
  pControl->SetParameter(lpszParameter);
  pControl->SetTemporary(bTemporary);
  // Binding comes before insertion, so the bar is notified of a control that already has its
  // command. It works this early because the manager is taken from the collection, not from the
  // control.
  BindToCommand(pControl, nId);
  return InsertAt(pControl, nBefore);
}

// Tries in order: an action already linked is kept, then the manager's existing action for the id
// is used. A new action is made only when the manager has actions enabled and the id is an
// unreserved action id; otherwise the control just gets the plain id.
void CKTControls::BindToCommand(CKTControl* pControl, int nId) {
  if (pControl->GetAction()) return;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (CKTControlAction* pAction = CKTCommandBars::GetAction(pCommandBars, static_cast<UINT>(nId))) {
    pControl->SetAction(pAction);
    return;
  }
  if (!pCommandBars || !pCommandBars->IsActionsEnabled() || !KTIsActionId(nId) || KTIsReservedCommandId(nId)) {
    pControl->SetID(nId);
    return;
  }
  pControl->SetAction(pCommandBars->CreateAction(static_cast<UINT>(nId)));
}

void CKTControls::Remove(CKTControl* pControl) {
  if (!pControl || pControl->m_pControls != this) return;
  CKTSelfReference hold(pControl);
  if (pControl->GetSelected() != ktSelectedNone && m_pParent) m_pParent->SetSelected(-1, 0);
  // Read only after the selection is dropped, because that call runs the bar's code. The index is
  // then checked against the array, so a stale link cannot remove a neighbour.
  const int nIndex = pControl->m_nIndex;
  if (nIndex < 0 || nIndex >= GetCount() || m_arrControls[nIndex] != pControl || IsFixedControl(pControl)) return;
  m_arrControls.RemoveAt(nIndex);
  OnControlRemoved(pControl);
  pControl->SetParent(nullptr);
  // Gives up the list's own reference, last, after the callbacks that still use the control.
  pControl->InternalRelease();
}

void CKTControls::RemoveAt(int nIndex) { Remove(GetAt(nIndex)); }

void CKTControls::RemoveAll() {
  // Runs backwards so that a removal does not shift the controls still to be visited. If removing
  // index 4 of 5 takes two more along, 2 remain: 3 and 2 are skipped and the loop goes on at 1.
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (i >= GetCount()) continue;  // a removal may take more than one
    CKTControl* pControl = m_arrControls[i];
    if (!IsFixedControl(pControl)) Remove(pControl);
  }
}

// Null for an index out of range, which turns RemoveAt and SetControlType into no-ops there.
CKTControl* CKTControls::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrControls[nIndex] : nullptr;
}

void CKTControls::MoveControl(CKTControl* pControl, int nIndex) {
  if (!pControl || pControl->m_pControls != this) return;
  const int nOld = pControl->m_nIndex;
  if (nOld < 0 || nOld >= GetCount() || m_arrControls[nOld] != pControl) return;
  m_arrControls.RemoveAt(nOld);
  // The index counts in the list without the control: moving A to 2 in A B C D gives B C A D. A
  // negative index means the front here, whereas InsertAt takes it as the end.
  nIndex = std::clamp(nIndex, 0, GetCount());
  m_arrControls.InsertAt(nIndex, pControl);
  RefreshIndexes();
}

CKTControl* CKTControls::SetControlType(int nIndex, int nType) {
  CKTControl* pControl = GetAt(nIndex);
  if (!pControl) return nullptr;
  // Between two popup types the object itself is kept and only its type changes.
  if (KTIsPopupControlType(pControl->GetType()) && KTIsPopupControlType(nType)) {
    pControl->SetType(nType);
    return pControl;
  }
  // Placed right behind the old control, so that removing the old one moves it down to nIndex.
  CKTControl* pNew = AddByType(nType, 0, nullptr, nIndex + 1, FALSE);
  // No class makes the type yet: the old control stays as it is.
  if (!pNew) return pControl;
  pNew->Copy(pControl, FALSE);
  // Set after the copy, so the requested type holds whatever type Copy left.
  pNew->SetType(nType);
  Remove(pControl);
  return pNew;
}

namespace {

// Drops every ampersand, doubled ones included: "&Open" sorts as "Open".
CString SortKey(const CKTControl* pControl) {
  CString strKey = pControl->GetCaption();
  strKey.Remove('&');
  return strKey;
}

}  // namespace

void CKTControls::Sort() {
  std::vector<CKTControl*> controls(m_arrControls.GetData(), m_arrControls.GetData() + GetCount());
  // The comparison must stay strict, as std::sort requires. Controls with equal keys may end up in
  // any order, since the sort is not stable.
  std::sort(controls.begin(), controls.end(), [](const CKTControl* a, const CKTControl* b) {
    return SortKey(a).CompareNoCase(SortKey(b)) < 0;
  });
  for (int i = 0; i < GetCount(); ++i) m_arrControls[i] = controls[static_cast<size_t>(i)];
  RefreshIndexes();
}

// ---- Finding and navigating

namespace {

// A control is tested before the contents of its popup bar, and that bar is searched even when the
// control itself fails the visibility test. The depth limit ends the search even if popup bars
// lead back to one another.
CKTControl* FindIn(const CKTControls* pControls, int nType, int nId, BOOL bVisible, BOOL bRecursive, int nDepth) {
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTControl* pControl = pControls->GetAt(i);
    if ((nType == 0 || pControl->GetType() == nType) && (nId == -1 || pControl->GetID() == nId) &&
        (!bVisible || pControl->IsVisible()))
      return pControl;
    CKTCommandBar* pBar = bRecursive ? pControl->GetCommandBar() : nullptr;
    if (pBar && nDepth < kKTMaxFindDepth) {
      if (CKTControl* pFound = FindIn(pBar->GetControls(), nType, nId, bVisible, TRUE, nDepth + 1)) return pFound;
    }
  }
  return nullptr;
}

}  // namespace

CKTControl* CKTControls::FindControlEx(int nType, int nId, BOOL bVisible, BOOL bRecursive) const {
  return FindIn(this, nType, nId, bVisible, bRecursive, 0);
}

CKTControl* CKTControls::HitTest(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    CKTControl* pControl = m_arrControls[i];
    if (pControl->IsVisible() && pControl->GetRect().PtInRect(point)) return pControl;
  }
  return nullptr;
}

int CKTControls::IndexOf(int nId) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrControls[i]->GetID() == nId) return i;
  return -1;
}

int CKTControls::GetNext(int nIndex, int nDirection, BOOL bSkipNoFocus, BOOL bSkipTemporary,
                         BOOL bNarrowMask) const {
  const int nCount = GetCount();
  if (nCount == 0 || (nDirection != 1 && nDirection != -1)) return -1;
  // The wide mask lets rarely used controls take the keyboard.
  const DWORD dwMask = bNarrowMask ? KT_HIDE_SCROLL : (KT_HIDE_SCROLL | KT_HIDE_RARELY_USED);
  // From -1 a forward search starts at 0 and a backward one at the last control.
  int i = nIndex == -1 && nDirection == -1 ? nCount - 1 : nIndex + nDirection;
  BOOL bWrapped = FALSE;
  for (;;) {
    if (i >= nCount || i < 0) {
      // A second run off the end happens only when the start lies outside the list: from 7 among 4
      // controls going forward, the search wraps to 0, tries 0 to 3 and gives -1.
      if (nIndex == -1 || bWrapped) return -1;
      i = nDirection > 0 ? 0 : nCount - 1;
      bWrapped = TRUE;
    }
    // A full circle gives back the start without testing it. From 3 among 4 controls going
    // forward, it tries 0, 1 and 2, then returns 3.
    if (i == nIndex) return nIndex;
    const CKTControl* pControl = m_arrControls[i];
    if (pControl->IsVisible(dwMask) && !(bSkipNoFocus && (pControl->GetFlags() & KT_CONTROLFLAG_SKIP_FOCUS)) &&
        !(bSkipTemporary && pControl->IsTemporary()))
      return i;
    i += nDirection;
  }
}

int CKTControls::GetVisibleCount(BOOL bIgnoreWrap) const {
  const DWORD dwSkip = bIgnoreWrap ? 0 : KT_HIDE_WRAP;
  int nVisible = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrControls[i]->IsVisible(dwSkip)) ++nVisible;
  return nVisible;
}

CKTControl* CKTControls::GetVisibleAt(int nIndex, BOOL bIgnoreWrap) const {
  // The same mask as in GetVisibleCount, so positions 0 to that count minus 1 are the valid ones.
  const DWORD dwSkip = bIgnoreWrap ? 0 : KT_HIDE_WRAP;
  for (int i = 0; i < GetCount(); ++i) {
    if (!m_arrControls[i]->IsVisible(dwSkip)) continue;
    // Counts down over visible controls only: with 0, 2 and 3 visible, position 1 gives the
    // control at index 2. A negative position never reaches 0 and ends in null.
    if (nIndex-- == 0) return m_arrControls[i];
  }
  return nullptr;
}

// ---- Parent and manager

void CKTControls::SetParent(CKTCommandBar* pParent) {
  m_pParent = pParent;
  // An empty list has no links to update, and its bar is not notified.
  if (GetCount() > 0) RefreshIndexes();
}

CKTCommandBars* CKTControls::GetCommandBars() const {
  if (m_pParent) {
    // A parent bar without a manager falls through to the stored one.
    if (CKTCommandBars* pCommandBars = m_pParent->GetCommandBars()) return pCommandBars;
  }
  return m_pCommandBars;
}

void CKTControls::OnControlAdded(CKTControl*) { RefreshIndexes(); }

void CKTControls::OnControlRemoved(CKTControl* pControl) {
  // The collection link is cleared before OnRemoved, but the parent link only after it, so the
  // control can still reach its bar there.
  pControl->m_pControls = nullptr;
  pControl->OnRemoved();
  pControl->m_pParent = nullptr;
  RefreshIndexes();
}

BOOL CKTControls::IsFixedControl(CKTControl*) const { return FALSE; }

void CKTControls::RefreshIndexes() {
  for (int i = 0; i < GetCount(); ++i) {
    CKTControl* pControl = m_arrControls[i];
    pControl->m_nIndex = i;
    pControl->m_pControls = this;
    if (pControl->m_pParent != m_pParent) pControl->SetParent(m_pParent);
  }
  // Notified once, after the loop, when all indexes and links agree again.
  if (m_pParent) m_pParent->OnControlsChanged();
}


BOOL CKTControls::ShouldSerializeControl(CKTControl* pControl) const { return pControl && !pControl->IsTemporary(); }

// ---- Snapshots and comparison

void CKTControls::CreateOriginalControls() {
  CKTControls* pSnapshot = new CKTOriginalControls;
  // A snapshot has no parent bar, so its controls can find the manager only through this stored
  // pointer.
  pSnapshot->SetCommandBars(GetCommandBars());
  for (int i = 0; i < GetCount(); ++i)
    if (!m_arrControls[i]->IsTemporary()) pSnapshot->AddCopy(m_arrControls[i], -1, TRUE);
  SetOriginalControls(pSnapshot);
}

void CKTControls::SetOriginalControls(CKTControls* pControls) {
  // Setting the current snapshot again must not release it.
  if (pControls == m_pOriginalControls) return;
  CKTControls* pOld = m_pOriginalControls;
  m_pOriginalControls = pControls;
  if (pOld) pOld->InternalRelease();
}

CKTControls* CKTControls::Duplicate(BOOL bRecursive) {
  // Created from the runtime class, so the duplicate of a snapshot is marked as a snapshot too.
  CObject* pObject = GetRuntimeClass()->CreateObject();
  CKTControls* pDuplicate = pObject && pObject->IsKindOf(RUNTIME_CLASS(CKTControls))
                                ? static_cast<CKTControls*>(pObject)
                                : nullptr;
  if (!pDuplicate) {
    delete pObject;
    return nullptr;
  }
  pDuplicate->SetCommandBars(GetCommandBars());
  for (int i = 0; i < GetCount(); ++i)
    if (!m_arrControls[i]->IsTemporary()) pDuplicate->AddCopy(m_arrControls[i], -1, bRecursive);
  if (m_pOriginalControls) pDuplicate->SetOriginalControls(m_pOriginalControls->Duplicate(bRecursive));
  return pDuplicate;
}

void CKTControls::Copy(const CKTControls* pControls, BOOL bRecursive) {
  if (!pControls || pControls == this) return;
  // Fixed controls survive this, and the copies are then appended behind them.
  RemoveAll();
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTControl* pControl = pControls->GetAt(i);
    if (!pControl->IsTemporary()) AddCopy(pControl, -1, bRecursive);
  }
  CKTControls* pSnapshot = pControls->m_pOriginalControls;
  // The snapshot is duplicated recursively whatever bRecursive says; a source without one clears
  // this collection's.
  SetOriginalControls(pSnapshot ? pSnapshot->Duplicate(TRUE) : nullptr);
}

BOOL CKTControls::Compare(const CKTControls* pOther) const {
  if (!pOther) return FALSE;
  int i = 0, j = 0;
  for (;;) {
    while (i < GetCount() && m_arrControls[i]->IsTemporary()) ++i;
    while (j < pOther->GetCount() && pOther->m_arrControls[j]->IsTemporary()) ++j;
    // Equal only when both lists run out together. With T temporary, A T B equals A B, while A
    // against A B stops here with FALSE.
    if (i >= GetCount() || j >= pOther->GetCount()) return i >= GetCount() && j >= pOther->GetCount();
    if (!m_arrControls[i]->Compare(pOther->m_arrControls[j])) return FALSE;
    ++i;
    ++j;
  }
}

// Since Compare skips temporary controls, generated entries alone do not make a bar count as
// changed.
BOOL CKTControls::IsChanged() const { return !m_pOriginalControls || !m_pOriginalControls->Compare(this); }
