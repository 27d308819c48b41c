// The page navigators in a sheet: the tab navigator's geometry around the
// page and its refused switches, the list and tree navigators' geometry,
// frame and selection rules, and the page brushes, themed through faked
// visual-style functions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/kernel/replaceable.h"
#include "platform/user/uxtheme.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/tests/sheet_fixture.h"

namespace sheettest {
namespace {

// Owns the sheet and its pages for one test. AddPage gets raw pointers, so the page objects have
// to outlive the sheet that refers to them.
class NavigatorTest : public SheetFixture {
 protected:
  // The order matters: the window goes while sheet and pages still exist, then the sheet, then the
  // pages it points to, and last the base fixture.
  void TearDown() override {
    if (sheet && sheet->m_hWnd) sheet->DestroyWindow();
    sheet.reset();
    pages.clear();
    SheetFixture::TearDown();
  }
  // Builds the sheet object but creates no window, so a test can still set styles, captions or
  // resizing before it calls Create. A navigator passed in is set ahead of the first page.
  // Captions count from one: two sizes give 页1 and 页2.
  TestSheet* MakeSheet(std::initializer_list<CSize> sizes, CKTPropertyPageNavigator* pNavigator = nullptr) {
    sheet = std::make_unique<TestSheet>("导航", CWnd::FromHandle(parent));
    if (pNavigator) sheet->SetNavigator(pNavigator);
    int i = 0;
    for (CSize size : sizes) {
      pages.push_back(std::make_unique<TestPage>(size.cx, size.cy, ("页" + std::to_string(++i)).c_str()));
      pages.back()->log = &log;
      sheet->AddPage(pages.back().get());
    }
    return sheet.get();
  }
  CRect Client() {
    CRect rc;
    sheet->GetClientRect(rc);
    return rc;
  }
  // Changes the window size and keeps the position. The frame stays as thick as it was, so the
  // client area grows by the same dx and dy, which is what the tests add to their expected
  // rectangles.
  void GrowSheet(int dx, int dy) {
    CRect rc;
    sheet->GetWindowRect(rc);
    sheet->SetWindowPos(nullptr, 0, 0, rc.Width() + dx, rc.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
  }
  std::unique_ptr<TestSheet> sheet;
  std::vector<std::unique_ptr<TestPage>> pages;
};

// The cast is unchecked, so this is for sheets built without a navigator argument; those get the
// tab navigator by default.
CKTPropertyPageTabNavigator* TabsOf(CKTPropertySheet* pSheet) {
  return static_cast<CKTPropertyPageTabNavigator*>(pSheet->GetNavigator());
}

// Checks the layout in both directions: at creation the largest page decides the size of the tabs
// and the client area, and in SizeToPage a given client size decides the tabs and then the page.
TEST_F(NavigatorTest, TheTabNavigatorHoldsThePageInItsBodyTwoPixelsIn) {
  MakeSheet({{200, 150}, {120, 90}});
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  CKTPropertyPageTabNavigator* pTabs = TabsOf(sheet.get());
  const CRect& m = pTabs->GetMargins();
  EXPECT_EQ(m, CRect(5, 5, 5, 5));  // 3 x 3 dialog units of the system font
  EXPECT_EQ(pTabs->GetPageMargins(), CRect(2, 2, 2, 2));
  const CRect rcTabs = ChildRect(pTabs->m_hWnd);
  EXPECT_EQ(rcTabs.TopLeft(), CPoint(m.left, m.top));
  // With margins of 5 on each side the client area is 10 wider and 10 higher than the tab control.
  EXPECT_EQ(Client().Size(), rcTabs.Size() + CSize(m.left + m.right, m.top + m.bottom));
  // AdjustRect with FALSE turns the control's rectangle into its display area, the part below the
  // tabs. Taking the page margin of 2 off each side must then give the page rectangle.
  CRect rcBody = rcTabs;
  pTabs->AdjustRect(FALSE, rcBody);
  rcBody.DeflateRect(2, 2);
  EXPECT_EQ(rcBody, sheet->GetPageRect());
  EXPECT_EQ(sheet->GetPageRect().Size(), CSize(200, 150));
  // And from a client size back to the page.
  HDWP hdwp = nullptr;
  CRect rcPage;
  // The deferred-move handle is null, so there is no batch to finish: the control has to be in its
  // new place as soon as the call returns, because the next check reads its rectangle.
  pTabs->SizeToPage(hdwp, 400, 300, rcPage);
  // With margins of 5 and a client area of 400 x 300 this is (5, 5, 395, 295).
  const CRect rcControl(m.left, m.top, 400 - m.right, 300 - m.bottom);
  EXPECT_EQ(ChildRect(pTabs->m_hWnd), rcControl);
  CRect rcExpected = rcControl;
  pTabs->AdjustRect(FALSE, rcExpected);
  rcExpected.DeflateRect(2, 2);
  EXPECT_EQ(rcPage, rcExpected);
}

TEST_F(NavigatorTest, ARefusedSwitchLeavesTheTab) {
  MakeSheet({{120, 90}, {120, 90}});
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  CKTPropertyPageTabNavigator* pTabs = TabsOf(sheet.get());
  EXPECT_EQ(pTabs->GetItemCount(), 2);
  EXPECT_EQ(pTabs->GetItem(1)->GetCaption(), CString("页2"));
  // The active page now refuses to be left, so the tab selection and the sheet's active index must
  // both stay at 0.
  pages[0]->refuseKill = TRUE;
  pTabs->SetSelectedItem(pTabs->GetItem(1));  // as a click on the tab does
  EXPECT_EQ(pTabs->GetCurSel(), 0);
  EXPECT_EQ(sheet->GetActiveIndex(), 0);
  pages[0]->refuseKill = FALSE;
  // The same selection succeeds once the page agrees, which shows that the refusal left nothing
  // behind that blocks a later switch.
  pTabs->SetSelectedItem(pTabs->GetItem(1));
  EXPECT_EQ(pTabs->GetCurSel(), 1);
  EXPECT_EQ(sheet->GetActivePage(), pages[1].get());
  EXPECT_TRUE(pages[1]->IsWindowVisible());
  EXPECT_FALSE(pages[0]->IsWindowVisible());
}

// Follows one sheet through creation, a resize, the page brush and a refused selection. The column
// takes its height from the page area but keeps its width.
TEST_F(NavigatorTest, TheListNavigatorIsAFixedWidthColumnBesideAFramedPage) {
  auto* pList = new CKTPropertyPageListNavigator();
  MakeSheet({{30, 20}, {30, 20}}, pList);
  // Nothing in the test sets a border style; the frame comes with the navigator, before there is a
  // window.
  EXPECT_EQ(sheet->GetPageBorderStyle(), ktPageBorderFrame);
  sheet->SetResizable(TRUE);
  ASSERT_TRUE(sheet->CreateWithButtons(CWnd::FromHandle(parent)));
  const CRect& m = pList->GetMargins();
  CRect rcList = ChildRect(pList->m_hWnd);
  // A page 20 high plus 4 for the frame makes 24, less than the minimum, so the column is 50 high.
  EXPECT_EQ(rcList, CRect(m.left, m.top, m.left + 150, m.top + 50));  // a short page still gets 50
  // The page starts after the left margin, the 150 of the column and a gap as wide as the left
  // margin again.
  EXPECT_EQ(sheet->GetPageRect().TopLeft(), CPoint(150 + 2 * m.left, m.top));
  CRect rcWindow, rcClient;
  pages[0]->GetWindowRect(rcWindow);
  pages[0]->GetClientRect(rcClient);
  // The frame takes 2 pixels on each side, so window and client area differ by 4 both ways.
  EXPECT_EQ(rcWindow.Size() - rcClient.Size(), CSize(4, 4));
  GrowSheet(80, 60);
  rcList = ChildRect(pList->m_hWnd);
  EXPECT_EQ(rcList.Width(), 150);
  EXPECT_EQ(rcList.Height(), 50 + 60);
  // The pages' brush: the window colour.
  CClientDC dc(pages[0].get());
  HBRUSH hBrush = pList->GetPageBrush(&dc, pages[0].get());
  ASSERT_NE(hBrush, nullptr);
  LOGBRUSH lb{};
  ::GetObjectA(hBrush, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, ToolkitColor(COLOR_WINDOW));
  // A refused switch moves the selection back.
  pages[0]->refuseKill = TRUE;
  // Setting the selection of a list box from code sends no LBN_SELCHANGE, so the test sends the
  // notification itself, as a user's click would cause it. Without it the sheet would not hear of
  // the change.
  pList->SetCurSel(1);
  sheet->SendMessage(WM_COMMAND, MAKEWPARAM(kNavigatorId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(pList->m_hWnd));
  EXPECT_EQ(pList->GetCurSel(), 0);
  pages[0]->refuseKill = FALSE;
  pList->SetCurSel(1);
  sheet->SendMessage(WM_COMMAND, MAKEWPARAM(kNavigatorId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(pList->m_hWnd));
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
}

// A tree with the second page under a group item that has no page.
class GroupTree : public CKTPropertyPageTreeNavigator {
 public:
  // Links each page and its item both ways: the item data leads from a selected item to its page,
  // and the page's navigator item leads back to the tree. The group gets no item data, which marks
  // it as an item without a page.
  BOOL CreateTree() override {
    CKTPropertySheet* pSheet = GetPropertySheet();
    HTREEITEM hFirst = InsertItem(pSheet->GetPage(0)->GetCaption());
    SetItemData(hFirst, reinterpret_cast<DWORD_PTR>(pSheet->GetPage(0)));
    pSheet->GetPage(0)->SetNavigatorItem(reinterpret_cast<DWORD_PTR>(hFirst));
    group = InsertItem("分组");
    HTREEITEM hSecond = InsertItem(pSheet->GetPage(1)->GetCaption(), group);
    SetItemData(hSecond, reinterpret_cast<DWORD_PTR>(pSheet->GetPage(1)));
    pSheet->GetPage(1)->SetNavigatorItem(reinterpret_cast<DWORD_PTR>(hSecond));
    return TRUE;
  }
  HTREEITEM group = nullptr;
};

// The tree starts on the first page's item. Selecting the group has to land on the page of its
// first child, and a page that refuses to be left keeps both the tree selection and the active
// page.
TEST_F(NavigatorTest, AGroupTreeItemOpensItsFirstChildAndARefusalRefusesTheChange) {
  auto* pTree = new GroupTree();
  MakeSheet({{120, 90}, {120, 90}}, pTree);
  EXPECT_EQ(sheet->GetPageBorderStyle(), ktPageBorderFrame);
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  EXPECT_EQ(ChildRect(pTree->m_hWnd).Width(), 150);
  const auto hFirst = reinterpret_cast<HTREEITEM>(pages[0]->GetNavigatorItem());
  EXPECT_EQ(pTree->GetSelectedItem(), hFirst);
  pTree->SelectItem(pTree->group);
  EXPECT_EQ(sheet->GetActivePage(), pages[1].get());
  pages[1]->refuseKill = TRUE;
  // Read back instead of assumed: the test does not say whether the selection rests on the group
  // or on its child, just that a refusal leaves it where it was.
  const HTREEITEM hBefore = pTree->GetSelectedItem();
  pTree->SelectItem(hFirst);
  EXPECT_EQ(pTree->GetSelectedItem(), hBefore);
  EXPECT_EQ(sheet->GetActivePage(), pages[1].get());
}

// A caption with an access key shows in the list and the tree as those
// controls show text: no marker, and a trailing "(&X)" gone whole.
TEST_F(NavigatorTest, ListAndTreeItemsShowCaptionsWithoutTheirAccessKeys) {
  const struct {
    const char* caption;
    const char* shown;
  } kCaptions[] = {
      {"相册选片(&X)", "相册选片"}, {"Album (&A)", "Album"}, {"&Orders", "Orders"},    {"A && B", "A & B"},
      {"婚纱&照", "婚纱照"},        {"(&&)", "(&)"},         {"客户资料", "客户资料"},
  };
  // The cases separate a marker from a doubled ampersand, which stands for one literal ampersand.
  // So "(&&)" becomes "(&)" and stays, while "Album (&A)" loses the bracket and also the space
  // before it.
  for (const auto& c : kCaptions)
    EXPECT_STREQ(CKTPropertyPageControlNavigator::GetPageItemText(c.caption), c.shown) << c.caption;

  auto* pTree = new CKTPropertyPageTreeNavigator();
  MakeSheet({{120, 90}, {120, 90}}, pTree);
  // Set before Create, because the tree's items take their text from the captions when the sheet
  // is created.
  pages[1]->SetCaption("相册选片(&X)");
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  const auto hSecond = reinterpret_cast<HTREEITEM>(pages[1]->GetNavigatorItem());
  EXPECT_STREQ(pTree->GetItemText(hSecond), "相册选片");
}

// ---- Page brushes ----

std::vector<CRect> g_themeDraws;
// The fakes ignore the handle, so it just has to be non-null to count as an opened theme.
HTHEME WINAPI FakeOpenThemeData(HWND, LPCWSTR) { return (HTHEME)(INT_PTR)0x7AB; }
HRESULT WINAPI FakeCloseThemeData(HTHEME) { return S_OK; }
BOOL WINAPI FakeIsAppThemed() { return TRUE; }
// Failing here makes the navigator fall back on its own content margins, which the themed test
// below expects as 2 and 4.
HRESULT WINAPI FakeContentRect(HTHEME, HDC, int, int, const RECT*, RECT*) { return E_FAIL; }
// Records each rectangle it is asked to draw, so a test can count how often a brush was built and
// see at what size.
HRESULT WINAPI FakeDrawThemeBackground(HTHEME, HDC hDC, int, int, const RECT* pRect, const RECT*) {
  g_themeDraws.push_back(*pRect);
  HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 0, 255));
  ::FillRect(hDC, pRect, hBrush);
  ::DeleteObject(hBrush);
  return S_OK;
}

// Swaps five theme functions for fakes as long as the object lives. As a local of the test body it
// is gone before TearDown, so the sheet's window is destroyed with the real functions back in
// place.
class FakedTheme {
 public:
  FakedTheme() {
    // Each entry keeps the replaced function for the destructor. EXPECT is used because the fatal
    // ASSERT macros return from the function and cannot stand in a constructor.
    for (Entry& e : m_entries) EXPECT_TRUE(platform::ReplaceFunction("uxtheme.dll", e.name, e.fake, &e.old)) << e.name;
  }
  ~FakedTheme() {
    // Receives the fake that is being taken out, which nobody needs again.
    void* p;
    for (Entry& e : m_entries) platform::ReplaceFunction("uxtheme.dll", e.name, e.old, &p);
  }

