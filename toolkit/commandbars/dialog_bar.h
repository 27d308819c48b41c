// CKTDialogBar: a toolbar that hosts one child window (a dialog or any
// control) under a caption line, like a small dockable panel. It docks and
// floats like every toolbar but keeps its own client sizes for the docked
// and the floating state, and the dock context stretches it by its borders
// (MoveResize). The caption line holds a caption control, which can drop
// down a menu, and a hide button.
//
// Stretches below the minimum size (50 by 50) are refused. The bar's
// "active" flag follows the keyboard focus (on the bar, inside it, or in a
// window owned by one inside it); it is updated in the idle pass and the
// Office 2003 family draws the caption by it.
#pragma once

#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/tool_bar.h"

// The caption line's controls.
#define KT_ID_DIALOGBAR_CAPTION 9147
#define KT_ID_DIALOGBAR_HIDE 9149

class CKTDialogBar : public CKTToolBar {
  DECLARE_SERIAL(CKTDialogBar)

 public:
  class CControlButtonHide;
  class CControlCaptionPopup;
  class CCaptionPopupBar;

  CKTDialogBar();
  ~CKTDialogBar() override;

  // ---- Content and caption (dialog_bar.cpp)
  // Hosts the window, places it at once and asks for a later layout.
  void SetChild(CWnd* pWnd);
  HWND GetChild() const { return m_hWndChild; }
  void SetCaption(LPCTSTR lpszCaption);
  CString GetCaption() const { return m_strCaption; }
  void SetCaptionVisible(BOOL bVisible);
  BOOL IsCaptionVisible() const { return m_bCaptionVisible; }
  void EnableCaptionPopup(BOOL bEnable) { m_bCaptionPopup = bEnable; }
  // Both client sizes.
  void SetSize(CSize sz);
  void SetDockingClientSize(CSize sz) { m_szDockingClient = sz; }
  void SetFloatingClientSize(CSize sz) { m_szFloatingClient = sz; }
  CSize GetDockingClientSize() const { return m_szDockingClient; }
  CSize GetFloatingClientSize() const { return m_szFloatingClient; }
  void SetResizable(BOOL bResizable) { m_bResizable = bResizable; }
  void SetMinimumSize(CSize sz) { m_szMin = sz; }
  // Fills the caption popup from the first submenu of a menu resource.
  BOOL LoadCaptionPopupMenu(UINT nIDMenu);
  CKTPopupBar* GetCaptionPopupBar() const;
  BOOL IsActive() const { return m_bActive; }
  int GetCaptionHeight() const { return m_nCaptionHeight; }
  CRect GetMargins() const { return m_rcMargins; }

  // ---- Layout (dialog_bar_layout.cpp)
  // The bar's size for a client size; places the caption controls.
  CSize CalcSize(int nLength, DWORD dwMode, CSize szClient);
  // The stretch of the dock context: the client size of the floating
  // state, or of the docked one (width for the left and right edges).
  void MoveResize(const CRect& rcFrame, int nHitTest) override;

  // ---- The toolbar's operations
  BOOL IsDialogBar() const override { return TRUE; }
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0) override;
  // 1 in the caption band, else -2: the hosted window is never the bar.
  int MouseHitTest(CPoint point) const override;
  LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam) override;
  void Copy(CKTCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;

 protected:
  // The borders around the hosted window: the margins, and the caption.
  CRect GetClientBorders();
  void PlaceChild();
  // Whether the focus window is the bar, inside it, or owned by a window
  // inside it.
  BOOL IsFocusInside() const;

  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);

  CRect m_rcMargins = CRect(3, 3, 3, 3);
  BOOL m_bResizable = TRUE;
  CSize m_szMin = CSize(50, 50);
  BOOL m_bCaptionVisible = TRUE;
  BOOL m_bCaptionPopup = TRUE;
  int m_nCaptionHeight = 0;
  CSize m_szDockingClient = CSize(200, 200);
  CSize m_szFloatingClient = CSize(200, 200);
  HWND m_hWndChild = nullptr;
  CString m_strCaption;
  CCaptionPopupBar* m_pCaptionPopupBar = nullptr;  // referenced
  BOOL m_bActive = FALSE;

  DECLARE_MESSAGE_MAP()
};

class CKTDialogBar::CControlButtonHide : public CKTControlButton {
 public:
  CControlButtonHide();
  void SetBeginGroup(BOOL) override {}
  void OnExecute() override;
  void Draw(CDC* pDC) override;
};

class CKTDialogBar::CControlCaptionPopup : public CKTControlPopup {
 public:
  CControlCaptionPopup();
  void Draw(CDC* pDC) override;
  // Opens only with items; otherwise nothing, and success.
  BOOL OnSetPopup(BOOL bPopup) override;
  BOOL m_bHasItems = FALSE;
};

class CKTDialogBar::CCaptionPopupBar : public CKTPopupBar {
 public:
  CCaptionPopupBar();
  // Opens at the exclusion rectangle's bottom left.
  void UpdatePopupDirection() override;
};
