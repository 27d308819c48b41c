// CKTScrollBase: a scroll bar drawn by the toolkit, mixed into whatever owns
// one (the scroll-bar window of scroll_bar_ctrl.h, galleries, the scroll-bar
// and slider panes of the status bar). It computes the geometry of arrows,
// track and thumb from a rectangle and a SCROLLINFO, hit-tests points into
// part codes and runs the modal mouse loop with auto-repeat and thumb
// dragging; the painters of scroll_bar_paint_manager.h draw it from the
// geometry record.
//
// scroll_base.cpp holds the geometry, hit test, part rectangles, style and
// the pixel-to-position mapping; scroll_base_track.cpp the tracking loop.
//
// The owner answers through the pure virtual operations. A loop may outlive
// its owner's window (the dispatched messages can destroy it): it ends then
// and touches nothing of the window. An owner that is reference counted
// names itself in GetTrackingHolder, and the loop holds it until it returns.
#pragma once

#include "platform/afx/afx_win.h"

class CKTScrollBarPaintManager;

// Part codes of a scroll bar (the characters '<' to 'A').
enum KTScrollBarPart {
  ktScrollPartNone = 0,
  ktScrollPartFirstArrow = 60,   // up or left
  ktScrollPartSecondArrow = 61,  // down or right
  ktScrollPartTrackBefore = 62,  // between the first arrow and the thumb
  ktScrollPartTrackAfter = 63,   // between the thumb and the second arrow
  ktScrollPartThumb = 64,
  ktScrollPartPopup = 65,        // galleries only
};

// Drawing styles of a scroll bar.
enum KTScrollBarStyle {
  ktScrollStyleFromTheme = 0,    // explicit style unset
  ktScrollStyleFlat = 2,
  ktScrollStyleVisual = 3,
  ktScrollStyleOffice2007 = 5,
};

// Timers of the tracking loop, set on the tracked window.
#define KT_SCROLL_REPEAT_TIMER 23345
#define KT_SCROLL_ANIMATION_TIMER 23346

// The geometry of a scroll bar. "Start" and "end" run along the scroll
// axis (top and bottom of a vertical bar, left and right of a horizontal
// one); all pixels are client coordinates of the owner window.
struct SCROLLBARPOSINFO {
  int nMin;
  int nMax;
  int nPage;
  int nPos;              // clamped into [nMin, nMax]
  int nBarStart;
  int nBarEnd;
  int nCrossStart;
  int nCrossEnd;
  int nThumbLength;
  int nFirstArrowEdge;   // end of the first arrow
  int nSecondArrowEdge;  // start of the second arrow
  int nDragStart;        // thumb start when a drag began
  int nThumbEnd;
  int nThumbStart;
  int nPopupEdge;        // start of a popup button after the second arrow, 0 none
  int nTrackLength;      // room for the thumb's start
  int nTrackStart;       // = nFirstArrowEdge
  RECT rcBar;
  int nHotPart;
  BOOL bVertical;
};

// Exists only while the mouse tracks a part of the bar.
struct SCROLLBARTRACKINFO {
  BOOL bInside = FALSE;   // the cursor is inside the tracked part
  RECT rcTrack = {};      // the pressed part, or where a dragged thumb stays
  int nCommand = -1;      // SB_ code, -1 before the first
  UINT_PTR nTimer = 0;    // repeat timer, 0 none
  int nThumbOffset = 0;   // from the cursor to the thumb start
  int nLastPixel = 0;     // thumb start last shown
  int nLastPos = 0;       // position last sent
  int nNewPos = 0;        // position of the dragged thumb
  HWND hWndTrack = nullptr;  // the window holding the capture
  BOOL bDragging = FALSE; // the thumb is being dragged
  SCROLLBARPOSINFO* pSPI = nullptr;  // the geometry tracked
};

class CKTScrollBase {
 public:
  CKTScrollBase();
  virtual ~CKTScrollBase();
  CKTScrollBase(const CKTScrollBase&) = delete;
  CKTScrollBase& operator=(const CKTScrollBase&) = delete;

