// CKTCommandBarKeyboardTip: the small topmost window that shows a key
// letter beside a control or a toolbar while keyboard tips are on. The
// manager builds, labels, places and drops the tips (command_bars_tips.cpp);
// the paint manager draws them from the window's text and enabled state.
// Clicks fall through to the window below.
#pragma once

#include "platform/afx/afx_win.h"

class CKTCommandBars;

// Anchor bits of a tip: how it sits on its point. With none, its top-left
// corner is at the point.
#define KT_TIP_CENTRED_HORIZONTALLY 1
#define KT_TIP_RIGHT_EDGE_AT_POINT 2  // unless centred horizontally
#define KT_TIP_CENTRED_VERTICALLY 4
#define KT_TIP_BOTTOM_EDGE_AT_POINT 8  // unless centred vertically

class CKTCommandBarKeyboardTip : public CWnd {
 public:
  // The alpha of a disabled tip where layered windows exist.
  static constexpr BYTE kDisabledAlpha = 150;

  CKTCommandBarKeyboardTip(CKTCommandBars* pCommandBars, CCmdTarget* pOwner, LPCTSTR lpszCaption, CPoint pt,
                           DWORD dwAlign, BOOL bEnabled);

  // The window, a WS_POPUP owned by pParent at rc (topmost, not
  // activated); layered at kDisabledAlpha when bTranslucent.
  BOOL CreateTip(CWnd* pParent, const CRect& rc, BOOL bTranslucent);

  CString m_strTip;      // the key text shown
  CString m_strCaption;  // the target's caption, upper-cased when labelled
  CString m_strPrefix;   // a preset key text instead of the caption's letters
  CCmdTarget* m_pOwner;  // a CKTControl or a CKTToolBar
  CPoint m_pt;           // bar client coordinates for a control, screen for a toolbar
  BOOL m_bEnabled;
  BOOL m_bVisible = TRUE;
  CKTCommandBars* m_pCommandBars;
  DWORD m_dwAlign;           // KT_TIP_ anchor bits
  BOOL m_bExplicit = FALSE;  // the text is the target's own keyboard tip

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()
};

// Labels the tips (the array may lose tips that have neither text nor
// caption; they are destroyed): explicit texts stay, the others take the
// caption's mnemonic or first letter, and tips that begin alike get a
// second character (a letter after a space, another letter of the
// caption, else a counter).
void KTLabelKeyboardTips(CTypedPtrArray<CPtrArray, CKTCommandBarKeyboardTip*>& arrTips);
// A tip window's size for a text extent.
CSize KTKeyboardTipSize(CSize szText);
// The top-left corner of a tip of that size anchored at pt.
CPoint KTKeyboardTipOrigin(CPoint pt, CSize size, DWORD dwAlign, BOOL bRightToLeft);
