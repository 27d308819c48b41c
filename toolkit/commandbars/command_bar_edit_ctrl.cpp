// The in-bar edit windows: the shared edit (creation on the rich-edit
// library, quiet text setting, keys, Copy, Cut and Paste, its context menu)
// and the combo box's edit, which hands its events to its combo.
#include "toolkit/commandbars/command_bar_edit_ctrl.h"

#include "platform/afx/afx_frame_ids.h"
#include "platform/kernel/modules.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/resource_manager.h"

IMPLEMENT_DYNCREATE(CKTCommandBarEditCtrl, CEdit)

namespace {

// The text mode of command-bar rich edits: plain text, one undo level.
constexpr WPARAM kPlainTextMode = TM_PLAINTEXT | TM_SINGLELEVELUNDO;
// The key codes from VK_PRIOR to VK_DELETE are contiguous and include End, Home, the arrows and
// Insert, so one range test is enough.
constexpr UINT kFirstNavigationKey = VK_PRIOR;  // Page Up ...
constexpr UINT kLastNavigationKey = VK_DELETE;  // ... to Delete
// The context menu's tracking: the command comes back, nobody is told, it
// may open inside another menu.
constexpr UINT kContextMenuFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RECURSE;

}  // namespace

const KTRichEditLibrary& GetRichEditLibrary() {
  // The static is filled on the first call and kept, so the library is loaded once and stays
  // loaded while edits of its window class exist. If neither DLL loads, hModule stays null and
  // CreateEdit falls back to a plain edit.
  static const KTRichEditLibrary library = [] {
    KTRichEditLibrary lib;
    lib.hModule = ::LoadLibraryA("RICHED20.DLL");
    if (lib.hModule) {
      lib.strClassName = "RichEdit20A";
      lib.bVersion2 = TRUE;
    } else if ((lib.hModule = ::LoadLibraryA("RICHED32.DLL")) != nullptr) {
      lib.strClassName = "RICHEDIT";
    }
    return lib;
  }();
  return library;
}

// ---- The shared edit

BEGIN_MESSAGE_MAP(CKTCommandBarEditCtrl, CEdit)
  ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnImeStartComposition)
  ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnImeEndComposition)
  ON_WM_KILLFOCUS()
  ON_WM_PAINT()
  ON_MESSAGE(WM_KT_ISCOMMANDBAREDIT, OnIsCommandBarEdit)
END_MESSAGE_MAP()

CKTCommandBarEditCtrl* CKTCommandBarEditCtrl::GetFocusedEdit() {
  // Only windows with a permanent C++ object are found, so focus in a foreign window gives null
  // without creating a temporary wrapper.
  CWnd* pWnd = CWnd::FromHandlePermanent(::GetFocus());
  return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CKTCommandBarEditCtrl)) ? static_cast<CKTCommandBarEditCtrl*>(pWnd)
                                                                       : nullptr;
}

BOOL CKTCommandBarEditCtrl::CreateEdit(DWORD dwStyle, CWnd* pParentWnd) {
  const KTRichEditLibrary& library = GetRichEditLibrary();
  if (library.hModule) {
    if (!CWnd::Create(library.strClassName, "", dwStyle, CRect(0, 0, 0, 0), pParentWnd, 0)) return FALSE;
    // A rich edit sends EN_CHANGE only when its event mask asks for it. Without this the combo box
    // would not hear of typing.
    SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    // The text mode can be changed only while the control is empty, so this comes right after
    // creation and before any text.
    SendMessage(EM_SETTEXTMODE, kPlainTextMode, 0);
    return TRUE;
  }
  return CEdit::Create(dwStyle, CRect(0, 0, 0, 0), pParentWnd, 0);
}

void CKTCommandBarEditCtrl::SetEditText(LPCTSTR lpszText) {
  // Only the clearing is quiet. The flag is off again before the new text is set, so a listener
  // gets one change with the final text instead of an extra one with empty text.
  m_bSuppressChange = TRUE;
  SetWindowText("");
  m_bSuppressChange = FALSE;
  SetWindowText(lpszText ? lpszText : "");
}

