// Data exchange: the exchange object, UpdateData's frame, controls,
// buttons and list and combo boxes.
#include "platform/afx/afx_ddx.h"

#include "platform/afx/afx_exception.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// Ids 0 and -1 are not looked up and throw just as a missing control does. The last-control fields
// are set only after the lookup has succeeded, so after a throw they still describe the control
// before.
HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = nullptr;
  if (nIDC != 0 && nIDC != -1) m_pDlgWnd->GetDlgItem(nIDC, &hWndCtrl);
  if (!hWndCtrl) AfxThrowNotSupportedException();
  m_idLastControl = nIDC;
  // Cleared for each control, so that a flag left by an earlier edit does not make Fail send
  // EM_SETSEL to something else. Callers that want the flag must set it after this call, as
  // PrepareEditCtrl does.
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

CWnd* CDataExchange::PrepareOleCtrl(int nIDC) { return CWnd::FromHandle(PrepareCtrl(nIDC)); }

// Shows no message: the caller must have prompted already, because AfxRunDataExchangeImpl swallows
// the exception silently. The focus moves only when saving and once a control has been prepared;
// the throw happens in either case.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl != 0) {
    HWND hWndLastControl = nullptr;
    m_pDlgWnd->GetDlgItem(m_idLastControl, &hWndLastControl);
    if (hWndLastControl) {
      ::SetFocus(hWndLastControl);
      // The range 0 to -1 selects the whole text, so typing replaces the rejected entry.
      if (m_bEditLastControl) ::SendMessageA(hWndLastControl, EM_SETSEL, 0, -1);
    }
  }
  AfxThrowUserException();
}

namespace platform {

BOOL AfxRunDataExchangeImpl(CWnd* pWnd, BOOL bSaveAndValidate, void (*pfn)(void*, CDataExchange*), void* ctx) {
  CDataExchange dx(pWnd, bSaveAndValidate);
  // Notifications the exchange itself provokes (EN_CHANGE ...) are not the
  // user's doing: the window's handlers do not see them meanwhile.
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  // The old value is kept because one exchange can run inside another: the inner one must put the
  // outer window's lockout back, not clear it.
  HWND hWndOldLockout = pThreadState->m_hNotifyLockedOutWnd;
  pThreadState->m_hNotifyLockedOutWnd = pWnd->m_hWnd;
  BOOL bOK = FALSE;
  // The handler order matters: CUserException is itself a CException and would otherwise be
  // reported to the user a second time. Both handlers fall through to the line that restores the
  // lockout.
  try {
    pfn(ctx, &dx);
    bOK = TRUE;
  } catch (CUserException* e) {
    e->Delete();  // the user has been told already
  } catch (CException* e) {
    e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
    e->Delete();
  }
  pThreadState->m_hNotifyLockedOutWnd = hWndOldLockout;
  return bOK;
}

}  // namespace platform

// The direction plays no part; the first exchange of either kind binds the control. Once bound,
// PrepareCtrl is not called, so the last prepared control remains that of the preceding DDX_ call.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd) return;  // bound on an earlier exchange
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = (int)::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0);
  } else {
    // The states 0, 1 and 2 pass; 7, for example, becomes 0. The member itself is changed, even
    // though this is the loading direction.
    if (value < 0 || value > 2) value = 0;  // not a check state
    ::SendMessageA(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
  }
}

