// The combo box control: style and edit window, focus, keys, the list's
// opening and closing, typing with completion, the hint, placement of the
// edit window, drawing of the field's contents, persistence and copies.
#include "toolkit/commandbars/control_combo_box.h"

#include <algorithm>

#include "platform/afx/afx_frame_ids.h"
#include "platform/controls/combobox.h"
#include "platform/kernel/modules.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/combo_auto_complete.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

// Keeps a field's text in step with a list of choices. The list is the control's popup bar; the
// text is a cached string, backed by a child edit window when the field can be typed in. A
// selection change runs through OnSelChanged, which copies the entry into the edit, while typing
// runs through OnEditChanged, which moves the list, and m_bSelChanging stops one from setting off
// the other. SetRect creates and places the edit window, so settings made earlier are stored and
// applied there. m_nLastSel and m_bSelEndOk decide whether closing or leaving the field cancels
// the choice.
KT_IMPLEMENT_SERIAL(CKTControlComboBox, CKTControlPopup)

namespace {

constexpr int kDefaultWidth = 100;
// The hide flag of a combo on a bar docked left or right.
constexpr DWORD kHideOnVerticalBar = 0x04;
constexpr int kDefaultDropDownItemCount = 12;
// The edit window inside the field.
constexpr int kEditInsetY = 3;
constexpr int kEditInsetLeft = 4;
constexpr int kEditInsetRight = 3;
// Room after the edit icon.
constexpr int kEditIconGap = 2;
// The customise minimum width beyond label and button.
constexpr int kCustomizeMinExtra = 5;
// The field's text: one line, centred, no prefixes.
constexpr UINT kFieldTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The character format's mask: colour and background colour.
constexpr DWORD kCharFormatMask = CFM_COLOR | CFM_BACKCOLOR;
// The palette's size: smaller colour values are palette indexes.
constexpr COLORREF kPaletteSize = 63;
// The character format sizes of the two rich-edit versions.
constexpr UINT kCharFormat2Size = 84;
constexpr UINT kCharFormat1Size = 60;

CKTMouseManager* MouseManagerOf(const CKTControl* pControl) {
  return CKTCommandBars::GetMouseManager(pControl->GetCommandBars());
}

}  // namespace

CKTControlComboBox::CKTControlComboBox(CKTCommandBars* pCommandBars) {
  m_nType = ktControlComboBox;
  m_nWidth = kDefaultWidth;
  CKTControlComboBoxList* pList = new CKTControlComboBoxList;
  pList->SetCommandBars(pCommandBars);
  pList->CreateListBox();
  SetCommandBar(pList);
  // SetCommandBar took its own reference, so the one from construction is given back and the
  // control alone keeps the list alive.
  pList->InternalRelease();
}

CKTControlComboBox::~CKTControlComboBox() {
  // The watcher works on the edit's window, so it goes before the edit. The list is released
  // afterwards by the base destructor.
  delete m_pAutoCompleteWnd;
  m_pAutoCompleteWnd = nullptr;
  delete m_pEdit;
  m_pEdit = nullptr;
}

// ---- Style and the edit

void CKTControlComboBox::SetDropDownListStyle(BOOL bDropDown) {
  // Other methods test m_pEdit, not this flag, to learn whether the field can be typed in. Only
  // the object is made here; its window waits for SetRect. Repeating the same style keeps the
  // existing edit.
  m_bDropDown = bDropDown;
  if (bDropDown) {
    if (!m_pEdit) {
      m_pEdit = CreateEditControl();
      m_pEdit->SetComboBox(this);
    }
  } else if (m_pEdit) {
    delete m_pEdit;
    m_pEdit = nullptr;
  }
}

CKTControlComboBoxEditCtrl* CKTControlComboBox::CreateEditControl() { return new CKTControlComboBoxEditCtrl; }

CString CKTControlComboBox::GetEditText() const {
  // The window is read only when the cached string is marked stale; repeated calls use the cache.
  if (m_pEdit && m_pEdit->GetSafeHwnd() && m_bEditTextStale) {
    m_pEdit->GetWindowText(m_strEditText);
    m_bEditTextStale = FALSE;
  }
  // The hint is ordinary text inside the edit, so it has to be filtered out here or callers would
  // take it for input.
  if (IsHintShown()) return CString();
  return m_strEditText;
}

void CKTControlComboBox::SetEditText(LPCTSTR lpszText) {
  const CString strText = lpszText ? lpszText : "";
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    CString strCurrent;
    m_pEdit->GetWindowText(strCurrent);
    // A window that already shows the text is left untouched.
    if (strCurrent != strText) m_pEdit->SetEditText(strText);
  }
  m_strEditText = strText;
  m_bEditTextStale = FALSE;
  ApplyCharFormat();
}

CString CKTControlComboBox::GetEditHint() const {
  if (!m_strEditHint.IsEmpty()) return m_strEditHint;
  return CString();
}

BOOL CKTControlComboBox::IsHintShown() const {
  const CString strHint = GetEditHint();
  if (strHint.IsEmpty()) return FALSE;
  // The cache is refreshed here as well, rather than through GetEditText, because that method
  // calls this one and the two would recurse without end.
  if (m_pEdit && m_pEdit->GetSafeHwnd() && m_bEditTextStale) {
    m_pEdit->GetWindowText(m_strEditText);
    m_bEditTextStale = FALSE;
  }
  // The hint is recognised by its text alone. With the hint "Search", a typed "Search" in an
  // unfocused edit also counts as the hint, and GetEditText returns an empty string for it.
  return m_pEdit && m_strEditText == strHint && !m_bFocused;
}

void CKTControlComboBox::ShowHintIfEmpty() {
  const CString strHint = GetEditHint();
  if (strHint.IsEmpty() || !m_pEdit || m_bFocused) return;
  if (GetEditText().IsEmpty()) SetEditText(strHint);
}

