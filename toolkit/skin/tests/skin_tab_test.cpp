// The tab object and the property pages' background: the parts of first,
// middle and last tabs, button tabs without a pane, hot tabs without the
// control seeing the mouse, and one pattern brush aligned across a page's
// controls (the face brush without a body image).
#include <gtest/gtest.h>

#include "platform/comctl/tabctrl.h"
#include "platform/controls/static.h"
#include "toolkit/skin/skin_tab.h"
#include "toolkit/skin/tests/skin_control_fixture.h"

using namespace skintest;

namespace {

// The expected colour for a part and state of the tab class; comparing one pixel with it shows
// which part and state was drawn.
COLORREF TabColor(int part, int state) { return PartColor(kTagTab, part, state); }

int g_mouseMoves = 0;
int g_buttonDowns = 0;
// Must hold the control's own procedure before BelowTheObject is installed, because every message
// is forwarded to it.
WNDPROC g_below = nullptr;

// Sits between the skin object and the control, so it counts only what the object passes on, and
// forwards everything so that the control still behaves normally.
LRESULT CALLBACK BelowTheObject(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSEMOVE) ++g_mouseMoves;
  if (msg == WM_LBUTTONDOWN) ++g_buttonDowns;
  return CallWindowProcA(g_below, hwnd, msg, wParam, lParam);
}

}  // namespace

