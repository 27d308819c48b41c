// The image tabs (appearances 10 and 11) with the Office 2007 picture
// package, on the screen: the selected tab stands out in its picture's
// frame, edged, while the others show their captions on the header (10) or
// are outlined in a picture of their own (11); and the tab workspace
// of an MDI frame under the Office 2007 theme, whose slanted tabs leave the
// caption of the tab before the selected one whole. The composed screens
// are kept, with TAMS_SCREENSHOT_DIR set, as tabs_image_tabs.png and
// tabs_workspace_office2007.png for a person to look at.
#include <cstdlib>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/tabs/tests/tab_client_fixture.h"
#include "toolkit/themes/paint_manager.h"

namespace tabtest {
namespace {

void ComposeTheScreen() {
  wmtest::Pump();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
}

COLORREF ScreenAt(HWND hwnd, CPoint pt) {
  ::ClientToScreen(hwnd, &pt);
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(pt.x, pt.y));
}

// The picture of the "RIBBONTAB" frame a tab state draws: its flat middle
// and its one-pixel edge, read from the package.
struct FrameColours {
  COLORREF middle, edge;
};
FrameColours TabFrame(LPCTSTR lpszName, int nFrame, int nFrames) {
  CKTResourceImage* pImage = GetResourceImages()->LoadImage(lpszName);
  if (!pImage) return {CLR_INVALID, CLR_INVALID};
  CRect rc = pImage->GetSource(nFrame, nFrames);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, rc.Width(), rc.Height(), &pBits);
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
  dc.FillSolidRect(0, 0, rc.Width(), rc.Height(), RGB(255, 255, 255));
  pImage->DrawImage(&dc, CRect(0, 0, rc.Width(), rc.Height()), rc, CRect(0, 0, 0, 0));
  FrameColours c{dc.GetPixel(rc.Width() / 2, rc.Height() / 2), dc.GetPixel(0, rc.Height() / 2)};
  ::SelectObject(dc.m_hDC, hOld);
  ::DeleteObject(hBitmap);
  return c;
}

class ImageTabScreen : public TabFixture {};

TEST_F(ImageTabScreen, TheSelectedTabStandsOutInItsPictureWithAnEdge) {
  LoadPicturePackage();
  pm->SetAppearance(ktTabAppearancePropertyPage2007);
  pm->RefreshMetrics();
  TestStrip* strip = MakeStrip(pm);
  strip->Add({"客户资料", "拍摄安排", "相册选片"});
  Host(strip, CRect(20, 20, 420, 140));
  strip->SetCurSel(1);
  wmtest::Pump();
  ::RedrawWindow(strip->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  ComposeTheScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection("tabs_image_tabs.png"));

  const FrameColours selected = TabFrame("RIBBONTAB", 3, 6);  // selected, without the focus
  ASSERT_NE(selected.middle, CLR_INVALID);
  ASSERT_NE(selected.middle, selected.edge);
  const COLORREF header = pm->GetColorSet()->m_clrHeaderFace.clrStart;
  CRect rcSelected = strip->GetItem(1)->GetRect();
  const int y = rcSelected.CenterPoint().y;
  // The tab's shape: its edge, then its face, left of the caption.
  EXPECT_EQ(ScreenAt(strip->hwnd, CPoint(rcSelected.left, y)), selected.edge);
  EXPECT_EQ(ScreenAt(strip->hwnd, CPoint(rcSelected.left + 2, y)), selected.middle);
  EXPECT_EQ(ScreenAt(strip->hwnd, CPoint(rcSelected.right - 1, y)), selected.edge);
  // Outside it, and on the tabs not selected, the header.
  EXPECT_EQ(ScreenAt(strip->hwnd, CPoint(rcSelected.right + 1, rcSelected.top + 1)), header);
  for (int i : {0, 2}) {
    CRect rc = strip->GetItem(i)->GetRect();
    EXPECT_EQ(ScreenAt(strip->hwnd, CPoint(rc.left + 2, y)), header) << i;
  }
}

// The slanted tabs (appearance 11): every tab outlined in its picture, the
// selected one on a face of its own, on the strip's header colour.
TEST_F(ImageTabScreen, SlantedTabsAreOutlinedAndTheSelectedOneStandsOut) {
  LoadPicturePackage();
  pm->SetAppearance(ktTabAppearancePropertyPageAccess2007);
  pm->RefreshMetrics();
  TestStrip* strip = MakeStrip(pm);
  strip->Add({"客户资料", "拍摄安排", "相册选片"});
  Host(strip, CRect(20, 20, 420, 140));
  strip->SetCurSel(1);
  wmtest::Pump();
  ::RedrawWindow(strip->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  ComposeTheScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection("tabs_slanted_tabs.png"));

  const FrameColours normal = TabFrame("ACCESSTAB", 0, 4), selected = TabFrame("ACCESSTAB", 2, 4);
  ASSERT_NE(normal.middle, CLR_INVALID) << "the package's slanted tab picture";
  ASSERT_NE(normal.middle, selected.middle);
  const CRect rcFirst = strip->GetItem(0)->GetRect(), rcSelected = strip->GetItem(1)->GetRect();
  const int y = rcSelected.CenterPoint().y;
  const struct {
    const char* what;
    CPoint pt;
    COLORREF expected;
  } kPoints[] = {
      {"the first tab's left edge", CPoint(rcFirst.left, y), normal.edge},
      {"the first tab's face", CPoint(rcFirst.left + 2, y), normal.middle},
      {"the selected tab's left edge", CPoint(rcSelected.left, y), selected.edge},
      {"the selected tab's face", CPoint(rcSelected.left + 2, y), selected.middle},
  };
  for (const auto& p : kPoints) EXPECT_EQ(ScreenAt(strip->hwnd, p.pt), p.expected) << p.what;
  // Past the last tab's slant, the strip's header.
  const CRect rcLast = strip->GetItem(2)->GetRect();
  EXPECT_EQ(ScreenAt(strip->hwnd, CPoint(rcLast.right + rcLast.Height(), y)),
            GetResourceImages()->GetImageColor("TabManager", "AccessHeader"));
}