void CKTControlComboBox::SetEditHint(LPCTSTR lpszHint) {
  // The old hint must leave the edit before the member changes. Afterwards IsHintShown would
  // compare with the new hint, and the old one would stay behind as if the user had typed it.
  if (IsHintShown()) SetEditText("");
  m_strEditHint = lpszHint ? lpszHint : "";
  ShowHintIfEmpty();
  RedrawParent(FALSE);
}

HRESULT CKTControlComboBox::EnableShellAutoComplete(DWORD dwFlags) {
  // The flags are kept even when there is no edit window yet; the call then returns S_OK and
  // SetRect applies them once the window exists. Zero flags just remove the watcher.
  m_dwShellAutoCompleteFlags = dwFlags;
  delete m_pAutoCompleteWnd;
  m_pAutoCompleteWnd = nullptr;
  if (!m_pEdit || !m_pEdit->GetSafeHwnd() || dwFlags == 0) return S_OK;
  m_pAutoCompleteWnd = new CKTControlComboBoxAutoCompleteWnd;
  const HRESULT hr = m_pAutoCompleteWnd->EnableShellAutoComplete(m_pEdit->m_hWnd, dwFlags);
  if (FAILED(hr)) {
    delete m_pAutoCompleteWnd;
    m_pAutoCompleteWnd = nullptr;
  }
  return hr;
}

void CKTControlComboBox::SetEditStyle(DWORD dwStyle) {
  m_dwEditStyle = dwStyle;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    // The style is passed when the window is created, so the next SetRect destroys the window and
    // makes a new one, carrying the text over.
    m_bRecreateEdit = TRUE;
    DelayLayout();
  }
}

void CKTControlComboBox::SetTextLimit(int nLimit) {
  // Remembered for windows created later. SetRect sends it again only when it is not zero.
  m_nTextLimit = nLimit;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nLimit), 0);
}

// ---- The list

CKTControlComboBoxList* CKTControlComboBox::GetList() const {
  return m_pCommandBar ? DYNAMIC_DOWNCAST(CKTControlComboBoxList, m_pCommandBar) : nullptr;
}

int CKTControlComboBox::GetCurSel() const {
  CKTControlComboBoxPopupBar* pBar =
      m_pCommandBar ? DYNAMIC_DOWNCAST(CKTControlComboBoxPopupBar, m_pCommandBar) : nullptr;
  // The bar's own selection wins; the stored index only answers when there is no such bar.
  return pBar ? pBar->GetCurSel() : m_nCurSel;
}

void CKTControlComboBox::SetCurSel(int nIndex) {
  CKTControlComboBoxPopupBar* pBar =
      m_pCommandBar ? DYNAMIC_DOWNCAST(CKTControlComboBoxPopupBar, m_pCommandBar) : nullptr;
  // Both values must agree before the call is skipped, because UpdateListSelection moves the list
  // without touching m_nCurSel. With 3 stored and the list at -1, SetCurSel(3) still has work to
  // do.
  if (nIndex == m_nCurSel && nIndex == GetCurSel()) return;
  m_nCurSel = nIndex;
  if (pBar) pBar->SetCurSel(nIndex);
  // Marks the change as coming from the list, so that OnSelChanged copies the entry into the edit.
  // Calls from code therefore send CBN_SELCHANGE just as user choices do.
  m_bSelChanging = TRUE;
  OnSelChanged();
}

int CKTControlComboBox::AddString(LPCTSTR lpszText) {
  CKTControlComboBoxList* pList = GetList();
  if (!pList || !pList->GetSafeHwnd()) return -1;
  // Returns the new entry's index, or a negative value when the list box refuses it. A sorted list
  // box may place the entry somewhere other than at the end.
  return static_cast<int>(pList->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszText)));
}

int CKTControlComboBox::GetCount() const {
  CKTControlComboBoxList* pList = GetList();
  return pList ? pList->GetCount() : 0;
}

void CKTControlComboBox::ResetContent() {
  // Only the list window is emptied here; m_nCurSel and the text of the edit are not touched.
  if (CKTControlComboBoxList* pList = GetList())
    if (pList->GetSafeHwnd()) pList->SendMessage(LB_RESETCONTENT);
}

void CKTControlComboBox::GetLBText(int nIndex, CString& strText) const {
  CKTControlComboBoxPopupBar* pBar =
      m_pCommandBar ? DYNAMIC_DOWNCAST(CKTControlComboBoxPopupBar, m_pCommandBar) : nullptr;
  if (pBar)
    pBar->GetText(nIndex, strText);
  else
    strText.Empty();
}

int CKTControlComboBox::GetDropDownWidth() const {
  CKTControlComboBoxList* pList = GetList();
  return pList ? pList->GetFixedWidth() : 0;
}

void CKTControlComboBox::SetDropDownWidth(int nWidth) {
  if (CKTControlComboBoxList* pList = GetList()) pList->SetFixedWidth(nWidth);
}

BOOL CKTControlComboBox::ModifyListBoxStyle(DWORD dwRemove, DWORD dwAdd) {
  CKTControlComboBoxList* pList = GetList();
  if (!pList) return FALSE;
  // Bits are added first and removed second, so a bit named in both arguments ends up cleared.
  pList->SetListStyle((pList->GetListStyle() | dwAdd) & ~dwRemove);
  // The window is made anew to take the changed style. List box entries live in the window, so
  // choose the style before filling the list.
  if (pList->GetSafeHwnd()) pList->DestroyWindow();
  return pList->CreateListBox();
}

