// The control's IAccessible: the control itself is child 0, its popup bar
// its only child. Texts go out as BSTRs converted with the thread's code
// page.
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "toolkit/commandbars/control_internal.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/themes/paint_manager.h"

// Answers accessibility queries about one command-bar control by turning its caption, flags and
// rectangle into the values IAccessible clients read. The getters check their out pointers before
// anything else, and those that take a child id resolve it through GetChildIndex before reading
// the control. Objects leave through KTGetAccessibleDispatch and converted texts through
// KTAllocAccessibleString, so the caller owns each result. Role, location and hit testing also
// depend on the parent bar having a window.
BSTR KTAllocAccessibleString(const CString& strText) {
  // With a length of -1 the count includes the terminating null: "Cut" gives 4, an empty text 1
  // and a failed conversion 0. The last two both become an empty BSTR below.
  const int nLength = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, -1, nullptr, 0);
  if (nLength <= 1) return ::SysAllocString(u"");
  std::vector<WCHAR> wide(static_cast<size_t>(nLength), 0);
  ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, -1, wide.data(), nLength);
  return ::SysAllocString(wide.data());
}

IDispatch* KTGetAccessibleDispatch(CKTAccessible* pObject) {
  if (!pObject) return nullptr;
  IDispatch* pDispatch = &pObject->m_xAccessible;
  // This reference belongs to the caller, who must release it.
  pDispatch->AddRef();
  return pDispatch;
}

CString CKTControl::GetAccessibleName() const {
  CString strName = GetCaption();
  CKTPaintManager::StripMnemonics(strName);
  CString strShortcut = GetShortcutText();
  // The tab is added only with a shortcut, so "Save" with "Ctrl+S" becomes "Save", a tab,
  // "Ctrl+S".
  if (!strShortcut.IsEmpty()) strName += "\t" + strShortcut;
  return strName;
}

namespace {

// The key of a caption: the character after its mnemonic ampersand ("&&"
// is a literal one), else its first character; a double-byte character
// whole.
CString MnemonicCharacter(const CString& strCaption) {
  // The lead-byte test below indexes the text, so an empty caption must leave here.
  if (strCaption.IsEmpty()) return CString();
  const int nAmpersand = GetMnemonicIndex(strCaption);
  // For "Save &As" the ampersand is at 5 and the key starts at 6. An ampersand at the very end has
  // nothing after it, so the start falls back to 0.
  const int nStart = nAmpersand != -1 && nAmpersand + 1 < strCaption.GetLength() ? nAmpersand + 1 : 0;
  const int nBytes =
      ::IsDBCSLeadByte(static_cast<BYTE>(strCaption[nStart])) && nStart + 1 < strCaption.GetLength() ? 2 : 1;
  return strCaption.Mid(nStart, nBytes);
}

}  // namespace

HRESULT CKTControl::get_accParent(IDispatch** ppdispParent) {
  if (!ppdispParent) return E_INVALIDARG;
  *ppdispParent = nullptr;
  if (!m_pParent) return E_FAIL;
  *ppdispParent = KTGetAccessibleDispatch(m_pParent);
  return S_OK;
}

HRESULT CKTControl::get_accChildCount(LONG* pcountChildren) {
  if (!pcountChildren) return E_INVALIDARG;
  *pcountChildren = GetCommandBar() ? 1 : 0;
  return S_OK;
}

HRESULT CKTControl::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
  if (!ppdispChild) return E_INVALIDARG;
  *ppdispChild = nullptr;
  // Child ids count from 1 because 0 is the control itself. A control without a popup bar has no
  // child 1 either.
  if (GetChildIndex(&varChild) != 1 || !GetCommandBar()) return S_FALSE;
  *ppdispChild = KTGetAccessibleDispatch(GetCommandBar());
  return S_OK;
}

HRESULT CKTControl::get_accName(VARIANT varChild, BSTR* pszName) {
  if (!pszName) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  CString strName = GetAccessibleName();
  // The fallback applies only when there is neither a caption nor a shortcut text.
  if (strName.IsEmpty()) strName = GetTooltip();
  *pszName = KTAllocAccessibleString(strName);
  return S_OK;
}