class WorkspaceScreen : public TabClientFixture {
 protected:
  void SetUp() override {
    TabClientFixture::SetUp();
    LoadPicturePackage();
    CMDIFrameWnd* pFrame = MakeFrame(true, ktThemeOffice2007, CRect(0, 0, 800, 560));
    ASSERT_NE(pFrame, nullptr);
    CKTCommandBars* pBars = static_cast<BarsFrame*>(pFrame)->GetCommandBars();
    CKTMenuBar* pMenuBar = pBars->SetMenu("Menu Bar", 0);
    ASSERT_NE(pMenuBar, nullptr);
    CMenu menu, file, window;
    menu.CreateMenu();
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, 0xE141, "退出(&X)");
    window.CreatePopupMenu();
    window.AppendMenu(MF_STRING, KT_ID_WORKSPACE_NEWHORIZONTAL, "新建水平标签组(&Z)");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)file.Detach(), "文件(&F)");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)window.Detach(), "窗口(&W)");
    pMenuBar->LoadMenu(&menu);
    menuBar = pMenuBar;
    AttachClient(TRUE);
    for (const char* t : {"客户资料", "拍照安排", "选片记录", "取件登记"}) kids.push_back(MakeChild(t));
    frame->RecalcLayout();
  }
  void Redraw() {
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
    ComposeTheScreen();
  }
  // The pixels of a rectangle of the client, row by row.
  std::vector<COLORREF> Pixels(const CRect& rc) {
    std::vector<COLORREF> out;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) out.push_back(ScreenAt(client->m_hWnd, CPoint(x, y)));
    return out;
  }
  void Select(int i) {
    client->GetWorkspace(0)->SetSelectedItem(client->GetWorkspace(0)->GetItem(i));
    Redraw();
  }
  std::vector<TabChild*> kids;
  CKTMenuBar* menuBar = nullptr;
};

TEST_F(WorkspaceScreen, TheMenuBarShowsItsItemsUnderTheOffice2007Theme) {
  Redraw();
  EXPECT_TRUE(platform::SaveScreenForInspection("tabs_workspace_office2007.png"));
  // The menu items' captions on the bar, in the package's text colour.
  const COLORREF text = GetResourceImages()->GetImageColor("Toolbar", "MenuBarText");
  ASSERT_NE(text, (COLORREF)-1);
  CRect rc;
  menuBar->GetClientRect(rc);
  int dark = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < std::min<LONG>(rc.right, 200); ++x) {
      COLORREF c = ScreenAt(menuBar->m_hWnd, CPoint(x, y));
      if (std::abs(GetRValue(c) - GetRValue(text)) + std::abs(GetGValue(c) - GetGValue(text)) +
              std::abs(GetBValue(c) - GetBValue(text)) < 90)
        ++dark;
    }
  EXPECT_GT(dark, 20) << "the menu bar shows its items";
}

TEST_F(WorkspaceScreen, TheSelectedTabsSlantLeavesTheCaptionBeforeItWhole) {
  CKTTabClientWnd::CWorkspace* w = client->GetWorkspace(0);
  ASSERT_EQ(w->GetItemCount(), 4);
  // The second tab with the last one selected: the third lies under it,
  // and its caption shows whole.
  Select(3);
  const CRect rcSecond = w->GetItem(1)->GetRect();
  ASSERT_LT(client->GetPaintManager()->GetAppearanceSet()->GetButtonDrawRect(w->GetItem(2)).left, rcSecond.right)
      << "the third tab's slant reaches over the second";
  const CRect rcTab(rcSecond.left, rcSecond.top + 1, rcSecond.right, rcSecond.bottom - 1);
  const std::vector<COLORREF> before = Pixels(rcTab);
  // The test face draws solid glyphs in the caption's colour.
  CKTTabPaintManager::CColorSet* pColors = client->GetPaintManager()->GetColorSet();
  const COLORREF normal = pColors->m_clrNormalText, inactive = pColors->m_clrInactiveText;
  auto ink = [&](COLORREF c) { return c == normal || c == inactive; };
  int inked = 0, lastInkColumn = -1;
  for (size_t i = 0; i < before.size(); ++i)
    if (ink(before[i])) {
      ++inked;
      lastInkColumn = std::max(lastInkColumn, (int)(i % rcTab.Width()));
    }
  ASSERT_GT(inked, 20) << "the caption's glyphs";
  // The third tab selected is drawn last: its slant lies over the second
  // tab's end, but every pixel of the caption stays.
  Select(2);
  EXPECT_TRUE(platform::SaveScreenForInspection("tabs_workspace_office2007_third.png"));
  ASSERT_EQ(w->GetItem(1)->GetRect(), rcSecond);
  const std::vector<COLORREF> after = Pixels(rcTab);
  int covered = 0, changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) ++changed;
    if (ink(before[i]) && after[i] != before[i]) ++covered;
  }
  EXPECT_GT(changed, 0) << "the slant lies over the tab's end";
  EXPECT_EQ(covered, 0) << "caption pixels covered; its ink reaches column " << lastInkColumn << " of "
                        << rcTab.Width();
}

}  // namespace
}  // namespace tabtest