void CKTControlComboBox::SetListIconId(int nId) {
  CKTControlComboBoxList* pList = GetList();
  if (!pList) return;
  pList->SetListIconId(nId);
  if (!pList->GetCommandBars() && GetCommandBars()) pList->SetCommandBars(GetCommandBars());
  // Owner drawing brings painting to DrawItem, which adds the icons, and LBS_HASSTRINGS makes the
  // list box still store the texts, which searching and GetLBText need.
  ModifyListBoxStyle(0, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
}

int CKTControlComboBox::GetListIconId() const {
  CKTControlComboBoxList* pList = GetList();
  return pList ? pList->GetListIconId() : -1;
}

CString CKTControlComboBox::GetListBoxText() const {
  CKTControlComboBoxPopupBar* pBar =
      m_pCommandBar ? DYNAMIC_DOWNCAST(CKTControlComboBoxPopupBar, m_pCommandBar) : nullptr;
  CString strText;
  // Without a bar the index is -1, which also keeps the next line from using a null pointer.
  const int nSel = pBar ? pBar->GetCurSel() : -1;
  if (nSel >= 0) pBar->GetText(nSel, strText);
  return strText;
}

void CKTControlComboBox::UpdateListSelection() {
  // While a list choice is being copied into the edit, the list is already right and must not be
  // searched again.
  if (m_bSelChanging || !m_pEdit || !m_pEdit->GetSafeHwnd()) return;
  CKTControlComboBoxPopupBar* pBar =
      m_pCommandBar ? DYNAMIC_DOWNCAST(CKTControlComboBoxPopupBar, m_pCommandBar) : nullptr;
  if (!pBar) return;
  const CString strText = GetEditText();
  // An exact match comes first, so that a complete entry is selected even when an earlier, longer
  // entry begins with the same letters.
  const int nExact = pBar->FindStringExact(0, strText);
  if (nExact >= 0) {
    pBar->SetCurSel(nExact);
    return;
  }
  // An entry that merely begins with the text is scrolled into view, but the list ends with no
  // selection. Typing "Cou" brings "Courier" to the top while GetCurSel gives -1, so OnExecute
  // sends no CBN_SELENDOK for it.
  const int nNearest = pBar->FindString(0, strText);
  if (nNearest >= 0) {
    pBar->SetTopIndex(nNearest);
    pBar->SetCurSel(nNearest);
  }
  pBar->SetCurSel(-1);
}

BOOL CKTControlComboBox::IsImageVisible() const {
  const BOOL bHasIcon = GetImage(GetIconSize().cx) != nullptr;
  if (m_pParent && m_pParent->GetType() == ktBarTypePopup) return bHasIcon;
  const int nStyle = GetStyle();
  return bHasIcon && (nStyle == ktButtonIcon || nStyle == ktButtonIconAndCaption);
}

BOOL CKTControlComboBox::IsFocusedOrTracking() const {
  if (m_bFocused) return TRUE;
  CKTCommandBar* pList = GetCommandBar();
  if (pList && pList->GetTrackingMode()) return TRUE;
  // The lock count belongs to the mouse manager, not to this control, so a lock taken by another
  // user of the same manager also gives TRUE.
  return MouseManagerOf(this)->GetLockCount() > 0;
}

// ---- Notifications and selection

void CKTControlComboBox::OnSelChanged() {
  // The flag is still set during this write, so an OnEditChanged call caused by it neither
  // completes the text nor searches the list. It is cleared before the notification, so a handler
  // that changes the text gets normal behaviour.
  if (m_bSelChanging && m_pEdit) SetEditText(GetListBoxText());
  m_bSelChanging = FALSE;
  RedrawParent(FALSE);
  Notify(CBN_SELCHANGE);
}

void CKTControlComboBox::OnListSelectionMoved() {
  m_bSelChanging = TRUE;
  OnSelChanged();
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    // The whole entry is selected, so the next typed character replaces it.
    m_pEdit->SetSel(0, -1);
    m_pEdit->SendMessage(EM_SCROLLCARET);
  }
}

void CKTControlComboBox::OnExecute() {
  // The choice is reported as accepted only when an entry is selected and either the list is open
  // or a field without an edit has the focus.
  if (GetCurSel() != -1 && (m_bDropped || (!m_pEdit && m_bFocused))) Notify(CBN_SELENDOK);
  // Set before the base class executes, so that closing the list or losing the focus during
  // execution is not treated as a cancel.
  m_bSelEndOk = TRUE;
  m_nLastSel = GetCurSel();
  CKTControl::OnExecute();
}

BOOL CKTControlComboBox::OnSetPopup(BOOL bPopup) {
  if (bPopup) {
    // Opening starts a new choice: nothing is accepted yet, and the current index is what a cancel
    // goes back to.
    m_bSelEndOk = FALSE;
    m_nLastSel = GetCurSel();
  } else if (!m_bFocused && !m_pEdit) {
    if (!m_bSelEndOk) {
      // Closing without acceptance restores the index. Opened at 2 and moved to 5, the list
      // returns to 2. A focused field without an edit only sends the cancel notice here and
      // restores its index in SetFocused, while one with an edit keeps its text.
      SetCurSel(m_nLastSel);
      Notify(CBN_SELENDCANCEL);
    }
  } else if (!m_bSelEndOk) {
    Notify(CBN_SELENDCANCEL);
  }
  if (bPopup && m_pAutoCompleteWnd) m_pAutoCompleteWnd->HideAutoSuggest();
  // Must be set before the edit takes the focus: OnEditSetFocus closes the bar's popup when this
  // flag is clear, which would interfere with the list now being opened.
  m_bDropped = bPopup;
  if (bPopup && m_pEdit && m_pEdit->GetSafeHwnd() && ::GetFocus() != m_pEdit->m_hWnd) m_pEdit->SetFocus();
  return CKTControlPopup::OnSetPopup(bPopup);
}

// ---- Focus

