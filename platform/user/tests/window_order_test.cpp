// The order and flags of the messages around making, showing, moving,
// activating and destroying windows, as the pinned system sends them:
// the "needs size" rule of overlapped windows, popups made maximised, the
// hide that comes before destruction, WM_CHILDACTIVATE and the WINDOWPOS
// flags of SetWindowPos, the bring-to-top of an activation, children of
// hidden parents, and GetParent.
#include <climits>
#include <cstdint>

#include "platform/gdi/surface.h"
#include "platform/user/core.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

constexpr UINT kShowNoSizeNoMove = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;                      // 0x43
constexpr UINT kShowNoSizeNoMoveNoZ = kShowNoSizeNoMove | SWP_NOZORDER;                            // 0x47
constexpr UINT kDestroyHide = SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;  // 0x97
constexpr UINT kBringToTop = SWP_NOSIZE | SWP_NOMOVE;                                              // 0x03

const std::vector<UINT> kPositions = {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE,
                                      WM_CHILDACTIVATE};
const std::vector<UINT> kActivation = {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE,
                                       WM_ACTIVATE,   WM_SETFOCUS,          WM_KILLFOCUS};

std::vector<UINT> Plus(std::vector<UINT> a, std::initializer_list<UINT> b) {
  a.insert(a.end(), b);
  return a;
}

using WindowOrder = WmTest;