 private:
  struct Entry {
    const char* name;
    void* fake;
    void* old;
  };
  Entry m_entries[5] = {{"OpenThemeData", (void*)&FakeOpenThemeData, nullptr},
                        {"CloseThemeData", (void*)&FakeCloseThemeData, nullptr},
                        {"IsAppThemed", (void*)&FakeIsAppThemed, nullptr},
                        {"GetThemeBackgroundContentRect", (void*)&FakeContentRect, nullptr},
                        {"DrawThemeBackground", (void*)&FakeDrawThemeBackground, nullptr}};
};

TEST_F(NavigatorTest, TabPagesKeepTheDialogColourUnthemedAndOnAButtonFaceTab) {
  MakeSheet({{120, 90}});
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  CKTPropertyPageTabNavigator* pTabs = TabsOf(sheet.get());
  CClientDC dc(pages[0].get());
  EXPECT_EQ(pTabs->GetPaintManager()->GetColor(), ktTabColorWinNative);
  EXPECT_EQ(pTabs->GetPageBrush(&dc, pages[0].get()), nullptr);  // no visual styles
  // A colour set whose tabs are the button face: no brush; another: solid.
  pTabs->SetColor(ktTabColorDefault);
  // The tab colour depends on the colour set and the system colours, so the test reads it and
  // chooses the expected result from it.
  const COLORREF clrTab = pTabs->GetPaintManager()->GetColorSet()->GetItemColor(pTabs->GetItem(0));
  HBRUSH hBrush = pTabs->GetPageBrush(&dc, pages[0].get());
  if (clrTab == ToolkitColor(COLOR_BTNFACE)) {
    EXPECT_EQ(hBrush, nullptr);
  } else {
    ASSERT_NE(hBrush, nullptr);
    LOGBRUSH lb{};
    ::GetObjectA(hBrush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, clrTab);
  }
}

TEST_F(NavigatorTest, TheThemedTabBodyBrushIsBuiltAtThePageSizeAndRebuiltAfterAResize) {
  FakedTheme theme;
  g_themeDraws.clear();
  MakeSheet({{120, 90}});
  sheet->SetResizable(TRUE);
  ASSERT_TRUE(sheet->CreateWithButtons(CWnd::FromHandle(parent)));
  CKTPropertyPageTabNavigator* pTabs = TabsOf(sheet.get());
  CClientDC dc(pages[0].get());
  // Creating and showing the sheet may already have drawn themed parts; clearing here leaves the
  // draws of GetPageBrush to be counted.
  g_themeDraws.clear();
  HBRUSH hBrush = pTabs->GetPageBrush(&dc, pages[0].get());
  ASSERT_NE(hBrush, nullptr);
  // Drawn so that the pane's content (2 in at the top left, 4 at the
  // bottom right when the theme does not say) covers the page.
  CRect rcClient;
  pages[0]->GetClientRect(rcClient);
  ASSERT_EQ(g_themeDraws.size(), 1u);
  // For a client area of 120 x 90 this would be (-2, -2, 124, 94): the pane's edges fall outside
  // the page and its content covers it.
  EXPECT_EQ(g_themeDraws[0], CRect(-2, -2, rcClient.right + 4, rcClient.bottom + 4));
  EXPECT_EQ(pTabs->GetPageBrush(&dc, pages[0].get()), hBrush);  // kept
  EXPECT_EQ(g_themeDraws.size(), 1u);
  GrowSheet(40, 30);
  pages[0]->GetClientRect(rcClient);
  pTabs->GetPageBrush(&dc, pages[0].get());
  // A new brush may get the handle value of the old one, so the second draw, not a different
  // handle, proves that the brush was rebuilt.
  ASSERT_EQ(g_themeDraws.size(), 2u);
  EXPECT_EQ(g_themeDraws[1], CRect(-2, -2, rcClient.right + 4, rcClient.bottom + 4));
}

}  // namespace
}  // namespace sheettest
