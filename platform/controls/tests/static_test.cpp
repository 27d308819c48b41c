// The static control: SS_NOTIFY clicks and transparency to the mouse
// otherwise, images, the parent's brush (a hollow one shows the parent
// through), and the filled and framed shapes.
#include "platform/controls/tests/dialog_fixture.h"

using namespace dlgtest;

namespace {

class StaticTest : public DialogTest {
 protected:
  // Creates the parent after the base fixture is ready. The callback reads brush_ on each message,
  // so a test can change how the parent answers after its controls exist.
  void SetUp() override {
    DialogTest::SetUp();
    parent_ = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                   [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
                     if (m == WM_COMMAND) Commands().push_back({nullptr, LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l)});
                     // While brush_ is null the colour request isn't answered here, and the
                     // control ends up with the default background.
                     if (m == WM_CTLCOLORSTATIC && brush_) {
                       SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
                       *r = reinterpret_cast<LRESULT>(brush_);
                       return true;
                     }
                     return false;
                   });
  }
  // Every control gets the same 100 by 30 box at (10, 10); a test that needs two of them at once
  // for the mouse has to move one.
  HWND Static(DWORD style, const char16_t* text = u"标签", int id = 200) {
    return CreateWindowExW(0, u"Static", text, WS_CHILD | WS_VISIBLE | style, 10, 10, 100, 30, parent_,
                           reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
  }
  // The control printed over a blue background.
  COLORREF Printed(HWND s, int x, int y) {
    // Prints the control into a bitmap of its own size and returns one pixel. Blue in the result
    // means that the control painted nothing at that point.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 100, 30);
    HGDIOBJ old = SelectObject(mem, bm);
    RECT all{0, 0, 100, 30};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(mem, &all, blue);
    // The brush was passed to FillRect and never selected into the DC, so it can be deleted at
    // once.
    DeleteObject(blue);
    SendMessageW(s, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
    COLORREF c = GetPixel(mem, x, y);
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return c;
  }
  HWND parent_ = nullptr;
  HBRUSH brush_ = nullptr;
};

TEST_F(StaticTest, NotifyStylesClickOthersLetTheMouseThrough) {
  HWND plain = Static(SS_LEFT);
  HWND notify = Static(SS_LEFT | SS_NOTIFY, u"可点击", 201);
  // Moved down to y 60 so that the two controls don't overlap: the plain one covers y 10 to 39.
  SetWindowPos(notify, nullptr, 10, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  POINT p{20, 20};
  ClientToScreen(parent_, &p);
  // The point lies inside the plain control, yet the window found is the parent, because the
  // control answers the hit test with HTTRANSPARENT.
  EXPECT_EQ(WindowFromPoint(p), parent_);
  EXPECT_EQ(SendMessageW(plain, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  POINT q{20, 70};
  ClientToScreen(parent_, &q);
  platform::display::InjectMouseMove(q.x, q.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, q.x, q.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, q.x, q.y);
  // A second press at the same spot straight after the first counts as a double click, so two
  // presses give one STN_CLICKED and one STN_DBLCLK.
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, q.x, q.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, q.x, q.y);
  wmtest::Pump();
  ASSERT_EQ(Commands().size(), 2u);
  EXPECT_EQ(Commands()[0].id, 201);
  EXPECT_EQ(Commands()[0].code, STN_CLICKED);
  EXPECT_EQ(Commands()[1].code, STN_DBLCLK);
  EXPECT_EQ(SendMessageW(plain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, BackgroundComesFromTheParentsBrush) {
  // The text is empty so that the sampled centre pixel can only be background.
  HWND s = Static(SS_LEFT, u"");
  EXPECT_EQ(Printed(s, 50, 15), GetSysColor(COLOR_3DFACE));
  // A hollow brush paints nothing, so the blue underneath comes through. It is a stock object and
  // needs no deletion.
  brush_ = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  EXPECT_EQ(Printed(s, 50, 15), RGB(0, 0, 255));
  brush_ = nullptr;
}

TEST_F(StaticTest, ShapesUseTheSystemColours) {
  // Each case samples one pixel of one style. The etched line is sampled on two rows, since it is
  // a shadow row at y 0 with a highlight row under it at y 1.
  struct Case {
    DWORD style;
    int x, y;
    COLORREF want;
  } cases[] = {{SS_BLACKRECT, 50, 15, GetSysColor(COLOR_WINDOWFRAME)},
               {SS_WHITERECT, 50, 15, GetSysColor(COLOR_WINDOW)},
               {SS_BLACKFRAME, 0, 15, GetSysColor(COLOR_WINDOWFRAME)},
               {SS_BLACKFRAME, 50, 15, RGB(0, 0, 255)},  // a frame leaves its inside alone
               {SS_ETCHEDHORZ, 50, 0, GetSysColor(COLOR_3DSHADOW)},
               {SS_ETCHEDHORZ, 50, 1, GetSysColor(COLOR_3DHILIGHT)}};
  for (const Case& c : cases) {
    HWND s = Static(c.style, u"");
    EXPECT_EQ(Printed(s, c.x, c.y), c.want) << c.style << " " << c.x << "," << c.y;
    DestroyWindow(s);
  }
}

TEST_F(StaticTest, IconsAndBitmapsThroughTheImageMessages) {
  HWND s = Static(SS_ICON, u"");
  HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ASTERISK));
  SendMessageW(s, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  EXPECT_EQ(SendMessageW(s, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessageW(s, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
  // Asking for the kind of image that the control doesn't hold gives 0, not the icon's handle.
  EXPECT_EQ(SendMessageW(s, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  // The control takes the icon's size.
  RECT rc;
  GetClientRect(s, &rc);
  EXPECT_EQ(rc.right, 32);
  EXPECT_EQ(rc.bottom, 32);
  HWND b = Static(SS_BITMAP | SS_CENTERIMAGE, u"", 201);
  HBITMAP bm = CreateBitmap(8, 8, 1, 32, nullptr);
  // An icon offered to a bitmap control is turned down; 0 comes back and the bitmap can still be
  // set next.
  EXPECT_EQ(SendMessageW(b, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);  // wrong kind
  SendMessageW(b, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm));
  EXPECT_EQ(SendMessageW(b, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bm));
  GetClientRect(b, &rc);
  EXPECT_EQ(rc.right, 100);  // a centred image leaves the size alone
  // The control goes first, since it still refers to the bitmap that is deleted after it.
  DestroyWindow(b);
  DeleteObject(bm);
}

}  // namespace
