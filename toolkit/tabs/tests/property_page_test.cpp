// The property page on its own and in a sheet: scroll bars when the area is
// smaller than the template, anchored controls over a floor, scrolling that
// the resize pass follows, the wheel, bringing a control into view,
// captions from every template form, and the border styles in pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/mathapi.h"
#include "platform/user/display_port.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/tabs/tests/sheet_fixture.h"

namespace sheettest {
namespace {

constexpr WORD kEditId = 101;
constexpr WORD kLowId = 102;

// A 300 x 200 page with an edit anchored to stretch sideways and a check
// box low down.
class AnchoredPage : public TestPage {
 public:
  AnchoredPage()
      : TestPage(300, 200, "锚定",
                 {{WS_TABSTOP, CRect(12, 12, 111, 32), kEditId, platform::AfxDlgTemplateBuilder::kEdit, ""},
                  {WS_TABSTOP | BS_AUTOCHECKBOX, CRect(12, 180, 111, 195), kLowId,
                   platform::AfxDlgTemplateBuilder::kButton, "低处"}}) {}
  // The controls exist once the base class has run, so the anchor is set after it. The anchor
  // holds the left, top and bottom edges and lets the right edge follow the full growth: a page 50
  // wider moves it by 50.
  BOOL OnInitDialog() override {
    TestPage::OnInitDialog();
    SetResize(kEditId, CKTResizeRect(0, 0, 1, 0));
    return TRUE;
  }
};

// Tests a page that is a direct child of the parent window, with no sheet around it. The page is a
// member, so each test starts with a fresh one.
class PageTest : public SheetFixture {
 protected:
  void TearDown() override {
    if (page.m_hWnd) page.DestroyWindow();
    SheetFixture::TearDown();
  }
  // The helper returns void because the ASSERT macros need that. It checks the template size too,
  // since the expected values in the tests are worked out from 300 x 200.
  void Create() {
    ASSERT_TRUE(page.LoadTemplateInfo());
    ASSERT_TRUE(page.CreatePage(CWnd::FromHandle(parent)));
    ASSERT_EQ(page.GetPageSize(), CSize(300, 200));
    page.ShowWindow(SW_SHOW);
  }
  // Sets the window size. Scroll bars are taken out of it, so the client area can be smaller than
  // the area given here.
  void Area(int cx, int cy) { page.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE); }
  CRect Edit() { return ChildRect(page.GetDlgItem(kEditId)->m_hWnd); }
  bool HasBars(DWORD bars) { return (page.GetStyle() & bars) == bars; }
  AnchoredPage page;
};

// A bar can cause the other one: at 250 x 200 the height fits exactly until the horizontal bar
// takes a strip of it, and at 310 x 150 the 10 spare pixels are less than the vertical bar's
// width.
TEST_F(PageTest, BarsAppearWhereTheAreaIsSmallerThanTheTemplate) {
  Create();
  const struct {
    CSize area;
    bool horizontal, vertical;
  } cases[] = {
      {{320, 220}, false, false},
      {{250, 240}, true, false},
      {{250, 200}, true, true},  // the horizontal bar's height needs the vertical one
      {{320, 150}, false, true},
      {{310, 150}, true, true},  // the vertical bar's width needs the horizontal one
  };
  // The same page goes through the areas in turn, so the cases also show that bars disappear
  // again, as the vertical one does between the first and the last.
  for (const auto& c : cases) {
    Area(c.area.cx, c.area.cy);
    EXPECT_EQ((page.GetStyle() & WS_HSCROLL) != 0, c.horizontal) << c.area.cx << "x" << c.area.cy;
    EXPECT_EQ((page.GetStyle() & WS_VSCROLL) != 0, c.vertical) << c.area.cx << "x" << c.area.cy;
  }
}

TEST_F(PageTest, AnchoredControlsStretchButNeverGoBelowTheTemplate) {
  Create();
  const CRect rcTemplate = Edit();
  Area(350, 240);
  EXPECT_EQ(Edit(), CRect(rcTemplate.left, rcTemplate.top, rcTemplate.right + 50, rcTemplate.bottom));
  // Smaller than the template both ways: the page gets bars and the edit keeps its template
  // rectangle instead of shrinking.
  Area(250, 180);
  EXPECT_EQ(Edit(), rcTemplate);
  // Scrolled by 40 and then enlarged: the offset stays.
  Area(250, 150);
  EXPECT_TRUE(page.OnScrollBy(CSize(0, 40), TRUE));
  EXPECT_EQ(Edit(), rcTemplate - CPoint(0, 40));
  // Wide enough to drop the horizontal bar but still too low, so the vertical bar stays and takes
  // its width from the 350.
  Area(350, 150);
  CRect rcClient;
  page.GetClientRect(rcClient);
  ASSERT_EQ(rcClient.Width(), 350 - ::GetSystemMetrics(SM_CXVSCROLL));
  // Growth counts from the client width, not the window width. With a bar of 17 pixels it would be
  // 350 - 17 - 300 = 33.
  const int nGrowth = rcClient.Width() - 300;
  EXPECT_EQ(Edit(), CRect(rcTemplate.left, rcTemplate.top - 40, rcTemplate.right + nGrowth, rcTemplate.bottom - 40));
}

// With Shift or Control held the wheel message must leave the position alone; without them one
// notch down moves three lines.
TEST_F(PageTest, TheWheelScrollsThreeLinesUnlessShiftOrControlIsHeld) {
  Create();
  Area(320, 150);
  ASSERT_TRUE(HasBars(WS_VSCROLL));
  const int nLine = page.GetLineSize().cy;
  // A line is 5 vertical dialog units. With a base unit 12 high that is 7.5, which MulDiv rounds
  // to 8, so one notch scrolls 24.
  EXPECT_EQ(nLine, ::MulDiv(5, HIWORD(::GetDialogBaseUnits()), 8));
  page.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, (WORD)(short)-120), 0);
  page.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)(short)-120), 0);
  EXPECT_EQ(page.GetScrollPos(SB_VERT), 0);
  page.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
  EXPECT_EQ(page.GetScrollPos(SB_VERT), 3 * nLine);
  // A quarter of a notch upwards still takes back the full three lines, so a small delta is not
  // scaled down.
  page.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)30), 0);
  EXPECT_EQ(page.GetScrollPos(SB_VERT), 0);
}

