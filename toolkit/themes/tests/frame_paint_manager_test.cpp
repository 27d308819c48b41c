// The frame painters: the window region, the border columns, the caption
// images, icon and text, the caption buttons, the caption font, the icon
// chain, and the system-colour painter with its markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/color_contrast.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/markup_device_context.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/themes/tests/frame_hook_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {



// The frame painter's border drawing on a layout the test makes.
class BorderPainter : public CKTFramePaintManager {
 public:
  using CKTFramePaintManager::CKTFramePaintManager;
  using CKTFramePaintManager::DrawBorders;
  using CKTFramePaintManager::FrameLayout;
};

using FramePainter = FrameHookFixture;

TEST_F(FramePainter, TheRegionRoundsTheTopAndTheBottomOnlyBesideAStatusBarWithAWideBorder) {
  MakeFrame(200, 100);
  Attach();
  ASSERT_EQ(hook->GetBorderWidth(), 4);
  HRGN hRgn = Painter()->CalcFrameRegion(hook, 200, 100);
  // Inside and outside the corners.
  EXPECT_FALSE(::PtInRegion(hRgn, 3, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, 4, 0));
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 3));
  EXPECT_TRUE(::PtInRegion(hRgn, 0, 4));
  EXPECT_TRUE(::PtInRegion(hRgn, 0, 99));
  EXPECT_TRUE(::PtInRegion(hRgn, 199, 99));
  ::DeleteObject(hRgn);
  std::vector<RECT> rects = CKTFramePaintManager::GetRegionRects(200, 100, FALSE);
  ASSERT_EQ(rects.size(), 6u);
  EXPECT_EQ(CRect(rects.front()), CRect(4, 0, 196, 1));
  EXPECT_EQ(CRect(rects.back()), CRect(0, 96, 200, 100));

  AddStatusBar(20);
  ASSERT_TRUE(hook->HasStatusBar());
  hRgn = Painter()->CalcFrameRegion(hook, 200, 100);
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 99));
  EXPECT_FALSE(::PtInRegion(hRgn, 3, 99));
  EXPECT_TRUE(::PtInRegion(hRgn, 4, 99));
  EXPECT_FALSE(::PtInRegion(hRgn, 199, 97));
  ::DeleteObject(hRgn);
  rects = CKTFramePaintManager::GetRegionRects(200, 100, TRUE);
  ASSERT_EQ(rects.size(), 8u);
  EXPECT_EQ(CRect(rects.back()), CRect(4, 99, 196, 100));

  // Maximized: no region.
  frame->ModifyStyle(0, WS_MAXIMIZE);
  EXPECT_EQ(Painter()->CalcFrameRegion(hook, 200, 100), nullptr);
}