// An overlapped window made hidden hears no WM_SIZE/WM_MOVE at creation; it
// hears them on its first show, after the show's WM_WINDOWPOSCHANGED (one
// only: the activation's bring-to-top changes nothing). Popups and children
// hear them at creation.
TEST_F(WindowOrder, HiddenOverlappedWindowHearsItsSizeOnItsFirstShow) {
  HWND w = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW, 50, 60, 300, 200);
  ASSERT_TRUE(w);
  EXPECT_TRUE(SequenceIs({{w, WM_GETMINMAXINFO}, {w, WM_NCCREATE}, WithWParam(w, WM_NCCALCSIZE, FALSE), {w, WM_CREATE}},
                         {w}, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  Log().clear();
  ShowWindow(w, SW_SHOW);
  EXPECT_TRUE(SequenceIs({WithWParam(w, WM_SHOWWINDOW, TRUE), WithFlags(w, WM_WINDOWPOSCHANGING, kShowNoSizeNoMove),
                          WithFlags(w, WM_WINDOWPOSCHANGING, kBringToTop), WithWParam(w, WM_NCACTIVATE, TRUE),
                          WithWParam(w, WM_ACTIVATE, WA_ACTIVE), {w, WM_SETFOCUS},
                          WithFlags(w, WM_WINDOWPOSCHANGED, kShowNoSizeNoMoveNoZ), WithWParam(w, WM_SIZE, SIZE_RESTORED),
                          {w, WM_MOVE}},
                         {w}, Plus(kActivation, {WM_SIZE, WM_MOVE})));
  RECT c;
  GetClientRect(w, &c);
  auto size = std::find_if(Log().begin(), Log().end(), [&](const Rec& r) { return r.msg == WM_SIZE; });
  ASSERT_NE(size, Log().end());
  EXPECT_EQ(size->lp, MAKELPARAM(c.right, c.bottom));
  // Heard once: hiding and showing again says nothing of the size.
  ShowWindow(w, SW_HIDE);
  Log().clear();
  ShowWindow(w, SW_SHOW);
  EXPECT_EQ(Count(w, WM_SIZE), 0);

  // A position change before the first show told the window its size.
  HWND moved = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
  SetWindowPos(moved, nullptr, 0, 0, 250, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Count(moved, WM_SIZE), 1);
  ShowWindow(moved, SW_SHOWNA);
  EXPECT_EQ(Count(moved, WM_SIZE), 1);

  // Popups and children, shown or not, hear their size at creation.
  for (DWORD style : {DWORD(WS_POPUP), DWORD(WS_POPUP | WS_VISIBLE), DWORD(WS_OVERLAPPEDWINDOW | WS_VISIBLE)}) {
    Log().clear();
    HWND p = Make(0, u"WmTestW", style, 0, 0, 80, 40);
    EXPECT_TRUE(SequenceIs({{p, WM_CREATE}, WithWParam(p, WM_SIZE, SIZE_RESTORED), {p, WM_MOVE}}, {p},
                           {WM_CREATE, WM_SIZE, WM_MOVE}))
        << std::hex << style;
  }
  Log().clear();
  HWND child = Make(0, u"WmTestW", WS_CHILD, 0, 0, 20, 20, w);
  EXPECT_TRUE(SequenceIs({{child, WM_CREATE}, {child, WM_SIZE}, {child, WM_MOVE}}, {child}, {WM_CREATE, WM_SIZE, WM_MOVE}));
}

// A popup made with WS_MAXIMIZE is maximised at creation, shown or not:
// WM_GETMINMAXINFO first, then the position change to the whole screen (no
// caption) or the work area with the frame outside it (a caption).
TEST_F(WindowOrder, PopupMadeMaximisedIsMaximisedAtCreation) {
  platform::display::SetWorkAreaReservation(0, 0, 0, 30);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  ASSERT_NE(work.bottom, screen.bottom);
  auto framed = [](RECT r, DWORD style) {
    RECT f{0, 0, 0, 0};
    AdjustWindowRectEx(&f, style, FALSE, 0);
    InflateRect(&r, -f.left, -f.left);
    return r;
  };
  struct Case {
    DWORD style;
    RECT want;
  } cases[] = {
      {WS_POPUP | WS_MAXIMIZE, screen},
      {WS_POPUP | WS_MAXIMIZE | WS_VISIBLE, screen},
      {WS_POPUP | WS_CAPTION | WS_MAXIMIZE, framed(work, WS_POPUP | WS_CAPTION)},
      {WS_POPUP | WS_CAPTION | WS_MAXIMIZE | WS_VISIBLE, framed(work, WS_POPUP | WS_CAPTION)},
  };
  for (const Case& c : cases) {
    Log().clear();
    HWND p = Make(0, u"WmTestW", c.style, 10, 20, 100, 50);
    ASSERT_TRUE(p);
    EXPECT_TRUE(IsZoomed(p)) << std::hex << c.style;
    RECT r;
    GetWindowRect(p, &r);
    EXPECT_TRUE(EqualRect(&r, &c.want)) << std::hex << c.style << ": " << std::dec << r.left << "," << r.top << ","
                                        << r.right << "," << r.bottom;
    std::vector<Step> want = {WithWParam(p, WM_NCCALCSIZE, FALSE),
                              {p, WM_CREATE},
                              WithWParam(p, WM_SIZE, SIZE_RESTORED),
                              {p, WM_GETMINMAXINFO},
                              {p, WM_WINDOWPOSCHANGING},
                              WithWParam(p, WM_NCCALCSIZE, TRUE),
                              {p, WM_WINDOWPOSCHANGED},
                              WithWParam(p, WM_SIZE, SIZE_MAXIMIZED)};
    if (c.style & WS_VISIBLE) {
      // Then shown (and activated) as it is.
      want.push_back(WithWParam(p, WM_SHOWWINDOW, TRUE));
      want.push_back(WithFlags(p, WM_WINDOWPOSCHANGING, kShowNoSizeNoMove));
      want.push_back(WithFlags(p, WM_WINDOWPOSCHANGING, kBringToTop));
      want.push_back(WithFlags(p, WM_WINDOWPOSCHANGED, kShowNoSizeNoMoveNoZ));
    }
    EXPECT_TRUE(SequenceIs(want, {p}, {WM_CREATE, WM_SIZE, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE,
                                       WM_WINDOWPOSCHANGED, WM_SHOWWINDOW}))
        << std::hex << c.style;
    EXPECT_EQ(IsWindowVisible(p), (c.style & WS_VISIBLE) != 0);
    // Restoring gives back the rectangle it was made with.
    ShowWindow(p, SW_RESTORE);
    GetWindowRect(p, &r);
    RECT made{10, 20, 110, 70};
    EXPECT_TRUE(EqualRect(&r, &made)) << std::hex << c.style;
    DestroyWindow(p);
  }
  platform::display::SetWorkAreaReservation(0, 0, 0, 0);
}

// Destroying the active top-level window hides it with 0x97 (no activation
// inside the hide), then deactivates it as the next window in z-order takes
// the activation (which takes the focus from it), and only then sends
// WM_DESTROY.
TEST_F(WindowOrder, DestroyedTopLevelWindowIsHiddenAndDeactivatedBeforeItsDestroy) {
  HWND a = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  HWND b = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 200);
  ASSERT_EQ(GetActiveWindow(), b);
  ASSERT_EQ(GetFocus(), b);
  CbtRecorder cbt;
  Log().clear();
  ASSERT_TRUE(DestroyWindow(b));
  EXPECT_TRUE(SequenceIs({{b, kCbt + HCBT_DESTROYWND}, WithFlags(b, WM_WINDOWPOSCHANGING, kDestroyHide),
                          WithFlags(b, WM_WINDOWPOSCHANGED, kDestroyHide), {a, kCbt + HCBT_ACTIVATE},
                          WithWParam(b, WM_NCACTIVATE, FALSE), WithWParam(b, WM_ACTIVATE, WA_INACTIVE),
                          WithFlags(a, WM_WINDOWPOSCHANGING, kBringToTop), WithFlags(a, WM_WINDOWPOSCHANGED, kBringToTop),
                          WithWParam(a, WM_NCACTIVATE, TRUE), WithWParam(a, WM_ACTIVATE, WA_ACTIVE), {b, WM_KILLFOCUS},
                          {a, WM_SETFOCUS}, {b, WM_DESTROY}, {b, WM_NCDESTROY}},
                         {a, b},
                         {kCbt + HCBT_DESTROYWND, kCbt + HCBT_ACTIVATE, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                          WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY,
                          WM_NCDESTROY}));
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
}

