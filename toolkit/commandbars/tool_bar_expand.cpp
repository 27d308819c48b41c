// The expand button at the end of a docked toolbar: its popup lists the
// controls that did not fit (of every toolbar in the row) and, when the
// user may customise, the add-or-remove lists that show and hide the
// toolbar's buttons.
#include "toolkit/commandbars/tool_bar_internal.h"

#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The control types whose icon an add-or-remove entry shows.
BOOL ShowsIcon(int nType) { return nType >= ktControlButton && nType <= ktControlSplitButtonPopup; }
// Control flags 8: the command-UI pass leaves the entry alone.
constexpr DWORD kEntryFlags = KT_CONTROLFLAG_MANUAL_UPDATE;
// The hide flags that keep a control out of the add-or-remove list.
constexpr DWORD kNoEntryHideFlags = 0xC1;

}  // namespace

CKTToolBar::CControlExpandButton::CControlExpandButton() {
  m_nId = KT_ID_TOOLBAR_EXPAND;
  // MANUAL_UPDATE keeps the command-UI pass from changing the button, whose state comes from the
  // layout.
  m_dwFlags = KT_CONTROLFLAG_SKIP_FOCUS | KT_CONTROLFLAG_MANUAL_UPDATE | KT_CONTROLFLAG_NO_MOVABLE;
}

void CKTToolBar::CControlExpandButton::Draw(CDC* pDC) {
  if (!m_pParent) return;
  BOOL bHidden = FALSE;
  // The test is for exactly KT_HIDE_WRAP: a control that is also hidden for another reason would
  // not appear on a wider bar either, so it does not count as one that did not fit.
  for (int i = 0; i < m_pParent->GetControlCount(); ++i)
    if (m_pParent->GetControl(i)->GetHideFlags() == KT_HIDE_WRAP) bHidden = TRUE;
  GetPaintManager()->DrawSpecialControl(pDC, ktSpecialExpandButton, this, m_pParent, TRUE, &bHidden);
}

BOOL CKTToolBar::CControlExpandButton::OnSetPopup(BOOL bPopup) {
  CKTToolBar* pToolBar = DYNAMIC_DOWNCAST(CKTToolBar, m_pParent);
  if (!pToolBar) return FALSE;
  CKTSelfReference hold(this);
  if (!bPopup) {
    m_bPopup = FALSE;
    if (m_pCommandBar) m_pCommandBar->SetTrackingMode(0, TRUE, FALSE);
    RedrawParent(TRUE);
    return TRUE;
  }
  // The previous popup is dropped first, so each opening builds its list from the bar's present
  // state.
  SetCommandBar(nullptr);
  CKTCommandBars* pCommandBars = pToolBar->GetCommandBars();
  CKTCommandBar* pPopup = nullptr;
  KT_BAR_CREATE_REQUEST request;
  request.bExpandButton = TRUE;
  // The owner site may supply its own popup bar through the request; the default one is made when
  // it does not answer, gives none or gives a bar of another class.
  CWnd* pOwnerSite = pToolBar->GetOwnerSite();
  if (pOwnerSite && pOwnerSite->GetSafeHwnd() &&
      pOwnerSite->SendMessage(WM_KT_CREATECOMMANDBAR, 0, reinterpret_cast<LPARAM>(&request)) &&
      request.pCommandBar && request.pCommandBar->IsKindOf(RUNTIME_CLASS(CKTPopupBar)))
    pPopup = request.pCommandBar;
  if (!pPopup) pPopup = CKTCommandBars::CreatePopupToolBar(pCommandBars);
  if (!pPopup) return FALSE;
  SetCommandBar(pPopup);
  // The popup comes with a reference held for this method. It is given up only after the button
  // has taken the bar, otherwise the popup could be destroyed here.
  pPopup->InternalRelease();
  CKTPopupBar* pPopupBar = static_cast<CKTPopupBar*>(pPopup);
  if (!pPopupBar->IsDialogBar()) pPopupBar->SetCustomizable(FALSE);
  // With a manager and a dock context, the manager collects the hidden controls of the row. The
  // other branch copies those of this bar alone.
  if (pCommandBars && pToolBar->HasDockContext()) {
    pCommandBars->GetHiddenControls(pToolBar, pPopupBar);
    if (pCommandBars->GetCommandBarsOptions()->ShowExpandButtonAlways || pCommandBars->IsCustomizeAvail()) {
      CKTControl* pAddOrRemove =
          pPopupBar->GetControls()->AddByType(ktControlPopup, KT_ID_ADDORREMOVE, nullptr, -1, FALSE);
      if (pAddOrRemove) {
        pAddOrRemove->SetCaption(GetResourceManager()->LoadString(KT_ID_ADDORREMOVE));
        pAddOrRemove->SetFlags(pAddOrRemove->GetFlags() | kEntryFlags);
        // The new entry is itself counted, hence the 1: three hidden controls give a count of 4
        // and a separator, none gives 1 and no separator.
        pAddOrRemove->SetBeginGroup(pPopupBar->GetControlCount() > 1);
        CKTPopupBar* pList = DYNAMIC_DOWNCAST(CKTPopupBar, pAddOrRemove->GetCommandBar());
        // The popup control may already have a popup bar; a new one is created and handed over
        // only when it has none.
        if (!pList) {
          CKTCommandBar* pNew = CKTCommandBars::CreatePopupBar(pCommandBars);
          static_cast<CKTControlPopup*>(pAddOrRemove)->SetCommandBar(pNew);
          if (pNew) pNew->InternalRelease();
          pList = DYNAMIC_DOWNCAST(CKTPopupBar, pNew);
        }
        if (pList) pCommandBars->GetAddOrRemovePopup(pToolBar, pList);
      }
    }
  } else {
    for (int i = 0; i < pToolBar->GetControlCount(); ++i) {
      CKTControl* pControl = pToolBar->GetControl(i);
      // Not the toolbar's own buttons: a copy of this one would keep its
      // own popup alive.
      if (pControl->GetHideFlags() != KT_HIDE_WRAP || pControl->GetID() == KT_ID_TOOLBAR_EXPAND ||
          pControl->GetID() == KT_ID_TOOLBAR_CLOSE)
        continue;
      CKTControl* pCopy = pPopupBar->GetControls()->AddCopy(pControl);
      if (!pCopy) continue;
      // The copy must lose the wrap mark, or it would be hidden in the popup too.
      pCopy->SetHideFlags(0);
      pCopy->SetBeginGroup(FALSE);
    }
  }
  // Set before Popup runs, so the button already counts as open while its popup appears, and taken
  // back if that fails.
  m_bPopup = TRUE;
  // Opened from the keyboard, the popup starts with its first control selected, so the arrow keys
  // have somewhere to start.
  const BOOL bSelectFirst = KTIsKeyboardSelected(m_nSelected);
  if (!pPopupBar->Popup(this, bSelectFirst)) {
    m_bPopup = FALSE;
    RedrawParent(TRUE);
    return FALSE;
  }
  RedrawParent(TRUE);
  return TRUE;
}