TEST_F(FramePainter, ABorderOfThreeKeepsTheBottomSquareAndDrawsNoBottomCorners) {
  // A dialog frame: the border is 3 pixels.
  MakeFrame(200, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  Attach();
  ASSERT_EQ(hook->GetBorderWidth(), 3);
  AddStatusBar(20);
  HRGN hRgn = Painter()->CalcFrameRegion(hook, 200, 100);
  EXPECT_TRUE(::PtInRegion(hRgn, 0, 99));
  ::DeleteObject(hRgn);
  Clear();
  Painter()->DrawFrame(&dc, hook);
  const CSize sz = FrameSize();
  EXPECT_NE(At(1, sz.cy - 1), FrameFill("FRAMEBOTTOMLEFT", 0, 2));
  EXPECT_NE(At(2, sz.cy - 3), FrameFill("FRAMEBOTTOMLEFT", 0, 2));
}

TEST_F(FramePainter, BorderColumnsForWidthsOneToFiveFlatAndNot) {
  MakeFrame(200, 100);
  Attach();
  BorderPainter painter(theme);
  painter.RefreshMetrics();
  const COLORREF* c = painter.m_clrActiveBorder;
  // Columns from the left edge, by width and layout: the colour index of
  // each of the first five columns (-1 untouched).
  struct Row {
    int width;
    BOOL flat;
    int columns[5];
  } rows[] = {
      {1, FALSE, {0, -1, -1, -1, -1}}, {2, FALSE, {0, 1, -1, -1, -1}}, {3, FALSE, {0, 1, 2, -1, -1}},
      {4, FALSE, {0, 1, 2, 3, -1}},    {5, FALSE, {0, 1, 2, 3, 3}},    {1, TRUE, {0, -1, -1, -1, -1}},
      {2, TRUE, {0, 1, -1, -1, -1}},   {3, TRUE, {0, 1, 3, -1, -1}},   {4, TRUE, {0, 1, 2, 3, -1}},
      {5, TRUE, {0, 1, 2, 2, 3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.width) + (r.flat ? " flat" : ""));
    BorderPainter::FrameLayout l{};
    l.rcWindow = CRect(0, 0, 100, 80);
    l.nBorderCols = r.width;
    l.nBottom = r.width;
    l.nBorder = r.width;
    l.nCaption = 20;
    l.pColors = c;
    Clear();
    painter.DrawBorders(&dc, hook, l, r.flat);
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(At(x, 40), r.columns[x] < 0 ? kWhite : c[r.columns[x]]) << "left column " << x;
      EXPECT_EQ(At(99 - x, 40), r.columns[x] < 0 ? kWhite : c[r.columns[x]]) << "right column " << x;
    }
    // Nothing in the caption; the outer bottom line in colour 0.
    EXPECT_EQ(At(0, 10), kWhite);
    EXPECT_EQ(At(50, 79), c[0]);
  }
}

TEST_F(FramePainter, CaptionImagesByActivityIconAndText) {
  MakeFrame(300, 180);
  Attach();
  frame->SetWindowText("WWWW");
  // A small icon of one colour.
  LPBYTE bits = nullptr;
  (void)bits;
  HICON hIcon = ::CreateIcon(nullptr, 16, 16, 1, 32, nullptr, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  std::vector<DWORD> pixels(16 * 16, 0xFF3060A0);
  info.hbmColor = ::CreateBitmap(16, 16, 1, 32, pixels.data());
  std::vector<BYTE> mask(16 * 16 / 8, 0);
  info.hbmMask = ::CreateBitmap(16, 16, 1, 1, mask.data());
  if (hIcon) ::DestroyIcon(hIcon);
  hIcon = ::CreateIconIndirect(&info);
  ::SendMessage(frame->GetSafeHwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));

  const int capH = hook->GetCaptionHeight();
  ASSERT_EQ(capH, 26);
  Clear();
  Painter()->DrawFrame(&dc, hook);
  // Centre strip between the corner images, active frame 0.
  EXPECT_EQ(At(150, 0), FrameBorder("FRAMETOPCENTER", 0, 2));
  EXPECT_EQ(At(150, 12), FrameFill("FRAMETOPCENTER", 0, 2));
  EXPECT_EQ(At(1, 12), FrameFill("FRAMETOPLEFT", 0, 2));
  EXPECT_EQ(At(297, 12), FrameFill("FRAMETOPRIGHT", 0, 2));
  // The icon at x = 7, from row (26 - 3 - 16 - 1) / 2 + 3 = 6.
  EXPECT_EQ(At(7, 6), RGB(0x30, 0x60, 0xA0));
  EXPECT_EQ(At(22, 21), RGB(0x30, 0x60, 0xA0));
  EXPECT_NE(At(6, 6), RGB(0x30, 0x60, 0xA0));
  // The text starts after the icon (SM_CXSMICON + 12 = 28).
  const COLORREF text = Painter()->m_clrActiveCaptionText;
  int nFirstText = -1;
  for (int x = 0; x < 150 && nFirstText < 0; ++x)
    for (int y = 4; y < capH - 3; ++y)
      if (At(x, y) == text) {
        nFirstText = x;
        break;
      }
  EXPECT_GE(nFirstText, 28);
  EXPECT_LT(nFirstText, 40);

  // Inactive: frame 1 of every caption image (the frame kept itself
  // active while it held the activation).
  frame->m_nFlags &= ~WF_STAYACTIVE;
  ::SendMessage(frame->GetSafeHwnd(), WM_NCACTIVATE, FALSE, 0);
  ASSERT_FALSE(hook->IsActive());
  Clear();
  Painter()->DrawFrame(&dc, hook);
  EXPECT_EQ(At(150, 12), FrameFill("FRAMETOPCENTER", 1, 2));
  EXPECT_EQ(At(1, 12), FrameFill("FRAMETOPLEFT", 1, 2));
  ::SendMessage(frame->GetSafeHwnd(), WM_SETICON, ICON_SMALL, 0);
  ::DestroyIcon(hIcon);
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
}

