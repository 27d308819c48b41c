// A tip over a toolbar-like host, as the command bars' context shows it:
// the common-controls tooltip after its initial delay, below the cursor,
// with the text of the host's hit test stripped of its mnemonic and dots.
#include "platform/gdi/surface.h"
#include "toolkit/commandbars/tests/tooltip_fixture.h"

namespace tiptest {
namespace {

COLORREF ScreenPixel(int x, int y) {
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

// Paints its tools as raised buttons with a coloured square each.
class ToolBarHost : public ToolHost {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return ToolHost::WindowProc(message, wParam, lParam);
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));
    const COLORREF squares[] = {RGB(200, 60, 60), RGB(60, 140, 60), RGB(60, 90, 200)};
    int i = 0;
    for (const HostTool& t : tools) {
      pDC->Draw3dRect(t.rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
      CRect square(t.rect.CenterPoint() - CSize(8, 8), CSize(16, 16));
      pDC->FillSolidRect(square, squares[i++ % 3]);
    }
    EndPaint(&ps);
    return 0;
  }
};

using ToolTipScreen = ToolTipFixture;

TEST_F(ToolTipScreen, TheCommandBarsContextShowsTheHostsToolText) {
  ctx->recording = false;  // the plain standard kind
  ctx->ModifyToolTipStyle(TTS_NOPREFIX, 0);
  hosts.push_back(std::make_unique<ToolBarHost>());
  ToolHost& bar = *hosts.back();
  ASSERT_TRUE(bar.Make(100, 100, 160, 32));
  bar.tools = {{1, CRect(4, 4, 28, 28), "新建客户(&N)"},
               {2, CRect(30, 4, 54, 28), "客户资料(&C)..."},
               {3, CRect(56, 4, 80, 28), "打印"}};
  bar.relayTo = ctx.get();
  ::SetForegroundWindow(bar.m_hWnd);
  wmtest::Pump();

  MoveTo(bar.m_hWnd, 42, 16);
  HWND tip = ctx->TipHwnd();
  ASSERT_NE(tip, nullptr);
  int initial = static_cast<int>(::SendMessage(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  Wait(static_cast<DWORD>(initial - 1));
  EXPECT_FALSE(::IsWindowVisible(tip));
  Wait(1);
  ASSERT_TRUE(::IsWindowVisible(tip));
  char shown[64] = {};
  ::GetWindowTextA(tip, shown, sizeof(shown));
  EXPECT_STREQ(shown, "客户资料(C)");

  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection("tooltip-context.png"));

  // The tip sits below the cursor, left-aligned with it: a one-pixel frame
  // around the tip colour.
  POINT cursor;
  ::GetCursorPos(&cursor);
  CRect rc;
  ::GetWindowRect(tip, &rc);
  EXPECT_EQ(rc.left, cursor.x);
  EXPECT_GE(rc.top - cursor.y, 16);
  EXPECT_LE(rc.top - cursor.y, 24);
  EXPECT_GT(rc.Width(), 40);
  const COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF back = ::GetSysColor(COLOR_INFOBK);
  EXPECT_EQ(ScreenPixel(rc.left, rc.top + rc.Height() / 2), frame);
  EXPECT_EQ(ScreenPixel(rc.right - 1, rc.top + rc.Height() / 2), frame);
  EXPECT_EQ(ScreenPixel(rc.left + rc.Width() / 2, rc.top), frame);
  EXPECT_EQ(ScreenPixel(rc.left + rc.Width() / 2, rc.bottom - 1), frame);
  EXPECT_EQ(ScreenPixel(rc.left + 1, rc.top + 1), back);
  EXPECT_EQ(ScreenPixel(rc.right - 2, rc.bottom - 2), back);
  // The bar stays as painted beside the tip.
  EXPECT_EQ(ScreenPixel(100 + 16, 100 + 16), RGB(200, 60, 60));

  // A click on the tool puts the tip away.
  Click(bar.m_hWnd, 42, 16);
  EXPECT_FALSE(::IsWindowVisible(tip));
}

}  // namespace
}  // namespace tiptest