// The thread's last window, active with the focus on a child: deactivated,
// the application deactivated with it, the focus taken, then destroyed.
TEST_F(WindowOrder, DestroyedLastWindowDeactivatesTheApplication) {
  HWND b = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 200);
  HWND child = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, b);
  ASSERT_EQ(GetActiveWindow(), b);
  SetFocus(child);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(b));
  EXPECT_TRUE(SequenceIs({WithWParam(b, WM_NCACTIVATE, FALSE), WithWParam(b, WM_ACTIVATE, WA_INACTIVE),
                          WithWParam(b, WM_ACTIVATEAPP, FALSE), {child, WM_KILLFOCUS}, {b, WM_DESTROY},
                          {child, WM_DESTROY}, {child, WM_NCDESTROY}, {b, WM_NCDESTROY}},
                         {b, child},
                         {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY,
                          WM_NCDESTROY}));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

// A visible child is hidden as ShowWindow(SW_HIDE) hides it (WM_SHOWWINDOW
// first), its focus goes to the parent, then WM_DESTROY. A child of a hidden
// parent hears WM_SHOWWINDOW and nothing of positions.
TEST_F(WindowOrder, DestroyedChildIsHiddenAsShowWindowHidesIt) {
  HWND parent = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent);
  SetFocus(child);
  CbtRecorder cbt;
  Log().clear();
  ASSERT_TRUE(DestroyWindow(child));
  EXPECT_TRUE(SequenceIs({{child, kCbt + HCBT_DESTROYWND}, WithWParam(parent, WM_PARENTNOTIFY, WM_DESTROY),
                          WithWParam(child, WM_SHOWWINDOW, FALSE), WithFlags(child, WM_WINDOWPOSCHANGING, kDestroyHide),
                          WithFlags(child, WM_WINDOWPOSCHANGED, kDestroyHide), {parent, kCbt + HCBT_SETFOCUS},
                          {child, WM_KILLFOCUS}, {parent, WM_SETFOCUS}, {child, WM_DESTROY}, {child, WM_NCDESTROY}},
                         {parent, child},
                         {kCbt + HCBT_DESTROYWND, kCbt + HCBT_SETFOCUS, WM_PARENTNOTIFY, WM_SHOWWINDOW,
                          WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY,
                          WM_NCDESTROY}));

  ShowWindow(parent, SW_HIDE);
  HWND hidden = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(hidden));
  EXPECT_TRUE(SequenceIs({WithWParam(hidden, WM_SHOWWINDOW, FALSE), {hidden, WM_DESTROY}, {hidden, WM_NCDESTROY}},
                         {hidden}, Plus(kPositions, {WM_DESTROY, WM_NCDESTROY})));
}