TEST_F(FramePainter, GlyphSizeByButtonWidthAndFacesByState) {
  CKTFramePaintManager* painter = theme->GetFramePaintManager();
  struct Row {
    const char* name;
    int width;
    int id;
    BOOL selected, pressed, active;
    const char* glyph;
    int glyphFrame;
    const char* face;  // null: no face
    int faceFrame;
  } rows[] = {
      {"27 wide", 27, SC_CLOSE, FALSE, FALSE, TRUE, "FRAMECAPTIONCLOSE23", 0, nullptr, 0},
      {"26 wide", 26, SC_CLOSE, FALSE, FALSE, TRUE, "FRAMECAPTIONCLOSE17", 0, nullptr, 0},
      {"14 wide", 14, SC_CLOSE, FALSE, FALSE, TRUE, "FRAMECAPTIONCLOSE13", 0, nullptr, 0},
      {"hot", 26, SC_CLOSE, TRUE, FALSE, TRUE, "FRAMECAPTIONCLOSE17", 1, "FRAMECAPTIONCLOSEBUTTON", 0},
      {"pressed", 26, SC_CLOSE, TRUE, TRUE, TRUE, "FRAMECAPTIONCLOSE17", 2, "FRAMECAPTIONCLOSEBUTTON", 1},
      {"pressed, mouse away", 26, SC_CLOSE, FALSE, TRUE, TRUE, "FRAMECAPTIONCLOSE17", 1, "FRAMECAPTIONCLOSEBUTTON",
       0},
      {"inactive and hot", 26, SC_CLOSE, TRUE, FALSE, FALSE, "FRAMECAPTIONCLOSE17", 3, "FRAMECAPTIONCLOSEBUTTON", 0},
      {"minimize: the shared face", 26, SC_MINIMIZE, TRUE, FALSE, TRUE, "FRAMECAPTIONMINIMIZE17", 1,
       "FRAMECAPTIONBUTTON", 0},
      {"maximize", 26, SC_MAXIMIZE, FALSE, FALSE, TRUE, "FRAMECAPTIONMAXIMIZE17", 0, nullptr, 0},
      {"any other id: restore", 26, 1234, FALSE, FALSE, TRUE, "FRAMECAPTIONRESTORE17", 0, nullptr, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Clear();
    const CRect rc(10, 10, 10 + r.width, 36);
    painter->DrawFrameCaptionButton(&dc, rc, r.id, r.selected, r.pressed, r.active);
    EXPECT_EQ(At(rc.CenterPoint().x, rc.CenterPoint().y), FrameFill(r.glyph, r.glyphFrame, 5));
    // Beside the glyph: the face's middle, or nothing.
    EXPECT_EQ(At(rc.left + 2, rc.CenterPoint().y), r.face ? FrameFill(r.face, r.faceFrame, 2) : kWhite);
    // The face's magenta corner stays transparent.
    EXPECT_EQ(At(rc.left, rc.top), kWhite);
  }
}

TEST_F(FramePainter, PrefixTitleCaptionsDrawTheTitleInItsOwnColour) {
  MakeFrame(300, 180, WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_PREFIXTITLE);
  Attach();
  frame->SetTitle("TAMS");
  CKTFramePaintManager* painter = Painter();
  const COLORREF text = painter->m_clrActiveCaptionText, title = painter->m_clrActiveTitle;
  auto count = [this](COLORREF clr, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = 0; y < 30; ++y) n += At(x, y) == clr;
    return n;
  };
  struct Row {
    const char* name;
    const char* caption;
    DWORD exStyle;
    BOOL active;
    bool twoColours;
  } rows[] = {
      {"document and title", "WWWWWWWW - TAMS", 0, TRUE, true},
      {"inactive: one colour", "WWWWWWWW - TAMS", 0, FALSE, false},
      {"not ending with the title", "WWWWWWWW - TAMS Studio", 0, TRUE, false},
      {"right to left", "WWWWWWWW - TAMS", WS_EX_LAYOUTRTL, TRUE, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    frame->SetWindowText(r.caption);
    frame->ModifyStyleEx(WS_EX_LAYOUTRTL, r.exStyle);
    Clear();
    painter->DrawCaptionText(&dc, CRect(0, 0, 300, 30), frame, r.active);
    const COLORREF first = r.active ? text : painter->m_clrInactiveCaptionText;
    EXPECT_GT(count(first, 0, 300), 0);
    if (r.twoColours) {
      EXPECT_GT(count(title, 0, 300), 0);
      // The title after the document's text.
      int nLastText = 0, nFirstTitle = 300;
      for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 30; ++y) {
          if (At(x, y) == text) nLastText = std::max(nLastText, x);
          if (At(x, y) == title) nFirstTitle = std::min(nFirstTitle, x);
        }
      EXPECT_LT(nLastText, nFirstTitle);
    } else {
      EXPECT_EQ(count(title, 0, 300), 0);
    }
  }
}

