// The property sheet over test pages: the page area, the button row, where
// it centres, the answers of the pages to its buttons, Apply following the
// modified pages, sibling queries, the page keys, removing pages, the grip,
// the kept placement, the child order and a modal run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/mathapi.h"
#include "toolkit/foundation/monitor_helper.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/tests/sheet_fixture.h"

namespace sheettest {
namespace {

// Owns a sheet and its pages, like the navigator tests, but gives each page an edit control and
// lets a test choose the captions.
class SheetTest : public SheetFixture {
 protected:
  // Releases the held keys first, so a test that ends with Control down does not pass it on to the
  // next one. After that the sheet goes before the pages it points to.
  void TearDown() override {
    HoldKeys({});
    if (sheet && sheet->m_hWnd) sheet->DestroyWindow();
    sheet.reset();
    pages.clear();
    SheetFixture::TearDown();
  }
  // Takes the given captions in order and falls back on 页1, 页2 and so on when they run out. The
  // counter advances for those made-up names alone. No window is created yet, so flags and styles
  // can still be set.
  TestSheet* MakeSheet(std::initializer_list<CSize> sizes, std::initializer_list<const char*> captions = {}) {
    sheet = std::make_unique<TestSheet>("相册设置", CWnd::FromHandle(parent));
    auto caption = captions.begin();
    int i = 0;
    for (CSize size : sizes) {
      std::string name = caption != captions.end() ? *caption++ : "页" + std::to_string(++i);
      pages.push_back(std::make_unique<TestPage>(size.cx, size.cy, name.c_str(),
                                                 std::initializer_list<Item>{{WS_TABSTOP, CRect(6, 6, 66, 27), 101,
                                                                              platform::AfxDlgTemplateBuilder::kEdit,
                                                                              ""}}));
      pages.back()->log = &log;
      sheet->AddPage(pages.back().get());
    }
    return sheet.get();
  }
  CRect ClientRect() {
    CRect rc;
    sheet->GetClientRect(rc);
    return rc;
  }
  // Sorts by the buttons' left edges, so the result shows the order on the screen and not the
  // order in which the buttons were made.
  std::vector<UINT> ButtonIdsLeftToRight() {
    std::vector<std::pair<int, UINT>> v;
    for (int i = 0; i < sheet->ButtonCount(); ++i)
      v.push_back({ChildRect(sheet->Button(i)->m_hWnd).left, (UINT)sheet->Button(i)->GetDlgCtrlID()});
    std::sort(v.begin(), v.end());
    std::vector<UINT> ids;
    for (auto& p : v) ids.push_back(p.second);
    return ids;
  }
  std::unique_ptr<TestSheet> sheet;
  std::vector<std::unique_ptr<TestPage>> pages;
};

// Width and height come from different pages: 200 from the first and 180 from the second. With the
// frame the area is 204 x 184.
TEST_F(SheetTest, ThePageAreaIsTheLargestTemplatePlusTheBorder) {
  const struct {
    int style;
    CSize extent;
  } cases[] = {{ktPageBorderNone, {0, 0}}, {ktPageBorderBottomLine, {0, 2}}, {ktPageBorderFrame, {4, 4}}};
  for (const auto& c : cases) {
    MakeSheet({{200, 100}, {150, 180}, {120, 90}});
    sheet->SetPageBorderStyle(c.style);
    ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
    EXPECT_EQ(sheet->GetPageRect().Size(), CSize(200, 180) + c.extent) << c.style;
    EXPECT_EQ(ChildRect(pages[0]->m_hWnd), sheet->GetPageRect());
    EXPECT_EQ(sheet->GetButtonMetrics(), CSize(0, 0));  // modeless: no buttons
    EXPECT_EQ(sheet->ButtonCount(), 0);
    // Each pass takes down its sheet before its pages, so the next one starts with an empty page
    // list.
    sheet->DestroyWindow();
    sheet.reset();
    pages.clear();
  }
}

// A main window that routes the help command.
class HelpRoute : public CWnd {
 public:
  // Does nothing when called; its entry in the message map is what counts, since that is how a
  // handler for ID_HELP can be found.
  afx_msg void OnHelp() {}
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(HelpRoute, CWnd)
  ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

TEST_F(SheetTest, ButtonsRunOkCancelApplyHelpFromTheLeftAtTheBottomRight) {
  const struct {
    bool noApply;
    bool help;
    std::vector<UINT> ids;
  } cases[] = {
      {false, false, {IDOK, IDCANCEL, kSheetApplyId}},
      {true, false, {IDOK, IDCANCEL}},
      {false, true, {IDOK, IDCANCEL, kSheetApplyId, kSheetHelpId}},
  };
  for (const auto& c : cases) {
    HelpRoute route;
    // The main window is set just while the sheet is constructed, so the help button has to be
    // decided there. The pointer is cleared right afterwards and does not outlast the local route.
    app->m_pMainWnd = c.help ? &route : nullptr;
    MakeSheet({{200, 150}});
    app->m_pMainWnd = nullptr;
    // The flag still counts here, after construction, because the buttons are made by
    // CreateWithButtons.
    if (c.noApply) sheet->m_psh.dwFlags |= PSH_NOAPPLYNOW;
    ASSERT_TRUE(sheet->CreateWithButtons(CWnd::FromHandle(parent)));
    EXPECT_EQ(ButtonIdsLeftToRight(), c.ids);
    // Widths, spacing and margins in the sheet's font.
    CClientDC dc(sheet.get());
    CFont* pOld = dc.SelectObject(sheet->GetFont());
    // The minimum width is ten capital X in the sheet's own font, which is why the font is
    // selected into the device context first and the old one put back afterwards.
    const int nMin = dc.GetTextExtent("XXXXXXXXXX", 10).cx;
    dc.SelectObject(pOld);
    // Three horizontal dialog units, used both as the margin and as the gap. With a base unit 6
    // wide that is 4.5, rounded to 5.
    const int nUnit3 = ::MulDiv(3, LOWORD(::GetDialogBaseUnits()), 4);
    const CRect rcClient = ClientRect();
    int nRight = rcClient.right - nUnit3;
    // Walks from the rightmost button to the left. The first must end one margin before the client
    // edge, and each further one a gap before the button just checked.
    for (auto it = c.ids.rbegin(); it != c.ids.rend(); ++it) {
      const CRect rc = ChildRect(sheet->GetDlgItem((int)*it)->m_hWnd);
      EXPECT_EQ(rc.right, nRight) << *it;
      EXPECT_GE(rc.Width(), nMin + nUnit3) << *it;
      EXPECT_EQ(rc.bottom, rcClient.bottom - ::MulDiv(3, HIWORD(::GetDialogBaseUnits()), 8)) << *it;
      nRight = rc.left - nUnit3;
    }
    sheet->DestroyWindow();
    sheet.reset();
    pages.clear();
  }
}

TEST_F(SheetTest, TheSheetCentresOverItsParentOrTheWorkArea) {
  ::MoveWindow(parent, 40, 20, 1000, 700, TRUE);
  MakeSheet({{200, 150}});
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  CRect rcClient = ClientRect();
  sheet->ClientToScreen(rcClient);
  // The parent spans 40 to 1040. A client area 210 wide would be centred at (1080 - 210) / 2 = 435
  // and is expected 3 further left, at 432; vertically the shift is 12 up.
  EXPECT_EQ(rcClient.left, (40 + 1040 - rcClient.Width()) / 2 - 3);
  EXPECT_EQ(rcClient.top, (20 + 720 - rcClient.Height()) / 2 - 12);
  sheet->DestroyWindow();
  // Without a parent: the work area.
  MakeSheet({{200, 150}});
  ASSERT_TRUE(sheet->Create((CWnd*)nullptr));
  ASSERT_EQ(sheet->GetParent(), nullptr);
  // With no parent the expected centre comes from the work area that the monitor helper gives for
  // a null window.
  const CRect rcWork = GetMonitorHelper()->GetWorkArea((HWND) nullptr);
  rcClient = ClientRect();
  sheet->ClientToScreen(rcClient);
  EXPECT_EQ(rcClient.left, (rcWork.left + rcWork.right - rcClient.Width()) / 2 - 3);
  EXPECT_EQ(rcClient.top, (rcWork.top + rcWork.bottom - rcClient.Height()) / 2 - 12);
}

// Each case presses one button and compares the result, the messages the pages heard, the active
// page and the modal result. OK and Apply ask the active page first and then apply page by page
// until one objects; Cancel and Close reset every page.
TEST_F(SheetTest, PressButtonFollowsThePagesAnswers) {
  const struct {
    const char* what;
    int button;
    BOOL refuseKill;   // of the active (first) page
    LRESULT answer2;   // the second page's apply answer
    BOOL result;
    int activeAfter;
    int modalResult;   // 0: the sheet stays open
    std::vector<std::string> log;
  } cases[] = {
      {"kill-active refused", IDOK, TRUE, 0, FALSE, 0, 0, {"页1 kill-active"}},
      {"apply invalid, show the page", IDOK, FALSE, 1, FALSE, 1, 0,
       {"页1 kill-active", "页1 apply", "页2 apply", "页1 kill-active", "页2 set-active"}},
      {"apply invalid, stay", kSheetApplyId, FALSE, 2, FALSE, 0, 0, {"页1 kill-active", "页1 apply", "页2 apply"}},
      {"ok", IDOK, FALSE, 0, TRUE, 0, IDOK, {"页1 kill-active", "页1 apply", "页2 apply", "页3 apply"}},
      {"cancel", IDCANCEL, FALSE, 0, TRUE, 0, IDCANCEL, {"页1 reset", "页2 reset", "页3 reset"}},
      {"close", kSheetCloseId, FALSE, 0, TRUE, 0, (int)kSheetCloseId, {"页1 reset", "页2 reset", "页3 reset"}},
  };
  for (const auto& c : cases) {
    MakeSheet({{120, 90}, {120, 90}, {120, 90}});
    ASSERT_TRUE(sheet->CreateWithButtons(CWnd::FromHandle(parent)));
    // Every page's window exists, so each hears the protocol.
    sheet->SetActivePage(1);
    sheet->SetActivePage(2);
    sheet->SetActivePage(0);
    // Every page starts as modified, so the check after an accepted button shows that the flags
    // were really cleared.
    for (auto& p : pages) p->SetModifiedFlag(TRUE);
    pages[0]->refuseKill = c.refuseKill;
    pages[1]->applyAnswer = c.answer2;
    // Visiting the pages has already logged messages; without this they would stand before the
    // ones the button causes.
    log.clear();
    EXPECT_EQ(sheet->PressButton(c.button), c.result) << c.what;
    // When page 2 answers 1, the sheet switches to it, so page 1 is asked a second time to let go
    // and page 2 is then activated. Page 3 hears no apply in either invalid case.
    EXPECT_EQ(log, c.log) << c.what;
    EXPECT_EQ(sheet->GetActiveIndex(), c.activeAfter) << c.what;
    if (c.modalResult) {
      EXPECT_EQ(sheet->ModalResult(), c.modalResult) << c.what;
    }
    // Pages that accepted lose their modified flag.
    if (c.result) {
      for (auto& p : pages) EXPECT_FALSE(p->IsModified()) << c.what;
    }
    // The pages are told whether the sheet is closing by this way: the parameter is 1 for OK and
    // Close and 0 for Cancel.
    const LPARAM expectedParam = c.button == IDOK || c.button == (int)kSheetCloseId;
    if (c.result) {
      // OK leaves its parameter with the apply notification, the two other accepted buttons with
      // the reset one.
      EXPECT_EQ(c.button == IDOK ? pages[0]->lastApplyParam : pages[0]->lastResetParam, expectedParam) << c.what;
    }
    if (sheet->m_hWnd) sheet->DestroyWindow();
    sheet.reset();
    pages.clear();
  }
}

TEST_F(SheetTest, OneModifiedPageEnablesApplyAndApplyDisablesItAgain) {
  MakeSheet({{120, 90}, {120, 90}});
  ASSERT_TRUE(sheet->CreateWithButtons(CWnd::FromHandle(parent)));
  // Showing the second page creates its window, which it needs to send its change message to the
  // sheet.
  sheet->SetActivePage(1);
  CWnd* pApply = sheet->GetDlgItem(kSheetApplyId);
  ASSERT_NE(pApply, nullptr);
  EXPECT_FALSE(pApply->IsWindowEnabled());
  pages[1]->SetModified(TRUE);  // PSM_CHANGED from the page
  EXPECT_TRUE(pages[1]->IsModified());
  EXPECT_TRUE(pApply->IsWindowEnabled());
  // It was the one modified page, so Apply goes back to disabled as soon as it takes its change
  // back.
  pages[1]->SetModified(FALSE);
  EXPECT_FALSE(pApply->IsWindowEnabled());
  pages[0]->SetModified(TRUE);
  pages[1]->SetModified(TRUE);
  // One Apply clears both pages, the active one and the hidden one.
  EXPECT_TRUE(sheet->PressButton(kSheetApplyId));
  EXPECT_FALSE(pApply->IsWindowEnabled());
  EXPECT_FALSE(pages[0]->IsModified());
  EXPECT_FALSE(pages[1]->IsModified());
  EXPECT_TRUE(sheet->m_hWnd != nullptr);  // Apply keeps the sheet open
}

// The pages are asked in their order, the asking page included, and the first reply other than
// zero ends the round. That is why page 3 is missing from the log although it would answer 9.
TEST_F(SheetTest, QuerySiblingsAnswersWithTheFirstNonZeroReply) {
  MakeSheet({{120, 90}, {120, 90}, {120, 90}});
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  sheet->SetActivePage(1);
  sheet->SetActivePage(2);
  pages[1]->siblingAnswer = 7;
  pages[2]->siblingAnswer = 9;
  log.clear();
  EXPECT_EQ(pages[0]->QuerySiblings(1, 2), 7);
  EXPECT_EQ(log, (std::vector<std::string>{"页1 siblings", "页2 siblings"}));
  // A zero reply counts as no answer, so the query now goes on to the third page.
  pages[1]->siblingAnswer = 0;
  EXPECT_EQ(sheet->QuerySiblings(1, 2), 9);
}

// The steps build on each other, starting from the first page. Going back from index 0 wraps to 3,
// and going forward from 3 wraps to 0.
TEST_F(SheetTest, ControlKeysCycleThePages) {
  MakeSheet({{120, 90}, {120, 90}, {120, 90}, {120, 90}});
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  const struct {
    std::initializer_list<int> held;
    WPARAM key;
    int expected;
  } steps[] = {
      {{VK_CONTROL, VK_SHIFT}, VK_TAB, 3},  // from the first, back to the fourth
      {{VK_CONTROL}, VK_TAB, 0},
      {{VK_CONTROL}, VK_NEXT, 1},
      {{VK_CONTROL}, VK_PRIOR, 0},
      {{VK_CONTROL}, VK_PRIOR, 3},
  };
  for (const auto& s : steps) {
    // The message carries just the key itself; Control and Shift are read from the key state, so
    // they must be set before PreTranslate.
    HoldKeys(s.held);
    MSG msg = KeyMessage(sheet->m_hWnd, WM_KEYDOWN, s.key);
    EXPECT_TRUE(sheet->PreTranslate(&msg));
    EXPECT_EQ(sheet->GetActiveIndex(), s.expected);
  }
}

// Two captions share the letter in different case, and R picks the first of them. In "A&&&&D" the
// ampersands are all in pairs, yet D still picks the page, because it is the character after the
// last one.
TEST_F(SheetTest, AltMnemonicsPickThePageAfterTheLastAmpersand) {
  MakeSheet({{120, 90}, {120, 90}, {120, 90}}, {"婚纱(&R)", "礼服(&r)", "A&&&&D"});
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  sheet->SetActivePage(2);
  const struct {
    WPARAM key;
    int expected;
  } cases[] = {{'R', 0}, {'D', 2}, {'Q', 2}};
  for (const auto& c : cases) {
    MSG msg = KeyMessage(sheet->m_hWnd, WM_SYSKEYDOWN, c.key);
    const BOOL bConsumed = sheet->PreTranslate(&msg);
    // For a letter that no caption has, the test leaves open whether the message is consumed and
    // just expects the page to stay.
    if (c.key != 'Q') {
      EXPECT_TRUE(bConsumed) << (char)c.key;
    }
    EXPECT_EQ(sheet->GetActiveIndex(), c.expected) << (char)c.key;
  }
}

TEST_F(SheetTest, RemovingTheActiveLastPageActivatesTheNewLastAndAnEmptySheetIgnoresThePageKeys) {
  MakeSheet({{120, 90}, {120, 90}, {120, 90}});
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  sheet->SetActivePage(2);
  sheet->RemovePage(2);
  EXPECT_EQ(sheet->GetPageCount(), 2);
  EXPECT_EQ(sheet->GetActivePage(), pages[1].get());
  // Removing a page destroys its window and cuts its link to the sheet, while the page object
  // itself stays with the test.
  EXPECT_EQ(pages[2]->m_hWnd, nullptr);
  EXPECT_EQ(pages[2]->GetSheet(), nullptr);
  // A page in the middle: the one now at its index.
  pages.push_back(std::make_unique<TestPage>(120, 90, "页4"));
  // The sheet now holds 页1, 页2 and 页4. Removing 页2 at index 1 moves 页4 to that index, so it
  // becomes the active page.
  sheet->AddPage(pages.back().get());
  sheet->SetActivePage(1);
  sheet->RemovePage(pages[1].get());
  EXPECT_EQ(sheet->GetActivePage(), pages[3].get());
  sheet->RemovePage(1);
  sheet->RemovePage(0);
  EXPECT_EQ(sheet->GetPageCount(), 0);
  EXPECT_EQ(sheet->GetActivePage(), nullptr);
  // With no pages there is no index to step from or wrap to, so each of the page keys must leave
  // the active page null.
  for (WPARAM key : {(WPARAM)VK_TAB, (WPARAM)VK_NEXT, (WPARAM)VK_PRIOR}) {
    HoldKeys({VK_CONTROL});
    MSG msg = KeyMessage(sheet->m_hWnd, WM_KEYDOWN, key);
    sheet->PreTranslate(&msg);
    EXPECT_EQ(sheet->GetActivePage(), nullptr);
  }
}

// Measures everything before a resize by 60 x 40 and compares afterwards. The OK button moves by
// that amount and keeps its size, while navigator and page area grow by it.
TEST_F(SheetTest, AGripResizeKeepsTheButtonsBottomRightAndStretchesNavigatorAndPage) {
  MakeSheet({{200, 150}, {120, 90}});
  sheet->SetResizable(TRUE);
  ASSERT_TRUE(sheet->CreateWithButtons(CWnd::FromHandle(parent)));
  EXPECT_TRUE(sheet->GetStyle() & WS_THICKFRAME);
  const CRect rcClient = ClientRect();
  HWND hGrip = sheet->GetDlgItem(kSheetGripId)->m_hWnd;
  HWND hNavigator = sheet->GetNavigator()->GetSafeHwnd();
  const CRect rcOk = ChildRect(sheet->GetDlgItem(IDOK)->m_hWnd);
  const CRect rcNavigator = ChildRect(hNavigator);
  const CRect rcPage = sheet->GetPageRect();
  CRect rcWindow;
  sheet->GetWindowRect(rcWindow);
  sheet->SetWindowPos(nullptr, 0, 0, rcWindow.Width() + 60, rcWindow.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
  const CRect rcNow = ClientRect();
  EXPECT_EQ(rcNow.Size(), rcClient.Size() + CSize(60, 40));
  EXPECT_EQ(ChildRect(sheet->GetDlgItem(IDOK)->m_hWnd), rcOk + CPoint(60, 40));
  EXPECT_EQ(ChildRect(hNavigator).Size(), rcNavigator.Size() + CSize(60, 40));
  EXPECT_EQ(sheet->GetPageRect().Size(), rcPage.Size() + CSize(60, 40));
  EXPECT_EQ(ChildRect(pages[0]->m_hWnd), sheet->GetPageRect());
  // The grip stays in the corner, flush with the client area and without a margin.
  EXPECT_EQ(ChildRect(hGrip).BottomRight(), rcNow.BottomRight());
}

TEST_F(SheetTest, ChildrenRunStartPageGripButtonsNavigator) {
  MakeSheet({{120, 90}, {120, 90}});
  sheet->SetResizable(TRUE);
  // Called while there is no window yet, so it chooses the page the sheet starts with.
  sheet->SetActivePage(1);
  ASSERT_TRUE(sheet->CreateWithButtons(CWnd::FromHandle(parent)));
  std::vector<HWND> order;
  // Goes through the children from the top of the z-order down, which is also the order the Tab
  // key follows.
  for (HWND h = ::GetWindow(sheet->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
  // The active page is brought to the top when shown; the tab order is the
  // creation order of the rest.
  std::vector<int> ids;
  for (HWND h : order)
    if (h != pages[1]->m_hWnd) ids.push_back(::GetDlgCtrlID(h));
  EXPECT_EQ(ids, (std::vector<int>{(int)kSheetGripId, IDOK, IDCANCEL, (int)kSheetApplyId, (int)kNavigatorId}));
  EXPECT_EQ(pages[0]->m_hWnd, nullptr);  // created when first shown
}

TEST_F(SheetTest, AModalRunLoadsThePlacementAndSavesItOnTheWayOut) {
  MakeSheet({{200, 150}});
  sheet->SetResizable(TRUE);
  // The name has to match the profile section written below, because the sheet reads its placement
  // from there.
  sheet->AutoLoadPlacement("相册设置");
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  wp.showCmd = SW_SHOWNORMAL;
  wp.rcNormalPosition = CRect(100, 80, 520, 460);
  app->WriteProfileBinary("相册设置", kPlacementEntry, reinterpret_cast<LPBYTE>(&wp), sizeof wp);
  CRect rcLoaded;
  // Runs inside DoModal once the sheet is set up. The rectangle read here therefore shows the
  // loaded placement, and the move after it gives the sheet something different to save.
  sheet->onInit = [&] {
    sheet->GetWindowRect(rcLoaded);
    sheet->SetWindowPos(nullptr, 120, 90, 440, 400, SWP_NOZORDER);
    CWnd* pOk = sheet->GetDlgItem(IDOK);
    // Posted and not sent, so the click is handled by the modal loop after initialisation has
    // finished.
    sheet->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(pOk->m_hWnd));
  };
  EXPECT_EQ(sheet->DoModal(), IDOK);
  EXPECT_EQ(rcLoaded, CRect(100, 80, 520, 460));
  LPBYTE pData = nullptr;
  UINT nBytes = 0;
  ASSERT_TRUE(app->GetProfileBinary("相册设置", kPlacementEntry, &pData, &nBytes));
  // 44 bytes is the size of WINDOWPLACEMENT: three 32-bit fields, two points and a rectangle.
  ASSERT_EQ(nBytes, 44u);
  memcpy(&wp, pData, 44);
  // GetProfileBinary allocates the buffer and leaves it to the caller to delete.
  delete[] pData;
  // The move to 120, 90 with a size of 440 x 400 gives a right edge of 560 and a bottom edge of
  // 490.
  EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(120, 90, 560, 490));
  EXPECT_EQ(log.back(), "页1 apply");
}

// The sheet hands the idle message to the page on show and to no other, and a different message
// must not raise the count.
TEST_F(SheetTest, TheIdleMessageGoesOnToTheActivePage) {
  MakeSheet({{120, 90}, {120, 90}});
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  sheet->SetActivePage(1);
  sheet->SendMessage(WM_KICKIDLE, 0, 0);
  EXPECT_EQ(pages[1]->kickIdles, 1);
  EXPECT_EQ(pages[0]->kickIdles, 0);
  sheet->SendMessage(WM_COMMANDHELP, 0, 0);  // not the idle message
  EXPECT_EQ(pages[1]->kickIdles, 1);
}

// Two edits stand far apart on a page higher than its area. Tabbing from the upper to the lower
// one has to move the focus and scroll the page as well.
TEST_F(SheetTest, TabbingToAControlOutsideThePageAreaScrollsItIn) {
  sheet = std::make_unique<TestSheet>("滚动", CWnd::FromHandle(parent));
  pages.push_back(std::make_unique<TestPage>(
      240, 300, "长页",
      std::initializer_list<Item>{
          {WS_TABSTOP, CRect(12, 12, 111, 32), 101, platform::AfxDlgTemplateBuilder::kEdit, ""},
          {WS_TABSTOP, CRect(12, 260, 111, 280), 102, platform::AfxDlgTemplateBuilder::kEdit, ""}}));
  sheet->AddPage(pages.back().get());
  // Replaces the size taken from the template with a lower one, so the page needs a vertical bar
  // and the second edit starts out of sight.
  sheet->SetPageSize(DluX(260), DluY(150));
  ASSERT_TRUE(sheet->Create(CWnd::FromHandle(parent)));
  TestPage* pPage = pages.back().get();
  ASSERT_TRUE(pPage->GetStyle() & WS_VSCROLL);
  pPage->GetDlgItem(101)->SetFocus();
  // Shift would turn Tab around and Control would make it change the page, so no key may be held.
  HoldKeys({});
  MSG msg = KeyMessage(pPage->GetDlgItem(101)->m_hWnd, WM_KEYDOWN, VK_TAB);
  EXPECT_TRUE(sheet->PreTranslate(&msg));
  CWnd* pLow = pPage->GetDlgItem(102);
  EXPECT_EQ(::GetFocus(), pLow->m_hWnd);
  CRect rcClient;
  pPage->GetClientRect(rcClient);
  // The page scrolls no further than needed: the edit's bottom edge meets the bottom of the client
  // area.
  EXPECT_EQ(ChildRect(pLow->m_hWnd).bottom, rcClient.bottom);
  EXPECT_GT(pPage->GetScrollPos(SB_VERT), 0);
}

}  // namespace
}  // namespace sheettest
