// The button control: check states of each type, clicks by mouse, Space and
// BM_CLICK, focus notifications, owner drawing, and painting into a given DC
// with the parent's brush and the UI state's focus rectangle.
#include "platform/controls/tests/dialog_fixture.h"

using namespace dlgtest;

namespace {

// Drives button windows through messages and injected input, then checks their state,
// notifications and pixels. SetUp makes a visible parent whose handler records WM_COMMAND in
// Commands(), copies each WM_DRAWITEM into drawn_ and answers WM_CTLCOLORSTATIC with brush_ while
// one is set. The tests add children with Button and read pixels back with PixelAfterPrint. After
// injecting mouse or key input they call wmtest::Pump() before checking, so that the queued
// messages are handled first.
class ButtonTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    parent_ = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                   [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
                     // Only records: unlike the two cases below, it sets no result and does not
                     // return true.
                     if (m == WM_COMMAND) Commands().push_back({nullptr, LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l)});
                     if (m == WM_DRAWITEM) {
                       // Copied because the sender's structure need not outlive the message. Later
                       // checks may read its fields, but should not draw with its hDC.
                       drawn_.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
                       *r = TRUE;
                       return true;
                     }
                     // While brush_ is null the handler declines the message, so the default brush
                     // applies.
                     if (m == WM_CTLCOLORSTATIC && brush_) {
                       *r = reinterpret_cast<LRESULT>(brush_);
                       return true;
                     }
                     return false;
                   });
    SetForegroundWindow(parent_);
  }
  HWND Button(DWORD style, const char16_t* text = u"按钮", int id = 100) {
    // For a child window the menu argument carries the control id, which comes back in WM_COMMAND
    // and DRAWITEMSTRUCT.
    HWND b = CreateWindowExW(0, u"Button", text, WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 24, parent_,
                             reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
    wmtest::Pump();
    return b;
  }
  // The button drawn into a memory DC through WM_PRINTCLIENT: one pixel, or
  // the column x from y to y2 (exclusive) when y2 is given.
  COLORREF PixelAfterPrint(HWND b, int x, int y, int y2 = -1, std::vector<COLORREF>* column = nullptr) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would give a
    // monochrome copy. Its 120 by 24 matches the size Button uses, so coordinates must stay within
    // that.
    HBITMAP bm = CreateCompatibleBitmap(screen, 120, 24);
    HGDIOBJ old = SelectObject(mem, bm);
    SendMessageW(b, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
    COLORREF c = GetPixel(mem, x, y);
    for (int yy = y; column && yy < y2; ++yy) column->push_back(GetPixel(mem, x, yy));
    // The bitmap has to be out of the DC before it can be deleted.
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return c;
  }
  HWND parent_ = nullptr;
  HBRUSH brush_ = nullptr;
  std::vector<DRAWITEMSTRUCT> drawn_;
};

