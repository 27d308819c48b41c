// The scroll viewer: a content larger than the viewer shown through a
// window of the viewer's size, moved with scroll bars of its own and the
// mouse wheel. The viewer makes its bars and the gripper between them as
// the visibility rules ask (markup_scroll_viewer.cpp); the bar computes its
// geometry, tracks presses in a modal loop with auto-repeat and thumb
// dragging, and draws itself themed or classic (markup_scroll_bar.cpp).
#pragma once

#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/markup/markup_controls.h"

// Values of the two visibility properties.
enum KTMarkupScrollBarVisibility { kScrollBarDisabled = 0, kScrollBarAuto = 1, kScrollBarVisible = 2 };
// Orientations of a bar (and of the viewer's offsets).
enum KTMarkupScrollOrientation { kScrollHorizontal = 0, kScrollVertical = 1 };
// The parts of a bar, as hit testing answers them.
enum KTMarkupScrollBarPart {
  kScrollPartNone = 0,
  kScrollPartFirstArrow = 60,
  kScrollPartSecondArrow = 61,
  kScrollPartPageBefore = 62,
  kScrollPartPageAfter = 63,
  kScrollPartThumb = 64,
  kScrollPartPopup = 65,
};

// Where the parts of a bar lie, along its long axis unless noted.
struct KTMarkupScrollBarGeometry {
  RECT rcBar = {0, 0, 0, 0};
  int nStart = 0, nEnd = 0;              // the bar
  int nAcrossStart = 0, nAcrossEnd = 0;  // across the bar
  int nArrow = 0;                        // an arrow's length
  int nSystemArrow = 0;                  // the system's arrow size, before capping
  int nFirstArrowEnd = 0, nSecondArrowStart = 0;
  int nThumbStart = 0, nThumbEnd = 0;
  int nFreeTrack = 0;   // where the thumb's start can move, from the track start
  int nTrackStart = 0;  // the end of the first arrow
  int nPopupLimit = 0;  // never above 0
  int nHotPart = kScrollPartNone;
  bool bVertical = true;
  int nMin = 0, nMax = 0, nPage = 0, nPos = 0;
};

class CKTMarkupScrollBar : public CKTMarkupControl {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupScrollBar)
 public:
  CKTMarkupScrollBar();
  ~CKTMarkupScrollBar() override;

  // The system's bar thickness across, nothing along.
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  // Computes the geometry for the arranged size.
  SIZE ArrangeContent(int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  void OnMouseMove(CKTMarkupMouseEventArgs* pArgs) override;
  void OnMouseLeave(CKTMarkupMouseEventArgs* pArgs) override;
  // Tracks the press until the button goes up (a modal loop).
  void OnMouseLeftButtonDown(CKTMarkupMouseButtonEventArgs* pArgs) override;

  int GetOrientation() const { return m_nOrientation; }
  void SetOrientation(int nOrientation) { m_nOrientation = nOrientation; }
  // Stores the record; a change of max, page or position asks for an arrange.
  void SetScrollInfo(const SCROLLINFO& si);
  void GetScrollInfo(SCROLLINFO* pSi) const { *pSi = m_si; }
  // The range exceeds the page.
  BOOL CanScroll() const;
  // The part at a point of the bar's coordinates.
  int HitTest(int x, int y) const;
  const KTMarkupScrollBarGeometry& GetGeometry() const { return m_geometry; }
  BOOL IsTracking() const { return m_pTrack != nullptr; }

  // ---- The steps of a press, apart from the loop that drives them.
  // Starts tracking at a point of the bar; FALSE when it ended at once.
  BOOL StartTracking(POINT pt, BOOL bShift);
  // A mouse message (or 0 for a repeat tick) at a point of the bar.
  void TrackMessage(UINT message, POINT pt);
  // The repeat timer's tick, with the cursor at a point of the bar.
  void TrackTimer(POINT pt);
  // Ends tracking (cancelled: the thumb returns to the scroll position).
  void EndTracking(BOOL bCancel);

  // The timer that repeats a press.
  static constexpr UINT_PTR kRepeatTimerId = 63345;

 private:
  struct Tracking;
  void ComputeGeometry(const RECT& rc);
  void StartThumbDrag(POINT pt, BOOL bCentred);
  void RepeatMessage(UINT message, POINT pt);
  void DragMessage(UINT message, POINT pt);
  void MoveThumbTo(int nPosition);
  int ThumbToScrollPosition(int nPosition) const;
  void SendScroll(int nCommand, int nPosition);
  void RunTrackingLoop();
  // The cursor in the bar's coordinates.
  POINT CursorInBar() const;
  POINT ClientToBar(POINT pt) const;

  int m_nOrientation = kScrollVertical;
  SCROLLINFO m_si;
  KTMarkupScrollBarGeometry m_geometry;
  Tracking* m_pTrack = nullptr;
  CKTWinThemeWrapper m_theme{TRUE};
};

// The corner between two bars.
class CKTMarkupScrollBarGripper : public CKTMarkupUIElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupScrollBarGripper)
 public:
  // Placed where it is arranged, so that it takes hits only in its corner.
  void ArrangeLayout(const RECT& rc) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
};

class CKTMarkupScrollViewer : public CKTMarkupContentControl {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupScrollViewer)
 public:
  CKTMarkupScrollViewer();
  ~CKTMarkupScrollViewer() override;

  // Content, vertical bar, horizontal bar, gripper: the bars paint over
  // the content and take hits first.
  int GetVisualChildCount() const override;
  CKTMarkupVisual* GetVisualChildAt(int nIndex) const override;
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  // 48 pixels a notch, down for a negative delta.
  void OnMouseWheel(CKTMarkupMouseWheelEventArgs* pArgs) override;

  int GetScrollOffset(int nOrientation) const;
  void SetScrollOffset(int nOrientation, int nOffset);
  int GetMaxScrollOffset(int nOrientation) const;
  // A bar's SB_ command with its position.
  void Scroll(int nOrientation, int nCommand, int nPosition);

  int GetVerticalScrollBarVisibility() const;
  int GetHorizontalScrollBarVisibility() const;
  CKTMarkupScrollBar* GetVerticalBar() const { return m_pVerticalBar; }
  CKTMarkupScrollBar* GetHorizontalBar() const { return m_pHorizontalBar; }
  CKTMarkupScrollBarGripper* GetGripper() const { return m_pGripper; }

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pVerticalScrollBarVisibilityProperty;
  static CKTMarkupDependencyProperty* m_pHorizontalScrollBarVisibilityProperty;

 private:
  CKTMarkupScrollBar* BarOf(int nOrientation) const;
  // Makes the bar of the orientation when it is missing.
  CKTMarkupScrollBar* EnsureBar(int nOrientation);
  void DropBar(int nOrientation);
  void EnsureGripper(bool bWanted);

  CKTMarkupScrollBar* m_pVerticalBar = nullptr;  // referenced; the viewer is their parent
  CKTMarkupScrollBar* m_pHorizontalBar = nullptr;
  CKTMarkupScrollBarGripper* m_pGripper = nullptr;
  int m_nVerticalOffset = 0;
  int m_nHorizontalOffset = 0;
};
