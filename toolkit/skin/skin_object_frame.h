// The skin object of framed windows, and the base of every per-class
// object: it takes over the non-client area of its window (borders from
// the schema, the frame, caption and caption buttons drawn from the skin's
// images, hover and press tracking of the caption buttons, a region cut
// from the frame images), gives the Alt key its menu behaviour and answers
// its children's background-colour messages with the skin's brushes.
//
// A window with a classic menu bar keeps the room for it below the caption
// and the platform draws and tracks the bar (SC_MOUSEMENU and SC_KEYMENU go
// to the platform's menu loop) unless the application frame object draws
// the bar itself.
// The two non-client scroll bars are drawn and tracked by the frame from the
// skin's SCROLLBAR class (skin_scrollbar.h).
//
// The files of the frame object are listed in skin_object_frame_internal.h.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/skin/skin_object.h"
#include "toolkit/skin/skin_scrollbar_info.h"

// The frame's timers.
inline constexpr UINT_PTR kSkinHoverTimer = 2763;
inline constexpr UINT kSkinHoverPeriod = 50;
inline constexpr UINT_PTR kSkinRecalcTimer = 2765;
inline constexpr UINT kSkinRecalcPeriod = 1000;

class CKTSkinObjectFrame : public CKTSkinObject {
 public:
  class CCaptionButton {
   public:
    CCaptionButton(CKTSkinObjectFrame* frame, int hitCode, int part, UINT command, BOOL enabled)
        : m_nHit(hitCode), m_nPart(part), m_pFrame(frame), m_nCommand(command), m_bEnabled(enabled) {}
    int m_nHit;
    CRect m_rc;  // window coordinates
    int m_nPart;
    CKTSkinObjectFrame* m_pFrame;
    UINT m_nCommand;
    BOOL m_bEnabled;
  };

  CKTSkinObjectFrame();
  ~CKTSkinObjectFrame() override;
  static CKTSkinObject* Create() { return new CKTSkinObjectFrame; }
  CKTSkinObjectFrame* AsFrame() override { return this; }

