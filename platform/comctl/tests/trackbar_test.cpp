// The trackbar: tics (their array counted through LocalSize), the range and
// selection, the rectangles, custom-draw stages, and the scroll requests the
// keyboard and a dragged thumb send.
#include <vector>

#include "platform/comctl/tests/treeview_fixture.h"
#include "platform/kernel/globalmem.h"

namespace {

using cctest::CcFixture;

// Drives a trackbar with messages and injected input, then checks its answers, the scroll requests
// it sends its parent and its drawing stages. MakeBar builds a fresh parent and bar, and Send
// talks to the bar made last. The base fixture's parent callback logs scroll requests and
// custom-draw notes in events, which Codes and Of filter. A test that needs another style destroys
// the parent before calling MakeBar again. Because events piles up across steps, a test clears it
// just before the action it measures.
class TrackTest : public CcFixture {
 protected:
  // Overwrites both parent and bar, so destroy the old parent first or its window stays up with no
  // handle to it. The style is added to WS_CHILD | WS_VISIBLE by MakeChild.
  HWND MakeBar(DWORD style, int cx = 220, int cy = 40) {
    MakeParent();
    bar = MakeChild(TRACKBAR_CLASSW, style, 10, 10, cx, cy);
    return bar;
  }
  LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(bar, m, w, l); }
  HWND bar = nullptr;
};

TEST_F(TrackTest, TicsAreCountedAndHandedOutInALocalBlock) {
  MakeBar(0);
  EXPECT_EQ(Send(TBM_GETNUMTICS), 2);  // the two ends
  EXPECT_EQ(Send(TBM_GETPTICS), 0);
  // The range was never set, so it is the default 0 to 100, which is why 130 is refused below. The
  // tics go in as 70 then 30 to show that the array comes back sorted.
  EXPECT_TRUE(Send(TBM_SETTIC, 0, 70));
  EXPECT_TRUE(Send(TBM_SETTIC, 0, 30));
  EXPECT_FALSE(Send(TBM_SETTIC, 0, 130));  // outside the range
  EXPECT_EQ(Send(TBM_GETNUMTICS), 4);
  // The array leaves out the two ends that TBM_GETNUMTICS counts: 4 tics in all, 2 of them here.
  auto* tics = reinterpret_cast<DWORD*>(Send(TBM_GETPTICS));
  ASSERT_NE(tics, nullptr);
  ASSERT_EQ(LocalSize(tics) / 4, 2u);
  EXPECT_EQ(tics[0], 30u);
  EXPECT_EQ(tics[1], 70u);
  EXPECT_EQ(Send(TBM_GETTIC, 1), 70);
  EXPECT_EQ(Send(TBM_GETTIC, 2), -1);
  // Pixel positions depend on the layout, so just their order is checked.
  EXPECT_LT(Send(TBM_GETTICPOS, 0), Send(TBM_GETTICPOS, 1));
  Send(TBM_CLEARTICS, TRUE);
  EXPECT_EQ(Send(TBM_GETNUMTICS), 2);
  DestroyWindow(parent);

  MakeBar(TBS_AUTOTICKS);
  // With a tic on each step, 0 to 10 gives 9 inner tics and 2 ends, 11 in all.
  Send(TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  EXPECT_EQ(Send(TBM_GETNUMTICS), 11);
  Send(TBM_SETTICFREQ, 3);
  EXPECT_EQ(Send(TBM_GETNUMTICS), 5);  // 0, 3, 6, 9, 10
  // The inner tics are 3, 6 and 9. The end at 10 is counted but not stored, so tics[2] is the last
  // element.
  tics = reinterpret_cast<DWORD*>(Send(TBM_GETPTICS));
  ASSERT_EQ(LocalSize(tics) / 4, 3u);
  EXPECT_EQ(tics[2], 9u);
  DestroyWindow(parent);

  // TBS_NOTICKS wins over TBS_AUTOTICKS, and even the two ends are no longer counted.
  MakeBar(TBS_NOTICKS | TBS_AUTOTICKS);
  EXPECT_EQ(Send(TBM_GETNUMTICS), 0);
}

TEST_F(TrackTest, RangePositionSelectionAndSizes) {
  MakeBar(TBS_ENABLESELRANGE);
  Send(TBM_SETRANGEMIN, FALSE, -10);
  Send(TBM_SETRANGEMAX, FALSE, 40);
  EXPECT_EQ(Send(TBM_GETRANGEMIN), -10);
  EXPECT_EQ(Send(TBM_GETRANGEMAX), 40);
  // No page size was set, so it follows the range: 40 - (-10) = 50, and 50 / 5 = 10.
  EXPECT_EQ(Send(TBM_GETPAGESIZE), 10);  // a fifth of the range
  Send(TBM_SETPOS, TRUE, 99);
  EXPECT_EQ(Send(TBM_GETPOS), 40);
  // MAKELPARAM packs 16-bit halves, so -20 travels as 0xFFEC and has to be sign-extended before it
  // is clamped to the minimum, -10. Read as unsigned it would be 65516 and end at the other side
  // of the range.
  Send(TBM_SETSEL, FALSE, MAKELPARAM(-20, 15));
  EXPECT_EQ(Send(TBM_GETSELSTART), -10);
  EXPECT_EQ(Send(TBM_GETSELEND), 15);
  Send(TBM_CLEARSEL, TRUE);
  EXPECT_EQ(Send(TBM_GETSELEND), 0);
  // The setter returns the previous line size, here the default 1.
  EXPECT_EQ(Send(TBM_SETLINESIZE, 0, 4), 1);
  EXPECT_EQ(Send(TBM_GETLINESIZE), 4);

  RECT thumb{}, channel{};
  // The position is still 40, the maximum, after the clamped TBM_SETPOS, so the thumb is expected
  // at the right end of the channel.
  Send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  Send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  EXPECT_GT(channel.right - channel.left, 150);
  EXPECT_LE(thumb.right, channel.right + 1);  // at the far end
  EXPECT_GT(thumb.left, (channel.left + channel.right) / 2);
  EXPECT_EQ(Send(TBM_GETTHUMBLENGTH), thumb.bottom - thumb.top);

  // A vertical bar reports its channel in the horizontal frame.
  DestroyWindow(parent);
  MakeBar(TBS_VERT, 40, 220);
  Send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  EXPECT_GT(channel.right - channel.left, channel.bottom - channel.top);
  // Buddies sit beside the bar.
  HWND label = MakeChild(u"Static", 0, 0, 0, 30, 16, 2000, u"高");
  // The return value is the previous buddy, none here. TRUE picks the left or upper side, so for
  // this vertical bar the label ends where the bar begins.
  EXPECT_EQ(Send(TBM_SETBUDDY, TRUE, reinterpret_cast<LPARAM>(label)), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(Send(TBM_GETBUDDY, TRUE)), label);
  RECT lr, br;
  GetWindowRect(label, &lr);
  GetWindowRect(bar, &br);
  EXPECT_EQ(lr.bottom, br.top);
}

TEST_F(TrackTest, KeysAndDraggingSendScrollRequests) {
  MakeBar(0);
  // Injected keys go to the focused window, so the bar needs the focus first; events is cleared
  // afterwards to leave just what the keys cause.
  SetFocus(bar);
  events.clear();
  Key(VK_RIGHT);
  Key(VK_NEXT);
  Key(VK_HOME);
  // Each key gives its request and then TB_ENDTRACK. TB_TOP comes last and undoes the two moves
  // before it, hence position 0.
  std::vector<UINT> want{TB_LINEDOWN, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK, TB_TOP, TB_ENDTRACK};
  EXPECT_EQ(Codes(WM_HSCROLL), want);
  EXPECT_EQ(Send(TBM_GETPOS), 0);

  events.clear();
  RECT thumb{}, channel{};
  Send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  Send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  int y = (thumb.top + thumb.bottom) / 2;
  // Grabbing the thumb at its centre makes the pointer and the thumb's centre coincide, so
  // dropping at the channel's middle means about 50 of 100. The tolerance of 3 covers pixel
  // rounding.
  Press(bar, POINT{(thumb.left + thumb.right) / 2, y});
  MoveTo(bar, POINT{(channel.left + channel.right) / 2, y});
  Release(bar, POINT{(channel.left + channel.right) / 2, y});
  int pos = static_cast<int>(Send(TBM_GETPOS));
  EXPECT_NEAR(pos, 50, 3);
  auto codes = Codes(WM_HSCROLL);
  // One move gives one TB_THUMBTRACK. Release injects no move of its own, so no second one is
  // expected.
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0], static_cast<UINT>(TB_THUMBTRACK));
  EXPECT_EQ(codes[1], static_cast<UINT>(TB_THUMBPOSITION));
  EXPECT_EQ(codes[2], static_cast<UINT>(TB_ENDTRACK));
  EXPECT_EQ(Of(TB_THUMBPOSITION, WM_HSCROLL)[0].pos, pos);

  // A click beside the thumb pages toward the pointer.
  events.clear();
  // The thumb now stands near the middle, so a point 2 pixels inside the channel's right end lies
  // past it and pages down.
  Click(bar, POINT{channel.right - 2, y});
  EXPECT_EQ(Codes(WM_HSCROLL), (std::vector<UINT>{TB_PAGEDOWN, TB_ENDTRACK}));
}