// The window holding the capture hears WM_DESTROY, then loses the capture
// (WM_CAPTURECHANGED), then WM_NCDESTROY; so does a captured child of a
// window being destroyed.
TEST_F(WindowOrder, CaptureIsReleasedAfterWmDestroy) {
  const std::vector<UINT> life = {WM_DESTROY, WM_CAPTURECHANGED, WM_NCDESTROY};
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetCapture(w);
  Log().clear();
  DestroyWindow(w);
  EXPECT_TRUE(SequenceIs({{w, WM_DESTROY}, WithWParam(w, WM_CAPTURECHANGED, 0), {w, WM_NCDESTROY}}, {w}, life));
  EXPECT_EQ(GetCapture(), nullptr);

  HWND parent = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
  SetCapture(child);
  Log().clear();
  DestroyWindow(parent);
  EXPECT_TRUE(SequenceIs({{parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_CAPTURECHANGED}, {child, WM_NCDESTROY},
                          {parent, WM_NCDESTROY}},
                         {parent, child}, life));
}

// SetWindowPos on a child: the window hears the caller's flags (no
// SWP_NOACTIVATE added), a child activated by it hears WM_CHILDACTIVATE,
// a z-order change that leaves the order as it was becomes SWP_NOZORDER,
// and WM_WINDOWPOSCHANGED comes only when something changed or
// SWP_SHOWWINDOW / SWP_HIDEWINDOW / SWP_FRAMECHANGED asks for it.
TEST_F(WindowOrder, SetWindowPosOnAChildReportsThePlatformsFlags) {
  HWND parent = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND c1 = Make(0, u"WmTestW", WS_CHILD, 0, 0, 50, 50, parent);   // siblings keep creation order:
  HWND c2 = Make(0, u"WmTestW", WS_CHILD, 60, 0, 50, 50, parent);  // c1 above c2
  constexpr UINT kNone = ~0u;
  struct Row {
    HWND w;
    HWND after;
    int x, y;
    UINT flags;
    UINT changing;    // the flags WM_WINDOWPOSCHANGING carries
    bool activated;   // WM_CHILDACTIVATE
    UINT changed;     // the flags of WM_WINDOWPOSCHANGED, kNone for none
    const char* what;
  } rows[] = {
      {c2, HWND_TOP, 0, 0, kShowNoSizeNoMove, 0x43, true, 0x43, "shown, and raised above c1"},
      {c1, nullptr, 0, 0, kShowNoSizeNoMoveNoZ, 0x47, true, 0x47, "shown where it is"},
      {c2, HWND_TOP, 0, 0, SWP_NOSIZE | SWP_NOMOVE, 0x03, true, kNone, "already on top: nothing changes"},
      {c1, c2, 0, 0, SWP_NOSIZE | SWP_NOMOVE, 0x03, true, kNone, "already right below c2"},
      {c1, HWND_TOP, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE, 0x13, false, 0x13, "raised, not activated"},
      {c1, nullptr, 5, 7, SWP_NOSIZE | SWP_NOZORDER, 0x05, true, 0x05, "moved"},
      {c1, nullptr, 5, 7, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, 0x17, false, kNone, "moved to where it is"},
      {c1, nullptr, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, 0x37, false,
       0x37, "asked to recompute its frame"},
      {c2, nullptr, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER, 0x87, false, 0x87, "hidden"},
  };
  for (const Row& r : rows) {
    Log().clear();
    SetWindowPos(r.w, r.after, r.x, r.y, 0, 0, r.flags);
    std::vector<Step> want = {WithFlags(r.w, WM_WINDOWPOSCHANGING, r.changing)};
    if (r.activated) want.push_back({r.w, WM_CHILDACTIVATE});
    if (r.changed != kNone) want.push_back(WithFlags(r.w, WM_WINDOWPOSCHANGED, r.changed));
    if (r.changed != kNone && !(r.changed & SWP_NOMOVE)) want.push_back({r.w, WM_MOVE});
    EXPECT_TRUE(SequenceIs(want, {r.w}, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_CHILDACTIVATE, WM_MOVE}))
        << r.what;
  }
  // ShowWindow never activates a child.
  Log().clear();
  ShowWindow(c2, SW_SHOW);
  EXPECT_TRUE(SequenceIs({WithWParam(c2, WM_SHOWWINDOW, TRUE), WithFlags(c2, WM_WINDOWPOSCHANGING, 0x57),
                          WithFlags(c2, WM_WINDOWPOSCHANGED, 0x57)},
                         {c2}, kPositions));
}

