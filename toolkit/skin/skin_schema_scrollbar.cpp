// The schema's drawing of a whole scroll bar from the SCROLLBAR class: the
// two arrows, the track on either side of the thumb, the thumb and its
// gripper, each in the state the pressed and hot parts give it. The layout
// comes ready in the SCROLLBARPOSINFO record.
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// A thumb longer than this shows its gripper.
constexpr int kMinThumbForGripperVert = 13;
constexpr int kMinThumbForGripperHorz = 9;

// The states of one arrow button.
struct ArrowStates {
  int normal, hot, pressed, disabled, hover;
};
constexpr ArrowStates kUpArrow = {1, 2, 3, 4, ktSkinArrowUpHover};
constexpr ArrowStates kDownArrow = {5, 6, 7, 8, ktSkinArrowDownHover};
constexpr ArrowStates kLeftArrow = {9, 10, 11, 12, ktSkinArrowLeftHover};
constexpr ArrowStates kRightArrow = {13, 14, 15, 16, ktSkinArrowRightHover};
// Track and thumb pieces: normal, hot, pressed, disabled.
constexpr int kPieceNormal = 1, kPieceHot = 2, kPiecePressed = 3, kPieceDisabled = 4;

struct BarPainter {
  CDC* dc;
  CKTSkinManagerClass* skinClass;
  const SCROLLBARPOSINFO& bar;
  const KTSkinScrollBarDrawState& state;
  bool enabled;
  bool hoverStates;

  // A rectangle from `from` to `to` along the bar, across its whole width.
  RECT Piece(int from, int to) const {
    if (bar.vertical) return RECT{bar.pxLeft, from, bar.pxRight, to};
    return RECT{from, bar.pxLeft, to, bar.pxRight};
  }
  void Draw(int part, int partState, const RECT& r) const {
    if (r.right <= r.left || r.bottom <= r.top) return;
    skinClass->DrawThemeBackground(dc, part, partState, &r);
  }
  int ArrowState(int hit, const ArrowStates& s) const {
    if (!enabled) return s.disabled;
    if (state.pressedPart == hit) return s.pressed;
    if (state.hotPart == hit) return s.hot;
    if (hoverStates && state.hovered) return s.hover;
    return s.normal;
  }
  int PieceState(int hit) const {
    if (!enabled) return kPieceDisabled;
    if (state.pressedPart == hit) return kPiecePressed;
    if (state.hotPart == hit) return kPieceHot;
    return kPieceNormal;
  }
};

}  // namespace

KTSkinScrollBarDrawState KTSkinScrollBarStateOf(const SCROLLBARPOSINFO& bar, const SCROLLBARTRACKINFO* tracking) {
  KTSkinScrollBarDrawState state;
  if (tracking && tracking->bar == &bar) {
    state.pressedPart = (tracking->hitInside || tracking->draggingThumb) ? bar.hotPart : ktSkinScrollHitNone;
    state.hotPart = ktSkinScrollHitNone;
    state.hovered = TRUE;
  } else {
    state.hotPart = bar.hotPart;
    state.hovered = bar.hotPart != ktSkinScrollHitNone;
  }
  return state;
}

void CKTSkinManagerSchema::DrawThemeScrollBar(CDC* pDC, const KTSkinScrollBarDrawState& state,
                                              const SCROLLBARPOSINFO* pInfo) {
  if (!pDC || !pInfo) return;
  const SCROLLBARPOSINFO& bar = *pInfo;
  if (bar.pxRight - bar.pxLeft <= 0) return;
  if (state.background) FillRect(pDC->GetSafeHdc(), &bar.rcBar, state.background);

  const bool enabled = (bar.posMax - bar.page - bar.posMin + 1) > 0 && !state.windowDisabled;
  CKTSkinManagerClass* skinClass = state.scrollBarClass ? state.scrollBarClass : GetSkinClass("SCROLLBAR");
  if (!skinClass) return;
  const bool hoverStates =
      skinClass->GetThemeInt(SBP_ARROWBTN, 0, TMT_IMAGECOUNT, kSkinArrowFramesPlain) == kSkinArrowFramesWithHover;
  const BarPainter painter{pDC, skinClass, bar, state, enabled, hoverStates};

  painter.Draw(SBP_ARROWBTN, painter.ArrowState(ktSkinScrollHitFirstArrow, bar.vertical ? kUpArrow : kLeftArrow),
               painter.Piece(bar.pxTop, bar.pxUpArrow));
  painter.Draw(SBP_ARROWBTN,
               painter.ArrowState(ktSkinScrollHitSecondArrow, bar.vertical ? kDownArrow : kRightArrow),
               painter.Piece(bar.pxDownArrow, bar.pxBottom));
  if (bar.pxDownArrow <= bar.pxUpArrow) return;

  // A disabled bar, or one whose thumb runs past the second arrow, shows
  // only the track.
  int thumbTop = bar.pxThumbTop, thumbBottom = bar.pxThumbBottom;
  if (!enabled || thumbBottom > bar.pxDownArrow) thumbTop = thumbBottom = bar.pxUpArrow;

  painter.Draw(bar.vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ, painter.PieceState(ktSkinScrollHitTrackBefore),
               painter.Piece(bar.pxUpArrow, thumbTop));
  const int thumbState = painter.PieceState(ktSkinScrollHitThumb);
  const RECT thumb = painter.Piece(thumbTop, thumbBottom);
  painter.Draw(bar.vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, thumbState, thumb);
  const int minThumb = bar.vertical ? kMinThumbForGripperVert : kMinThumbForGripperHorz;
  if (thumbBottom - thumbTop > minThumb)
    painter.Draw(bar.vertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ, thumbState, thumb);
  painter.Draw(bar.vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ, painter.PieceState(ktSkinScrollHitTrackAfter),
               painter.Piece(thumbBottom, bar.pxDownArrow));
}
