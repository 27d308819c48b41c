// The up-down, track-bar and progress objects: arrow states and the
// buddy's border, track-bar layout, ticks, items and custom draw, progress
// chunks, the marquee on its timer, the static edge, and the sizes a
// damaged package gives.
#include <gtest/gtest.h>

#include "platform/comctl/ccnotify.h"
#include "platform/comctl/progress.h"
#include "platform/comctl/trackbar.h"
#include "platform/comctl/updown.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/skin/skin_spin.h"
#include "toolkit/skin/tests/skin_control_fixture.h"

using namespace skintest;

namespace {

constexpr COLORREF kTickColor = RGB(104, 0, 9);  // the scheme's

// These helpers name the flat colour expected for a part and state, so one pixel is enough to tell
// which part was painted there.
COLORREF SpinColor(int part, int state) { return PartColor(kTagSpin, part, state); }
COLORREF TrackColor(int part, int state) { return PartColor(kTagTrackBar, part, state); }
COLORREF ProgressColor(int part) { return PartColor(kTagProgress, part, 1); }

// What the parent hears of custom draw, and what it answers at the start.
std::vector<std::pair<DWORD, DWORD_PTR>> g_stages;
// The default 0 asks for plain drawing, after which the control need not report items.
LRESULT g_prepaintAnswer = 0;

// Records each custom-draw stage with its item. Only CDDS_PREPAINT gets the chosen answer, because
// that reply decides which later stages are sent; the others get 0.
LRESULT CALLBACK DrawParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    // Only the header may be read before the code is checked, since every WM_NOTIFY structure
    // starts with it but not all are custom draw.
    auto* nm = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
    if (nm->hdr.code == (UINT)NM_CUSTOMDRAW) {
      g_stages.emplace_back(nm->dwDrawStage, nm->dwItemSpec);
      return nm->dwDrawStage == CDDS_PREPAINT ? g_prepaintAnswer : 0;
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

class SkinSmallControls : public ControlSkinTest {
 protected:
  void SetUp() override {
    ControlSkinTest::SetUp();
    // SetUp runs for each test but the class name can be registered only once in the process.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = &DrawParentProc;
      wc.lpszClassName = "SkinDrawParent";
      RegisterClassA(&wc);
      registered = true;
    }
    // The log and the answer are shared by all tests, so both go back to their defaults here.
    g_stages.clear();
    g_prepaintAnswer = 0;
  }
  template <class T>
  T* ObjectOf(HWND w) {
    // Gives null when the window has no skin object or one of another type.
    return dynamic_cast<T*>(KTSkinManager()->Lookup(w));
  }
};

// ---- Up-down ----

TEST_F(SkinSmallControls, SpinHalvesShowHotAndPressedStates) {
  Load();
  HWND spin = Control(UPDOWN_CLASSA, 0, 0, 0, 16, 40);
  SendMessageA(spin, UDM_SETRANGE32, 0, 10);
  // Prints the control afresh and samples one pixel in each half, at rows 5 and 35 of 40. The
  // colours travel as int and are cast back for comparison.
  auto print = [&](int* up, int* down) {
    Canvas canvas(16, 40);
    Print(spin, canvas);
    *up = canvas.At(8, 5);
    *down = canvas.At(8, 35);
  };
  int up = 0, down = 0;
  print(&up, &down);
  // Part 1 is the upper arrow and part 2 the lower; the states checked here are 1 normal, 2 hot, 3
  // pressed and 4 disabled.
  EXPECT_EQ((COLORREF)up, SpinColor(1, 1));
  EXPECT_EQ((COLORREF)down, SpinColor(2, 1));
  SendMessageA(spin, WM_MOUSEMOVE, 0, MAKELPARAM(8, 5));
  print(&up, &down);
  EXPECT_EQ((COLORREF)up, SpinColor(1, 2));
  EXPECT_EQ((COLORREF)down, SpinColor(2, 1));
  SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 5));
  print(&up, &down);
  EXPECT_EQ((COLORREF)up, SpinColor(1, 3));
  // Pressed, then moved over the other half: the pressed half stays hot,
  // the other does not light up.
  SendMessageA(spin, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 35));
  print(&up, &down);
  EXPECT_EQ((COLORREF)up, SpinColor(1, 2));
  EXPECT_EQ((COLORREF)down, SpinColor(2, 1));
  SendMessageA(spin, WM_LBUTTONUP, 0, MAKELPARAM(8, 35));
  print(&up, &down);
  // The release ends the hold of the pressed half, and the cursor is now over the lower one, so
  // that one becomes hot.
  EXPECT_EQ((COLORREF)down, SpinColor(2, 2));
  // The middle row belongs to neither half.
  EXPECT_EQ(ObjectOf<CKTSkinObjectSpin>(spin)->HitTestButton(CPoint(8, 20)), 0);
  // An empty range shows both arrows disabled.
  SendMessageA(spin, UDM_SETRANGE32, 5, 5);
  print(&up, &down);
  EXPECT_EQ((COLORREF)up, SpinColor(1, 4));
  // The window itself stays enabled; the range 5 to 5, which leaves nothing to step through, is
  // what disables the arrows.
  EXPECT_EQ((COLORREF)down, SpinColor(2, 4));
}