// Hiding the active top-level window: its WM_WINDOWPOSCHANGED comes before
// it is deactivated and the next window activated.
TEST_F(WindowOrder, HidingTheActiveWindowDeactivatesAfterTheHide) {
  HWND a = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  HWND b = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 200);
  ASSERT_EQ(GetActiveWindow(), b);
  Log().clear();
  ShowWindow(b, SW_HIDE);
  EXPECT_TRUE(SequenceIs({WithWParam(b, WM_SHOWWINDOW, FALSE),
                          WithFlags(b, WM_WINDOWPOSCHANGING, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE),
                          WithFlags(b, WM_WINDOWPOSCHANGED, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER),
                          WithWParam(b, WM_NCACTIVATE, FALSE), WithWParam(b, WM_ACTIVATE, WA_INACTIVE),
                          WithFlags(a, WM_WINDOWPOSCHANGING, kBringToTop), WithFlags(a, WM_WINDOWPOSCHANGED, kBringToTop),
                          WithWParam(a, WM_NCACTIVATE, TRUE), WithWParam(a, WM_ACTIVATE, WA_ACTIVE), {b, WM_KILLFOCUS},
                          {a, WM_SETFOCUS}},
                         {a, b}, kActivation));
  EXPECT_EQ(GetActiveWindow(), a);
}

// Activating a top-level window: the old one is deactivated, the new one
// brought to the top (SWP_NOSIZE | SWP_NOMOVE, and one WM_WINDOWPOSCHANGED
// when that changed the order), then WM_ACTIVATEAPP, WM_NCACTIVATE,
// WM_ACTIVATE and the focus.
TEST_F(WindowOrder, ActivationBringsToTopBeforeItActivates) {
  HWND a = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  HWND b = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 200);
  ASSERT_EQ(GetActiveWindow(), b);
  Log().clear();
  SetActiveWindow(a);
  EXPECT_TRUE(SequenceIs({WithWParam(b, WM_NCACTIVATE, FALSE), WithWParam(b, WM_ACTIVATE, WA_INACTIVE),
                          WithFlags(a, WM_WINDOWPOSCHANGING, kBringToTop), WithFlags(a, WM_WINDOWPOSCHANGED, kBringToTop),
                          WithWParam(a, WM_NCACTIVATE, TRUE), WithWParam(a, WM_ACTIVATE, WA_ACTIVE), {b, WM_KILLFOCUS},
                          {a, WM_SETFOCUS}},
                         {a, b}, kActivation));
  EXPECT_EQ(GetTopWindow(nullptr), a);

  // The first window of the thread to be activated hears WM_ACTIVATEAPP
  // after the bring-to-top and before WM_NCACTIVATE.
  DestroyWindow(a);
  DestroyWindow(b);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  HWND c = Make(0, u"WmTestW", WS_POPUP, 0, 0, 100, 100);
  Log().clear();
  ShowWindow(c, SW_SHOW);
  EXPECT_TRUE(SequenceIs({WithFlags(c, WM_WINDOWPOSCHANGING, kShowNoSizeNoMove),
                          WithFlags(c, WM_WINDOWPOSCHANGING, kBringToTop), WithWParam(c, WM_ACTIVATEAPP, TRUE),
                          WithWParam(c, WM_NCACTIVATE, TRUE), WithWParam(c, WM_ACTIVATE, WA_ACTIVE), {c, WM_SETFOCUS},
                          WithFlags(c, WM_WINDOWPOSCHANGED, kShowNoSizeNoMoveNoZ)},
                         {c},
                         {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                          WM_SETFOCUS}));
}