void CKTControlComboBox::SetFocused(BOOL bFocused) {
  // Returning on an unchanged state keeps LockMouseMove and UnlockMouseMove paired, and ends the
  // recursion when the edit's own focus handlers call back into this method.
  if (bFocused == m_bFocused) return;
  // Notification handlers may drop the control from its bar, so a reference is held until the last
  // line.
  CKTSelfReference hold(this);
  if (bFocused) {
    // Set before the edit takes the focus, because OnEditSetFocus calls SetFocused(TRUE) again and
    // has to find the work already under way.
    m_bFocused = TRUE;
    m_nLastSel = GetCurSel();
    m_bSelEndOk = FALSE;
    if (m_pEdit && m_pEdit->GetSafeHwnd() && ::GetFocus() != m_pEdit->m_hWnd) m_pEdit->SetFocus();
    if (m_pParent) {
      m_pParent->SetTrackingMode(TRUE, FALSE, FALSE);
      m_pParent->SetSelected(m_nIndex, 0);
    }
    MouseManagerOf(this)->LockMouseMove();
    Notify(CBN_SETFOCUS);
  } else {
    m_bFocused = FALSE;
    // Only a field without an edit restores its index when left. With the list still open this is
    // skipped, because closing the list does the cancelling in OnSetPopup.
    if (!m_bSelEndOk && !m_bDropped && !m_pEdit) {
      SetCurSel(m_nLastSel);
      Notify(CBN_SELENDCANCEL);
    }
    if (m_pEdit && m_pEdit->GetSafeHwnd() && ::GetFocus() == m_pEdit->m_hWnd) {
      // Taken out of the member before the focus moves, so that handlers running during the move
      // cannot reuse it and the next entry records a fresh window.
      const HWND hWndBack = m_hWndFocusBefore;
      m_hWndFocusBefore = nullptr;
      // The earlier window may have been destroyed meanwhile; then the focus goes to the bar's
      // site.
      if (hWndBack && ::IsWindow(hWndBack))
        ::SetFocus(hWndBack);
      else if (m_pParent && m_pParent->GetSite())
        m_pParent->GetSite()->SetFocus();
    }
    MouseManagerOf(this)->UnlockMouseMove();
    Notify(CBN_KILLFOCUS);
  }
  RedrawParent(FALSE);
}

void CKTControlComboBox::OnEditSetFocus(CWnd* pOldWnd) {
  // IsHintShown is false once m_bFocused is set, which is the case when SetFocused moved the focus
  // here. The second test therefore compares the text with the hint directly.
  if (IsHintShown() || (!GetEditHint().IsEmpty() && m_strEditText == GetEditHint())) SetEditText("");
  // This is the text Escape brings back. It is read after the hint is cleared, so that the hint is
  // never remembered as input.
  m_strLastText = GetEditText();
  // Nothing is completed until a key press clears this in OnKeyboardHookKeyDown.
  m_bIgnoreAutoComplete = TRUE;
  UpdateListSelection();
  // A window recorded earlier is kept, so moving the focus repeatedly does not lose the place to
  // return to.
  if (!m_hWndFocusBefore) m_hWndFocusBefore = pOldWnd ? pOldWnd->GetSafeHwnd() : nullptr;
  // Another popup open on the bar is closed, but not this control's own list.
  if (!m_bDropped && m_pParent) m_pParent->SetPopupControl(-1, FALSE);
  SetFocused(TRUE);
  if (m_pAutoCompleteWnd) m_pAutoCompleteWnd->SetupMessageHook(TRUE);
}

void CKTControlComboBox::OnEditKillFocus() {
  CKTSelfReference hold(this);
  SetFocused(FALSE);
  // Comes after SetFocused(FALSE), since ShowHintIfEmpty does nothing while the field counts as
  // focused.
  ShowHintIfEmpty();
  if (m_bDropped && m_pParent) m_pParent->SetPopupControl(-1, FALSE);
  if (m_pAutoCompleteWnd) m_pAutoCompleteWnd->SetupMessageHook(FALSE);
}

void CKTControlComboBox::OnUnderlineActivate() {
  if (CKTCommandBars* pCommandBars = GetCommandBars()) pCommandBars->HideKeyboardTips();
  SetFocused(TRUE);
}

// ---- Keys and the wheel

BOOL CKTControlComboBox::OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) {
  if (!m_bFocused) return keyNotHandled;
  CKTSelfReference hold(this);
  // Completion is off after Delete and Backspace; otherwise the removed end of the word would be
  // put straight back.
  m_bIgnoreAutoComplete = nChar == VK_DELETE || nChar == VK_BACK;
  // During input method composition the keys belong to the composition, so neither the list nor
  // the shortcuts below may act on them.
  if (m_pEdit && m_pEdit->IsImeComposing()) return keyPassOn;
  const BOOL bTabToSuggestions = m_pAutoCompleteWnd && (m_dwShellAutoCompleteFlags & KT_SHACF_USETAB);
  // Tab and Enter are left to the caller, except that Tab stays here when the shell's suggestion
  // list uses it.
  if ((nChar == VK_TAB && !bTabToSuggestions) || nChar == VK_RETURN) return keyNotHandled;
  const BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
  const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
  if (nChar == VK_ESCAPE) {
    if (CKTCommandBar* pList = GetCommandBar())
      if (m_bDropped) pList->OnTrackLost();
    // The index is restored before the text, because SetCurSel may write the list entry into the
    // edit and would overwrite restored text. A field that was empty on entry gets its hint back.
    SetCurSel(m_nLastSel);
    if (m_pEdit) SetEditText(m_strLastText.IsEmpty() ? GetEditHint() : m_strLastText);
    // Read before the focus is given up, as the notifications sent from there may change the
    // control's parent.
    const BOOL bPopupParent = m_pParent && m_pParent->GetType() == ktBarTypePopup;
    SetFocused(FALSE);
    return bPopupParent ? keyHandled : keyNotHandled;
  }
  if (m_pEdit && bAlt && !bCtrl) {
    if (CKTCommandBars* pCommandBars = GetCommandBars())
      if (pCommandBars->ProcessMnemonic(nChar)) return keyHandled;
  }
  if ((nChar == VK_F4 && !bAlt) || ((nChar == VK_UP || nChar == VK_DOWN) && bAlt)) {
    // OnClick works as a toggle here: a focused field with an open list closes it, otherwise the
    // list opens.
    OnClick(FALSE);
    return keyHandled;
  }
  // The suggestion window gets the key before the list, so the arrow keys can move in the
  // suggestions.
  if (m_pAutoCompleteWnd && m_pAutoCompleteWnd->PreTranslateKey(nChar, lParam)) return keyHandled;
  CKTControlComboBoxPopupBar* pBar =
      m_pCommandBar ? DYNAMIC_DOWNCAST(CKTControlComboBoxPopupBar, m_pCommandBar) : nullptr;
  if (pBar) {
    if (m_pEdit) {
      // With an edit only these four keys move in the list; the others, such as Home and End, are
      // needed for editing. Without an edit the list takes each key that gets this far.
      if (!bAlt && (nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_UP || nChar == VK_DOWN)) {
        pBar->ProcessHookKeyDown(this, nChar, lParam);
        return keyHandled;
      }
    } else {
      pBar->ProcessHookKeyDown(this, nChar, lParam);
      return keyHandled;
    }
  }
  if (m_pEdit && m_pEdit->GetSafeHwnd() && m_pEdit->ProcessEditKey(nChar, lParam)) return keyHandled;
  return keyPassOn;
}

