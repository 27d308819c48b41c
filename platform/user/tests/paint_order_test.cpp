// The order of painting: a parent without WS_CLIPCHILDREN paints before its
// children, so what it draws under them is covered again by the children.
#include <atomic>
#include <functional>
#include <thread>

#include "platform/gdi/surface.h"
#include "platform/user/tests/screen_pixels.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

COLORREF ComposedPixel(int x, int y) {
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

Handler Fill(COLORREF c) {
  return [c](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH b = CreateSolidBrush(c);
    RECT rc;
    GetClientRect(h, &rc);
    FillRect(dc, &rc, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    *r = 0;
    return true;
  };
}

std::vector<HWND> PaintOrder() {
  std::vector<HWND> out;
  for (const Rec& r : Log())
    if (r.msg == WM_PAINT) out.push_back(r.hwnd);
  return out;
}

TEST_F(WmTest, ParentWithoutClipChildrenPaintsBeforeItsChildren) {
  HWND parent = Make(0, u"WmTestW", WS_POPUP, 100, 100, 300, 200, nullptr, Fill(RGB(255, 0, 0)));
  // Made before the parent shows, and one of them raised above the other.
  HWND a = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent, Fill(RGB(0, 255, 0)));
  ASSERT_NE(a, nullptr);
  HWND b = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 100, 10, 50, 50, parent, Fill(RGB(0, 0, 255)));
  HWND inner = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, b, Fill(RGB(255, 255, 0)));
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(parent, SW_SHOWNA);
  Log().clear();
  Pump();
  std::vector<HWND> order = PaintOrder();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], parent);
  auto at = [&](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
  EXPECT_LT(at(b), at(inner));
  EXPECT_EQ(ComposedPixel(130, 130), RGB(0, 255, 0));
  EXPECT_EQ(ComposedPixel(230, 130), RGB(0, 0, 255));
  EXPECT_EQ(ComposedPixel(210, 120), RGB(255, 255, 0));
  EXPECT_EQ(ComposedPixel(350, 250), RGB(255, 0, 0));

  // The parent invalidated alone later: its children are invalid with it
  // (no WS_CLIPCHILDREN) and paint after it.
  Log().clear();
  InvalidateRect(parent, nullptr, TRUE);
  Pump();
  order = PaintOrder();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order[0], parent);
  EXPECT_EQ(ComposedPixel(130, 130), RGB(0, 255, 0));
  EXPECT_EQ(ComposedPixel(210, 120), RGB(255, 255, 0));

  // RedrawWindow with RDW_UPDATENOW | RDW_ALLCHILDREN: parent, then children.
  Log().clear();
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  order = PaintOrder();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], parent);
  EXPECT_LT(at(b), at(inner));
  EXPECT_EQ(ComposedPixel(130, 130), RGB(0, 255, 0));
}

// A child moved or sized: its parent owes a paint only where the child no
// longer covers. A parent without WS_CLIPCHILDREN owing one where the child
// still is would cover a child already updated (UpdateWindow) by it.
TEST_F(WmTest, AMovedChildLeavesItsParentOwingOnlyWhatItUncovered) {
  struct Case {
    const char* what;
    RECT to;         // the child's new place in the parent
    RECT owed;       // what the parent then owes (empty: nothing)
  } const cases[] = {
      {"grown over its old place", {0, 0, 200, 150}, {0, 0, 0, 0}},
      {"moved within its old place", {20, 20, 100, 100}, {10, 10, 110, 110}},
      {"moved right, half off its old place", {60, 10, 160, 110}, {10, 10, 60, 110}},
      {"moved off its old place", {150, 10, 250, 110}, {10, 10, 110, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND parent = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, Fill(RGB(255, 0, 0)));
    HWND child = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, parent, Fill(RGB(0, 255, 0)));
    ASSERT_TRUE(parent && child);
    Pump();
    MoveWindow(child, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top, TRUE);
    RECT owed{};
    GetUpdateRect(parent, &owed, FALSE);
    EXPECT_EQ(owed.left, c.owed.left);
    EXPECT_EQ(owed.top, c.owed.top);
    EXPECT_EQ(owed.right, c.owed.right);
    EXPECT_EQ(owed.bottom, c.owed.bottom);
    // Drawn at once, the child stays on the screen after its parent paints.
    UpdateWindow(child);
    Pump();
    EXPECT_EQ(ComposedPixel(100 + c.to.left + 5, 100 + c.to.top + 5), RGB(0, 255, 0));
    DestroyWindow(parent);
    Pump();
  }
}