BOOL CKTCommandBarEditCtrl::ProcessEditKey(UINT nChar, LPARAM lParam) {
  // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
  // negative.
  const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
  const BOOL bNavigation = nChar == VK_BACK || (nChar >= kFirstNavigationKey && nChar <= kLastNavigationKey);
  const BOOL bClipboard = bCtrl && (nChar == 'C' || nChar == 'V' || nChar == 'X' || nChar == 'Z');
  // Other keys, ordinary characters among them, are left to the caller.
  if (!bNavigation && !bClipboard) return FALSE;
  MSG msg{m_hWnd, WM_KEYDOWN, nChar, lParam, 0, {}};
  // The edit stands in as its own dialog, so the key is translated and dispatched to it here. TRUE
  // means that the message has been processed and must not be dispatched again.
  return ::IsDialogMessageA(m_hWnd, &msg);
}

BOOL CKTCommandBarEditCtrl::IsCommandEnabled(UINT nID) const {
  const DWORD dwStyle = GetStyle();
  // Copying works on a read-only edit, so this is asked only for Cut and Paste.
  const BOOL bWritable = !(dwStyle & ES_READONLY) && !(dwStyle & WS_DISABLED);
  int nStart = 0;
  int nEnd = 0;
  GetSel(nStart, nEnd);
  switch (nID) {
    case KT_ID_EDIT_COPY:
      return nStart != nEnd;
    case KT_ID_EDIT_CUT:
      return nStart != nEnd && bWritable;
    case KT_ID_EDIT_PASTE:
      // Only plain text can be pasted, in line with the text mode set in CreateEdit.
      return bWritable && ::IsClipboardFormatAvailable(CF_TEXT);
    default:
      return TRUE;
  }
}

BOOL CKTCommandBarEditCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO*) {
  // Only the enabled state is answered here. The commands themselves are carried out in OnCommand.
  if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)) return FALSE;
  if (nID != KT_ID_EDIT_COPY && nID != KT_ID_EDIT_CUT && nID != KT_ID_EDIT_PASTE) return FALSE;
  static_cast<CCmdUI*>(pExtra)->Enable(IsCommandEnabled(nID));
  return TRUE;
}

BOOL CKTCommandBarEditCtrl::OnCommand(WPARAM wParam, LPARAM) {
  // The low word holds the command id. ShowContextMenu also calls this directly with the id the
  // user picked.
  switch (LOWORD(wParam)) {
    case KT_ID_EDIT_COPY:
      SendMessage(WM_COPY);
      return TRUE;
    case KT_ID_EDIT_CUT:
      SendMessage(WM_CUT);
      return TRUE;
    case KT_ID_EDIT_PASTE:
      SendMessage(WM_PASTE);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CKTCommandBarEditCtrl::ShowContextMenu(CKTControl* pControl, CPoint point) {
  CString strCut;
  // The text for Cut serves as a test for the menu's strings. FALSE tells the caller that no menu
  // was shown and the default click handling should run.
  if (!GetResourceManager()->LoadString(&strCut, KT_ID_EDIT_CUT) || strCut.IsEmpty()) return FALSE;
  CKTCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  CKTCommandBars* pCommandBars = pControl ? pControl->GetCommandBars() : nullptr;
  CKTMouseManager* pMouseManager = CKTCommandBars::GetMouseManager(pCommandBars);
  // Mouse moves are unlocked for the time of the menu. The code from here to LockMouseMove must
  // not return early, or the two calls lose their balance.
  pMouseManager->UnlockMouseMove();
  ClientToScreen(&point);
  MSG pending;
  // The combo's edit posts a select-all when it gets the focus. If that is still waiting in the
  // queue, it is applied now, so that Cut and Copy are enabled for the selection the user is about
  // to see.
  if (::PeekMessageA(&pending, m_hWnd, EM_SETSEL, EM_SETSEL, PM_NOREMOVE)) SetSel(0, -1);
  CKTCommandBar* pPopup = CKTCommandBars::CreatePopupBar(pCommandBars);
  CKTPopupBar* pPopupBar = pPopup ? DYNAMIC_DOWNCAST(CKTPopupBar, pPopup) : nullptr;
  if (pPopupBar) {
    for (UINT nId : {static_cast<UINT>(KT_ID_EDIT_CUT), static_cast<UINT>(KT_ID_EDIT_COPY),
                     static_cast<UINT>(KT_ID_EDIT_PASTE)}) {
      CKTControl* pItem = pPopupBar->GetControls()->AddByType(ktControlButton, static_cast<int>(nId));
      // The states are worked out once, before the menu opens, from the selection and clipboard of
      // that moment.
      if (pItem) pItem->SetEnabled(IsCommandEnabled(nId));
    }
    UINT nFlags = kContextMenuFlags;
    if (pBar && pBar->GetSafeHwnd() && (pBar->GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RIGHT)))
      nFlags |= TPM_RIGHTALIGN;
    // With TPM_RETURNCMD the chosen id comes back as the result and 0 means that nothing was
    // picked.
    const int nCommand = CKTCommandBars::TrackPopupMenu(pPopupBar, nFlags, point.x, point.y, this);
    if (nCommand > 0) OnCommand(static_cast<WPARAM>(nCommand), 0);
  }
  // The release is outside the test above, so a popup of another class is released too.
  if (pPopup) pPopup->InternalRelease();
  pMouseManager->LockMouseMove();
  // Tracking and the command may have closed the bar's window, so the handle is tested again
  // before repainting.
  if (pBar && pBar->GetSafeHwnd()) {
    pBar->Redraw(nullptr, FALSE);
    pBar->UpdateWindow();
  }
  return TRUE;
}

LRESULT CKTCommandBarEditCtrl::OnImeStartComposition(WPARAM, LPARAM) {
  const LRESULT lResult = Default();
  m_bImeComposing = TRUE;
  return lResult;
}

LRESULT CKTCommandBarEditCtrl::OnImeEndComposition(WPARAM, LPARAM) {
  const LRESULT lResult = Default();
  m_bImeComposing = FALSE;
  return lResult;
}

void CKTCommandBarEditCtrl::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  // Losing the focus ends the composing state as well, so the flag cannot stay set if no end
  // message arrives.
  m_bImeComposing = FALSE;
}