  // ---- Virtual operations, in this order
  virtual BOOL IsScrollBarEnabled() const = 0;
  virtual CWnd* GetParentWindow() const = 0;
  // One step of the owner's scroll animation (timer 23346); nothing here.
  virtual void OnAnimationStep() {}
  virtual void GetScrollBarRect(RECT* pRect) = 0;
  virtual void GetScrollInfo(SCROLLINFO* pSI) = 0;
  virtual void DoScroll(int nCommand, int nPos) = 0;
  virtual void RedrawScrollBar() = 0;
  // The geometry of a bar in a rectangle with a scroll state.
  virtual void CalcScrollBarInfo(const RECT* pRect, SCROLLBARPOSINFO* pSPI, const SCROLLINFO* pSI);
  virtual CKTScrollBarPaintManager* GetScrollBarPaintManager() const = 0;
  // The reference-counted object the tracking loop keeps alive; null when
  // the owner is not one.
  virtual CCmdTarget* GetTrackingHolder() { return nullptr; }

  // ---- Geometry and hit test (scroll_base.cpp)
  // Rectangle and scroll state from the owner, into the own geometry.
  void UpdateScrollBar();
  // The part code under a client point of the own geometry.
  int HitTestScrollBar(int x, int y) const;
  // A part's rectangle (the whole bar for other codes).
  void GetPartRect(RECT* pRect, int nPart) const;
  // The explicit style when set; else by the base theme of the painter's
  // owner: 0 flat, 5 and 6 the 2007 look, any other visual styles.
  int GetScrollBarStyle() const;
  // The position a thumb start maps to.
  static int PosFromPixel(const SCROLLBARPOSINFO* pSPI, int nPixel);

  // ---- The tracking loop (scroll_base_track.cpp)
  // Returns when the button is released, the capture is lost, the window
  // is gone or WM_QUIT arrives (posted again).
  void PerformTrackInit(HWND hWnd, int x, int y, SCROLLBARPOSINFO* pSPI, BOOL bShift);

  // ---- Fields
  SCROLLBARPOSINFO& GetGeometry() { return m_spi; }
  const SCROLLBARPOSINFO& GetGeometry() const { return m_spi; }
  const SCROLLBARTRACKINFO* GetTracking() const { return m_pTracking; }
  const double* GetTicks() const { return m_pTicks; }
  int GetTickCount() const { return m_nTicks; }
  // A copy of the values; a count of 0 removes them.
  void SetTicks(const double* pValues, int nCount);
  void SetExplicitStyle(int nStyle) { m_nExplicitStyle = nStyle; }
  int GetExplicitStyle() const { return m_nExplicitStyle; }
  BOOL IsAnimating() const { return m_bAnimating; }
  void SetAnimating(BOOL bAnimating) { m_bAnimating = bAnimating; }
  int GetRepeatInterval() const { return m_nRepeatInterval; }

 protected:
  // ---- Steps of the loop (scroll_base_track.cpp)
  void EndScroll(BOOL bRevert);
  void MoveThumb(int nPixel);
  void OnTrackThumb(UINT nMessage, int x, int y);
  void OnTrackPart(UINT nMessage, int x, int y);
  void OnAutoRepeat();
  void CalcTrackDragRect(SCROLLBARTRACKINFO* pTracking) const;

  SCROLLBARPOSINFO m_spi = {};
  SCROLLBARTRACKINFO* m_pTracking = nullptr;  // owned while tracking
  int m_nExplicitStyle = ktScrollStyleFromTheme;
  BOOL m_bAnimating = FALSE;    // a gallery's scroll animation runs
  int m_nRepeatInterval = 0;    // last interval given to the repeat timer
  double* m_pTicks = nullptr;   // the slider's tick values, owned
  int m_nTicks = 0;

 private:
  // The loop proper, between setting up and tearing down the record.
  void RunTrackLoop(HWND hWnd);
  void PumpAnimation(HWND hWnd);
};
