// What a window's DC may draw on: its client area cut by its ancestors'
// client areas and window regions, by the siblings above it when it clips
// siblings, and by its children when it clips children.
#include <functional>
#include <string>
#include <vector>

#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr int kTopWidth = 200, kTopHeight = 150;

// A point of the top-level window's client area and whether the target's
// fill reaches it.
struct Probe {
  POINT pt;
  bool inked;
};

// A child made first lies above those made after it, so a case that wants a sibling above makes it
// before the target. Positions are relative to the parent passed, while probes count from the
// top-level window.
struct Case {
  const char* name;
  // Makes the children inside `top` and returns the window whose whole
  // client area is then filled.
  std::function<HWND(HWND top, std::function<HWND(DWORD, int, int, int, int, HWND)> child)> build;
  std::vector<Probe> probes;
};

class VisibleAreaTest : public WmTest {
 protected:
  // Asks for the whole client area whatever the DC lets through, so pixels left unchanged show
  // what the DC's clipping cut.
  void Fill(HDC dc, HWND hwnd, COLORREF c) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &rc, b);
    DeleteObject(b);
  }
};

TEST_F(VisibleAreaTest, AWindowDcDrawsOnlyWhereTheWindowShows) {
  const DWORD kChild = WS_CHILD | WS_VISIBLE;
  const Case cases[] = {
      {"a sibling above cuts a child that clips siblings",
       [&](HWND top, auto child) {
         // The sibling covers 10..70 both ways and the target starts at 30, so (65, 65) is still
         // cut while (75, 40) and (40, 75) lie just past it.
         child(kChild, 10, 10, 60, 60, top);
         return child(kChild | WS_CLIPSIBLINGS, 30, 30, 100, 80, top);
       },
       {{{40, 40}, false}, {{65, 65}, false}, {{75, 40}, true}, {{40, 75}, true}, {{125, 105}, true}}},
      {"a sibling above does not cut a child that does not clip siblings",
       [&](HWND top, auto child) {
         child(kChild, 10, 10, 60, 60, top);
         return child(kChild, 30, 30, 100, 80, top);
       },
       {{{40, 40}, true}, {{125, 105}, true}}},
      {"a hidden sibling cuts nothing",
       [&](HWND top, auto child) {
         child(WS_CHILD, 10, 10, 60, 60, top);
         return child(kChild | WS_CLIPSIBLINGS, 30, 30, 100, 80, top);
       },
       {{{40, 40}, true}, {{125, 105}, true}}},
      {"a sibling beside the child leaves it whole",
       [&](HWND top, auto child) {
         child(kChild, 150, 0, 40, 40, top);
         return child(kChild | WS_CLIPSIBLINGS, 30, 30, 100, 80, top);
       },
       {{{30, 30}, true}, {{129, 109}, true}, {{160, 10}, false}}},
      {"the parent's client area cuts a child reaching out of it",
       [&](HWND top, auto child) {
         // The panel covers (20, 20) to (100, 80) and its child starts at (70, 60), so (99, 79) is
         // the last pixel left to it, and column 100 and row 80 are out.
         HWND panel = child(kChild, 20, 20, 80, 60, top);
         return child(kChild, 50, 40, 100, 100, panel);
       },
       {{{75, 65}, true}, {{99, 79}, true}, {{100, 70}, false}, {{80, 80}, false}}},
      {"the parent's window region cuts its child",
       [&](HWND top, auto child) {
         HWND panel = child(kChild, 20, 20, 100, 100, top);
         // The circle has its centre at (70, 70) of the top-level window and radius 50; (22, 22)
         // is about 68 away, so it is cut. Once set, the region belongs to the system and must not
         // be deleted here.
         SetWindowRgn(panel, CreateEllipticRgn(0, 0, 100, 100), FALSE);
         return child(kChild, 0, 0, 100, 100, panel);
       },
       {{{70, 70}, true}, {{22, 22}, false}, {{118, 118}, false}}},
      {"a round sibling above cuts only its round part",
       [&](HWND top, auto child) {
         HWND round = child(kChild, 0, 0, 100, 100, top);
         // The same circle, now around (50, 50), leaves (2, 2) to the target though the sibling's
         // rectangle holds it.
         SetWindowRgn(round, CreateEllipticRgn(0, 0, 100, 100), FALSE);
         return child(kChild | WS_CLIPSIBLINGS, 0, 0, 150, 120, top);
       },
       {{{50, 50}, false}, {{2, 2}, true}, {{140, 110}, true}}},
      {"a parent that clips children leaves them out",
       [&](HWND top, auto child) {
         HWND panel = child(kChild | WS_CLIPCHILDREN, 10, 10, 180, 130, top);
         child(kChild, 10, 10, 50, 50, panel);
         HWND round = child(kChild, 100, 10, 60, 60, panel);
         // With centre (140, 50) and radius 30, (112, 22) is about 40 away: inside the child's
         // rectangle but outside its region, so the panel keeps it.
         SetWindowRgn(round, CreateEllipticRgn(0, 0, 60, 60), FALSE);
         child(WS_CHILD, 10, 80, 30, 30, panel);
         return panel;
       },
       {{{30, 30}, false}, {{80, 30}, true}, {{140, 50}, false}, {{112, 22}, true}, {{30, 100}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND top = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 40, 40, kTopWidth, kTopHeight);
    auto child = [&](DWORD style, int x, int y, int cx, int cy, HWND parent) {
      return Make(0, u"WmTestW", style, x, y, cx, cy, parent);
    };
    HWND target = c.build(top, child);
    Pump();
    // The whole top-level window in paper, then the target's client area
    // in ink through its own DC.
    HDC whole = GetDCEx(top, nullptr, DCX_WINDOW);
    // This DC has no DCX_CLIPCHILDREN, so paper covers the children too and a pixel that is not
    // inked reads kPaper whichever window lies there.
    Fill(whole, top, kPaper);
    HDC dc = GetDC(target);
    Fill(dc, target, kInk);
    ReleaseDC(target, dc);
    for (const Probe& p : c.probes) {
      SCOPED_TRACE("at " + std::to_string(p.pt.x) + "," + std::to_string(p.pt.y));
      // A WS_POPUP without a border has its client area at its window's origin, so probe points
      // serve the window DC unchanged.
      EXPECT_EQ(GetPixel(whole, p.pt.x, p.pt.y), p.inked ? kInk : kPaper);
    }
    ReleaseDC(top, whole);
    DestroyWindow(top);
    Pump();
  }
}

}  // namespace