BOOL CKTControlComboBox::OnHookMouseWheel(UINT, short zDelta, CPoint) {
  CKTControlComboBoxPopupBar* pBar =
      m_pCommandBar ? DYNAMIC_DOWNCAST(CKTControlComboBoxPopupBar, m_pCommandBar) : nullptr;
  if (!m_bFocused || m_bDropped || m_pAutoCompleteWnd || !pBar) return FALSE;
  // Each message moves one entry whatever its size: a delta of 240 goes up one, and -120 goes down
  // one.
  pBar->ProcessHookKeyDown(this, zDelta <= 0 ? VK_DOWN : VK_UP, 0);
  return TRUE;
}

// ---- Mouse

void CKTControlComboBox::OnClick(BOOL bKeyboard, CPoint pt) {
  if (m_pEdit && m_pEdit->IsImeComposing()) return;
  if (IsCustomizeMode()) {
    if (m_pParent) {
      m_pParent->SetPopupControl(-1, FALSE);
      m_pParent->SetSelected(-1, 0);
    }
    CustomizeStartDrag(pt);
    return;
  }
  // The first keyboard click gives the field the focus, and a second one while it is focused
  // executes. A disabled control falls through to the base class, which ignores it.
  if (bKeyboard && GetEnabled()) {
    if (m_bFocused)
      OnExecute();
    else
      SetFocused(TRUE);
    return;
  }
  if (m_bDropped && m_bFocused) {
    if (m_pParent) m_pParent->SetPopupControl(-1, FALSE);
    return;
  }
  CKTControlPopup::OnClick(bKeyboard, pt);
}

// A mouse release must not execute a combo box, even in a popup bar, where the inherited handler
// executes a control that has no bar.
void CKTControlComboBox::OnLButtonUp(CPoint) {}

void CKTControlComboBox::OnMouseMove(CPoint point) {
  CKTControlPopup::OnMouseMove(point);
  if (!GetEnabled() || m_nSelected == ktSelectedNone) return;
  CRect rcButton = m_rcControl;
  // Only the button at the right end counts as the drop-down part. With the right edge at 200 and
  // a button width of 17, x from 183 to 199 hits it, and the rest of the field is plain hot.
  rcButton.left = rcButton.right - m_nThumbWidth;
  const int nSelected = rcButton.PtInRect(point) ? ktSelectedSplitDropDown : ktSelectedHot;
  if (nSelected != m_nSelected) {
    m_nSelected = nSelected;
    RedrawParent(FALSE);
  }
}

BOOL CKTControlComboBox::SetSelected(int nSelected) {
  CKTSelfReference hold(this);
  const BOOL bResult = CKTControlPopup::SetSelected(nSelected);
  if (bResult && nSelected == ktSelectedNone) {
    // Losing the selection also ends the focus, with the cancel handling that goes with it. A list
    // opened from a popup-position bar is left open here.
    SetFocused(FALSE);
    if (m_bDropped && m_pParent && m_pParent->GetPosition() != ktBarPopup) m_pParent->SetPopupControl(-1, FALSE);
  }
  // The background is asked of the paint manager for this control, so it is fetched again after
  // the state has changed.
  ApplyCharFormat();
  return bResult;
}

// ---- Layout and the edit window

void CKTControlComboBox::OnCalcDynamicSize(DWORD dwMode) {
  // The bit is changed directly, not through SetHideFlags, which would request another layout in
  // the middle of sizing. The other hide flags stay as they are.
  if (dwMode & LM_VERTDOCK)
    m_dwHideFlags |= kHideOnVerticalBar;
  else
    m_dwHideFlags &= ~static_cast<DWORD>(kHideOnVerticalBar);
}

BOOL CKTControlComboBox::IsCaptionVisible() const {
  if (m_pParent && m_pParent->GetType() == ktBarTypePopup) return TRUE;
  if (GetCaption().IsEmpty()) return FALSE;
  const int nStyle = GetStyle();
  if (nStyle == ktButtonCaption || nStyle == ktButtonIconAndCaption || nStyle == ktButtonLarge) return TRUE;
  return m_comboStyle == 1;
}

BOOL CKTControlComboBox::Compare(CKTControl* pOther) {
  return CKTControlPopup::Compare(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKTControlComboBox));
}

int CKTControlComboBox::GetCustomizeMinWidth() const { return m_nLabelWidth + m_nThumbWidth + kCustomizeMinExtra; }