TEST_F(PageTest, EnsureVisibleScrollsAControlIntoView) {
  Create();
  Area(320, 150);
  CWnd* pLow = page.GetDlgItem(kLowId);
  CRect rcClient;
  page.GetClientRect(rcClient);
  ASSERT_GT(ChildRect(pLow->m_hWnd).bottom, rcClient.bottom);
  // Scrolls just far enough: the control's bottom edge ends on the bottom of the client area.
  page.EnsureVisible(pLow);
  EXPECT_EQ(ChildRect(pLow->m_hWnd).bottom, rcClient.bottom);
  page.EnsureVisible(page.GetDlgItem(kEditId));
  EXPECT_EQ(Edit().top, ChildRect(page.GetDlgItem(kEditId)->m_hWnd).top);
  EXPECT_GE(Edit().top, 0);
}

// Extended and standard templates with each kind of menu and class field.
std::vector<BYTE> HandTemplate(bool extended, int menuKind, int classKind, const char16_t* caption) {
  // Every field of a template header is a multiple of 16 bits, so the whole is built from words
  // and copied to bytes at the end.
  std::vector<WORD> w;
  auto dword = [&](DWORD v) {
    w.push_back(LOWORD(v));
    w.push_back(HIWORD(v));
  };
  auto text = [&](const char16_t* s) {
    for (; *s; ++s) w.push_back((WORD)*s);
    w.push_back(0);
  };
  // Menu and class use the same coding: kind 0 is a single zero word for none, kind 1 is 0xFFFF
  // followed by a number, and kind 2 is a zero-terminated string.
  auto field = [&](int kind, const char16_t* name) {
    if (kind == 0) w.push_back(0);
    if (kind == 1) {
      w.push_back(0xFFFF);
      w.push_back(77);
    }
    if (kind == 2) text(name);
  };
  if (extended) {
    // The words 1 and 0xFFFF mark the extended form. It puts the extended style before the style,
    // while the standard form has them the other way round.
    w.push_back(1);
    w.push_back(0xFFFF);
    dword(0);  // help id
    dword(0);  // extended style
    dword(WS_CHILD);
  } else {
    dword(WS_CHILD);
    dword(0);
  }
  w.push_back(0);  // items
  // Position 0, 0 and size 40 x 40 in dialog units. No font follows the caption, because the style
  // does not announce one.
  for (int i = 0; i < 4; ++i) w.push_back((WORD)(i < 2 ? 0 : 40));
  field(menuKind, u"MENU");
  field(classKind, u"#32770");
  text(caption);
  std::vector<BYTE> bytes(w.size() * 2);
  memcpy(bytes.data(), w.data(), bytes.size());
  return bytes;
}