TEST_F(SkinSmallControls, ASpinBesideABuddyEditSharesItsBorder) {
  Load();
  HWND edit = Track(CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, Parent(),
                                    nullptr, nullptr, nullptr));
  HWND spin = Control(UPDOWN_CLASSA, UDS_ALIGNRIGHT, 60, 0, 16, 20);
  // UDS_ALIGNRIGHT sets the control against the buddy's right edge and may change its size, so the
  // client rectangle is read only after this message.
  SendMessageA(spin, UDM_SETBUDDY, (WPARAM)edit, 0);
  SendMessageA(spin, UDM_SETRANGE32, 0, 10);
  RECT rc;
  GetClientRect(spin, &rc);
  Canvas canvas(rc.right, rc.bottom);
  Print(spin, canvas);
  // Taken from the edit control's class and not from the spin's, since the two are to look like
  // one framed field.
  const COLORREF border = KTSkinManager()->GetSkinClass("EDIT")->GetThemeColor(0, 0, TMT_BORDERCOLOR, 0);
  const COLORREF window = KTSkinManager()->GetMetrics()->GetColor(COLOR_WINDOW);
  const int w = rc.right, h = rc.bottom;
  // A border on three sides; the buddy's side is covered with the window
  // colour but for its corners, and the arrows start a row lower and end
  // a column early.
  EXPECT_EQ(canvas.At(w - 1, h / 2), border);
  EXPECT_EQ(canvas.At(w / 2, 0), border);
  EXPECT_EQ(canvas.At(w / 2, h - 1), border);
  EXPECT_EQ(canvas.At(0, 0), border);
  EXPECT_EQ(canvas.At(w / 2, 1), SpinColor(1, 1));
  // Column w - 1 belongs to the border, so w - 2 is the last one the arrow fills.
  EXPECT_EQ(canvas.At(w - 2, 1), SpinColor(1, 1));
  (void)window;
  // A disabled buddy disables the arrows.
  EnableWindow(edit, FALSE);
  Print(spin, canvas);
  // Only the edit was disabled, so the state must come from the buddy when the spin is painted.
  EXPECT_EQ(canvas.At(w / 2, 2), SpinColor(1, 4));
}

// ---- Track bar ----

TEST_F(SkinSmallControls, TrackBarLayoutNumbers) {
  Load();
  // The skin's scroll-bar height is 21: a thumb of 28, half of it 15 (odd).
  struct Row {
    // In these rows the channel starts at halfThumb + 2 and ends as far from the other side: 17 to
    // 183 of 200, 166 wide. Its bottom is its top plus the thumb's length, 2 + 28 = 30. Ticks on
    // both sides push the top from 2 to 10, and TBS_NOTICKS takes that back.
    DWORD style;
    int cx, cy;
    int thumbLength, halfThumb, channelLeft, channelTop, channelRight, channelBottom, channelWidth;
  } rows[] = {
      {0, 200, 40, 28, 15, 17, 2, 183, 30, 166},
      {TBS_BOTH, 200, 50, 28, 15, 17, 10, 183, 38, 166},
      {TBS_BOTH | TBS_NOTICKS, 200, 50, 28, 15, 17, 2, 183, 30, 166},
      {0, 200, 20, 14, 7, 9, 2, 191, 16, 182},                 // as high as the window allows
      {TBS_ENABLESELRANGE, 200, 40, 31, 15, 17, 2, 183, 33, 166},  // grows by a ninth of the width
      {TBS_VERT, 40, 200, 28, 15, 17, 2, 183, 30, 166},          // the same along the other axis
  };
  // Each row gets a control of its own, since style and size are given at creation. The style and
  // height in the messages tell the rows apart.
  for (const Row& row : rows) {
    HWND bar = Control(TRACKBAR_CLASSA, row.style, 0, 0, row.cx, row.cy);
    const auto layout = ObjectOf<CKTSkinObjectTrackBar>(bar)->CalcLayout();
    EXPECT_EQ(layout.thumbLength, row.thumbLength) << row.style << " " << row.cy;
    EXPECT_EQ(layout.halfThumb, row.halfThumb) << row.style << " " << row.cy;
    EXPECT_EQ(layout.channelLeft, row.channelLeft) << row.style << " " << row.cy;
    EXPECT_EQ(layout.channelTop, row.channelTop) << row.style << " " << row.cy;
    EXPECT_EQ(layout.channelRight, row.channelRight) << row.style << " " << row.cy;
    EXPECT_EQ(layout.channelBottom, row.channelBottom) << row.style << " " << row.cy;
    EXPECT_EQ(layout.channelWidth, row.channelWidth) << row.style << " " << row.cy;
    DestroyWindow(bar);
  }
}

