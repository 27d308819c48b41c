// Skinned scroll bars: laying a bar out from its scroll values, hit-testing
// its parts, turning a thumb pixel back into a position, and the skin
// object of the "ScrollBar" control. The frame object owns the two
// non-client bars of its window and tracks presses on them and on the
// control (skin_scrollbar_track.cpp); the schema draws a laid-out bar
// (skin_schema_scrollbar.cpp).
#pragma once

#include "platform/user/scroll.h"
#include "toolkit/skin/skin_object_frame.h"

// The repeat timer of a press held on an arrow or the track.
inline constexpr UINT_PTR kSkinScrollRepeatTimer = 64069;
// The thumb drag snaps back beyond this many bar widths across the bar.
inline constexpr int kSkinScrollSnapWidths = 8;
// Every thumb is at least this long (or half an arrow, when that is more).
inline constexpr int kSkinScrollMinThumb = 16;

// Lays `bar` out in `rect` for the scroll values of `info`, with arrows of
// `arrow` pixels along the bar.
void KTSkinCalcScrollBarLayout(SCROLLBARPOSINFO& bar, const RECT& rect, const SCROLLINFO& info, int arrow);
// The part of a shown bar at a point (60-64), or 0.
int KTSkinHitTestScrollBar(const SCROLLBARPOSINFO& bar, POINT pt);
// The scroll position of a thumb starting at pixel `px`.
int KTSkinScrollPosFromPixel(const SCROLLBARPOSINFO& bar, int px);

class CKTSkinObjectScrollBar : public CKTSkinObjectFrame {
 public:
  CKTSkinObjectScrollBar();
  static CKTSkinObject* Create() { return new CKTSkinObjectScrollBar; }
  SCROLLBARPOSINFO& GetControlBar() { return m_spiCtl; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnHookAttached(CREATESTRUCTA* cs, BOOL fromCreationHook) override;
  bool IsSizeBox() const;
  void Paint(CDC* pDC);
  void OnMouseAt(CPoint pt);
  // The control's own answer to a setting message, then a repaint at once
  // when asked to redraw.
  LRESULT SetAndRepaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL redraw);

  SCROLLBARPOSINFO m_spiCtl = {};
};