void CKTControlComboBox::SetHideFlags(DWORD dwFlags) {
  CKTControl::SetHideFlags(dwFlags);
  UpdateEditVisibility();
  DelayLayout();
}

CRect CKTControlComboBox::GetEditWindowRect(CRect rc) {
  // For a rectangle of (0, 0, 150, 22), a label of 40 and a button of 17, the edit covers (44, 3,
  // 130, 19). A 16 pixel edit icon then moves its left side to 62.
  CRect rcEdit(rc.left + m_nLabelWidth + kEditInsetLeft, rc.top + kEditInsetY, rc.right - (m_nThumbWidth + kEditInsetRight),
               rc.bottom - kEditInsetY);
  AdjustEditRect(rcEdit);
  return rcEdit;
}

void CKTControlComboBox::AdjustEditRect(CRect& rc) {
  if (m_nEditIconId <= 0) return;
  CKTImageManager* pImages = GetImageManager();
  CKTImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(m_nEditIconId)) : nullptr;
  if (pIcon) rc.left += pIcon->GetWidth() + kEditIconGap;
}

void CKTControlComboBox::DestroyEditWindow() {
  if (!m_pEdit || !m_pEdit->GetSafeHwnd()) return;
  // The watcher serves the edit window only.
  delete m_pAutoCompleteWnd;
  m_pAutoCompleteWnd = nullptr;
  // The text is taken from the window itself, since GetEditText would turn a shown hint into an
  // empty string. The edit object and the stored settings survive, so SetRect can build the window
  // again.
  CString strText;
  m_pEdit->GetWindowText(strText);
  m_pEdit->DestroyWindow();
  m_strEditText = strText;
  m_bEditTextStale = FALSE;
}

void CKTControlComboBox::SetRect(CRect rcControl) {
  // Read before the window can be destroyed below. A shown hint comes back as an empty string and
  // is put in again further down.
  const CString strText = GetEditText();
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    // The window is a child of the bar, so it has to be made anew when the control has moved to
    // another bar.
    const BOOL bOtherParent = !m_pParent || ::GetParent(m_pEdit->m_hWnd) != m_pParent->GetSafeHwnd();
    if (m_bRecreateEdit || (m_pEdit->GetExStyle() & WS_EX_LAYOUTRTL) || bOtherParent) {
      m_bRecreateEdit = FALSE;
      DestroyEditWindow();
    }
  }
  const BOOL bChanged = rcControl != m_rcControl;
  m_rcControl = rcControl;
  if (!m_pEdit || !m_pParent || !m_pParent->GetSafeHwnd()) return;
  // An unchanged rectangle needs no work, unless the window was just destroyed or a reposition was
  // demanded.
  if (!bChanged && m_pEdit->GetSafeHwnd() && !m_bForceReposition) return;
  if (!m_pEdit->GetSafeHwnd()) {
    // If creation fails, the new rectangle is already stored but there is still no window, so the
    // next SetRect tries again even with the same rectangle.
    if (!m_pEdit->CreateEdit(m_dwEditStyle | WS_CHILD | ES_AUTOHSCROLL, m_pParent)) return;
    if (!GetEnabled()) m_pEdit->EnableWindow(FALSE);
    // The watcher and the text limit are tied to the window, so each new window gets them again
    // from the stored values.
    if (m_dwShellAutoCompleteFlags) EnableShellAutoComplete(m_dwShellAutoCompleteFlags);
    if (m_nTextLimit) m_pEdit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nTextLimit), 0);
  }
  m_pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetPaintManager()->GetIconFont()->GetSafeHandle()), FALSE);
  m_pEdit->SetMargins(0, 0);
  ApplyCharFormat();
  // The text of a focused edit is not rewritten, because the user may be typing in it while the
  // bar is laid out.
  if (::GetFocus() != m_pEdit->m_hWnd) {
    const CString strShown = strText.IsEmpty() && !m_bFocused ? GetEditHint() : strText;
    m_pEdit->SetEditText(strShown);
    m_strEditText = strShown;
    m_bEditTextStale = FALSE;
    ApplyCharFormat();
  }
  m_rcEditPlaced = GetEditWindowRect(rcControl);
  m_pEdit->MoveWindow(m_rcEditPlaced, TRUE);
  UpdateEditVisibility();
  m_bForceReposition = FALSE;
}