// ---- The add-or-remove list

void CKTToolBar::FillAddOrRemoveList(CKTPopupBar* pPopup) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !pPopup) return;
  CKTSelfReference hold(this);
  // 1. Controls the user removed leave the bar.
  for (int i = GetControlCount() - 1; i >= 0; --i) {
    CKTControl* pControl = GetControl(i);
    // Controls that OnExecute hid stay in the bar until the list is filled again. One that is in
    // the snapshot returns as a hidden copy in step 2; one that is not is gone.
    if (!(pControl->GetHideFlags() & KT_HIDE_CUSTOMIZE)) continue;
    // The two indices are saved and then fitted to the shorter list: when control 2 goes, a
    // selected 5 becomes 4, a selected 2 becomes -1 and a selected 1 stays.
    const int nSelected = m_nSelected, nPopuped = m_nPopuped;
    m_pControls->RemoveAt(i);
    m_nSelected = nSelected > i ? nSelected - 1 : (nSelected == i ? -1 : nSelected);
    m_nPopuped = nPopuped > i ? nPopuped - 1 : (nPopuped == i ? -1 : nPopuped);
  }
  // 2. The snapshot walked with the controls: what the user removed comes
  // back as a hidden copy at its place.
  CKTControls* pOriginal = m_pControls->GetOriginalControls();
  // A list of pointers only, so entries can be taken off without touching the snapshot.
  CArray<CKTControl*, CKTControl*> work;
  if (pOriginal)
    for (int i = 0; i < pOriginal->GetCount(); ++i) work.Add(pOriginal->GetAt(i));
  CArray<BOOL, BOOL> fromSnapshot;
  int nPosition = 0;
  // Positions below nPosition are settled. The test allows nPosition to equal the count, so
  // controls missing at the end can still be appended.
  while (work.GetSize() > 0 && nPosition <= GetControlCount()) {
    CKTControl* pWanted = work[0];
    int nFound = -1;
    for (int j = nPosition; j < GetControlCount(); ++j) {
      CKTControl* pControl = GetControl(j);
      if (pControl->GetID() == pWanted->GetID() && pControl->GetType() == pWanted->GetType()) {
        nFound = j;
        break;
      }
    }
    // Snapshot A B C and bar A C: A matches at 0, B is found nowhere and gets a hidden copy at 1,
    // and C then matches at 2.
    if (nFound == -1) {
      CKTControl* pCopy = m_pControls->AddCopy(pWanted, nPosition);
      if (pCopy) pCopy->SetHideFlags(pCopy->GetHideFlags() | KT_HIDE_CUSTOMIZE);
      fromSnapshot.SetAtGrow(nPosition, TRUE);
      work.RemoveAt(0);
      ++nPosition;
    } else if (nFound == nPosition) {
      fromSnapshot.SetAtGrow(nPosition, TRUE);
      work.RemoveAt(0);
      ++nPosition;
    } else {
      // Another control stands before the wanted one, so it was added or moved. Its own snapshot
      // entry is dropped, or it would come back a second time. Snapshot A B C and bar C A B: C at
      // 0 is marked FALSE and leaves the list, then A and B match at 1 and 2.
      CKTControl* pCurrent = GetControl(nPosition);
      for (INT_PTR k = 0; k < work.GetSize(); ++k) {
        if (work[k]->GetID() == pCurrent->GetID() && work[k]->GetType() == pCurrent->GetType()) {
          work.RemoveAt(k);
          break;
        }
      }
      fromSnapshot.SetAtGrow(nPosition, FALSE);
      ++nPosition;
    }
  }
  // 3. One entry per control.
  CKTShortcutManager* pShortcuts = pCommandBars->GetShortcutManager();
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (pControl->GetID() == KT_ID_TOOLBAR_CLOSE || pControl->GetID() == KT_ID_TOOLBAR_EXPAND) continue;
    if (pControl->GetAction() && !pControl->GetAction()->IsVisible()) continue;
    // The hook runs before the hide flags are tested, so an override can still decide whether the
    // control gets an entry.
    PrepareCustomizeEntry(pControl);
    if ((pControl->GetHideFlags() & kNoEntryHideFlags) || !pControl->IsCustomizeMovable()) continue;
    CControlButtonCustomize* pEntry = new CControlButtonCustomize;
    pPopup->GetControls()->AddControl(pEntry, 0, nullptr, -1, FALSE);
    pEntry->SetFlags(pEntry->GetFlags() | kEntryFlags);
    pEntry->SetCaption(pControl->GetCaption());
    if (ShowsIcon(pControl->GetType())) pEntry->SetIconId(pControl->GetIconId());
    // The control's own shortcut text comes first; the manager's default accelerator fills in only
    // when that text is empty.
    CString strShortcut = pControl->GetOwnShortcutText();
    if (strShortcut.IsEmpty() && pShortcuts)
      if (!pShortcuts->FindDefaultAccelerator(static_cast<UINT>(pControl->GetID()), strShortcut)) strShortcut.Empty();
    pEntry->SetShortcutText(strShortcut);
    // The array can be shorter than the bar, because the walk ends when the snapshot is used up.
    // Controls beyond it count as not from the snapshot, and their entries are disabled.
    const BOOL bSnapshot = i < fromSnapshot.GetSize() && fromSnapshot[i];
    pEntry->SetEnabled(bSnapshot);
    pEntry->SetChecked(!(pControl->GetHideFlags() & KT_HIDE_CUSTOMIZE));
    pEntry->m_pControl = pControl;
    // The entry outlives changes to the bar, so it holds a reference, which its destructor
    // releases.
    pControl->InternalAddRef();
  }
  // 4. The reset entry.
  if (pOriginal && !m_bTearOff && m_bBuiltIn) {
    // Offered only for a built-in bar that is not torn off and has a snapshot to go back to.
    CControlButtonCustomize* pReset = new CControlButtonCustomize;
    pPopup->GetControls()->AddControl(pReset, KT_ID_RESETTOOLBAR, nullptr, -1, FALSE);
    pReset->SetFlags(pReset->GetFlags() | kEntryFlags);
    pReset->SetBeginGroup(TRUE);
    pReset->SetCaption(GetResourceManager()->LoadString(KT_ID_RESETTOOLBAR));
    pReset->m_pToolBar = this;
  }
}

