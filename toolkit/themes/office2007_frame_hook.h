// CKTOffice2007FrameHook takes over the non-client area of a top-level
// frame window so that a frame painter (frame_paint_manager.h) draws its
// border, caption, icon and caption buttons instead of the system. It
// listens to the window's messages through the hook manager, answers the
// non-client messages itself (size, hit test, painting, activation,
// caption-button clicks), keeps the window region in step with the window
// size and models the four caption buttons as controls.
//
// While desktop composition is on the system draws the frame, and the hook
// only extends the composition frame into the client area when a ribbon
// bar draws the caption there. The ribbon bar is the hook's only creator:
// while the command bars' menu bar is a visible ribbon at the top, the
// ribbon draws the caption (its height, its painting) and the frame the
// rest.
//
// Where the code is: office2007_frame_hook.cpp (attaching, detaching, the
// region, the caption-button layout and tracking, the window-event hook),
// office2007_frame_hook_messages.cpp (OnHookMessage, one handler per rule).
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/shell/shellapi.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/foundation/hook_manager.h"
#include "toolkit/foundation/notify_connection.h"

class CKTCommandBars;
class CKTControls;
class CKTFramePaintManager;
class CKTPaintManager;
class CKTRibbonBar;

// Timers of the hook on the hooked window.
#define KT_FRAME_HOOK_HOVER_TIMER 44209   // polls whether the mouse left a hot caption button
#define KT_FRAME_HOOK_REPAIR_TIMER 44241  // strips the system caption styles again

class CKTOffice2007FrameHook : public CKTHookManagerHookAble {
 public:
  // A caption button: its id is its system command, its help id its
  // non-client hit-test code.
  class CControlCaptionButton : public CKTControl {
   public:
    explicit CControlCaptionButton(CKTOffice2007FrameHook* pHook) : m_pHook(pHook) {}
    ~CControlCaptionButton() override;
    // TRUE exactly when it is the hook's hot button.
    int GetSelected() const override;
    // The hot button while the hook's pressed flag is set.
    int GetPressed() const override;

   private:
    CKTOffice2007FrameHook* m_pHook;  // not owned
  };

  CKTOffice2007FrameHook();
  ~CKTOffice2007FrameHook() override;

  // ---- Attaching and detaching
  // Attaches to the command bars' site window, or detaches with NULL.
  void EnableOffice2007Frame(CKTCommandBars* pCommandBars);
  // Attaches to a window with a paint manager of its own and no command
  // bars; nothing when either is NULL.
  void EnableOffice2007Frame(CWnd* pSite, CKTPaintManager* pPaintManager);

  // 1 handled (lResult answers), 0 passed on.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

  // ---- Frame operations (the hook, the frame painters, the ribbon bar)
  // The frame painter's DrawFrame into a window DC; nothing under the
  // composition frame.
  void RedrawFrame();
  // The region and the non-client area made again, the frame laid out.
  void RecalcFrameLayout();
  // RecalcFrameLayout at the next WM_IDLEUPDATECMDUI.
  void DelayRecalcFrame();
  // From the window rectangle, forced.
  void UpdateFrameRegion();
  void UpdateFrameRegion(int cx, int cy, BOOL bForce);
  // The caption height including the border width.
  int GetCaptionHeight() const;
  // FALSE while a visible ribbon bar at the top draws the caption.
  BOOL IsFrameDrawingCaption() const;
  // The frame painter keeps a visible status bar (child 0xE801) in the
  // frame and the paint manager draws status bars in its visual style;
  // *pHeight gets the bar's height.
  BOOL HasStatusBar(int* pHeight = nullptr) const;
  BOOL IsMDIMaximized() const;
  CKTPaintManager* GetPaintManager() const;
  CKTFramePaintManager* GetFramePaintManager() const;
  // The ribbon's caption into the DC, with the lines a flat frame keeps
  // beside its tab row; nothing without a ribbon bar.
  void DrawRibbonCaption(CDC* pDC);
  void RedrawRibbonBar();
  // The enabled visible caption button at a window point, else NULL.
  CKTControl* HitTestCaptionButton(int x, int y) const;
  static BOOL IsTaskbarAutoHidden();