// Each row lists the check state expected after every BM_CLICK: BS_AUTO3STATE runs 1, 2, 0, and a
// radio button stays at 1 when clicked again.
TEST_F(ButtonTest, ClicksCycleTheCheckStateOfEachType) {
  struct Case {
    DWORD style;
    std::vector<LRESULT> states;  // after each click
  } cases[] = {{BS_AUTOCHECKBOX, {1, 0, 1}},
               {BS_AUTO3STATE, {1, 2, 0}},
               {BS_CHECKBOX, {0, 0}},  // the parent decides
               {BS_AUTORADIOBUTTON, {1, 1}},
               {BS_PUSHBUTTON, {0}}};
  for (const Case& c : cases) {
    HWND b = Button(c.style);
    // Emptied for each style so that the count below covers this button's clicks alone.
    Commands().clear();
    for (size_t i = 0; i < c.states.size(); ++i) {
      SendMessageW(b, BM_CLICK, 0, 0);
      EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), c.states[i]) << c.style << " click " << i;
    }
    // Every click sends one command even if the state stays put: BS_CHECKBOX reports two clicks
    // while remaining at 0.
    EXPECT_EQ(Commands().size(), c.states.size());
    for (const Command& cmd : Commands()) {
      EXPECT_EQ(cmd.id, 100);
      EXPECT_EQ(cmd.code, BN_CLICKED);
      EXPECT_EQ(cmd.ctl, b);
    }
    // The next style reuses the same id and place.
    DestroyWindow(b);
  }
  // Only 3-state buttons keep the indeterminate state.
  HWND b = Button(BS_AUTOCHECKBOX);
  // A two-state box turns BST_INDETERMINATE (2) into BST_CHECKED (1), while the BS_3STATE button
  // below keeps the 2.
  SendMessageW(b, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  HWND t = Button(BS_3STATE, u"x", 101);
  SendMessageW(t, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(SendMessageW(t, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
}

// First presses inside, drags out and releases, which must not click; then presses and releases
// inside, which must click once.
TEST_F(ButtonTest, MouseClickNeedsPressAndReleaseInside) {
  HWND b = Button(BS_PUSHBUTTON);
  // Injected input takes screen coordinates, so points given relative to the button are converted.
  auto at = [&](int x, int y) {
    POINT p{x, y};
    ClientToScreen(b, &p);
    return p;
  };
  // The button is 120 by 24, so (200, 100) is outside it, yet still over the parent.
  POINT in = at(20, 10), out = at(200, 100);
  platform::display::InjectMouseMove(in.x, in.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, in.x, in.y);
  wmtest::Pump();
  // Capture is what keeps mouse messages coming to the button once the pointer has left it.
  EXPECT_EQ(GetCapture(), b);
  EXPECT_TRUE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetFocus(), b);
  platform::display::InjectMouseMove(out.x, out.y);
  wmtest::Pump();
  // Leaving the button lifts the pushed look although the mouse button is still down.
  EXPECT_FALSE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, out.x, out.y);
  wmtest::Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(GetCapture(), nullptr);

  platform::display::InjectMouseMove(in.x, in.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, in.x, in.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, in.x, in.y);
  wmtest::Pump();
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].code, BN_CLICKED);
}

// A group box lies above the controls it frames, as a template makes them
// (the first item on top); it lets the mouse through to the button below
// it, and a point on no control to its parent.
TEST_F(ButtonTest, AClickInsideAGroupBoxReachesTheButtonBelowIt) {
  HWND group = CreateWindowExW(0, u"Button", u"套系内容", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5, 5, 240, 120, parent_,
                               reinterpret_cast<HMENU>(static_cast<LONG_PTR>(200)), nullptr, nullptr);
  HWND b = Button(BS_PUSHBUTTON, u"添加套系内容", 100);
  // Checks the precondition: were the push button on top, the test would pass without the group
  // box letting anything through.
  ASSERT_EQ(GetWindow(parent_, GW_CHILD), group);  // the group box is on top
  RECT rb;
  GetWindowRect(b, &rb);
  // On screen the button spans 110 to 230 by 110 to 134, so its centre is (170, 122), well within
  // the group box that starts at (105, 105).
  POINT in{(rb.left + rb.right) / 2, (rb.top + rb.bottom) / 2};
  EXPECT_EQ(WindowFromPoint(in), b);
  platform::display::InjectMouseMove(in.x, in.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, in.x, in.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, in.x, in.y);
  wmtest::Pump();
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].id, 100);
  EXPECT_EQ(Commands()[0].code, BN_CLICKED);
  EXPECT_EQ(GetFocus(), b);

  // Inside the frame but on no control: the parent has the point.
  RECT rg;
  GetWindowRect(group, &rg);
  // This is (335, 215) on screen, beyond the button's right edge at 230 and bottom edge at 134.
  POINT empty{rg.right - 10, rg.bottom - 10};
  EXPECT_EQ(WindowFromPoint(empty), parent_);
}

TEST_F(ButtonTest, SpaceClicksAndNotifyButtonsReportFocus) {
  HWND b = Button(BS_AUTOCHECKBOX | BS_NOTIFY);
  HWND plain = Button(BS_PUSHBUTTON, u"plain", 101);
  SetFocus(b);
  Press(VK_SPACE);
  wmtest::Pump();
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  SetFocus(plain);
  SetFocus(b);
  std::vector<int> codes;
  for (const Command& c : Commands())
    if (c.id == 100) codes.push_back(c.code);
  // The order follows the steps: focus arrives, Space clicks, focus moves to the plain button,
  // then returns.
  EXPECT_EQ(codes, (std::vector<int>{BN_SETFOCUS, BN_CLICKED, BN_KILLFOCUS, BN_SETFOCUS}));
  // Without BS_NOTIFY only the click is reported.
  Commands().clear();
  SetFocus(plain);
  SetFocus(b);
  SetFocus(plain);
  // The other button still reports its focus changes under id 100, so only id 101 must be absent.
  for (const Command& c : Commands()) EXPECT_NE(c.id, 101);
}