  // ---- Overrides of the base ----
  void OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) override;
  void RefreshMetrics() override;
  BOOL OnHookAttached(CREATESTRUCTA* cs, BOOL fromCreationHook) override;
  void OnHookDetached(BOOL destroying) override;
  BOOL OnHookMessage(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;
  BOOL OnHookDefWindowProc(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;
  BOOL IsIgnoredMessage(UINT msg) override;

  // ---- Own overridables ----
  virtual HBRUSH GetClientBrush(CDC* pDC);
  // Repaints the menu bar; the classic bar stays the platform's.
  virtual void UpdateMenuBar();
  virtual UINT GetCtlColorMessage() { return m_nCtlColorMessage; }
  virtual void DrawFrame(CDC* pDC);
  // The shown non-client bars and the box between them.
  void DrawNonClientScrollBars(CDC* pDC);
  virtual BOOL HandleSysCommand(UINT command, LPARAM lParam);
  // Hover tracking; (-1, -1) means the mouse left.
  virtual BOOL HandleNcMouseMove(int x, int y);
  // The hit code of a screen point over a caption button or a shown bar,
  // or 0.
  virtual int HitTest(int x, int y);

  // ---- Accessors ----
  const CRect& GetBorders() const { return m_rcBorders; }
  BOOL IsActive() const { return m_bActive; }
  const std::vector<std::unique_ptr<CCaptionButton>>& GetCaptionButtons() const { return m_arrButtons; }
  CCaptionButton* GetHotButton() const { return m_pButtonHot; }
  CCaptionButton* GetPressedButton() const { return m_pButtonPressed; }
  HWND GetMDIClientWindow() const;
  // The MDI client object linked to this frame (not referenced), or null.
  CKTSkinObject* GetMDIClientObject() const { return m_pMDIClient; }
  void SetMDIClientObject(CKTSkinObject* client) { m_pMDIClient = client; }
  // While raised, the non-client calculation leaves the window alone.
  void RaiseCalcCounter() { ++m_nCalcCounter; }
  void LowerCalcCounter() { --m_nCalcCounter; }
  BOOL HasRegion() const { return m_bRegionSet; }
  // Whether the window's classic menu bar is left to the platform.
  virtual BOOL HasClassicMenuBar() const;
  // What the skinned DrawMenuBar does: caption buttons rebuilt, the bar laid
  // out again and the frame repainted.
  void RedrawMenuBar();

  // ---- Coordinates ----
  CPoint ScreenToWindowPoint(CPoint pt) const;
  CPoint ClientToWindowPoint(CPoint pt) const;
  CRect GetClientRectFromWindowRect(const CRect& rc) const;

  // ---- Operations (skin_object_frame_nc.cpp, _caption.cpp) ----
  void UpdateCaptionButtons();
  CCaptionButton* CaptionButtonFromPoint(CPoint windowPt);
  // The press loop of the hot button; sends its command on a click.
  void TrackCaptionButton();
  void UpdateWindowRegion(int width, int height);
  void AdjustToSkinMetrics();
  void RecalcNonClientWithoutScrollStyles();
  LRESULT CallDialogProc(UINT msg, WPARAM wParam, LPARAM lParam);
  void RedrawFrame();
  HBRUSH GetBackgroundBrush(HDC hdc, UINT ctlColorMessage);
  // The brush a dialog hands its controls (and erases with): the face
  // brush, or for property pages the TAB class's body pattern, aligned
  // across the page (skin_tab.cpp).
  HBRUSH GetDialogBackgroundBrush(HDC hdc, HWND control, UINT ctlType);
  HBRUSH FillBackground(HDC hdc, const RECT& rc, UINT ctlColorMessage);
  BOOL IsSizeGripVisible();
  // The frame object's timer procedure (hover 2763, recalculation 2765).
  static void CALLBACK OnTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);

  // The process-wide Alt flag.
  static BOOL& AltPressed();

  // ---- Scroll bars (skin_scrollbar.cpp, skin_scrollbar_track.cpp) ----
  // The bar's rectangle: the client rectangle for SB_CTL, else the
  // non-client bar's in window coordinates.
  CRect GetScrollBarRect(int kind);
  // Lays the bar out again from the window's scroll values.
  void RecalcScrollBar(SCROLLBARPOSINFO* bar);
  void CalcScrollBarLayout(SCROLLBARPOSINFO* bar, const CRect& rect, const SCROLLINFO& info);
  int HitTestScrollBar(const SCROLLBARPOSINFO* bar, CPoint pt) const;
  int PosFromPixel(const SCROLLBARPOSINFO* bar, int px) const;
  // Paints a shown bar at once (laid out again unless its thumb is dragged).
  void RedrawScrollBar(SCROLLBARPOSINFO* bar);
  // The non-client bar of an index: 0 horizontal, 1 vertical.
  void RedrawScrollBar(int index);
  // Draws a laid-out bar through the schema.
  void DrawScrollBar(CDC* pDC, SCROLLBARPOSINFO* bar);
  // The modal loop of a press at (x, y) (the bar's coordinates) on the bar.
  void TrackScrollBar(int x, int y, SCROLLBARPOSINFO* bar, BOOL shift);
  const SCROLLBARTRACKINFO* GetScrollBarTracking() const { return m_pSBTrack; }
  SCROLLBARPOSINFO& GetNonClientBar(int kind) { return m_spi[kind == SB_VERT ? SB_VERT : SB_HORZ]; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The background-colour messages; FALSE when the object leaves them.
  BOOL HandleCtlColor(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // ---- Message handlers (skin_object_frame_msg.cpp) ----
  LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcMouseLeave(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam);
  LRESULT OnStyleChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnWindowPosChanging(WPARAM wParam, LPARAM lParam);
  LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
  LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnSysKeyDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnSysKeyUp(WPARAM wParam, LPARAM lParam);
  // ---- Scroll-bar tracking (skin_scrollbar_track.cpp) ----
  void SendScrollCommand(int command, int pos);
  void TrackRepeat(UINT msg, CPoint pt);
  void TrackRepeatStep();
  void TrackThumb(UINT msg, WPARAM keys, CPoint pt);
  void MoveThumb(int px);
  void EndScrollTracking();
  // A mouse message's point in the coordinates of the bar being tracked.
  CPoint TrackPoint(LPARAM lParam);

  // The non-client hit test in the skin's geometry, where the platform's
  // own would use its borders.
  LRESULT DefaultNcHitTest(CPoint screenPt);
  // The rectangle of the classic menu bar in window coordinates (empty
  // without one), laid out for the platform at the skin's borders.
  CRect LayoutClassicMenuBar();

  int m_nCalcCounter = 0;
  CKTSkinObject* m_pMDIClient = nullptr;
  std::vector<std::unique_ptr<CCaptionButton>> m_arrButtons;
  CRect m_rcBorders;
  CCaptionButton* m_pButtonHot = nullptr;
  CCaptionButton* m_pButtonPressed = nullptr;
  BOOL m_bRegionSet = FALSE;
  SCROLLBARTRACKINFO* m_pSBTrack = nullptr;
  SCROLLBARPOSINFO m_spi[2] = {};  // SB_HORZ, SB_VERT
  int m_nRegionWidth = 0;
  int m_nRegionHeight = 0;
  BOOL m_bActive = FALSE;
  DWORD m_dwCaptionStyle = (DWORD)-1;
  DWORD m_dwCaptionExStyle = (DWORD)-1;
  BOOL m_bInRegionUpdate = FALSE;
  UINT m_nCtlColorMessage = WM_CTLCOLORDLG;
};
