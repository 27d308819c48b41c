// The property sheet as the tabs demo shows it, with each navigator, after
// a grip resize, on the composed screen: the buttons at the bottom right,
// the frame round the page of the list and tree navigators, and the list's
// selection colours. With TAMS_SCREENSHOT_DIR set the screens are kept as
// sheet_<navigator>.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/tests/sheet_fixture.h"

namespace sheettest {
namespace {

class SheetScreen : public SheetFixture {
 protected:
  void TearDown() override {
    if (sheet && sheet->m_hWnd) sheet->DestroyWindow();
    sheet.reset();
    pages.clear();
    SheetFixture::TearDown();
  }
  // Pixels in screen coordinates.
  COLORREF At(CPoint pt) {
    auto surface = platform::ScreenSurface();
    return surface->ToColor(surface->Get(pt.x, pt.y));
  }
  CRect ScreenRect(HWND hWnd) {
    CRect rc;
    ::GetWindowRect(hWnd, rc);
    return rc;
  }
  void Show(const char* navigator) {
    sheet = std::make_unique<TestSheet>("影楼属性表", CWnd::FromHandle(parent));
    if (std::string(navigator) == "list") sheet->SetNavigator(new CKTPropertyPageListNavigator());
    if (std::string(navigator) == "tree") sheet->SetNavigator(new CKTPropertyPageTreeNavigator());
    for (const char* caption : {"客户资料", "拍摄安排", "相册选片"}) {
      pages.push_back(std::make_unique<TestPage>(
          240, 150, caption,
          std::initializer_list<Item>{{WS_TABSTOP, CRect(12, 12, 111, 32), 101,
                                       platform::AfxDlgTemplateBuilder::kEdit, ""}}));
      sheet->AddPage(pages.back().get());
    }
    sheet->SetResizable(TRUE);
    ASSERT_TRUE(sheet->CreateWithButtons(CWnd::FromHandle(parent)));
    sheet->ShowWindow(SW_SHOW);
    CRect rc;
    sheet->GetWindowRect(rc);
    sheet->SetWindowPos(nullptr, 0, 0, rc.Width() + 80, rc.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    wmtest::Pump();
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    if (const char* dir = std::getenv("TAMS_SCREENSHOT_DIR"))
      platform::SaveSurfacePng(*platform::ScreenSurface(),
                               (std::string(dir) + "/sheet_" + navigator + ".png").c_str());
  }
  std::unique_ptr<TestSheet> sheet;
  std::vector<std::unique_ptr<TestPage>> pages;
};

TEST_F(SheetScreen, EachNavigatorShowsItsPageAndTheButtonsAtTheBottomRight) {
  for (const char* navigator : {"tab", "list", "tree"}) {
    Show(navigator);
    // The buttons end 3 x 3 dialog units in from the bottom right corner.
    CRect rcClient;
    sheet->GetClientRect(rcClient);
    sheet->ClientToScreen(rcClient);
    const CRect rcApply = ScreenRect(sheet->GetDlgItem(kSheetApplyId)->m_hWnd);
    EXPECT_EQ(rcApply.BottomRight(), rcClient.BottomRight() - CSize(5, 5)) << navigator;
    EXPECT_EQ(At(CPoint(rcApply.left + 3, rcApply.top + 3)), ::GetSysColor(COLOR_BTNFACE)) << navigator;
    EXPECT_EQ(At(CPoint(rcApply.right - 1, rcApply.bottom - 1)), ::GetSysColor(COLOR_3DDKSHADOW)) << navigator;
    // The page's frame: a sunken edge with the list and tree, none with tabs.
    const CRect rcPage = ScreenRect(pages[0]->m_hWnd);
    const CPoint top(rcPage.left + 20, rcPage.top), bottom(rcPage.left + 20, rcPage.bottom - 1);
    if (std::string(navigator) == "tab") {
      EXPECT_EQ(At(top), ::GetSysColor(COLOR_BTNFACE)) << navigator;
    } else {
      EXPECT_EQ(At(top), ::GetSysColor(COLOR_BTNSHADOW)) << navigator;
      EXPECT_EQ(At(top + CPoint(0, 1)), ::GetSysColor(COLOR_3DDKSHADOW)) << navigator;
      EXPECT_EQ(At(bottom), ::GetSysColor(COLOR_BTNHIGHLIGHT)) << navigator;
      // Inside the frame the window colour.
      EXPECT_EQ(At(CPoint(rcPage.left + 20, rcPage.top + 60)), ::GetSysColor(COLOR_WINDOW)) << navigator;
    }
    if (std::string(navigator) == "list") {
      auto* pList = static_cast<CKTPropertyPageListNavigator*>(sheet->GetNavigator());
      CRect rcItem;
      pList->GetItemRect(0, rcItem);
      pList->ClientToScreen(rcItem);
      EXPECT_EQ(At(CPoint(rcItem.left + 2, rcItem.top + 2)), ::GetSysColor(COLOR_HIGHLIGHT));
      pList->GetItemRect(1, rcItem);
      pList->ClientToScreen(rcItem);
      EXPECT_EQ(At(CPoint(rcItem.left + 2, rcItem.top + 2)), ::GetSysColor(COLOR_WINDOW));
    }
    sheet->DestroyWindow();
    sheet.reset();
    pages.clear();
  }
}

}  // namespace
}  // namespace sheettest
