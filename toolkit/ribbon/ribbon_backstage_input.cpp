// The backstage view's mouse and keys, and the pre-translation that makes
// its pages behave like dialogs.
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/ribbon/ribbon_backstage.h"

// Turns mouse and key input into the view's hot and focused rows and into commands. The mouse
// handlers find a row by hit-testing the client point, while the arrow keys step by row index from
// the focused row, or from the active tab when no row is focused. A command runs on button
// release, provided the press had focused the same row. PreTranslateMessage sees messages before
// the handlers do: it turns Escape in a multi-line edit into a cancel and offers other keys and
// mouse input to the dialog manager.
BEGIN_MESSAGE_MAP(CKTRibbonBackstageView, CWnd)
  ON_WM_PAINT()
  ON_WM_KEYDOWN()
  ON_COMMAND(IDCANCEL, OnCommandCancel)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_GETDLGCODE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---- Mouse

void CKTRibbonBackstageView::OnMouseMove(UINT, CPoint point) {
  CKTControl* pItem = HitTestItem(point);
  if (pItem == m_pHotItem) return;
  m_pHotItem = pItem;
  // Windows drops a leave request once it has been delivered, so it is made again whenever another
  // row becomes hot; without it the highlight would stay after the pointer left the window.
  if (pItem) TrackMouse(m_hWnd, TME_LEAVE);
  Invalidate();
}

LRESULT CKTRibbonBackstageView::OnMouseLeave(WPARAM, LPARAM) {
  if (m_pHotItem) {
    m_pHotItem = nullptr;
    Invalidate();
  }
  return 0;
}

void CKTRibbonBackstageView::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  SetFocusedItem(HitTestItem(point));
}

void CKTRibbonBackstageView::OnLButtonUp(UINT, CPoint point) {
  CKTControl* pItem = HitTestItem(point);
  if (pItem && IsCommandItem(pItem) && pItem == m_pFocusedItem) ExecuteCommand(pItem);
}

// ---- Keys

CKTControl* CKTRibbonBackstageView::RowAt(int nIndex) const {
  const int nCount = GetControlCount();
  if (nCount == 0) return nullptr;
  // The remainder keeps the sign in C++, hence the second step: with 5 rows, -1 gives -1 + 5 = 4,
  // the last row, and 5 gives 0.
  return GetControl(((nIndex % nCount) + nCount) % nCount);
}

void CKTRibbonBackstageView::OnKeyDown(UINT nChar, UINT, UINT) {
  // Escape leaves tracking, which destroys the window; this reference keeps the object alive until
  // the handler returns.
  CKTSelfReference hold(this);
  CKTControl* pFrom = m_pFocusedItem ? m_pFocusedItem : m_pActiveTab;
  switch (nChar) {
    case VK_ESCAPE:
      OnCancel();
      break;
    case VK_DOWN:
      if (GetControlCount() > 0) SetFocusedItem(RowAt(pFrom ? pFrom->GetIndex() + 1 : 0));
      break;
    case VK_UP:
      if (GetControlCount() > 0) SetFocusedItem(RowAt(pFrom ? pFrom->GetIndex() - 1 : -1));
      break;
    case VK_TAB:
      if (HWND hPage = GetActiveTabWindow()) {
        ::SetFocus(hPage);
        // WM_NEXTDLGCTL, unlike a plain SetFocus, also lets the dialog update its default button.
        if (HWND hFirst = ::GetNextDlgTabItem(hPage, nullptr, FALSE))
          ::SendMessageA(hPage, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFirst), TRUE);
      }
      break;
    default:
      break;
  }
}

// IsDialogMessage asks the focused window for this code; without it Tab and the arrows would be
// used for navigation and not reach OnKeyDown.
UINT CKTRibbonBackstageView::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CKTRibbonBackstageView::OnCommandCancel() { OnCancel(); }

BOOL CKTRibbonBackstageView::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  CFrameWnd* pFrame = GetTopLevelFrame();
  if (pFrame && pFrame->m_bHelpMode) return FALSE;
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL)) {
    // A multi-line edit wants Escape for itself; in a page it closes the
    // view instead, unless the view's own cancel button is disabled.
    char szClass[16] = {};
    ::GetClassNameA(pMsg->hwnd, szClass, static_cast<int>(sizeof szClass));
    const BOOL bMultiLineEdit =
        _stricmp(szClass, "Edit") == 0 && (::GetWindowLongA(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE);
    HWND hCancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (bMultiLineEdit && !(hCancel && !::IsWindowEnabled(hCancel))) {
      SendMessage(WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    }
  }
  // Keyboard and mouse input then takes the dialog keys (Tab, arrows,
  // Enter, mnemonics) of the view and its pages.
  const BOOL bKey = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
  const BOOL bMouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
  if (!bKey && !bMouse) return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}