// A shaped child (a window region) moved or sized: its rectangle no longer
// says what it covers, so the parent owes all of the child's old place. Where
// the old shape lay inside the new rectangle but outside the new shape, the
// parent paints again rather than leave the child's old pixels there.
TEST_F(WmTest, AMovedShapedChildLeavesNoneOfItsOldPixels) {
  const COLORREF kParent = RGB(255, 0, 0), kChild = RGB(0, 255, 0);
  const POINT kParentAt{100, 100};
  const RECT kFrom{10, 10, 110, 110};  // the child's first place in the parent
  struct Case {
    const char* what;
    DWORD parentStyle;
    RECT to;
  } const cases[] = {
      {"shrunk inside its old place", 0, {20, 20, 100, 100}},
      {"shrunk inside its old place, parent clipping children", WS_CLIPCHILDREN, {20, 20, 100, 100}},
      {"moved right, still over its old place", 0, {40, 10, 140, 110}},
      {"moved right, still over its old place, parent clipping children", WS_CLIPCHILDREN, {40, 10, 140, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND parent = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE | c.parentStyle, kParentAt.x, kParentAt.y, 300, 200,
                       nullptr, Fill(kParent));
    HWND child = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, kFrom.left, kFrom.top, kFrom.right - kFrom.left,
                      kFrom.bottom - kFrom.top, parent, Fill(kChild));
    ASSERT_TRUE(parent && child);
    SetWindowRgn(child, CreateEllipticRgn(0, 0, 100, 100), TRUE);
    Pump();
    screentest::Compose();
    ASSERT_EQ(screentest::Pixel(kParentAt.x + 60, kParentAt.y + 60), kChild);
    MoveWindow(child, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top, TRUE);
    Pump();
    screentest::Compose();
    // Every pixel of the old and new places: the child's colour exactly
    // inside its shape where it now is, the parent's everywhere else.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(child, shape), ERROR);
    RECT now;
    GetWindowRect(child, &now);
    int stale = 0, missing = 0;
    RECT both;
    UnionRect(&both, &kFrom, &c.to);
    for (int y = both.top; y < both.bottom; ++y)
      for (int x = both.left; x < both.right; ++x) {
        const int sx = kParentAt.x + x, sy = kParentAt.y + y;
        const bool inside = PtInRect(&now, POINT{sx, sy}) && PtInRegion(shape, sx - now.left, sy - now.top);
        const COLORREF got = screentest::Pixel(sx, sy);
        if (!inside && got != kParent) ++stale;
        if (inside && got != kChild) ++missing;
      }
    DeleteObject(shape);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(missing, 0);
    DestroyWindow(parent);
    Pump();
  }
}