// With three buttons and the second checked, saving gives 1; loading 1 sends the check states 0,
// 1, 0. A value that matches no button, such as -1, unchecks the whole group.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group runs from nIDC to the next control with WS_GROUP; controls in
  // it that are no radio buttons are skipped.
  int iButton = 0;
  // The test comes after the step because the first button normally carries WS_GROUP itself and
  // would end the loop at once.
  do {
    if (::SendMessageA(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        // The first checked button wins; the test for -1 keeps a later one from replacing it.
        if (::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0) != 0 && value == -1) value = iButton;
      } else {
        ::SendMessageA(hWndCtrl, BM_SETCHECK, iButton == value, 0);
      }
      // Counts radio buttons only, so a label between them does not shift the index.
      ++iButton;
    }
    hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
  } while (hWndCtrl && !(::GetWindowLongA(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

namespace {

// Gives an empty string for an empty item as well as for an error, since LB_ERR is -1 and fails
// the length test.
CString ListText(HWND hWndCtrl, UINT msgLen, UINT msgText, int nIndex) {
  CString value;
  int nLen = (int)::SendMessageA(hWndCtrl, msgLen, nIndex, 0);
  if (nLen > 0) {
    LPSTR p = value.GetBuffer(nLen + 1);
    int n = (int)::SendMessageA(hWndCtrl, msgText, nIndex, reinterpret_cast<LPARAM>(p));
    // A failed read is turned into length 0, because ReleaseBuffer takes -1 as a request to
    // measure the buffer's text.
    value.ReleaseBuffer(n > 0 ? n : 0);
  }
  return value;
}

}  // namespace

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    int nIndex = (int)::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0);
    // -1 is LB_ERR, no selection; the value is then emptied rather than left as it was.
    if (nIndex != -1)
      value = ListText(hWndCtrl, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
    else
      value.Empty();
  } else {
    // A value matching no item leaves the selection alone.
    ::SendMessageA(hWndCtrl, LB_SELECTSTRING, (WPARAM)-1, reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    DDX_LBString(pDX, nIDC, value);
  } else {
    // LB_SELECTSTRING, as used by DDX_LBString, accepts an item that merely begins with the value,
    // so "Red" could select "Reddish". This search compares the whole text, from the top of the
    // list.
    int i = (int)::SendMessageA(hWndCtrl, LB_FINDSTRINGEXACT, (WPARAM)-1,
                                reinterpret_cast<LPARAM>(value.GetString()));
    if (i >= 0) ::SendMessageA(hWndCtrl, LB_SETCURSEL, i, 0);
  }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  // A multiple-selection list box has no single selection: its caret is
  // the exchanged item.
  bool bMulti = (::GetWindowLongA(hWndCtrl, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  // In a single-selection list -1 means no selection both ways: LB_GETCURSEL returns it and
  // LB_SETCURSEL clears the selection with it.
  if (pDX->m_bSaveAndValidate)
    index = (int)::SendMessageA(hWndCtrl, bMulti ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
  else
    ::SendMessageA(hWndCtrl, bMulti ? LB_SETCARETINDEX : LB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  // The low two bits hold the combo type: 1 simple, 2 drop-down, 3 drop list. The first two have
  // an edit field. This must follow PrepareCtrl, which clears the flag.
  if ((::GetWindowLongA(hWndCtrl, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) pDX->m_bEditLastControl = TRUE;
  if (pDX->m_bSaveAndValidate) {
    int nLen = ::GetWindowTextLengthA(hWndCtrl);
    // An empty combo box comes this way too; it then reads 0 characters and yields an empty
    // string.
    if (nLen <= 0) nLen = 255;  // a drop list may not report a length
    LPSTR p = value.GetBuffer(nLen + 1);
    int n = ::GetWindowTextA(hWndCtrl, p, nLen + 1);
    value.ReleaseBuffer(n > 0 ? n : 0);
  } else {
    // Matches by beginning: the value "Re" selects the item "Red", and the combo box then shows
    // "Red".
    if (::SendMessageA(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, reinterpret_cast<LPARAM>(value.GetString())) ==
        CB_ERR)
      AfxSetWindowText(hWndCtrl, value);  // just the edit text (a drop list ignores it)
  }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    DDX_CBString(pDX, nIDC, value);
  } else {
    if ((::GetWindowLongA(hWndCtrl, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) pDX->m_bEditLastControl = TRUE;
    // Only an item equal to the whole value is selected, so the text shown is not extended to a
    // longer item as it can be in DDX_CBString.
    int i = (int)::SendMessageA(hWndCtrl, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                reinterpret_cast<LPARAM>(value.GetString()));
    if (i < 0)
      AfxSetWindowText(hWndCtrl, value);
    else
      ::SendMessageA(hWndCtrl, CB_SETCURSEL, i, 0);
  }
}

// No selection is -1 in both directions; loading -1 clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = (int)::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0);
  else
    ::SendMessageA(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

// Only the position is exchanged. The scroll bar's range is not set here, so it has to be in place
// before loading.
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = ::GetScrollPos(hWndCtrl, SB_CTL);
  else
    ::SetScrollPos(hWndCtrl, SB_CTL, value, TRUE);
}