TEST_F(PageTest, CaptionsComeFromEveryTemplateFormUnlessSet) {
  for (bool extended : {false, true}) {
    for (int menuKind : {0, 1, 2}) {
      for (int classKind : {0, 1, 2}) {
        const std::vector<BYTE> t = HandTemplate(extended, menuKind, classKind, u"婚纱摄影");
        CKTPropertyPage p;
        // The bytes are declared before the page, so they are still there when the page goes away.
        p.SetTemplate(t.data(), t.size());
        ASSERT_TRUE(p.LoadTemplateInfo()) << extended << menuKind << classKind;
        EXPECT_EQ(p.GetCaption(), CString("婚纱摄影")) << extended << menuKind << classKind;
        // The 40 units become 60 pixels with a base unit of 6 x 12: 40 * 6 / 4 across and 40 * 12
        // / 8 down.
        EXPECT_EQ(p.GetPageSize(), CSize(60, 60));
        // A caption set from code wins: loading the template again must not overwrite it.
        p.SetCaption("已设置");
        ASSERT_TRUE(p.LoadTemplateInfo());
        EXPECT_EQ(p.GetCaption(), CString("已设置"));
      }
    }
  }
}

TEST_F(PageTest, AMissingOrDamagedTemplateFails) {
  CKTPropertyPage missing(31999);
  EXPECT_FALSE(missing.LoadTemplateInfo());
  EXPECT_FALSE(missing.CreatePage(CWnd::FromHandle(parent)));
  std::vector<BYTE> t = HandTemplate(true, 2, 2, u"婚纱摄影");
  // Six bytes are three words: the terminator and the last two of the four characters. A reader
  // reaches the end of the data before it finds the end of the string.
  t.resize(t.size() - 6);  // the caption cut short
  CKTPropertyPage damaged;
  damaged.SetTemplate(t.data(), t.size());
  EXPECT_FALSE(damaged.LoadTemplateInfo());
  EXPECT_FALSE(damaged.CreatePage(CWnd::FromHandle(parent)));
  EXPECT_EQ(damaged.m_hWnd, nullptr);
}

// Pages in a sheet: the two border styles seen on the screen.
class PageBorderTest : public SheetFixture {
 protected:
  void TearDown() override {
    if (sheet && sheet->m_hWnd) sheet->DestroyWindow();
    sheet.reset();
    SheetFixture::TearDown();
  }
  std::unique_ptr<TestSheet> sheet;
};

TEST_F(PageBorderTest, TheBottomLineAndTheFrameAreDrawnRoundThePage) {
  for (int style : {ktPageBorderBottomLine, ktPageBorderFrame}) {
    TestPage page(150, 120, "边框");
    sheet = std::make_unique<TestSheet>("边框", CWnd::FromHandle(parent));
    sheet->AddPage(&page);
    // Set before Create, so the page's window is made with the border and the sheet allows for it.
    sheet->SetPageBorderStyle(style);
    ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
    CRect rcWindow, rcClient;
    page.GetWindowRect(rcWindow);
    page.GetClientRect(rcClient);
    const CSize extent = CKTPropertySheet::GetPageBorderExtent(style);
    EXPECT_EQ(rcWindow.Size() - rcClient.Size(), extent) << style;
    // Handles the waiting messages so the windows are painted, then has the whole screen composed
    // again; the pixels are read from that result.
    wmtest::Pump();
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    // Pixels in the page's window coordinates.
    auto At = [&](int x, int y) {
      auto surface = platform::ScreenSurface();
      return surface->ToColor(surface->Get(rcWindow.left + x, rcWindow.top + y));
    };
    const int h = rcWindow.Height();
    if (style == ktPageBorderBottomLine) {
      // The line is two rows at the bottom of the window, shadow above highlight. The row above
      // them, h - 3, already belongs to the page.
      EXPECT_EQ(At(20, h - 2), ToolkitColor(COLOR_BTNSHADOW));
      EXPECT_EQ(At(20, h - 1), ToolkitColor(COLOR_BTNHIGHLIGHT));
      EXPECT_NE(At(20, h - 3), ToolkitColor(COLOR_BTNSHADOW));
    } else {
      // A sunken edge: shadow at the outer top, highlight at the outer bottom.
      EXPECT_EQ(At(20, 0), ::GetSysColor(COLOR_BTNSHADOW));
      EXPECT_EQ(At(20, h - 1), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      EXPECT_EQ(At(0, 20), ::GetSysColor(COLOR_BTNSHADOW));
    }
    // The page is a local of this loop pass, so the sheet that points to it has to go first.
    sheet->DestroyWindow();
    sheet.reset();
  }
}

}  // namespace
}  // namespace sheettest