HRESULT CKTControl::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
  if (!pszDescription) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  *pszDescription = KTAllocAccessibleString(GetDescription());
  return S_OK;
}

HRESULT CKTControl::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
  if (!pvarRole) return E_INVALIDARG;
  ::VariantInit(pvarRole);
  // The role depends on the type of bar the control sits on, so a control without a parent window
  // has none to report.
  if (GetChildIndex(&varChild) != CHILDID_SELF || !m_pParent || !m_pParent->GetSafeHwnd()) return E_INVALIDARG;
  pvarRole->vt = VT_I4;
  const int nBarType = m_pParent->GetType();
  if (nBarType == ktBarTypeNormal || nBarType == ktBarTypeRibbon)
    pvarRole->lVal = GetCommandBar() ? ROLE_SYSTEM_BUTTONMENU : ROLE_SYSTEM_PUSHBUTTON;
  else
    pvarRole->lVal = ROLE_SYSTEM_MENUITEM;
  return S_OK;
}

HRESULT CKTControl::get_accState(VARIANT varChild, VARIANT* pvarState) {
  if (!pvarState) return E_INVALIDARG;
  ::VariantInit(pvarState);
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  LONG lState = STATE_SYSTEM_FOCUSABLE;
  // One selection state feeds three flags, so hot, focused and selected are reported together.
  if (m_nSelected != ktSelectedNone) lState |= STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
  // A visible control on a hidden bar still counts as invisible.
  if (!IsVisible() || (m_pParent && !m_pParent->IsVisible())) lState |= STATE_SYSTEM_INVISIBLE;
  if (!GetEnabled()) lState |= STATE_SYSTEM_UNAVAILABLE;
  if (GetCheckState()) lState |= STATE_SYSTEM_CHECKED;
  if (GetPressed()) lState |= STATE_SYSTEM_PRESSED;
  if (GetCommandBar()) lState |= STATE_SYSTEM_HASPOPUP;
  pvarState->vt = VT_I4;
  pvarState->lVal = lState;
  return S_OK;
}

HRESULT CKTControl::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) {
  if (!pszKeyboardShortcut) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  *pszKeyboardShortcut = KTAllocAccessibleString(MnemonicCharacter(GetCaption()));
  return S_OK;
}

HRESULT CKTControl::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
  if (!pszDefaultAction) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  *pszDefaultAction = ::SysAllocString(u"Click");
  return S_OK;
}

HRESULT CKTControl::accSelect(LONG, VARIANT varChild) {
  if (GetChildIndex(&varChild) != CHILDID_SELF || !m_pParent) return E_INVALIDARG;
  // Held to the end of the method, because the calls on the parent can run code that lets go of
  // this control.
  CKTSelfReference hold(this);
  m_pParent->SetTrackingMode(1, FALSE, FALSE);
  m_pParent->SetSelected(m_nIndex, 1);
  return S_OK;
}

HRESULT CKTControl::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) {
  if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  if (!IsVisible() || !m_pParent || !m_pParent->GetSafeHwnd()) return S_FALSE;
  // The stored rectangle is in the parent's client coordinates, so a copy is converted. With the
  // client origin at 100, a left edge of 10 becomes 110 and the width stays the same.
  CRect rc = m_rcControl;
  m_pParent->ClientToScreen(&rc);
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

HRESULT CKTControl::accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
  if (!pvarChild) return E_INVALIDARG;
  ::VariantInit(pvarChild);
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return S_FALSE;
  CRect rcWindow;
  m_pParent->GetWindowRect(&rcWindow);
  CPoint pt(xLeft, yTop);
  // The bar's window is tested in screen coordinates, then the control in client coordinates, so
  // the point must be converted between the two tests.
  if (!rcWindow.PtInRect(pt)) return S_FALSE;
  m_pParent->ScreenToClient(&pt);
  if (!m_rcControl.PtInRect(pt)) return S_FALSE;
  pvarChild->vt = VT_I4;
  pvarChild->lVal = CHILDID_SELF;
  return S_OK;
}

HRESULT CKTControl::accDoDefaultAction(VARIANT varChild) {
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  // The click can run a command that removes the control, so it is held until OnClick has
  // returned.
  CKTSelfReference hold(this);
  OnClick(TRUE);
  return S_OK;
}