  // ---- Read by the painters and tests
  HWND GetFrameWindow() const { return m_hWndFrame; }
  BOOL IsActive() const { return m_bActive; }
  int GetBorderWidth() const { return m_nBorderWidth; }
  CKTControls* GetCaptionButtons() const { return m_pCaptionButtons; }
  CKTControl* GetHotButton() const { return m_pHotButton; }
  BOOL IsPressed() const { return m_bPressed; }
  BOOL IsAttached() const { return m_bAttached; }
  BOOL IsCompositionFrame() const { return m_bCompositionFrame; }
  CSize GetCachedSize() const { return m_szCached; }

  // ---- Steps the messages run (public for the tests)
  // Places and shows the caption buttons for the window's style.
  void RepositionCaptionButtons();
  // A press on a caption button until the mouse is released.
  void TrackCaptionButton(CKTControl* pButton);
  // Removes WS_DLGFRAME, WS_VSCROLL and WS_HSCROLL for one non-client
  // size calculation, so the system leaves no caption of its own.
  void StripSystemFrameStyle();
  void DetachFrame();
  // The package changed (code 10575): metrics again and the frame redrawn.
  void OnImagesChanged(DWORD dwCode, DWORD dwParam1, DWORD dwParam2);

  // The registered "WM_GETFRAMEHOOK": a hooked window answers its hook.
  static UINT GetFrameHookMessage();
  // Users of the process-wide window-event hook, and its handle.
  static int GetWinEventHookUsers();
  static HWINEVENTHOOK GetWinEventHookHandle();
  // A composition frame is used only while this is set (TRUE).
  static BOOL s_bAllowComposition;
  // How the taskbar's state is asked (SHAppBarMessage; tests stand in).
  static UINT_PTR (*s_pfnAppBarMessage)(DWORD dwMessage, PAPPBARDATA pData);

 private:
  void AddCaptionButton(int nId, int nHitCode);
  void ComputeCompositionFrame();
  void FrameChanged();
  void UpdateWinEventHook();
  // The rules of OnHookMessage (office2007_frame_hook_messages.cpp).
  BOOL OnLockedMessage(UINT nMessage, LPARAM lParam);
  void OnSizeOrStyle(UINT nMessage, WPARAM wParam);
  BOOL OnTimer(WPARAM nIDEvent);
  void OnNcHitTest(LPARAM lParam, LRESULT& lResult);
  // Hit tests while a ribbon bar draws the caption.
  void OnRibbonNcHitTest(WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  void OnNcActivate(WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  void OnNcCalcSize(WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  void OnGetMinMaxInfo(LPARAM lParam, LRESULT& lResult);
  CPoint ToWindowPoint(LPARAM lParam) const;
  BOOL IsCaptionCase() const;
  // The activity WM_NCACTIVATE asks for: the stay-active flag keeps a frame
  // active, a disabled one is inactive.
  BOOL ComputeActive(WPARAM wParam) const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;

  int m_nLockCount = 0;           // swallow frame messages while positive
  HWND m_hWndFrame = nullptr;
  CKTRibbonBar* m_pRibbonBar = nullptr;           // not owned
  CKTCommandBars* m_pCommandBars = nullptr;       // not owned
  CKTPaintManager* m_pOwnPaintManager = nullptr;     // the second attach form's; not owned
  BOOL m_bActive = TRUE;
  CSize m_szCached = CSize(0, 0);
  BOOL m_bRecalcPending = FALSE;
  CKTControls* m_pCaptionButtons = nullptr;       // owned
  CKTControl* m_pHotButton = nullptr;
  BOOL m_bPressed = FALSE;
  BOOL m_bAttached = FALSE;
  int m_nSkipPaint = 0;
  BOOL m_bRegionBusy = FALSE;
  int m_nBorderWidth = 0;
  BOOL m_bCompositionFrame = FALSE;
  UINT m_nUpdateStateMessage;
  UINT m_nQueryStateMessage;
  CKTNotifySinkImpl<CKTOffice2007FrameHook> m_notifySink;
  BOOL m_bWinEventUser = FALSE;  // one user of the process-wide window-event hook is ours
};
