// CKTControlCustom: a command-bar control (type 7) that hosts an existing
// window, typically a dialog control the application made. At the first
// placement after it joined a bar the window becomes a child of the bar
// (a popup window turns into a child) and moves into the control's
// rectangle less the borders. Mouse moves over the window keep the bar's hot
// tracking going: the control listens to the window through the hook
// manager. Where the window cannot be shown (hidden, or docked vertically
// with option 2) the control draws and clicks as a button.
//
// The hosted window is not the control's: it is neither destroyed with the
// control nor copied with it (a copy names the same window but does not
// listen to it). Child windows go with their parent bar's window.
#pragma once

#include "toolkit/commandbars/control_button.h"
#include "toolkit/foundation/hook_manager.h"

// Behaviour in bars docked left or right.
enum KTCustomVerticalOption {
  ktCustomVerticalHide = 0,    // the control is hidden
  ktCustomVerticalKeep = 1,    // the window stays
  ktCustomVerticalButton = 2,  // the window is hidden, the control is a button
};

class CKTControlCustom : public CKTControlButton, public CKTHookManagerHookAble {
  DECLARE_SERIAL(CKTControlCustom)

 public:
  CKTControlCustom();
  // Stops listening to every window.
  ~CKTControlCustom() override;

  // A control for the window, with its dialog id; the caller owns the
  // reference.
  static CKTControlCustom* CreateControlCustom(CWnd* pWnd);
  // The child with the id of the bars' site window, else of bar 0, 1, ...;
  // null when none has one.
  static CWnd* FindDialogItem(CKTCommandBars* pCommandBars, int nId);

  // Stops listening to every window; a window is hosted, listened to and
  // measured (its screen size).
  void SetControl(CWnd* pWnd);
  CWnd* GetControl() const { return m_hwndControl ? CWnd::FromHandle(m_hwndControl) : nullptr; }
  HWND GetControlHwnd() const { return m_hwndControl; }
  void SetBorders(int nLeft, int nTop, int nRight, int nBottom) { m_rcBorders.SetRect(nLeft, nTop, nRight, nBottom); }
  CRect GetBorders() const { return m_rcBorders; }
  void SetSize(int cx, int cy) { m_szControl = CSize(cx, cy); }
  CSize GetControlSize() const { return m_szControl; }
  void SetVerticalPositionOption(int nOption) { m_nVerticalOptions = nOption; }
  int GetVerticalPositionOption() const { return m_nVerticalOptions; }
  int GetControlId() const { return m_nControlId; }
  void SetControlId(int nId) { m_nControlId = nId; }
  BOOL IsWindowShown() const { return m_bWindowShown; }
  // Shows or hides the hosted window by the control's state.
  void UpdateControlVisibility();

  // ---- Control overrides
  void OnEnabledChanged() override;
  void SetRect(CRect rcControl) override;
  void SetHideFlags(DWORD dwFlags) override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnCalcDynamicSize(DWORD dwMode) override;
  void DoPropExchange(CKTPropExchange* pPX) override;
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL IsCustomizeDragOverAvail(CKTCommandBar* pCommandBar, CPoint point, DROPEFFECT* pDropEffect) override;
  void OnRemoved() override;
  void OnActionChanged(int nProperty) override;

  // Mouse moves over the hosted window reach the bar; always 0.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

 private:
  // The window is there and visible: the button stays out of the way.
  BOOL IsHostedWindowVisible() const;

  HWND m_hwndControl = nullptr;
  CRect m_rcBorders = CRect(0, 0, 0, 0);  // between the rectangle and the window
  BOOL m_bWindowShown = TRUE;
  CSize m_szControl = CSize(0, 0);        // the hosted window's size
  int m_nVerticalOptions = ktCustomVerticalHide;
  int m_nControlId = 0;                   // the window's dialog id
};