void CKTCommandBarEditCtrl::OnPaint() {
  Default();
  // The glass caption's alpha comes with the frame hook; the flag is kept
  // for it and nothing more is drawn here.
}

// The answer 1 lets a sender tell these edits from windows that do not know the message.
LRESULT CKTCommandBarEditCtrl::OnIsCommandBarEdit(WPARAM, LPARAM) { return 1; }

// ---- The combo box's edit

BEGIN_MESSAGE_MAP(CKTControlComboBoxEditCtrl, CKTCommandBarEditCtrl)
  ON_WM_SETFOCUS()
  ON_WM_MOUSEMOVE()
  ON_WM_KILLFOCUS()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_KT_AUTOSUGGESTSHOWN, OnAutoSuggestShown)
  ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEditChange)
END_MESSAGE_MAP()

CKTControlComboBoxEditCtrl::~CKTControlComboBoxEditCtrl() {
  // The window is destroyed while this class is still intact, so that its own OnDestroy runs and
  // saves the text. A non-null m_pControl must therefore still be valid here.
  if (m_hWnd) DestroyWindow();
}

BOOL CKTControlComboBoxEditCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CKTCommandBar* pBar = m_pControl ? m_pControl->GetParent() : nullptr;
  // The bar's tooltip filter sees each message before the edit handles it.
  if (pBar && pBar->GetSafeHwnd()) pBar->FilterToolTipMessage(message, wParam, lParam);
  return CKTCommandBarEditCtrl::OnWndMsg(message, wParam, lParam, pResult);
}

void CKTControlComboBoxEditCtrl::OnSetFocus(CWnd* pOldWnd) {
  // While customizing, the edit takes no part in focus handling: neither the combo nor the base
  // class is told.
  if (m_pControl && m_pControl->IsCustomizeMode()) return;
  if (m_pControl) m_pControl->OnEditSetFocus(pOldWnd);
  CKTCommandBarEditCtrl::OnSetFocus(pOldWnd);
  SetSel(0, 0);
  SendMessage(EM_SCROLLCARET);
  // The caret first goes to the start so that long text shows its beginning. The select-all is
  // posted and takes effect only after the current handling is over; ShowContextMenu looks for
  // this pending message.
  PostMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

void CKTControlComboBoxEditCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  CKTCommandBarEditCtrl::OnMouseMove(nFlags, point);
  CKTCommandBar* pBar = m_pControl ? m_pControl->GetParent() : nullptr;
  if (!pBar || !pBar->GetSafeHwnd()) return;
  // The bar expects its own client coordinates. Passing the move on lets it follow the mouse
  // although the edit covers that part of it.
  MapWindowPoints(pBar, &point, 1);
  pBar->SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
}