TEST_F(TrackTest, CustomDrawReachesEachPart) {
  MakeBar(0);
  recordCustomDraw = true;
  // The answers decide which notes follow. The first asks for item notes and a final one; just the
  // channel asks for its own post-paint note, so the tics and the thumb get none.
  answers[NM_CUSTOMDRAW] = [](NMHDR* nm) -> LRESULT {
    auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(nm);
    if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == TBCD_CHANNEL) return CDRF_NOTIFYPOSTPAINT;
    return CDRF_DODEFAULT;
  };
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would yield
  // another.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 220, 40);
  SelectObject(mem, bmp);
  events.clear();
  // Draws into mem during the call, so the recorded order does not hang on a screen repaint.
  SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
  std::vector<std::pair<DWORD, DWORD_PTR>> got;
  for (const auto& e : Of(NM_CUSTOMDRAW)) got.emplace_back(e.stage, e.spec);
  std::vector<std::pair<DWORD, DWORD_PTR>> want{
      {CDDS_PREPAINT, 0},           {CDDS_ITEMPREPAINT, TBCD_TICS},    {CDDS_ITEMPREPAINT, TBCD_CHANNEL},
      {CDDS_ITEMPOSTPAINT, TBCD_CHANNEL}, {CDDS_ITEMPREPAINT, TBCD_THUMB}, {CDDS_POSTPAINT, 0},
  };
  EXPECT_EQ(got, want);
  // The DC goes first, since a bitmap cannot be deleted while it is selected into one.
  DeleteDC(mem);
  DeleteObject(bmp);
  ReleaseDC(nullptr, screen);
}

}  // namespace