// Covers frequencies that would break a plain modulo: 0 would divide by zero and -3 is no step at
// all. With 2, the inner ticks with index 0, 2 and so on are painted and those between are not.
TEST_F(SkinSmallControls, TicksAtTheirValuesEveryNthAndNeverEveryZeroth) {
  Load();
  for (int frequency : {1, 2, 0, -3}) {
    HWND bar = Control(TRACKBAR_CLASSA, TBS_AUTOTICKS, 0, 0, 200, 40);
    SendMessageA(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
    auto* object = ObjectOf<CKTSkinObjectTrackBar>(bar);
    // The control thins its own ticks by the frequency it gets, the skin
    // draws every n-th of them; 0 and below count as 1.
    SendMessageA(bar, TBM_SETTICFREQ, (WPARAM)frequency, 0);
    // The object keeps the number as it was sent, even 0 or -3; counting it as 1 is left to the
    // drawing.
    EXPECT_EQ(object->GetTickFrequency(), frequency);
    const auto layout = object->CalcLayout();
    // TBM_GETNUMTICS counts the two end ticks, but the array from TBM_GETPTICS leaves them out,
    // hence the 2.
    const int count = (int)SendMessageA(bar, TBM_GETNUMTICS, 0, 0) - 2;
    const DWORD* tics = reinterpret_cast<const DWORD*>(SendMessageA(bar, TBM_GETPTICS, 0, 0));
    // An empty list has to stop the test here, because tics[0] is read further down.
    ASSERT_GT(count, 0) << frequency;
    Canvas canvas(200, 40);
    Print(bar, canvas);
    // Two pixels below the channel is a row that inner and end ticks both reach; at four pixels
    // only the end ticks remain.
    const int row = layout.channelBottom + 2;
    const int every = frequency < 1 ? 1 : frequency;
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(canvas.At(object->ValueToPixel(layout, (int)tics[i]), row) == kTickColor, i % every == 0)
          << frequency << " tick " << i;
    // The end ticks are one pixel longer.
    EXPECT_EQ(canvas.At(layout.channelLeft, layout.channelBottom + 4), kTickColor) << frequency;
    EXPECT_EQ(canvas.At(layout.channelRight - 1, layout.channelBottom + 4), kTickColor) << frequency;
    // The first inner tick must already have stopped at this row, which shows that the extra
    // length belongs to the ends.
    EXPECT_NE(canvas.At(object->ValueToPixel(layout, (int)tics[0]), layout.channelBottom + 4), kTickColor);
    DestroyWindow(bar);
  }
}

TEST_F(SkinSmallControls, WithoutThumbAndTicksOnlyBackgroundAndChannel) {
  Load();
  HWND bar = Control(TRACKBAR_CLASSA, TBS_NOTHUMB | TBS_NOTICKS, 0, 0, 200, 40);
  Canvas canvas(200, 40);
  Print(bar, canvas);
  RECT channel;
  // The middle of the channel is asked of the control, not computed, so the sample follows its
  // layout.
  SendMessageA(bar, TBM_GETCHANNELRECT, 0, (LPARAM)&channel);
  EXPECT_EQ(canvas.At((channel.left + channel.right) / 2, (channel.top + channel.bottom) / 2), TrackColor(1, 1));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      const COLORREF c = canvas.At(x, y);
      ASSERT_NE(c, kTickColor) << x << "," << y;
      // The red component of a part's colour is its class tag, so this finds any track-bar part
      // other than the channel, a thumb included. ASSERT stops at the first bad pixel instead of
      // reporting up to 8000.
      ASSERT_FALSE(GetRValue(c) == kTagTrackBar && c != TrackColor(1, 1)) << x << "," << y;
    }
}