// However a parent without WS_CLIPCHILDREN and its child both became
// invalid, the parent erases and paints before the child does (what it
// draws under the child is then covered by the child).
TEST_F(WmTest, ParentErasesAndPaintsBeforeItsChildWhenBothAreInvalid) {
  HWND parent = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, Fill(RGB(255, 0, 0)));
  HWND child = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent, Fill(RGB(0, 255, 0)));
  struct Way {
    const char* what;
    std::function<void()> invalidate;
    std::function<void()> paint;
  } ways[] = {
      {"child first, then the parent", [&] {
         InvalidateRect(child, nullptr, TRUE);
         InvalidateRect(parent, nullptr, TRUE);
       }, [] { Pump(); }},
      {"parent first, then the child", [&] {
         InvalidateRect(parent, nullptr, TRUE);
         InvalidateRect(child, nullptr, TRUE);
       }, [] { Pump(); }},
      {"the child moved", [&] { SetWindowPos(child, nullptr, 20, 15, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       [] { Pump(); }},
      {"the parent shown with its child", [&] {
         ShowWindow(parent, SW_HIDE);
         Pump();
         Log().clear();
         ShowWindow(parent, SW_SHOWNA);
       }, [] { Pump(); }},
      {"UpdateWindow on the parent", [&] {
         InvalidateRect(child, nullptr, TRUE);
         InvalidateRect(parent, nullptr, TRUE);
       }, [&] { UpdateWindow(parent); }},
      {"RedrawWindow with erase and update now", [&] {
         InvalidateRect(child, nullptr, TRUE);
       }, [&] { RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW |
                                                       RDW_UPDATENOW); }},
  };
  Pump();
  for (const Way& w : ways) {
    Log().clear();
    w.invalidate();
    w.paint();
    std::vector<std::pair<HWND, UINT>> order;
    for (const Rec& r : Log())
      if ((r.msg == WM_ERASEBKGND || r.msg == WM_PAINT) && (r.hwnd == parent || r.hwnd == child))
        order.emplace_back(r.hwnd, r.msg);
    ASSERT_FALSE(order.empty()) << w.what;
    auto lastParent = std::find_if(order.rbegin(), order.rend(), [&](auto& o) { return o.first == parent; });
    auto firstChild = std::find_if(order.begin(), order.end(), [&](auto& o) { return o.first == child; });
    ASSERT_NE(lastParent, order.rend()) << w.what;
    ASSERT_NE(firstChild, order.end()) << w.what;
    EXPECT_LT(order.rend() - lastParent - 1, firstChild - order.begin()) << w.what;
    EXPECT_EQ(ComposedPixel(130, 130), RGB(0, 255, 0)) << w.what;
  }
}

TEST_F(WmTest, ChildOfAnotherThreadsWindowGetsItsPaint) {
  HWND parent = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, Fill(RGB(255, 0, 0)));
  Pump();
  std::atomic<bool> done{false};
  std::atomic<int> paints{0};
  std::thread t([&] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &ps.rcPaint, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
      }
      return DefWindowProcW(h, m, w, l);
    };
    wc.lpszClassName = u"WmPaintWorker";
    RegisterClassW(&wc);
    HWND c = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"WmPaintWorker", u"", WS_CHILD | WS_VISIBLE, 20, 20, 50, 50, parent,
                             nullptr, nullptr, nullptr);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_PAINT && m.hwnd == c) ++paints;
      DispatchMessageW(&m);
    }
    DestroyWindow(c);
    done = true;
  });
  while (!done) {
    Pump();  // answers what the worker sends the parent
    std::this_thread::yield();
  }
  t.join();
  EXPECT_EQ(paints.load(), 1);
}


// A WM_PAINT handler that only validates the client area (no BeginPaint)
// while the frame is also owed gets its frame drawn once, and no endless
// WM_PAINT for it.
TEST(WmPaint, ValidatingTheClientAloneDoesNotLeaveThePaintPending) {
  RegisterTestClasses();
  Log().clear();
  HWND w = CreateWindowExW(0, u"WmTestW", u"validate", WS_OVERLAPPEDWINDOW, 20, 20, 200, 150, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_NE(w, nullptr);
  Handlers()[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    ValidateRect(h, nullptr);
    *r = 0;
    return true;
  };
  ShowWindow(w, SW_SHOW);
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  MSG m;
  int paints = 0;
  for (int i = 0; i < 50 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (m.message == WM_PAINT && m.hwnd == w) ++paints;
    DispatchMessageW(&m);
  }
  EXPECT_EQ(paints, 1);
  EXPECT_GE(Count(w, WM_NCPAINT), 1);
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  DestroyWindow(w);
  Handlers().clear();
}

}  // namespace