TEST_F(FramePainter, SmallCaptionFontsGrowToElevenPixels) {
  struct Row {
    LONG system, expected;
  } rows[] = {{-9, -11}, {-1, -11}, {-10, -11}, {-12, -12}, {-16, -16}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.system);
    CaptionStandIn::lCaptionFontHeight = r.system;
    CKTFramePaintManager painter(theme);
    painter.RefreshMetrics();
    LOGFONT lf{};
    painter.GetCaptionFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, r.expected);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  }
  CaptionStandIn::lCaptionFontHeight = 0;
}

// ---- The small icon's chain

HICON g_hGetIcon = nullptr;
HICON g_hDragIcon = nullptr;

LRESULT CALLBACK IconWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_GETICON) return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? g_hGetIcon : nullptr);
  if (nMessage == WM_QUERYDRAGICON) return reinterpret_cast<LRESULT>(g_hDragIcon);
  return ::DefWindowProc(hWnd, nMessage, wParam, lParam);
}

TEST_F(FramePainter, TheSmallIconChain) {
  HICON hAnswer = ::LoadIcon(nullptr, IDI_APPLICATION);
  HICON hClass = ::LoadIcon(nullptr, IDI_QUESTION);
  HICON hDrag = ::LoadIcon(nullptr, IDI_WARNING);
  HICON hLogo = ::LoadIcon(nullptr, IDI_WINLOGO);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &IconWindowProc;
  wc.lpszClassName = "FrameIconTest";
  ASSERT_TRUE(::RegisterClassExA(&wc));
  wc.lpszClassName = "FrameIconTestWithIcon";
  wc.hIconSm = hClass;
  ASSERT_TRUE(::RegisterClassExA(&wc));
  struct Row {
    const char* name;
    const char* cls;
    DWORD style, exStyle;
    HICON getIcon, drag;
    HICON expected;
  } rows[] = {
      {"a tool window", "FrameIconTest", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, hAnswer, hDrag, nullptr},
      {"no system menu", "FrameIconTest", WS_OVERLAPPED | WS_CAPTION, 0, hAnswer, hDrag, nullptr},
      {"WM_GETICON", "FrameIconTestWithIcon", WS_OVERLAPPEDWINDOW, 0, hAnswer, hDrag, hAnswer},
      {"the class icon", "FrameIconTestWithIcon", WS_OVERLAPPEDWINDOW, 0, nullptr, hDrag, hClass},
      {"a dialog frame", "FrameIconTest", WS_POPUP | WS_DLGFRAME | WS_SYSMENU, 0, nullptr, hDrag, nullptr},
      {"a modal dialog frame", "FrameIconTest", WS_OVERLAPPEDWINDOW, WS_EX_DLGMODALFRAME, nullptr, hDrag, nullptr},
      {"WM_QUERYDRAGICON", "FrameIconTest", WS_OVERLAPPEDWINDOW, 0, nullptr, hDrag, hDrag},
      {"the stock logo", "FrameIconTest", WS_OVERLAPPEDWINDOW, 0, nullptr, nullptr, hLogo},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    g_hGetIcon = r.getIcon;
    g_hDragIcon = r.drag;
    HWND hWnd = ::CreateWindowExA(r.exStyle, r.cls, "icons", r.style, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(CKTFramePaintManager::GetFrameSmallIcon(CWnd::FromHandle(hWnd)), r.expected);
    ::DestroyWindow(hWnd);
  }
  EXPECT_EQ(CKTFramePaintManager::GetFrameSmallIcon(nullptr), nullptr);
  // The large icon: WM_GETICON (big), else the class icon.
  g_hGetIcon = nullptr;
  HWND hWnd = ::CreateWindowExA(0, "FrameIconTestWithIcon", "icons", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
  EXPECT_EQ(CKTFramePaintManager::GetFrameLargeIcon(CWnd::FromHandle(hWnd)), nullptr);
  ::DestroyWindow(hWnd);
  ::UnregisterClassA("FrameIconTest", nullptr);
  ::UnregisterClassA("FrameIconTestWithIcon", nullptr);
}

// ---- The system-colour painter

class SystemFramePainter : public FrameHookFixture {
 protected:
  void SetUp() override {
    FrameHookFixture::SetUp();
    SetTheme(MakeTheme(ktThemeOffice2003));
    office = nullptr;
  }
};

TEST_F(SystemFramePainter, TheBaseMakesTheSystemPainterWithTheSystemCaptionColours) {
  auto* painter = dynamic_cast<CKTRibbonSystemFrameTheme*>(theme->GetFramePaintManager());
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(theme->GetFramePaintManager(), painter);
  CKTColorManager* colors = GetColorManager();
  EXPECT_EQ(painter->m_clrActiveBorder[0], colors->GetColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(painter->m_clrInactiveBorder[0], colors->GetColor(COLOR_INACTIVECAPTION));
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(painter->m_clrActiveBorder[i], colors->GetColor(COLOR_GRADIENTACTIVECAPTION));
    EXPECT_EQ(painter->m_clrInactiveBorder[i], colors->GetColor(COLOR_GRADIENTINACTIVECAPTION));
  }
  // The caption text colours: the system's where they read on the caption,
  // else dark; the title in the text's colour.
  EXPECT_EQ(painter->m_clrActiveTitle, painter->m_clrActiveCaptionText);
  EXPECT_TRUE(painter->m_clrActiveCaptionText == colors->GetColor(COLOR_CAPTIONTEXT) ||
              platform::RelativeLuminance(painter->m_clrActiveCaptionText) < 0.05);
  EXPECT_TRUE(painter->m_clrInactiveCaptionText == colors->GetColor(COLOR_INACTIVECAPTIONTEXT) ||
              platform::RelativeLuminance(painter->m_clrInactiveCaptionText) < 0.1);
  EXPECT_EQ(painter->m_nFlatFrame, 0);
}

// The frame drawn under the themes that make the system painter: the
// caption's title and its buttons' glyphs, active and inactive, read on the
// caption's face (a contrast of at least 4.5), which is sampled beside
// them.
TEST_F(SystemFramePainter, TheCaptionsTextAndGlyphsReadOnItsFace) {
  constexpr int kWidth = 300;
  for (int nTheme : {ktThemeDefault, ktThemeOffice2003}) {
    SetTheme(MakeTheme(nTheme));
    for (BOOL bActive : {TRUE, FALSE}) {
      SCOPED_TRACE(testing::Message() << "theme " << nTheme << (bActive ? ", active" : ", inactive"));
      if (frame) frame->DestroyWindow();
      delete hook;
      hook = new CKTOffice2007FrameHook;
      MakeFrame(kWidth, 120);
      Attach();
      if (!bActive) {
        frame->m_nFlags &= ~WF_STAYACTIVE;
        ::SendMessage(frame->GetSafeHwnd(), WM_NCACTIVATE, FALSE, 0);
      }
      ASSERT_EQ(hook->IsActive(), bActive);
      Clear();
      Painter()->DrawFrame(&dc, hook);
      const int capH = hook->GetCaptionHeight(), y = capH / 2;
      const COLORREF face = At(kWidth / 2, y);
      const COLORREF text = bActive ? Painter()->m_clrActiveCaptionText : Painter()->m_clrInactiveCaptionText;
      int nText = 0, nGlyph = 0;
      for (int yy = 2; yy < capH - 2; ++yy) {
        for (int x = 20; x < kWidth / 2; ++x) nText += At(x, yy) == text;
        for (int x = kWidth - 24; x < kWidth - 4; ++x)
          nGlyph += platform::ContrastRatio(At(x, yy), face) >= platform::kReadableContrast;
      }
      EXPECT_GE(nText, 10) << "the title is drawn";
      EXPECT_GE(platform::ContrastRatio(text, face), platform::kReadableContrast)
          << std::hex << text << " on " << face;
      EXPECT_GE(nGlyph, 8) << "the close glyph's pixels that read";
    }
  }
}

TEST_F(SystemFramePainter, GlyphSetsByButtonWidthAndFacesByState) {
  CKTFramePaintManager* painter = theme->GetFramePaintManager();
  // The glyphs of an active caption in its text's colour.
  const COLORREF ink = painter->m_clrActiveCaptionText;
  // A close glyph is a cross from the box's corner: the 11-pixel box of a
  // 21-pixel button reaches (15, 15), the 9-pixel one of a 20-pixel button
  // stops at (13, 13).
  Clear();
  painter->DrawFrameCaptionButton(&dc, CRect(0, 0, 21, 21), SC_CLOSE, FALSE, FALSE, TRUE);
  EXPECT_EQ(At(15, 15), ink);
  Clear();
  painter->DrawFrameCaptionButton(&dc, CRect(0, 0, 20, 20), SC_CLOSE, FALSE, FALSE, TRUE);
  EXPECT_EQ(At(9, 9), ink);
  EXPECT_EQ(At(15, 15), kWhite);
  // An unknown id: a hot face only, framed in the caption text colour.
  Clear();
  painter->DrawFrameCaptionButton(&dc, CRect(0, 0, 20, 20), 1234, TRUE, FALSE, TRUE);
  EXPECT_EQ(At(10, 1), ink);
  EXPECT_EQ(At(10, 10), kWhite);
  // Idle with an unknown id: nothing at all.
  Clear();
  painter->DrawFrameCaptionButton(&dc, CRect(0, 0, 20, 20), 1234, FALSE, FALSE, TRUE);
  EXPECT_EQ(At(10, 1), kWhite);
}

// A markup device that notes the lines and rounded frames it draws, in the
// root's coordinates.
class RecordingDevice : public CKTMarkupDeviceContext {
 public:
  RecordingDevice(HDC hDC, std::vector<std::string>* pLog) : CKTMarkupDeviceContext(hDC, hDC), m_pLog(pLog) {}
  void OffsetViewportOrg(POINT pt) override {
    m_origin.x += pt.x;
    m_origin.y += pt.y;
    CKTMarkupDeviceContext::OffsetViewportOrg(pt);
  }
  void DrawLine(int x1, int y1, int x2, int y2, const MARKUP_STROKE_STYLE* pStroke) override {
    char sz[96];
    snprintf(sz, sizeof(sz), "line %d,%d-%d,%d w%d", x1 + m_origin.x, y1 + m_origin.y, x2 + m_origin.x,
             y2 + m_origin.y, pStroke ? pStroke->nThickness : 0);
    m_pLog->push_back(sz);
    CKTMarkupDeviceContext::DrawLine(x1, y1, x2, y2, pStroke);
  }
  void DrawRoundFrame(const RECT& rc, CKTMarkupBrush* pBrush, const CKTMarkupThickness* pThickness,
                      const MARKUP_CORNER_RADII* pRadii) override {
    char sz[96];
    snprintf(sz, sizeof(sz), "round frame r%g", pRadii ? pRadii->dTopLeftHorizontal : 0.0);
    m_pLog->push_back(sz);
    CKTMarkupDeviceContext::DrawRoundFrame(rc, pBrush, pThickness, pRadii);
  }

 private:
  std::vector<std::string>* m_pLog;
  POINT m_origin = {0, 0};
};

std::vector<std::string> RecordMarkup(LPCSTR lpszText, CRect rc) {
  std::vector<std::string> log;
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  CKTMarkupUIElement* pElement = KTMarkupParseText(pContext, lpszText);
  EXPECT_NE(pElement, nullptr) << lpszText;
  if (pElement) {
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 40, 40);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    {
      CKTMarkupDrawingContext dc(new RecordingDevice(hDC, &log));
      pElement->Arrange(rc);
      pElement->Render(&dc);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    KTMarkupReleaseElement(&pElement);
  }
  KTMarkupReleaseContext(&pContext);
  return log;
}

TEST_F(SystemFramePainter, TheGlyphMarkupDrawsTheLinesOfEachSetWithARecordingDevice) {
  using P = CKTRibbonSystemFrameTheme;
  using Log = std::vector<std::string>;
  EXPECT_EQ(RecordMarkup(P::GetGlyphMarkup(SC_CLOSE, TRUE), CRect(0, 0, 11, 11)),
            (Log{"line 0,0-11,11 w2", "line 11,0-0,11 w2"}));
  EXPECT_EQ(RecordMarkup(P::GetGlyphMarkup(SC_CLOSE, FALSE), CRect(0, 0, 9, 9)),
            (Log{"line 0,0-9,9 w2", "line 9,0-0,9 w2"}));
  EXPECT_EQ(RecordMarkup(P::GetGlyphMarkup(SC_MINIMIZE, TRUE), CRect(0, 0, 11, 11)), (Log{"line 0,9-8,9 w3"}));
  EXPECT_EQ(RecordMarkup(P::GetGlyphMarkup(SC_MINIMIZE, FALSE), CRect(0, 0, 9, 9)), (Log{"line 0,8-7,8 w2"}));
  // Maximize: the thick top line inside the one-pixel margin.
  const Log maximize = RecordMarkup(P::GetGlyphMarkup(SC_MAXIMIZE, TRUE), CRect(0, 0, 11, 11));
  ASSERT_FALSE(maximize.empty());
  EXPECT_EQ(maximize[0], "line 0,1-11,1 w3");
  // Restore: the five strokes' lines.
  const Log restore = RecordMarkup(P::GetGlyphMarkup(SC_RESTORE, TRUE), CRect(0, 0, 11, 11));
  ASSERT_GE(restore.size(), 4u);
  EXPECT_EQ(restore[0], "line 3,2-9,2 w2");
  EXPECT_EQ(restore[3], "line 0,5-7,5 w2");
  // The caption background: the rounded frame of radius 5.
  const Log caption = RecordMarkup(P::GetCaptionMarkup(TRUE), CRect(0, 0, 200, 26));
  EXPECT_NE(std::find(caption.begin(), caption.end(), "round frame r5"), caption.end());
}

TEST_F(SystemFramePainter, TheMarkupTextsNameTheSystemColours) {
  using P = CKTRibbonSystemFrameTheme;
  EXPECT_NE(std::string(P::GetCaptionMarkup(TRUE)).find("SystemColors.ActiveCaptionBrush"), std::string::npos);
  EXPECT_NE(std::string(P::GetCaptionMarkup(FALSE)).find("SystemColors.InactiveCaptionBrush"), std::string::npos);
  EXPECT_EQ(std::string(P::GetCaptionMarkup(FALSE)).find("Active"), std::string::npos);
  EXPECT_NE(std::string(P::GetFaceMarkup(TRUE)).find("Black"), std::string::npos);
  EXPECT_NE(std::string(P::GetFaceMarkup(FALSE)).find("ControlLightLightColor"), std::string::npos);
  for (int id : {SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) {
    ASSERT_NE(P::GetGlyphMarkup(id, TRUE), nullptr);
    ASSERT_NE(P::GetGlyphMarkup(id, FALSE), nullptr);
  }
  EXPECT_EQ(P::GetGlyphMarkup(1234, TRUE), nullptr);
  // The caption background renders across the caption.
  MakeFrame(300, 180);
  Attach();
  Clear();
  Painter()->DrawFrame(&dc, hook);
  EXPECT_NE(At(150, 10), kWhite);
  EXPECT_NE(At(3, 10), kWhite);
}

}  // namespace
}  // namespace themetest

namespace themetest {

// Under the ribbon theme, the bottom rows of a status bar the frame hook
// draws into the frame size the frame; elsewhere, and in other themes, the
// bar is client area.
TEST_F(FramePainter, TheRibbonThemesStatusBarSizesTheFrameFromItsBottomRows) {
  SetTheme(MakeTheme(ktThemeRibbon));
  MakeFrame(400, 300);
  Attach();
  CKTStatusBar statusBar;
  ASSERT_TRUE(statusBar.Create(frame));
  CRect rcClient;
  frame->GetClientRect(&rcClient);
  statusBar.MoveWindow(0, rcClient.bottom - 22, rcClient.Width(), 22);
  ASSERT_TRUE(Painter()->m_bStatusBarInFrame);  // the ribbon theme's setting
  ASSERT_TRUE(hook->HasStatusBar());
  CRect rc;
  statusBar.GetWindowRect(&rc);
  ASSERT_TRUE(statusBar.HasGripper());
  // The bar without command bars follows the process's theme.
  const int nPrevious = CKTPaintManager::GetCurrent()->GetCurrentTheme();
  CKTPaintManager::SetTheme(ktThemeRibbon);
  auto hit = [&](int y) { return statusBar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rc.left + 40, y)); };
  EXPECT_EQ(hit(rc.bottom - 1), HTBOTTOM);
  EXPECT_EQ(hit(rc.bottom - 3), HTBOTTOM);
  EXPECT_EQ(hit(rc.bottom - 4), HTCLIENT);
  // A status bar the frame does not draw is the bar's own to the bottom.
  Painter()->m_bStatusBarInFrame = FALSE;
  EXPECT_EQ(hit(rc.bottom - 1), HTCLIENT);
  // In another theme, too.
  Painter()->m_bStatusBarInFrame = TRUE;
  CKTPaintManager::SetTheme(ktThemeOffice2007);
  EXPECT_EQ(hit(rc.bottom - 1), HTCLIENT);
  CKTPaintManager::SetTheme(nPrevious);
  statusBar.DestroyWindow();
}

}  // namespace themetest