// ShowWindow on a child whose parent is hidden changes WS_VISIBLE and sends
// WM_SHOWWINDOW, nothing else.
TEST_F(WindowOrder, ChildOfAHiddenParentOnlyChangesItsStyle) {
  HWND parent = Make(0, u"WmTestW", WS_POPUP, 0, 0, 200, 200);
  HWND child = Make(0, u"WmTestW", WS_CHILD, 10, 10, 50, 50, parent);
  struct Row {
    int cmd;
    bool visibleStyle;
    WPARAM shown;
  } rows[] = {{SW_SHOW, true, TRUE},
              {SW_HIDE, false, FALSE},
              {SW_SHOWNA, true, TRUE},
              {SW_HIDE, false, FALSE},
              {SW_SHOWNORMAL, true, TRUE}};
  for (const Row& r : rows) {
    Log().clear();
    ShowWindow(child, r.cmd);
    EXPECT_TRUE(SequenceIs({WithWParam(child, WM_SHOWWINDOW, r.shown)}, {child}, kPositions)) << r.cmd;
    EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0, r.visibleStyle) << r.cmd;
    EXPECT_FALSE(IsWindowVisible(child));
  }
  // Shown with its parent, it is on the screen and paints.
  Log().clear();
  ShowWindow(parent, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(child));
  Pump();
  EXPECT_EQ(Count(child, WM_PAINT), 1);
}

TEST_F(WindowOrder, GetParentGivesAChildsParentAndAPopupsOwner) {
  HWND owner = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  HWND child = Make(0, u"WmTestW", WS_CHILD, 0, 0, 10, 10, owner);
  HWND ofDesktop = Make(0, u"WmTestW", WS_CHILD, 0, 0, 10, 10, GetDesktopWindow());
  HWND popup = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10, owner);
  HWND ownedOverlapped = Make(0, u"WmTestW", WS_OVERLAPPED, 0, 0, 10, 10, owner);
  HWND lonePopup = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10);
  ASSERT_TRUE(ofDesktop);
  struct Row {
    HWND w;
    HWND parent;
  } rows[] = {
      {child, owner},
      {ofDesktop, GetDesktopWindow()},  // the desktop is the parent it has
      {popup, owner},
      {ownedOverlapped, nullptr},  // an overlapped window's owner is not its parent
      {lonePopup, nullptr},
      {owner, nullptr},
  };
  for (const Row& r : rows) EXPECT_EQ(GetParent(r.w), r.parent) << (&r - rows);
  EXPECT_EQ(GetWindow(ownedOverlapped, GW_OWNER), owner);
}

}  // namespace

// Sizes and positions from damaged data: kept within the platform's window
// geometry (sizes to 32767, positions to -32768..32767) without an overflow
// of the rectangle's edges, and a huge top-level window gets a bounded
// backing surface instead of gigabytes. Each row once overflowed or asked
// for the memory of its whole size.
TEST(WindowGeometry, HugeSizesAndPositionsAreClampedAndCostBoundedMemory) {
  RegisterTestClasses();
  struct Case {
    int x, y, cx, cy;
    RECT want;
  } cases[] = {
      {0, 0, INT_MAX, INT_MAX, {0, 0, 32767, 32767}},
      {INT_MAX - 5, INT_MIN + 5, 100, 100, {32767, -32768, 32867, -32668}},
      {10, 10, 40000, 20, {10, 10, 32777, 30}},
      {10, 10, -5, 20, {10, 10, 10, 30}},
  };
  for (const Case& c : cases) {
    HWND w = CreateWindowExW(0, u"WmTestW", u"big", WS_POPUP, c.x, c.y, c.cx, c.cy, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(w, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_TRUE(EqualRect(&r, &c.want)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    // Moved and sized the same way afterwards.
    SetWindowPos(w, nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(w, nullptr, c.x, c.y, c.cx, c.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(w, &r);
    EXPECT_TRUE(EqualRect(&r, &c.want)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    {
      platform::user::UserGuard g(platform::user::UserLock());
      platform::user::Wnd* p = platform::user::PeekWnd(w);
      ASSERT_TRUE(p && p->backing);
      EXPECT_LE(int64_t(p->backing->width) * p->backing->height, int64_t(4096) * 3072);
    }
    // A stored placement of any numbers.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWNA;
    wp.rcNormalPosition = RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    EXPECT_TRUE(SetWindowPlacement(w, &wp));
    GetWindowRect(w, &r);
    EXPECT_LE(r.right - r.left, 32767);
    EXPECT_LE(r.bottom - r.top, 32767);
    DestroyWindow(w);
  }
}
