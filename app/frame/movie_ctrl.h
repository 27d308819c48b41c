// The banner's movie control on the main panel: a thin window class over
// the hosted movie control (class id {D27CDB6E-AE6D-11CF-96B8-444553540000}),
// driven through its dispatch interface, and the banner's own subclass,
// which keeps the control's right-button menu away.
#pragma once

#include "platform/afx/afx_win.h"

class CShockwaveflash : public CWnd {
  DECLARE_DYNCREATE(CShockwaveflash)
 public:
  // The control's class id, as the control container asks for it.
  static const CLSID& GetClsid();

  // Creates the hosted control in `rect` of `pParentWnd`, without saved state.
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

  // Dispatch member 102: the movie's address.
  void SetMovie(LPCSTR address);
  CString GetMovie();
  // Dispatch member 112: start playing.
  void Play();
};

class WFlahCtrl : public CShockwaveflash {
 public:
  // Puts the control in place of the dialog item `id` of `parent`: the
  // item's rectangle in the parent's client coordinates, the item
  // destroyed, the control created there, visible, with the same id.
  BOOL ReplaceDlgItem(UINT id, CWnd* parent);

 protected:
  // The right button never reaches the control (no context menu); the left
  // button gets the default processing.
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