class SkinTab : public ControlSkinTest {
 protected:
  HWND Tabs(DWORD style, int count = 3) {
    HWND tabs = Control(WC_TABCONTROLA, style, 0, 0, 300, 120);
    for (int i = 0; i < count; ++i) {
      TCITEMA item = {};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<char*>("");
      SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    return tabs;
  }
  // A point at the middle of the tab's width and 3 pixels under its top edge: a tab spanning 0 to
  // 60 with its top at 2 gives (30, 5).
  static CPoint ItemPoint(HWND tabs, int i) {
    RECT r;
    SendMessageA(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    return CPoint((r.left + r.right) / 2, r.top + 3);
  }
  static COLORREF At(const Canvas& canvas, CPoint p) { return canvas.At(p.x, p.y); }
};

TEST_F(SkinTab, FirstMiddleAndLastTabsTakeTheirParts) {
  Load();
  HWND tabs = Tabs(0);
  Canvas canvas(300, 120);
  // Part 6 is the first tab, 5 a middle one and 7 the last; state 3 marks the selected tab and
  // state 1 the others.
  struct Row {
    int selected;
    int states[3][2];  // part and state of each tab
  } rows[] = {
      {0, {{6, 3}, {5, 1}, {7, 1}}},
      {1, {{6, 1}, {5, 3}, {7, 1}}},
      {2, {{6, 1}, {5, 1}, {5, 3}}},  // a selected last tab is a plain tab
  };
  for (const Row& row : rows) {
    SendMessageA(tabs, TCM_SETCURSEL, row.selected, 0);
    Print(tabs, canvas);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(At(canvas, ItemPoint(tabs, i)), TabColor(row.states[i][0], row.states[i][1]))
          << row.selected << " tab " << i;
  }
  // The pane below the strip comes with the background.
  SendMessageA(tabs, WM_ERASEBKGND, (WPARAM)canvas.hdc(), 0);
  // The point (150, 100) lies well below the single row of tabs in the 120 pixel high control, so
  // it samples the pane.
  EXPECT_EQ(canvas.At(150, 100), TabColor(9, 1));
}

TEST_F(SkinTab, ButtonTabsArePushButtonsWithoutAPane) {
  Load();
  // A colour that differs from the pane's makes it visible that the erased background came from
  // the parent.
  HBRUSH brush = CreateSolidBrush(RGB(3, 4, 5));
  ParentBrush() = brush;
  HWND tabs = Tabs(TCS_BUTTONS);
  SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
  Canvas canvas(300, 120);
  Print(tabs, canvas);
  EXPECT_EQ(At(canvas, ItemPoint(tabs, 0)), PartColor(kTagButton, 1, 1));
  // The selected tab is drawn as a pressed push button, state 3, where a tab without TCS_BUTTONS
  // would use the tab class.
  EXPECT_EQ(At(canvas, ItemPoint(tabs, 1)), PartColor(kTagButton, 1, 3));
  SendMessageA(tabs, WM_ERASEBKGND, (WPARAM)canvas.hdc(), 0);
  EXPECT_EQ(canvas.At(150, 100), RGB(3, 4, 5));
  // The fixture's slot is emptied before the brush is deleted, so that it never names a dead GDI
  // object.
  ParentBrush() = nullptr;
  DeleteObject(brush);
}

TEST_F(SkinTab, TabsTurnHotWithoutTheControlSeeingTheMouse) {
  Load();
  HWND tabs = Tabs(0);
  auto* object = dynamic_cast<CKTSkinObjectTab*>(KTSkinManager()->Lookup(tabs));
  ASSERT_NE(object, nullptr);
  // This is the address of the procedure the object calls next, so writing to it slips the counter
  // underneath the object without subclassing the window again.
  WNDPROC* saved = object->GetSuperWndProcAddr();
  g_below = *saved;
  *saved = &BelowTheObject;
  g_mouseMoves = g_buttonDowns = 0;
  const CPoint second = ItemPoint(tabs, 1);
  SendMessageA(tabs, WM_MOUSEMOVE, 0, MAKELPARAM(second.x, second.y));
  EXPECT_EQ(object->GetHotItem(), 1);
  Canvas canvas(300, 120);
  Print(tabs, canvas);
  // State 2 is the hot look, drawn although the tab is not selected.
  EXPECT_EQ(At(canvas, second), TabColor(5, 2));
  SendMessageA(tabs, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(object->GetHotItem(), -1);
  SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.x, second.y));
  SendMessageA(tabs, WM_LBUTTONUP, 0, MAKELPARAM(second.x, second.y));
  // One move was sent and turned the tab hot, yet none reached the control; the button press must
  // still get through, or tabs could not be selected.
  EXPECT_EQ(g_mouseMoves, 0);
  EXPECT_EQ(g_buttonDowns, 1);
  *saved = g_below;
}

TEST_F(SkinTab, APagesControlsShareOneAlignedPatternBrush) {
  CKTSkinManager* manager = Load();
  HWND page = Parent();
  ASSERT_EQ(manager->EnableThemeDialogTexture(page, 6), S_OK);
  HWND first = Track(CreateWindowExA(0, "Static", "a", WS_CHILD | WS_VISIBLE, 10, 20, 50, 20, page, nullptr,
                                     nullptr, nullptr));
  HWND second = Track(CreateWindowExA(0, "Static", "b", WS_CHILD | WS_VISIBLE, 70, 45, 50, 20, page, nullptr,
                                      nullptr, nullptr));
  // Asks the page for a brush as a static control does before painting. The brush origin is read
  // before the DC is released, because the page leaves its alignment in that DC.
  auto ask = [&](HWND control, POINT* origin) {
    HDC dc = GetDC(control);
    HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageA(page, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)control));
    GetBrushOrgEx(dc, origin);
    ReleaseDC(control, dc);
    return brush;
  };
  POINT a = {}, b = {};
  HBRUSH one = ask(first, &a), two = ask(second, &b);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one, two);
  EXPECT_NE(one, manager->GetMetrics()->GetBrush(COLOR_BTNFACE));
  EXPECT_EQ(one, manager->GetMetrics()->m_brushPage);
  // The origin is the negated position of the control in the page: the label at (10, 20) gets
  // (-10, -20). The pattern therefore starts at the page's corner for both labels and runs on
  // between them without a seam.
  EXPECT_EQ(a.x, -10);
  EXPECT_EQ(a.y, -20);
  EXPECT_EQ(b.x, -70);
  EXPECT_EQ(b.y, -45);
  // The page's own background takes the same pattern.
  Canvas canvas(20, 20);
  SendMessageA(page, WM_ERASEBKGND, (WPARAM)canvas.hdc(), 0);
  EXPECT_EQ(canvas.At(5, 5), TabColor(10, 1));
  // A refresh of the metrics lets go of the pattern.
  manager->GetMetrics()->RefreshMetrics();
  // The cached brush belongs to the metrics, so code must ask for it again after a refresh and not
  // keep the old handle.
  EXPECT_EQ(manager->GetMetrics()->m_brushPage, nullptr);
}

TEST_F(SkinTab, WithoutABodyImageAPageGetsTheFaceBrush) {
  CKTSkinManager* manager = Load();
  std::string ini = ControlScheme();
  const size_t body = ini.find("[Tab.Body]");
  // Cuts from the section's header to the next opening bracket. The search starts one character on
  // so as not to find the header's own bracket; were the section the last one, the count would run
  // past the end and erase the rest.
  ini.erase(body, ini.find('[', body + 1) - body);
  Released<CKTSkinManagerSchema> plain(ReadSchema(manager, ini, ControlImages()));
  HWND page = Parent();
  // Only this page gets the reduced scheme; the manager's own skin still has the body image. That
  // is why the expected brush below comes from the metrics of the scheme, not from those of the
  // manager.
  manager->SetWindowSchema(page, plain.get());
  ASSERT_EQ(manager->EnableThemeDialogTexture(page, 6), S_OK);
  HWND label = Track(CreateWindowExA(0, "Static", "a", WS_CHILD | WS_VISIBLE, 10, 20, 50, 20, page, nullptr,
                                     nullptr, nullptr));
  HDC dc = GetDC(label);
  HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageA(page, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)label));
  ReleaseDC(label, dc);
  EXPECT_EQ(brush, plain->GetMetrics()->GetBrush(COLOR_BTNFACE));
}