CKTToolBar::CControlButtonCustomize::~CControlButtonCustomize() {
  if (m_pControl) m_pControl->InternalRelease();
}

void CKTToolBar::CControlButtonCustomize::OnExecute() {
  if (m_pToolBar) {
    // Closing the popups may destroy this entry, so the toolbar is copied to a local and held, and
    // no member is used after that.
    CKTToolBar* pToolBar = m_pToolBar;
    CKTSelfReference hold(pToolBar);
    CKTCommandBars::ClosePopups(pToolBar->GetCommandBars());
    pToolBar->Reset(TRUE);
    return;
  }
  if (!m_pControl) return;
  CKTSelfReference hold(this);
  if (CKTCommandBars* pCommandBars = GetCommandBars()) pCommandBars->GetCommandBarsOptions()->bDirty = TRUE;
  // The exclusive or flips one bit: a shown control becomes hidden and a hidden one shown, while
  // its other hide flags stay.
  const DWORD dwFlags = m_pControl->GetHideFlags() ^ KT_HIDE_CUSTOMIZE;
  m_pControl->SetHideFlags(dwFlags);
  SetChecked(!(dwFlags & KT_HIDE_CUSTOMIZE));
  if (CKTCommandBar* pBar = m_pControl->GetParent()) pBar->OnRecalcLayout();
  // The popup stays open, so it is redrawn to show the new check mark.
  if (m_pParent) m_pParent->Redraw(nullptr, TRUE);
}