TEST_F(SkinSmallControls, TrackBarThumbStatesAndCustomDrawItems) {
  Load();
  HWND parent = Make("SkinDrawParent", WS_POPUP | WS_VISIBLE, 0, 300, 100);
  HWND bar = Track(CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 40, parent, nullptr,
                                   nullptr, nullptr));
  RECT thumb;
  SendMessageA(bar, TBM_GETTHUMBRECT, 0, (LPARAM)&thumb);
  // The middle of the thumb is both the pixel sampled and the point the mouse moves to.
  const int tx = (thumb.left + thumb.right) / 2, ty = (thumb.top + thumb.bottom) / 2;
  Canvas canvas(200, 40);
  // The first flag asks for the items, the second for the closing stages.
  g_prepaintAnswer = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
  Print(bar, canvas);
  EXPECT_EQ(canvas.At(tx, ty), TrackColor(4, 1));
  // The order is also the painting order: ticks, channel, then the thumb on top. Each item gets
  // its closing stage even though the parent answers 0 to its opening one.
  const std::vector<std::pair<DWORD, DWORD_PTR>> expected = {
      {CDDS_PREPAINT, 0},
      {CDDS_ITEMPREPAINT, TBCD_TICS},    {CDDS_ITEMPOSTPAINT, TBCD_TICS},
      {CDDS_ITEMPREPAINT, TBCD_CHANNEL}, {CDDS_ITEMPOSTPAINT, TBCD_CHANNEL},
      {CDDS_ITEMPREPAINT, TBCD_THUMB},   {CDDS_ITEMPOSTPAINT, TBCD_THUMB},
      {CDDS_POSTPAINT, 0},
  };
  EXPECT_EQ(g_stages, expected);
  // Emptied so that the count below covers the second print alone: with an answer of 0 the parent
  // hears CDDS_PREPAINT and nothing more.
  g_stages.clear();
  g_prepaintAnswer = 0;
  SendMessageA(bar, WM_MOUSEMOVE, 0, MAKELPARAM(tx, ty));
  Print(bar, canvas);
  EXPECT_EQ(canvas.At(tx, ty), TrackColor(4, 2));
  EXPECT_EQ(g_stages.size(), 1u);
  EnableWindow(bar, FALSE);
  Print(bar, canvas);
  // State 5 is the disabled thumb, after 1 for normal and 2 for hot.
  EXPECT_EQ(canvas.At(tx, ty), TrackColor(4, 5));
}

// ---- Progress ----

namespace {

// The runs of `colour` along row y.
int Runs(const Canvas& canvas, int y, COLORREF colour) {
  int runs = 0;
  bool in = false;
  for (int x = 0; x < canvas.width(); ++x) {
    const bool hit = canvas.At(x, y) == colour;
    // Counts only the step from another colour into this one, so a run counts once whatever its
    // width, even if it touches an edge of the canvas.
    if (hit && !in) ++runs;
    in = hit;
  }
  return runs;
}

}  // namespace

TEST_F(SkinSmallControls, ProgressChunksFillTheirShare) {
  Load();
  // 100 wide less margins of 2: 96 pixels of chunks of 6 and spaces of 2.
  struct Row {
    // At 50 the share is 48 pixels, exactly 6 chunks with their spaces of 8. At 51 it is 48.96,
    // which begins a seventh, and 100 fills all 96 pixels with 12.
    int pos, chunks;
  } rows[] = {{0, 0}, {50, 6}, {51, 7}, {100, 12}};
  HWND bar = Control(PROGRESS_CLASSA, 0, 0, 0, 100, 20);
  for (const Row& row : rows) {
    SendMessageA(bar, PBM_SETPOS, row.pos, 0);
    Canvas canvas(100, 20);
    Print(bar, canvas);
    // The spaces keep neighbouring chunks apart, so the number of runs is the number of chunks.
    EXPECT_EQ(Runs(canvas, 10, ProgressColor(3)), row.chunks) << row.pos;
    // Column 1 lies inside the margin of 2 and must show the bar's own part at every position.
    EXPECT_EQ(canvas.At(1, 10), ProgressColor(1)) << row.pos;
  }
}

