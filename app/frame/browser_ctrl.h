// The help window's browser: a thin window class over the hosted web
// browser control (class id {8856F961-340A-11D0-A96B-00C04FD705A2}), which
// shows local HTML pages, driven through its dispatch interface.
#pragma once

#include "platform/afx/afx_win.h"

class CExplorer1 : public CWnd {
  DECLARE_DYNCREATE(CExplorer1)
 public:
  // The control's class id, as the control container asks for it.
  static const CLSID& GetClsid();

  // Creates the hosted control in `rect` of `pParentWnd`, without saved state.
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

  // Dispatch member 104: shows the page at `url`. The four optional
  // arguments may be null (passed as empty variants).
  void Navigate(LPCSTR url, VARIANT* flags = nullptr, VARIANT* targetFrameName = nullptr,
                VARIANT* postData = nullptr, VARIANT* headers = nullptr);
  // Dispatch member 211: the address last navigated to.
  CString GetLocationURL();
};
