// The tooltip context's settings and getters, the kinds SetStyle accepts,
// the tool records hosts fill in, the owner-drawn background, and the
// standard kind's answer to TTM_WINDOWFROMPOINT.
#include <cstdlib>

#include "toolkit/commandbars/tests/tooltip_fixture.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/foundation/resource_manager.h"

namespace tiptest {
namespace {

// A new context has settings and fonts but no tooltip window; that is made later, when a message
// needs it.
TEST(ToolTipContext, StartsWithTheDefaultLookAndTheStatusFont) {
  TestContext context;
  EXPECT_EQ(context.GetStyle(), CKTToolTipContext::kindStandard);
  EXPECT_EQ(context.GetToolTipStyle(), static_cast<DWORD>(TTS_NOPREFIX));
  // Half the screen's width, so a screen 1920 pixels wide gives 960.
  EXPECT_EQ(context.GetMaxTipWidth(), ::GetSystemMetrics(SM_CXSCREEN) / 2);
  EXPECT_FALSE(context.IsShowImage());
  EXPECT_TRUE(context.IsBalloonStyleSupported());  // common controls 6.0 here
  EXPECT_EQ(context.Window(), nullptr);

  NONCLIENTMETRICS ncm{};
  // SystemParametersInfo fails unless the structure's size is filled in first.
  ncm.cbSize = sizeof(ncm);
  ASSERT_TRUE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
  LOGFONT normal{}, bold{};
  ASSERT_TRUE(context.GetFont()->GetLogFont(&normal));
  ASSERT_TRUE(context.BoldFont()->GetLogFont(&bold));
  // Face and height come from the system's status font, the character set from the resource
  // manager. The normal and bold fonts differ only in the weight checked after the loop.
  for (const LOGFONT* lf : {&normal, &bold}) {
    EXPECT_STREQ(lf->lfFaceName, ncm.lfStatusFont.lfFaceName);
    EXPECT_EQ(lf->lfHeight, ncm.lfStatusFont.lfHeight);
    EXPECT_EQ(lf->lfCharSet, GetResourceManager()->GetCharSet());
  }
  EXPECT_EQ(normal.lfWeight, FW_NORMAL);
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
}

// A colour is looked up in order: the caller's own if set, then the look's default, then the
// system info colour. The resource look changes the default for text only, so the background stays
// COLOR_INFOBK.
TEST(ToolTipContext, ColoursFallBackToTheInfoColoursAndTheResourceLooksGrey) {
  TestContext context;
  EXPECT_EQ(context.GetTipBkColor(), ToolkitColor(COLOR_INFOBK));
  EXPECT_EQ(context.GetTipTextColor(), ToolkitColor(COLOR_INFOTEXT));
  context.ModifyToolTipStyle(0, KT_TTS_RESOURCELOOK);
  EXPECT_EQ(context.GetTipTextColor(), RGB(76, 76, 76));
  EXPECT_EQ(context.GetTipBkColor(), ToolkitColor(COLOR_INFOBK));
  context.SetTipTextColor(RGB(1, 2, 3));
  context.SetTipBkColor(RGB(4, 5, 6));
  EXPECT_EQ(context.GetTipTextColor(), RGB(1, 2, 3));
  EXPECT_EQ(context.GetTipBkColor(), RGB(4, 5, 6));
  // The value -1 is no RGB colour and stands for "not set", so this brings the default background
  // back.
  context.SetTipBkColor(static_cast<COLORREF>(-1));
  EXPECT_EQ(context.GetTipBkColor(), ToolkitColor(COLOR_INFOBK));
}

TEST(ToolTipContext, KindsSetTheirStyleFlagsAndBalloonsNeedCommonControls580) {
  TestContext context;
  // One context takes all the steps, so each kind has to clear the look bits of the one before.
  // Owner-drawn gives 0x3000 plus TTS_NOPREFIX (0x02); the resource look then has to give 0x4002,
  // not 0x7002.
  struct Step {
    int kind;
    DWORD flags;
  } steps[] = {
      {CKTToolTipContext::kindOwnerDrawn, 0x3002},   {CKTToolTipContext::kindResourceLook, 0x4002},
      {CKTToolTipContext::kindThemeGradient, 0x0002}, {CKTToolTipContext::kindResourceLook, 0x4002},
      {CKTToolTipContext::kindStandard, 0x0002},
  };
  for (const Step& s : steps) {
    context.SetStyle(s.kind);
    EXPECT_EQ(context.GetStyle(), s.kind);
    EXPECT_EQ(context.GetToolTipStyle(), s.flags) << s.kind;
  }
  // The look bits follow the kind; a caller's other flags stay.
  context.ModifyToolTipStyle(TTS_NOPREFIX, TTS_NOANIMATE | KT_TTS_RAISEDBORDER);
  // The raised border counts as a look bit and is dropped by the new kind, while TTS_NOANIMATE
  // stays. TTS_NOPREFIX was removed by the call above and does not come back.
  context.SetStyle(CKTToolTipContext::kindResourceLook);
  EXPECT_EQ(context.GetToolTipStyle(), static_cast<DWORD>(TTS_NOANIMATE | KT_TTS_RESOURCELOOK));
  context.SetStyle(CKTToolTipContext::kindStandard);

  struct Case {
    DWORD version;
    bool accepted;
  } cases[] = {{0x40000, false}, {0x50040, false}, {0x50050, true}, {0x60000, true}};
  // The version is set before the kind, since SetStyle checks it. A refused balloon leaves the
  // context at kind 0, where it started.
  for (const Case& c : cases) {
    TestContext balloon;
    balloon.SetComCtlVersion(c.version);
    EXPECT_EQ(balloon.IsBalloonStyleSupported(), c.accepted) << std::hex << c.version;
    balloon.SetStyle(CKTToolTipContext::kindBalloon);
    EXPECT_EQ(balloon.GetStyle(), c.accepted ? 1 : 0) << std::hex << c.version;
  }
}

TEST(ToolTipContext, ToolRecordsTakeHeapCopiesByTheirSize) {
  CKTImageManager images;
  // In the 32-bit layout the record takes 40 bytes up to the text pointer, and lParam brings it to
  // 44. Below 40 nothing is written. The extension is filled only at exactly 44, so 48 bytes get
  // the plain fields alone. Title and description are copied together or not at all: if either is
  // empty or null both stay null, but the image manager is still set.
  struct Case {
    const char* what;
    UINT cbSize;
    bool extension;
    const char* title;
    const char* description;
    bool filled;
    bool copies;   // title and description copied
    bool manager;  // the image manager set
  } cases[] = {
      {"too small", 39, true, "标题", "说明", false, false, false},
      {"plain record", 40, true, "标题", "说明", true, false, false},
      {"extended", 44, true, "标题", "说明", true, true, true},
      {"extended without title", 44, true, "", "说明", true, false, true},
      {"extended without description", 44, true, "标题", "", true, false, true},
      {"extended, null title", 44, true, nullptr, "说明", true, false, true},
      {"44 bytes without extension", 44, false, "标题", "说明", true, false, false},
      {"48 bytes", 48, true, "标题", "说明", true, false, false},
  };
  for (const Case& c : cases) {
    CKTToolTipExtension ext{};
    TOOLINFO ti{};
    ti.cbSize = c.cbSize;
    // The extension belongs to the caller and is reached through lParam; without it there is
    // nowhere to put the title, description or manager.
    if (c.extension) ti.lParam = reinterpret_cast<LPARAM>(&ext);
    char text[] = "会员卡...";
    CKTToolTipContext::FillInToolInfoEx(&ti, reinterpret_cast<HWND>(0x1234), CRect(1, 2, 3, 4), 77, text, c.title,
                                        c.description, &images);
    // The record starts zeroed, so a window handle in it shows that it was filled.
    EXPECT_EQ(ti.hwnd != nullptr, c.filled) << c.what;
    if (c.filled) {
      EXPECT_EQ(ti.uId, 77u);
      EXPECT_EQ(CRect(ti.rect), CRect(1, 2, 3, 4));
      ASSERT_NE(ti.lpszText, nullptr);
      EXPECT_NE(ti.lpszText, text) << c.what;  // a copy
      EXPECT_STREQ(ti.lpszText, "会员卡...");
    } else {
      EXPECT_EQ(ti.lpszText, nullptr);
    }
    EXPECT_EQ(ext.pszTitle != nullptr, c.copies) << c.what;
    EXPECT_EQ(ext.pszDescription != nullptr, c.copies) << c.what;
    if (c.copies) {
      EXPECT_STREQ(ext.pszTitle, c.title);
      EXPECT_NE(ext.pszTitle, c.title);
      EXPECT_STREQ(ext.pszDescription, c.description);
    }
    EXPECT_EQ(ext.pImageManager, c.manager ? &images : nullptr) << c.what;
    // The copies belong to the caller and are released with free. Pointers that were not filled
    // are still null, which free accepts.
    free(ti.lpszText);
    free(ext.pszTitle);
    free(ext.pszDescription);
  }
  // The text callback and resource ids are no heap texts: kept as they are.
  for (LPCSTR special : {static_cast<LPCSTR>(LPSTR_TEXTCALLBACKA), static_cast<LPCSTR>(MAKEINTRESOURCEA(5))}) {
    // These values only look like pointers: one is -1, the other the number 5. Copying them as
    // strings would read from an invalid address, and they must not be freed.
    TOOLINFO ti{};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    CKTToolTipContext::FillInToolInfo(&ti, reinterpret_cast<HWND>(0x1234), CRect(), 1, special);
    EXPECT_EQ(ti.lpszText, special);
  }
  CKTToolTipContext::FillInToolInfo(nullptr, nullptr, CRect(), 1, "x");  // nothing to fill
}

// A 32-bit memory DC for the background's pixels.
class PaintDC {
 public:
  // Prefills the bitmap with RGB(9,9,9), a colour the tests do not expect from the drawing, so an
  // untouched pixel can be recognised.
  PaintDC(int cx, int cy) {
    LPBYTE bits = nullptr;
    bitmap_ = CreateBitmap32(nullptr, cx, cy, &bits);
    dc_.CreateCompatibleDC(nullptr);
    old_ = ::SelectObject(dc_.m_hDC, bitmap_);
    dc_.FillSolidRect(0, 0, cx, cy, RGB(9, 9, 9));
  }
  // The old bitmap is selected back first, because GDI does not delete one that is still selected
  // into a DC.
  ~PaintDC() {
    ::SelectObject(dc_.m_hDC, old_);
    ::DeleteObject(bitmap_);
  }
  CDC* operator->() { return &dc_; }
  CDC* get() { return &dc_; }
  COLORREF At(int x, int y) { return dc_.GetPixel(x, y); }