void CKTControlComboBox::UpdateEditVisibility() {
  if (!m_pEdit || !m_pEdit->GetSafeHwnd()) return;
  // The edit is a separate window and does not vanish with the control's drawing. It is hidden
  // when the control has no collection, no bar window or is not visible.
  const BOOL bShow = m_pControls && m_pParent && m_pParent->GetSafeHwnd() && IsVisible(0);
  m_pEdit->SetWindowPos(nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                            (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CKTControlComboBox::SetParent(CKTCommandBar* pParent) {
  CKTControlPopup::SetParent(pParent);
  if (pParent) {
    CKTControlComboBoxList* pList = GetList();
    CWnd* pSite = pParent->GetSite();
    // Makes the site the owner of the list window, so that the opened list stays above it.
    if (pList && pList->GetSafeHwnd() && pSite && pSite->GetSafeHwnd())
      ::SetWindowLongPtrA(pList->m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pSite->m_hWnd));
    if (pList && !pList->GetCommandBars() && GetCommandBars()) pList->SetCommandBars(GetCommandBars());
  } else {
    // The edit window is a child of the old bar and must not stay there. Its text is kept for the
    // next bar.
    DestroyEditWindow();
  }
}

void CKTControlComboBox::OnRemoved() {
  UpdateEditVisibility();
  if (!m_pControls) DestroyEditWindow();
  CKTControlPopup::OnRemoved();
}

void CKTControlComboBox::OnEnabledChanged() {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->EnableWindow(GetEnabled());
  ApplyCharFormat();
  CKTControlPopup::OnEnabledChanged();
}

void CKTControlComboBox::OnActionChanging(int nProperty) {
  // As in SetEditHint, a shown hint is removed while it can still be recognised; OnActionChanged
  // puts in the new one.
  if (nProperty == ktActionEditHint && IsHintShown()) SetEditText("");
  CKTControlPopup::OnActionChanging(nProperty);
}

void CKTControlComboBox::OnActionChanged(int nProperty) {
  if (nProperty == ktActionEditHint) ShowHintIfEmpty();
  if (nProperty == ktActionVisible) UpdateEditVisibility();
  CKTControlPopup::OnActionChanged(nProperty);
}

// ---- Typing

void CKTControlComboBox::OnEditChanged() {
  CKTControlComboBoxPopupBar* pBar =
      m_pCommandBar ? DYNAMIC_DOWNCAST(CKTControlComboBoxPopupBar, m_pCommandBar) : nullptr;
  if (!m_bSelChanging && m_bAutoComplete && !m_bIgnoreAutoComplete && m_pEdit && m_pEdit->GetSafeHwnd() && pBar) {
    CString strText;
    m_pEdit->GetWindowText(strText);
    int nStart = 0;
    int nEnd = 0;
    m_pEdit->GetSel(nStart, nEnd);
    // Completes only when the caret stands at the end with nothing selected, so that editing in
    // the middle of a word is left alone.
    if (!strText.IsEmpty() && nStart == nEnd && nEnd == strText.GetLength()) {
      const int nFound = pBar->FindString(0, strText);
      if (nFound >= 0) {
        CString strEntry;
        pBar->GetText(nFound, strEntry);
        // Set before the write, so that a change notice caused by the write does not start a
        // second completion.
        m_bIgnoreAutoComplete = TRUE;
        m_pEdit->SetEditText(strEntry);
        m_strEditText = strEntry;
        m_bEditTextStale = FALSE;
        // Leaves the added part selected. After typing "Cou" with the entry "Courier", characters
        // 3 to 7 are selected, and the next letter replaces "rier".
        m_pEdit->SetSel(strEntry.GetLength(), strText.GetLength());
        m_pEdit->SendMessage(EM_SCROLLCARET);
      }
    }
    // At most one completion per key press; the next key decides again in OnKeyboardHookKeyDown.
    m_bIgnoreAutoComplete = TRUE;
  }
  // Runs after the completion, so a completed text is found as an exact match and its entry
  // becomes selected.
  UpdateListSelection();
  Notify(CBN_EDITCHANGE);
}

// ---- Drawing

void CKTControlComboBox::ApplyCharFormat() {
  if (!m_pEdit || !m_pEdit->GetSafeHwnd() || !GetRichEditLibrary().hModule) return;
  CHARFORMAT2 cf{};
  GetEditCharFormat(cf);
  // The size tells the control which version of the structure it gets. It is set after
  // GetEditCharFormat, which fills in the full size and would overwrite it.
  cf.cbSize = GetRichEditLibrary().bVersion2 ? kCharFormat2Size : kCharFormat1Size;
  m_pEdit->SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  // The character format colours only the text's own background; the rest of the window needs this
  // message.
  m_pEdit->SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(cf.crBackColor));
}

void CKTControlComboBox::GetEditCharFormat(CHARFORMAT2& cf) {
  cf = CHARFORMAT2{};
  cf.cbSize = sizeof(cf);
  cf.dwMask = kCharFormatMask;
  const BOOL bHint = !GetEditHint().IsEmpty() && !m_bFocused && m_strEditText == GetEditHint();
  cf.crTextColor = ToolkitColor(GetEnabled() && !bHint ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  COLORREF clrBack = GetPaintManager()->GetControlEditBackColor(this);
  // Small values are looked up and others are used as colours: 5 is palette entry 5, not the
  // almost black RGB(5, 0, 0), while RGB(255, 255, 255) passes unchanged.
  if (clrBack < kPaletteSize) clrBack = GetPaintManager()->GetPaletteColor(clrBack);
  cf.crBackColor = clrBack;
}

void CKTControlComboBox::DrawEditText(CDC* pDC, CRect rc) {
  const BOOL bEnabled = GetEnabled();
  // A field without an edit has no caret, so the highlight is what shows that it has the focus.
  if (!m_pEdit && bEnabled && m_bFocused)
    pDC->FillSolidRect(CRect(rc.left - 1, rc.top + 1, rc.right - 1, rc.bottom - 1), ToolkitColor(COLOR_HIGHLIGHT));
  if (m_nEditIconId > 0) {
    CKTImageManager* pImages = GetImageManager();
    CKTImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(m_nEditIconId)) : nullptr;
    if (pIcon) {
      const CPoint pt(rc.left, (rc.top + rc.bottom) / 2 - pIcon->GetHeight() / 2);
      pIcon->Draw(pDC, pt, bEnabled ? pIcon->GetNormalImage() : pIcon->GetDisabledImage(), pIcon->GetExtent());
      // The same shift as in AdjustEditRect, so that the icon stays to the left of the edit
      // window.
      rc.left += pIcon->GetWidth() + kEditIconGap;
    }
  }
  // The edit window paints its own text; drawing goes on only for fields without one.
  if (m_pEdit) return;
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const CString strText = GetListBoxText();
  if (!strText.IsEmpty()) {
    const int nColor = !bEnabled ? COLOR_GRAYTEXT : m_bFocused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    pDC->SetTextColor(ToolkitColor(nColor));
    pDC->DrawText(strText, rc, kFieldTextFormat);
  } else if (!GetEditHint().IsEmpty() && bEnabled && !m_bFocused) {
    pDC->SetTextColor(ToolkitColor(COLOR_GRAYTEXT));
    pDC->DrawText(GetEditHint(), rc, kFieldTextFormat);
  }
  pDC->SetBkMode(nOldMode);
}

// Measuring and drawing share one paint manager routine, told apart by the last argument, so the
// size matches what is drawn.
CSize CKTControlComboBox::GetSize(CDC* pDC) { return GetPaintManager()->DrawControlComboBox(pDC, this, FALSE); }

void CKTControlComboBox::Draw(CDC* pDC) { GetPaintManager()->DrawControlComboBox(pDC, this, TRUE); }

void CKTControlComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CString strText;
  GetLBText(static_cast<int>(lpDIS->itemID), strText);
  const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
  CRect rc(lpDIS->rcItem);
  // A palette index, or a colour as it is.
  const COLORREF clrText = pPaintManager->GetPaletteColor(
      pPaintManager->GetRectangleTextColor(bSelected, FALSE, TRUE, FALSE, FALSE, ktBarTypePopup, ktBarPopup));
  if (bSelected)
    pPaintManager->DrawRectangle(pDC, rc, bSelected, FALSE, TRUE, FALSE, FALSE, ktBarTypePopup, ktBarPopup);
  else
    pDC->FillSolidRect(rc, pPaintManager->GetPaletteColor(COLOR_WINDOW));
  const int nIconId = GetListIconId();
  CKTCommandBar* pList = GetCommandBar();
  CKTImageManager* pImages = pList ? pList->GetImageManager() : GetImageManager();
  if (nIconId != -1 && pImages) {
    // Entries use consecutive icon ids: with a first id of 100, entry 3 shows icon 103. An id
    // without an image gives a row with text only.
    if (CKTImageManagerIcon* pIcon = pImages->GetImage(static_cast<UINT>(nIconId + static_cast<int>(lpDIS->itemID)))) {
      const CPoint pt(rc.left + 2, (rc.top + rc.bottom - pIcon->GetHeight()) / 2);
      pIcon->Draw(pDC, pt, bSelected ? pIcon->GetHotImage() : pIcon->GetNormalImage(), pIcon->GetExtent());
      rc.left += 2 + pIcon->GetWidth();
    }
  }
  CFont* pOldFont = pDC->SelectObject(pPaintManager->GetIconFont());
  const COLORREF clrOld = pDC->SetTextColor(clrText);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  // With a 16 pixel icon the text begins 21 pixels from the left (2 + 16 + 3), and without an icon
  // at 3.
  rc.left += 3;
  pDC->DrawText(strText, rc, kFieldTextFormat);
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
  pDC->SelectObject(pOldFont);
}