void CKTControlComboBoxEditCtrl::OnKillFocus(CWnd* pNewWnd) {
  // The base class runs first, so the composing flag is already cleared when the combo reacts.
  CKTCommandBarEditCtrl::OnKillFocus(pNewWnd);
  if (m_pControl) m_pControl->OnEditKillFocus();
}

void CKTControlComboBoxEditCtrl::OnDestroy() {
  if (m_pControl) {
    // The text can be read only while the window exists, so the combo gets its copy before the
    // base class handles the destruction.
    CString strText;
    GetWindowText(strText);
    m_pControl->CacheEditText(strText);
  }
  CKTCommandBarEditCtrl::OnDestroy();
}

void CKTControlComboBoxEditCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_pControl && m_pControl->IsCustomizeMode()) {
    // While customizing, a click does not place the caret. It goes to the combo, in the bar's
    // coordinates, if the control may be moved.
    if (m_pControl->IsCustomizeMovable()) {
      CKTCommandBar* pBar = m_pControl->GetParent();
      if (pBar) MapWindowPoints(pBar, &point, 1);
      m_pControl->OnClick(FALSE, point);
    }
    return;
  }
  CKTCommandBarEditCtrl::OnLButtonDown(nFlags, point);
}

void CKTControlComboBoxEditCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!m_pControl) {
    CKTCommandBarEditCtrl::OnRButtonDown(nFlags, point);
    return;
  }
  CKTCommandBar* pBar = m_pControl->GetParent();
  if (m_pControl->IsCustomizeMode()) {
    if (pBar && pBar->GetSafeHwnd()) {
      CPoint ptBar = point;
      MapWindowPoints(pBar, &ptBar, 1);
      pBar->SendMessage(WM_RBUTTONDOWN, nFlags, MAKELPARAM(ptBar.x, ptBar.y));
    }
    return;
  }
  // The menu runs its own message loop, in which the combo could be released. The reference keeps
  // it valid until the end of this method.
  CKTSelfReference hold(m_pControl);
  // An open drop-down list is closed before the context menu appears.
  if (CKTCommandBar* pList = m_pControl->GetCommandBar()) {
    if (pList->GetSafeHwnd() && pList->IsWindowVisible()) pList->OnTrackLost();
  }
  // Taking the focus can post the select-all, which is why this comes before ShowContextMenu and
  // its look into the queue.
  m_pControl->SetFocused(TRUE);
  if (!ShowContextMenu(m_pControl, point)) CKTCommandBarEditCtrl::OnRButtonDown(nFlags, point);
}

// The message is swallowed because OnRButtonDown already opens the menu; passing it on could bring
// up a second one.
void CKTControlComboBoxEditCtrl::OnContextMenu(CWnd*, CPoint) {}

void CKTControlComboBoxEditCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Return carries out the combo's command and does not reach the edit itself.
  if (nChar == VK_RETURN && ::GetFocus() == m_hWnd && m_pControl) {
    m_pControl->OnExecute();
    return;
  }
  CKTCommandBarEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CKTControlComboBoxEditCtrl::OnAutoSuggestShown(WPARAM, LPARAM) {
  CKTCommandBar* pList = m_pControl ? m_pControl->GetCommandBar() : nullptr;
  // The combo's own list gives way to the suggestion list, so that the two do not lie over each
  // other.
  if (pList && pList->GetSafeHwnd() && pList->IsWindowVisible()) pList->OnTrackLost();
  return 0;
}

BOOL CKTControlComboBoxEditCtrl::OnEditChange() {
  // FALSE lets the notification go on to the parent window, while TRUE ends it here.
  if (!m_pControl) return FALSE;
  m_pControl->MarkEditTextStale();
  // The combo treats a change as typing only if the edit has the focus and the change is not the
  // quiet clearing in SetEditText. The cached text was marked stale before this in either case.
  if (::GetFocus() == m_hWnd && !m_bSuppressChange) m_pControl->OnEditChanged();
  SetMargins(0, 0);
  m_pControl->RefreshCharFormat();
  return TRUE;
}