TEST_F(ButtonTest, OwnerDrawnButtonsAskTheParent) {
  HWND b = Button(BS_OWNERDRAW, u"", 120);
  // Drops the requests made while the button was created and first painted.
  drawn_.clear();
  SendMessageW(b, BM_SETSTATE, TRUE, 0);
  // Nothing is pumped in between, so the button must ask for the redraw while handling BM_SETSTATE
  // itself.
  ASSERT_FALSE(drawn_.empty());
  const DRAWITEMSTRUCT& d = drawn_.back();
  EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(d.CtlID, 120u);
  EXPECT_EQ(d.hwndItem, b);
  EXPECT_TRUE(d.itemState & ODS_SELECTED);
  EXPECT_EQ(d.rcItem.right, 120);
  EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
  drawn_.clear();
  SendMessageW(b, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(GetDC(b)), PRF_CLIENT);
  // Printing must send exactly one request, and for the whole button rather than a change of
  // state.
  ASSERT_EQ(drawn_.size(), 1u);
  EXPECT_EQ(drawn_[0].itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
}

TEST_F(ButtonTest, PaintsIntoTheGivenDcWithTheParentsBrushAndFocusRules) {
  HWND def = Button(BS_DEFPUSHBUTTON, u"确定");
  // The default button's black frame.
  EXPECT_EQ(PixelAfterPrint(def, 0, 12), GetSysColor(COLOR_WINDOWFRAME));
  HWND check = Button(BS_AUTOCHECKBOX, u"加急", 101);
  brush_ = CreateSolidBrush(RGB(255, 0, 0));
  // Near the right edge, clear of the box and the short label, so only the background shows there.
  EXPECT_EQ(PixelAfterPrint(check, 118, 2), RGB(255, 0, 0));
  DeleteObject(brush_);
  // Cleared so that the parent's handler stops handing out the deleted brush.
  brush_ = nullptr;
  // The focus rectangle shows only while the UI state lets it.
  HWND push = Button(BS_PUSHBUTTON, u"", 102);
  SetFocus(push);
  // Sent to the parent, yet the check is on the child, so the new state has to reach the button
  // from there.
  SendMessageW(parent_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  std::vector<COLORREF> hidden, shown;
  // Reads 16 pixels, y 4 to 19, at x 3. The focus rectangle is dotted, so a single pixel could
  // match the face colour even while it is shown.
  PixelAfterPrint(push, 3, 4, 20, &hidden);
  SendMessageW(parent_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  PixelAfterPrint(push, 3, 4, 20, &shown);
  for (COLORREF c : hidden) EXPECT_EQ(c, GetSysColor(COLOR_3DFACE));
  EXPECT_NE(shown, hidden);
}

TEST_F(ButtonTest, ImagesAndStyles) {
  HWND b = Button(BS_PUSHBUTTON | BS_ICON);
  HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_QUESTION));
  // BM_SETIMAGE returns the previous image, and a new button has none.
  EXPECT_EQ(SendMessageW(b, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageW(b, BM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
  // Asking for a kind other than the one stored gives 0.
  EXPECT_EQ(SendMessageW(b, BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  SendMessageW(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // BM_SETSTYLE replaces the type bits but must leave BS_ICON in place.
  EXPECT_EQ(GetWindowLongW(b, GWL_STYLE) & (BS_TYPEMASK | BS_ICON), BS_DEFPUSHBUTTON | BS_ICON);
  EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  HWND group = Button(BS_GROUPBOX, u"付款", 101);
  EXPECT_EQ(SendMessageW(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // The point is in screen coordinates and lies inside the box, which starts at (110, 110), so the
  // result comes from the type and not from a miss.
  EXPECT_EQ(SendMessageW(group, WM_NCHITTEST, 0, MAKELPARAM(120, 120)), HTTRANSPARENT);
}

}  // namespace
