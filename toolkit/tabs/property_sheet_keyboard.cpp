// The property sheet's keys: Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+PgDn/PgUp
// cycle the pages, Alt with a caption's mnemonic picks that page, and a
// control that Tab moved the focus to is scrolled into view.
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/property_sheet.h"

namespace {

// The keyboard messages the dialog pre-translation may move the focus with.
constexpr UINT kKeyFirst = 0x0100;
constexpr UINT kKeyLast = 0x0108;

char UpperAscii(unsigned char c) { return (char)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// The character after the caption's last '&', or 0.
char Mnemonic(const CString& strCaption) {
  const int nPos = strCaption.ReverseFind('&');
  if (nPos < 0 || nPos + 1 >= strCaption.GetLength()) return 0;
  return strCaption[nPos + 1];
}

}  // namespace

BOOL CKTPropertySheet::HandleCycleKey(MSG* pMsg) {
  const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
  int nStep = 0;
  if (pMsg->wParam == VK_TAB)
    nStep = bShift ? -1 : 1;
  else if (pMsg->wParam == VK_NEXT)
    nStep = 1;
  else if (pMsg->wParam == VK_PRIOR)
    nStep = -1;
  const int nCount = GetPageCount();
  // No pages, nothing to cycle through.
  if (nStep == 0 || nCount == 0) return FALSE;
  SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL));
  const int nIndex = std::max(GetActiveIndex(), 0);
  SetActivePage(nStep > 0 ? (nIndex + 1) % nCount : (nIndex + nCount - 1) % nCount);
  return TRUE;
}

BOOL CKTPropertySheet::HandleMnemonic(MSG* pMsg) {
  const char chKey = UpperAscii((unsigned char)pMsg->wParam);
  for (int i = 0; i < GetPageCount(); ++i) {
    const char ch = Mnemonic(m_arrPages[i]->GetCaption());
    if (ch && UpperAscii((unsigned char)ch) == chKey) {
      SetActivePage(i);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CKTPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 && HandleCycleKey(pMsg)) return TRUE;
  if (pMsg->message == WM_SYSKEYDOWN && HandleMnemonic(pMsg)) return TRUE;
  if (pMsg->message < kKeyFirst || pMsg->message > kKeyLast) return CDialog::PreTranslateMessage(pMsg);
  const HWND hFocus = ::GetFocus();
  const BOOL bResult = CDialog::PreTranslateMessage(pMsg);
  const HWND hNow = ::GetFocus();
  if (bResult && hNow != hFocus && m_pActivePage && m_pActivePage->m_hWnd && ::IsChild(m_pActivePage->m_hWnd, hNow))
    m_pActivePage->EnsureVisible(CWnd::FromHandle(hNow));
  return bResult;
}