// Leaves the structure as it was passed in, so the row height is not decided here.
void CKTControlComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// ---- Persistence and copies

void CKTControlComboBox::DoPropExchange(CKTPropExchange* pPX) {
  CKTControlPopup::DoPropExchange(pPX);
  const UINT nSchema = pPX->GetSchema();
  PX_Bool(pPX, "DropDown", m_bDropDown, TRUE);
  PX_Int(pPX, "Width", m_nWidth, 0);
  PX_Int(pPX, "ComboStyle", m_comboStyle, 0);
  // Keys newer than the stored schema are not exchanged, so loading an older state leaves those
  // members with the values they already had.
  if (nSchema > 8) {
    PX_String(pPX, "EditHint", m_strEditHint, "");
    PX_DWord(pPX, "ShellAutoCompleteFlags", m_dwShellAutoCompleteFlags, 0);
    PX_Bool(pPX, "AutoComplete", m_bAutoComplete, FALSE);
    PX_Int(pPX, "EditIconId", m_nEditIconId, 0);
    PX_Int(pPX, "DropDownItemCount", m_nDropDownItemCount, kDefaultDropDownItemCount);
  }
  if (nSchema > 16) PX_DWord(pPX, "EditStyle", m_dwEditStyle, 0);
  if (nSchema > 34) PX_Int(pPX, "TextLimit", m_nTextLimit, 0);
  if (pPX->IsLoading()) {
    m_nWidth = KTBoundStoredLength(m_nWidth);
    // The loaded flag only takes effect through this call, which creates or deletes the edit. It
    // comes before the shell flags, which need to know whether an edit window exists.
    SetDropDownListStyle(m_bDropDown);
    EnableShellAutoComplete(m_dwShellAutoCompleteFlags);
  }
}

void CKTControlComboBox::Copy(CKTControl* pControl, BOOL bRecursive) {
  // A source of another class passes on only what the base class copies.
  if (CKTControlComboBox* pSource = DYNAMIC_DOWNCAST(CKTControlComboBox, pControl)) {
    m_dwEditStyle = pSource->m_dwEditStyle;
    m_comboStyle = pSource->m_comboStyle;
    const CString strText = pSource->GetEditText();
    // The source's edit object decides the style. It must exist here before the text and the hint
    // are set, because ShowHintIfEmpty does nothing without it.
    SetDropDownListStyle(pSource->m_pEdit != nullptr);
    // GetEditText hides a shown hint, so the hint is written as text here and is recognised as the
    // hint again once SetEditHint has stored it.
    SetEditText(strText.IsEmpty() ? pSource->GetEditHint() : strText);
    SetEditHint(pSource->m_strEditHint);
    m_bAutoComplete = pSource->m_bAutoComplete;
    EnableShellAutoComplete(pSource->m_dwShellAutoCompleteFlags);
    m_nEditIconId = pSource->m_nEditIconId;
    m_nDropDownItemCount = pSource->m_nDropDownItemCount;
    m_nTextLimit = pSource->m_nTextLimit;
  }
  // Replaces the list made by the constructor: a plain copy shares the source's list, with its
  // entries and selection, and a recursive one gets a clone.
  CKTControlPopup::Copy(pControl, bRecursive);
}

CKTControl* CKTControlComboBox::Clone(BOOL bRecursive) {
  // Created through the runtime class, so an object of a derived class is cloned as that class.
  CKTControl* pClone = static_cast<CKTControl*>(GetRuntimeClass()->CreateObject());
  pClone->Copy(this, bRecursive);
  return pClone;
}