// RedrawWindow of a framed parent with RDW_FRAME | RDW_ALLCHILDREN and a
// rectangle over its children: the message loop hands out the parent's
// WM_PAINT (with its frame and background) before any child's, and each
// child erases with its own paint, after the parent's.
TEST_F(WmTest, RedrawWithAllChildrenPaintsTheParentFirst) {
  for (DWORD clip : {DWORD(0), DWORD(WS_CLIPCHILDREN)}) {
    HWND parent = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE | clip, 100, 100, 300, 200, nullptr,
                       Fill(RGB(255, 0, 0)));
    HWND a = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 50, parent, Fill(RGB(0, 255, 0)));
    HWND b = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 80, 10, 50, 50, parent);
    HWND inner = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, b);
    Pump();
    Log().clear();
    RECT rc{0, 0, 200, 100};
    RedrawWindow(parent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Rec& r : Log())
      if (r.msg == WM_ERASEBKGND || r.msg == WM_PAINT || r.msg == WM_NCPAINT) order.emplace_back(r.hwnd, r.msg);
    EXPECT_TRUE(order.empty()) << "nothing is drawn before the loop asks";
    Log().clear();
    Pump();
    order.clear();
    for (const Rec& r : Log())
      if (r.msg == WM_ERASEBKGND || r.msg == WM_PAINT) order.emplace_back(r.hwnd, r.msg);
    auto at = [&](HWND h, UINT m) {
      return std::find(order.begin(), order.end(), std::make_pair(h, m)) - order.begin();
    };
    const int n = (int)order.size();
    ASSERT_LT(at(parent, WM_PAINT), n) << clip;
    for (HWND kid : {a, b, inner}) {
      ASSERT_LT(at(kid, WM_PAINT), n) << clip;
      EXPECT_LT(at(parent, WM_PAINT), at(kid, WM_PAINT)) << clip;
      EXPECT_LT(at(parent, WM_ERASEBKGND), at(kid, WM_ERASEBKGND)) << clip;
      // Erased inside its own paint (the log records a message as it arrives).
      EXPECT_GT(at(kid, WM_ERASEBKGND), at(kid, WM_PAINT)) << clip;
    }
    EXPECT_LT(at(b, WM_PAINT), at(inner, WM_PAINT)) << clip;
    DestroyWindow(parent);
  }
}

// A loop filtered to a child gets no WM_PAINT for it while its parent is
// still owed one; the parent's own loop then paints the parent, then the
// child.
TEST_F(WmTest, FilteredLoopLeavesTheChildToItsParentsPaint) {
  HWND parent = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                     Fill(RGB(255, 0, 0)));
  HWND child = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent, Fill(RGB(0, 255, 0)));
  Pump();
  auto pumpFor = [](HWND filter) {
    MSG m;
    while (PeekMessageW(&m, filter, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  };
  auto paints = [&] {
    std::vector<std::pair<HWND, UINT>> order;
    for (const Rec& r : Log())
      if ((r.msg == WM_ERASEBKGND || r.msg == WM_PAINT) && (r.hwnd == parent || r.hwnd == child))
        order.emplace_back(r.hwnd, r.msg);
    return order;
  };
  Log().clear();
  RECT rc{0, 0, 200, 100};
  RedrawWindow(parent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  pumpFor(child);
  EXPECT_TRUE(paints().empty());
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, child, WM_PAINT, WM_PAINT, PM_NOREMOVE));

  pumpFor(parent);
  std::vector<std::pair<HWND, UINT>> order = paints();
  auto at = [&](HWND h, UINT msg) { return std::find(order.begin(), order.end(), std::make_pair(h, msg)) - order.begin(); };
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  ASSERT_LT(at(parent, WM_PAINT), n);
  ASSERT_LT(at(child, WM_PAINT), n);
  EXPECT_LT(at(parent, WM_PAINT), at(child, WM_PAINT));
  EXPECT_LT(at(parent, WM_ERASEBKGND), at(child, WM_ERASEBKGND));

  // With the parent painted, the child's own loop gets the child's paint.
  Log().clear();
  InvalidateRect(child, nullptr, TRUE);
  pumpFor(child);
  EXPECT_EQ(Count(child, WM_PAINT), 1);
}