 private:
  CDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Shift 0 gives red, 8 green and 16 blue. RGB(201,217,239) is stored as 0xEFD9C9, so a shift of 8
// yields 0xD9 = 217.
int Channel(COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

TEST(ToolTipContextPaint, DrawsThePlainTheRaisedAndTheResourceLook) {
  ASSERT_FALSE(GetResourceImages()->IsValid());  // no resource images: the default colours
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  struct Case {
    const char* what;
    DWORD flags;
    COLORREF back;  // -1: the default
    COLORREF top, left, bottom, right, inside, text;
  } cases[] = {
      {"plain", 0, static_cast<COLORREF>(-1), black, black, black, black, ToolkitColor(COLOR_INFOBK),
       ToolkitColor(COLOR_INFOTEXT)},
      {"plain, own colour", 0, RGB(200, 220, 240), black, black, black, black, RGB(200, 220, 240),
       ToolkitColor(COLOR_INFOTEXT)},
      {"raised", KT_TTS_RAISEDBORDER, static_cast<COLORREF>(-1), face, face, black, black, ToolkitColor(COLOR_INFOBK),
       ToolkitColor(COLOR_INFOTEXT)},
  };
  // Right and bottom are exclusive: the last column drawn is 41 and the last row 22. Column 42
  // must keep the prefilled colour. The offset from the origin shows that drawing follows the
  // rectangle.
  const CRect rc(2, 3, 42, 23);
  for (const Case& c : cases) {
    TestContext context;
    context.ModifyToolTipStyle(0, c.flags);
    context.SetTipBkColor(c.back);
    PaintDC dc(50, 30);
    context.DrawBackground(dc.get(), rc);
    EXPECT_EQ(dc.At(20, rc.top), c.top) << c.what;
    EXPECT_EQ(dc.At(rc.left, 12), c.left) << c.what;
    EXPECT_EQ(dc.At(20, rc.bottom - 1), c.bottom) << c.what;
    EXPECT_EQ(dc.At(rc.right - 1, 12), c.right) << c.what;
    EXPECT_EQ(dc.At(20, 12), c.inside) << c.what;
    EXPECT_EQ(dc.At(rc.right, 12), RGB(9, 9, 9)) << c.what;  // nothing outside
    // The background call also leaves the text colour selected in the DC, ready for the text drawn
    // after it.
    EXPECT_EQ(dc->GetTextColor(), c.text) << c.what;
  }

  // The resource-image look: white at the top to RGB(201,217,239) at the
  // bottom, in a grey frame, with grey text.
  TestContext context;
  context.SetStyle(CKTToolTipContext::kindResourceLook);
  PaintDC dc(50, 30);
  context.DrawBackground(dc.get(), rc);
  const COLORREF grey = RGB(118, 118, 118);
  for (POINT p : {POINT{20, rc.top}, POINT{rc.left, 12}, POINT{20, rc.bottom - 1}, POINT{rc.right - 1, 12}})
    EXPECT_EQ(dc.At(p.x, p.y), grey) << p.x << "," << p.y;
  // Samples rows 4 and 21, just inside the frame, and row 12 between them.
  COLORREF top = dc.At(20, rc.top + 1), bottom = dc.At(20, rc.bottom - 2), middle = dc.At(20, 12);
  EXPECT_GE(Channel(top, 0), 250);
  EXPECT_GE(Channel(top, 16), 250);
  // The sampled row is not the exact end of the gradient. Red falls from 255 to 201 over about 20
  // rows, nearly 3 a row, so 6 allows for two rows; blue changes by less than 1 a row and gets a
  // tighter limit.
  EXPECT_NEAR(Channel(bottom, 0), 201, 6);
  EXPECT_NEAR(Channel(bottom, 8), 217, 6);
  EXPECT_NEAR(Channel(bottom, 16), 239, 4);
  // A middle strictly between the ends shows a gradual change, not two flat areas.
  EXPECT_LT(Channel(middle, 0), Channel(top, 0));
  EXPECT_GT(Channel(middle, 0), Channel(bottom, 0));
  EXPECT_EQ(dc->GetTextColor(), RGB(76, 76, 76));
}

// A child window that asks tooltips to treat it as its parent, or not.
class ParentedChild : public CWnd {
 public:
  // Read whenever the message arrives, so a test can change the answer between queries without
  // making a new window.
  LRESULT answer = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KT_TOOLTIPPARENT) return answer;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

using StandardToolTip = ToolTipFixture;

TEST_F(StandardToolTip, NamesTheParentOfAChildThatAsksForIt) {
  ToolHost& host = MakeHost(100, 100, 400, 200);
  ParentedChild child;
  ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &host,
                             1));
  ParentedChild popup;  // not a child: its own answer does not count
  ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), "popup", WS_POPUP | WS_VISIBLE, 600, 100, 100, 50, nullptr,
                             nullptr));
  CKTToolTipContext::CStandardToolTip tip;
  ASSERT_TRUE(tip.Create(&host, TTS_ALWAYSTIP));
  // Only an answer of exactly 1 hands the point to the parent; 2 is treated like 0. The popup
  // shows that the question counts for child windows only, as its answer of 1 changes nothing.
  struct Case {
    const char* what;
    LRESULT answer;
    POINT screen;
    HWND expect;
  } cases[] = {
      {"child answering 1", 1, {130, 130}, host.m_hWnd},
      {"child answering 0", 0, {130, 130}, child.m_hWnd},
      {"child answering 2", 2, {130, 130}, child.m_hWnd},
      {"host itself", 1, {300, 200}, host.m_hWnd},
      {"top-level window answering 1", 1, {650, 120}, popup.m_hWnd},
  };
  for (const Case& c : cases) {
    child.answer = c.answer;
    popup.answer = c.answer;
    // A copy, because the message takes a pointer to a point that can be written to.
    POINT pt = c.screen;
    EXPECT_EQ(reinterpret_cast<HWND>(tip.SendMessage(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&pt))), c.expect)
        << c.what;
  }
  tip.DestroyWindow();
  popup.DestroyWindow();
  child.DestroyWindow();
}

TEST_F(StandardToolTip, RelaysOverAParentedChildReachTheHostsTool) {
  ToolHost& host = MakeHost(100, 100, 400, 60);
  ParentedChild child;
  child.answer = 1;
  // The child lies wholly within the host's first tool, so the cursor is over both at once.
  ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "edit", WS_CHILD | WS_VISIBLE, CRect(12, 12, 58, 48), &host, 1));
  // The host's point (20,20) is (8,8) in the child, as 20 - 12 = 8. The relayed event must
  // therefore have its coordinates converted as well as its window replaced, or the control would
  // look for the tool in the wrong place.
  MSG msg = MessageAt(child.m_hWnd, WM_MOUSEMOVE, host, POINT{20, 20});
  ctx->FilterToolTipMessage(&host, &msg, TRUE);
  std::vector<TipCall> relays = Calls(TTM_RELAYEVENT);
  ASSERT_EQ(relays.size(), 1u);
  EXPECT_EQ(relays[0].relayed.hwnd, host.m_hWnd);
  EXPECT_EQ(relays[0].relayed.lParam, MAKELPARAM(20, 20));  // in the host's client coordinates
  child.DestroyWindow();
}

}  // namespace
}  // namespace tiptest