// A chunk and space of -8 each would make a step of -16, which can't move forward through the bar.
// Negative values must therefore give the defaults: two thirds of the fill's height for the chunk,
// so 10 for a height of 16, and 2 for the space.
TEST_F(SkinSmallControls, ADamagedPackagesNegativeSizesCountAsMissing) {
  CKTSkinManager* manager = Load();
  Released<CKTSkinManagerSchema> damaged(ReadSchema(
      manager, ControlScheme("[Progress]\nProgressChunkSize = -8\nProgressSpaceSize = -8\n"), ControlImages()));
  HWND bar = Control(PROGRESS_CLASSA, 0, 0, 0, 100, 20);
  // Gives the damaged scheme to this one window; the manager's own skin stays loaded.
  manager->SetWindowSchema(bar, damaged.get());
  auto* object = ObjectOf<CKTSkinObjectProgress>(bar);
  int chunk = 0, space = 0;
  const CRect fill = object->GetFillRect();
  object->GetChunkSizes(fill, &chunk, &space);
  EXPECT_EQ(chunk, fill.Height() * 2 / 3);
  EXPECT_EQ(space, 2);
  SendMessageA(bar, PBM_SETPOS, 100, 0);
  Canvas canvas(100, 20);
  Print(bar, canvas);
  // More than one run proves that separate chunks were drawn, not one solid block.
  EXPECT_GT(Runs(canvas, 10, ProgressColor(3)), 1);
  // The marquee steps on as well.
  SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) | PBS_MARQUEE);
  SendMessageA(bar, PBM_STEPIT, 0, 0);
  // One step is a chunk plus its space, so a negative size would have sent the marquee backwards.
  EXPECT_EQ(object->GetMarqueeOffset(), chunk + space);
}

// Periods above 50 ms move one step a tick and those of 50 or less move two. A step is 6 + 2 = 8
// pixels, so the three rows end at 8, 16 and 16.
TEST_F(SkinSmallControls, TheMarqueeStepsOnItsTimerAndStops) {
  Load();
  HWND bar = Control(PROGRESS_CLASSA, PBS_MARQUEE, 0, 0, 100, 20);
  auto* object = ObjectOf<CKTSkinObjectProgress>(bar);
  struct Row {
    UINT period;
    int stepsPerTick;
  } rows[] = {{51, 1}, {50, 2}, {30, 2}};
  for (const Row& row : rows) {
    EXPECT_EQ(SendMessageA(bar, PBM_SETMARQUEE, TRUE, row.period), 1);
    // Starting again puts the offset back to 0, so each row is measured from the beginning
    // although the bar is reused.
    EXPECT_EQ(object->GetMarqueeOffset(), 0);
    // Moves the clock by exactly one period, so the timer is due once.
    platform::FakeClock::Advance(row.period);
    Pump();
    EXPECT_EQ(object->GetMarqueeOffset(), row.stepsPerTick * 8) << row.period;
  }
  // Chunks of 6 and spaces of 2: five chunks from the offset.
  Canvas canvas(100, 20);
  Print(bar, canvas);
  EXPECT_EQ(Runs(canvas, 10, ProgressColor(3)), 5);
  // The last row left the offset at 16. With the margin of 2 the first chunk starts at column 18,
  // and column 17 must not show it.
  EXPECT_EQ(canvas.At(2 + 16, 10), ProgressColor(3));
  EXPECT_NE(canvas.At(2 + 16 - 1, 10), ProgressColor(3));
  // Start 0 and period 0 stop the animation.
  EXPECT_EQ(SendMessageA(bar, PBM_SETMARQUEE, 0, 0), 1);
  // KillTimer fails when there is no such timer, which shows that the control had already removed
  // it.
  EXPECT_FALSE(KillTimer(bar, kSkinMarqueeTimer));
  // Longer than any period used above, so a timer still running would have moved the offset.
  platform::FakeClock::Advance(200);
  Pump();
  EXPECT_EQ(object->GetMarqueeOffset(), 0);
  EXPECT_EQ(object->GetMarqueePeriod(), 0u);
}

TEST_F(SkinSmallControls, TheStaticEdgeGoesWithTheSkinAndComesBackWithout) {
  Load();
  HWND bar = Track(CreateWindowExA(WS_EX_STATICEDGE, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                                   Parent(), nullptr, nullptr, nullptr));
  // The window was created with the edge, so its absence shows that the skin object took the style
  // off.
  EXPECT_FALSE(GetWindowLongA(bar, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  KTSkinManager()->LoadSkin(Path("missing.twstyles").c_str(), "Scheme.ini");
  // The last check means something only with the skin gone, so the test stops here if the load of
  // a missing package left one enabled.
  ASSERT_FALSE(KTSkinManager()->IsEnabled());
  CKTWinThemeWrapper themes;
  // Without the skin the edge returns only if the system's own themes are off as well; the
  // comparison with 0 turns the style bit into a bool that can be compared.
  EXPECT_EQ((GetWindowLongA(bar, GWL_EXSTYLE) & WS_EX_STATICEDGE) != 0, !themes.IsAppThemed());
}
