// The tab client's model: attaching, tabs following the children (hidden,
// shown, closed, the new-window tab), the strip buttons the flags show, the
// data each child is asked for, the frame's notices, and refreshes held
// back while a press is pending.
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/tabs/tests/tab_client_fixture.h"

namespace tabtest {
namespace {

using TabClientModel = TabClientFixture;

TEST_F(TabClientModel, AttachRefusesASecondAttachAndAFrameThatIsNotMDI) {
  ASSERT_NE(MakeFrame(), nullptr);
  CKTTabClientWnd* first = AttachClient(TRUE);
  EXPECT_TRUE(first->IsAttached());
  EXPECT_EQ(CWnd::FromHandlePermanent(frame->m_hWndMDIClient), first);
  // A second Attach on the same object returns FALSE but still stores the new grouping flag, so
  // TRUE from the first call becomes FALSE while the client stays attached.
  EXPECT_FALSE(first->Attach(frame, FALSE));
  EXPECT_FALSE(first->IsGrouping());  // only the grouping flag changes

  auto* second = new CKTTabClientWnd;
  clients.push_back(second);
  EXPECT_FALSE(second->Attach(frame, TRUE));  // the client is subclassed already
  auto* plain = new CFrameWnd;
  ASSERT_TRUE(plain->Create(nullptr, "普通", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200)));
  // The cast only gets past the compiler: the object is a plain CFrameWnd, so Attach has to turn
  // it down at run time.
  EXPECT_FALSE(second->Attach(reinterpret_cast<CMDIFrameWnd*>(plain), TRUE));
  EXPECT_FALSE(second->IsAttached());
  // A CFrameWnd deletes itself when its window is destroyed, so plain is not deleted here and must
  // not be used afterwards.
  plain->DestroyWindow();

  // Detaching takes the object out of MFC's permanent handle map, so a second Detach finds nothing
  // to release and returns FALSE.
  EXPECT_TRUE(first->Detach());
  EXPECT_EQ(CWnd::FromHandlePermanent(frame->m_hWndMDIClient), nullptr);
  EXPECT_FALSE(first->Detach());
}

TEST_F(TabClientModel, AHiddenChildLosesItsTabAndComesBackAtTheNewItemPosition) {
  struct Case {
    int position;
    const char* layout;
  } cases[] = {
      {ktNewItemLast, "甲,乙,丙*"},
      {ktNewItemFirst, "丙*,甲,乙"},
      {ktNewItemAfterSelected, "甲,丙*,乙"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(MakeFrame(), nullptr);
    AttachClient(TRUE);
    MakeChild("甲");
    MakeChild("乙");
    TabChild* third = MakeChild("丙");
    // The position applies to tabs added from now on; the check below shows that the existing
    // order stays.
    client->SetNewItemPosition(c.position);
    EXPECT_EQ(Layout(), "甲,乙,丙*");
    // The first tab selected, then the third hidden.
    frame->MDIActivate(CWnd::FromHandle(client->GetWorkspace(0)->GetItem(0)->GetHandle()));
    // Hiding the window does not destroy it, so the same child can get a tab again once it is
    // shown.
    third->ShowWindow(SW_HIDE);
    client->RefreshWorkspaces();
    EXPECT_EQ(Layout(), "甲*,乙") << c.position;
    third->ShowWindow(SW_SHOW);
    client->RefreshWorkspaces();
    // The child is activated after the refresh has placed its tab. For ktNewItemAfterSelected the
    // place is therefore counted from 甲, still selected at that moment, which gives 甲,丙*,乙; the
    // activation then just moves the selection.
    frame->MDIActivate(third);
    EXPECT_EQ(Layout(), c.layout) << c.position;
    TearDown();
    SetUp();
  }
}

TEST_F(TabClientModel, TheFrameIsToldOfEveryNewTab) {
  ASSERT_NE(MakeFrame(), nullptr);
  AttachClient(TRUE);
  MakeChild("甲");
  MakeChild("乙");
  // MakeFrame without arguments builds a PlainFrame, which records the tabs it is told of.
  auto* f = static_cast<PlainFrame*>(frame);
  ASSERT_EQ(f->createdTabs.size(), 2u);
  EXPECT_EQ((CKTTabManagerItem*)f->createdTabs[0], client->GetWorkspace(0)->GetItem(0));
  EXPECT_EQ((CKTTabManagerItem*)f->createdTabs[1], client->GetWorkspace(0)->GetItem(1));
  // A refresh that finds no new child must not announce the existing tabs again, so the count
  // stays at 2.
  client->RefreshWorkspaces();
  EXPECT_EQ(f->createdTabs.size(), 2u);
}

// The neighbour also gains the 5 px of the splitter that disappears, so the total length is kept.
// Closing the middle of 60, 100, 40 gives 60 + 100 + 5 = 165 and leaves 40 alone; closing the last
// gives 100 + 40 + 5 = 145.
TEST_F(TabClientModel, ClosingAGroupsLastTabGivesItsLengthToANeighbour) {
  struct Case {
    int closed;  // group whose only tab closes
    int groups;
    std::vector<double> weights;  // after; before: 60, 100, 40
  } cases[] = {
      {1, 3, {60 + 100 + 5, 40}},  // to the group before
      {2, 3, {60, 100 + 40 + 5}},
      {0, 3, {60 + 100 + 5, 40}},  // the first group's goes to the next
      {0, 1, {}},                  // an only group gives it to nobody
  };
  for (const Case& c : cases) {
    ASSERT_NE(MakeFrame(), nullptr);
    AttachClient(TRUE);
    std::vector<TabChild*> children;
    for (int i = 0; i < c.groups; ++i) children.push_back(MakeChild(std::string(1, (char)('a' + i)).c_str()));
    // The new children share one group until this loop splits them, each placed right of the group
    // made before it, so child i is the only tab of group i.
    for (int i = 1; i < c.groups; ++i)
      client->MoveItemToGroup(client->FindItem(children[i]->m_hWnd), client->GetWorkspace(i - 1), ktDropNewRight);
    ASSERT_EQ(client->GetWorkspaceCount(), c.groups);
    const double before[] = {60, 100, 40};
    for (int i = 0; i < c.groups; ++i) client->GetWorkspace(i)->m_dHeight = before[i];
    // No refresh is called after this: destroying the window must by itself remove the tab, the
    // emptied group and its splitter.
    children[c.closed]->DestroyWindow();
    std::vector<double> weights;
    for (int i = 0; i < client->GetWorkspaceCount(); ++i) weights.push_back(client->GetWorkspace(i)->m_dHeight);
    // Comparing doubles exactly is fine here, as sums of small whole numbers have no rounding
    // error.
    EXPECT_EQ(weights, c.weights) << c.closed << "/" << c.groups;
    TearDown();
    SetUp();
  }
}

TEST_F(TabClientModel, TheNewWindowTabStaysThroughRefreshesAndIsNoTab) {
  ASSERT_NE(MakeFrame(), nullptr);
  auto* c = new CKTTabClientWnd;
  clients.push_back(c);
  // The client is built by hand instead of through AttachClient because the new-window tab is
  // switched on before attaching.
  c->ShowNewWindowTab(TRUE, 57600);
  ASSERT_TRUE(c->Attach(frame, TRUE));
  // The fixture's helpers, such as Layout, work on this member, so it has to point to the
  // hand-made client.
  client = c;
  TabChild* first = MakeChild("甲");
  MakeChild("乙");
  EXPECT_EQ(Layout(), "甲,乙*,+");
  // A refresh matches tabs to MDI children, and this tab has no child behind it. Two rounds show
  // that it is neither dropped as stale nor added a second time.
  client->RefreshWorkspaces();
  client->RefreshWorkspaces();
  EXPECT_EQ(Layout(), "甲,乙*,+");
  // A lookup with a null window must not hit the new-window tab, which stands for no window.
  EXPECT_EQ(client->FindItem(nullptr), nullptr);
  first->DestroyWindow();
  EXPECT_EQ(Layout(), "乙*,+");
  // Selecting the new-window tab selects the tab before it.
  CKTTabClientWnd::CWorkspace* w = client->GetWorkspace(0);
  w->SetSelectedItem(w->m_pNewWindowItem);
  EXPECT_EQ(Caption(w->GetSelectedItem()), "乙");
}

// Some flags depend on each other. 0x8 alone changes nothing, but together with 0x1 it turns the
// arrows from automatic to none. When 0x10 and 0x20 are both set, 0x20 wins and the close button
// on the tabs is automatic.
TEST_F(TabClientModel, FlagsSetTheStripButtons) {
  struct Case {
    DWORD flags;
    int arrows, close, activeFiles, tabClose;
  } cases[] = {
      {0, ktNavigateButtonAlways, ktNavigateButtonAutomatic, ktNavigateButtonNone, ktNavigateButtonNone},
      {0x1, ktNavigateButtonAutomatic, ktNavigateButtonAutomatic, ktNavigateButtonNone, ktNavigateButtonNone},
      {0x1 | 0x8, ktNavigateButtonNone, ktNavigateButtonAutomatic, ktNavigateButtonNone, ktNavigateButtonNone},
      {0x8, ktNavigateButtonAlways, ktNavigateButtonAutomatic, ktNavigateButtonNone, ktNavigateButtonNone},
      {0x2, ktNavigateButtonAlways, ktNavigateButtonNone, ktNavigateButtonNone, ktNavigateButtonNone},
      {0x4, ktNavigateButtonAlways, ktNavigateButtonAutomatic, ktNavigateButtonAlways, ktNavigateButtonNone},
      {0x10, ktNavigateButtonAlways, ktNavigateButtonAutomatic, ktNavigateButtonNone, ktNavigateButtonAlways},
      {0x20, ktNavigateButtonAlways, ktNavigateButtonAutomatic, ktNavigateButtonNone, ktNavigateButtonAutomatic},
      {0x30, ktNavigateButtonAlways, ktNavigateButtonAutomatic, ktNavigateButtonNone, ktNavigateButtonAutomatic},
  };
  ASSERT_NE(MakeFrame(), nullptr);
  AttachClient(TRUE);
  MakeChild("甲");
  CKTTabClientWnd::CWorkspace* w = client->GetWorkspace(0);
  // Arrows, the active-files button after them, then the close button.
  ASSERT_EQ(w->GetNavigateButtonCount(), 4);
  EXPECT_EQ(w->GetNavigateButton(2)->GetID(), 4);
  for (const Case& c : cases) {
    // The tabs' close button starts from none in each case, so its mode comes from this case's
    // flags. The strip buttons are not reset: after 0x2 has removed the close button,
    // SetFlags(0x4) itself must bring it back to automatic.
    w->SetCloseButtonMode(ktNavigateButtonNone);
    client->SetFlags(c.flags);
    EXPECT_EQ(w->FindNavigateButton(ktNavigateButtonLeft)->GetDisplayMode(), c.arrows) << c.flags;
    EXPECT_EQ(w->FindNavigateButton(ktNavigateButtonRight)->GetDisplayMode(), c.arrows) << c.flags;
    EXPECT_EQ(w->FindNavigateButton(ktNavigateButtonClose)->GetDisplayMode(), c.close) << c.flags;
    EXPECT_EQ(w->FindNavigateButton(4)->GetDisplayMode(), c.activeFiles) << c.flags;
    EXPECT_EQ(w->GetCloseButtonMode(), c.tabClose) << c.flags;
  }
}

TEST_F(TabClientModel, EachTabDatumFallsBackAlongItsChain) {
  ASSERT_NE(MakeFrame(), nullptr);
  AttachClient(TRUE);
  TabChild* child = MakeChild("窗口文字");
  CKTTabManagerItem* item = client->FindItem(child->m_hWnd);
  ASSERT_NE(item, nullptr);
  HICON answered = ::LoadIcon(nullptr, IDI_QUESTION);
  HICON small = ::LoadIcon(nullptr, IDI_WARNING);
  HICON big = ::LoadIcon(nullptr, IDI_ERROR);

  // Text: the child's answer, else the window text (no document here).
  EXPECT_EQ(client->GetItemText(child->m_hWnd), CString("窗口文字"));
  child->caption = "答的标题";
  EXPECT_EQ(client->GetItemText(child->m_hWnd), CString("答的标题"));
  // A null window gives an empty text instead of failing.
  EXPECT_EQ(client->GetItemText(nullptr), CString(""));

  // Tooltip: the tab's own, the child's answer, the caption.
  client->RefreshWorkspaces();
  // Neither the tab nor the child has a tooltip yet, so the caption is used.
  EXPECT_EQ(client->GetItemTooltip(item), CString("答的标题"));
  child->tooltip = "提示";
  EXPECT_EQ(client->GetItemTooltip(item), CString("提示"));

  // Icon: 10336, small, big, then the class icons, then IDI_WINLOGO.
  struct IconCase {
    // Each row takes away the source that won in the row before, so the next one in the chain has
    // to answer.
    HICON answer, small, big, expected;
  } icons[] = {
      {answered, small, big, answered},
      {nullptr, small, big, small},
      {nullptr, nullptr, big, big},
  };
  for (const IconCase& c : icons) {
    child->icon = c.answer;
    child->smallIcon = c.small;
    child->bigIcon = c.big;
    EXPECT_EQ(client->GetItemIcon(item), c.expected);
  }
  child->bigIcon = nullptr;
  // The child now answers none of the icon requests. The expectation repeats the rest of the
  // chain, since it depends on the window class whether a small or a large class icon exists.
  HICON classIcon = (HICON)::GetClassLongPtrA(child->m_hWnd, GCLP_HICONSM);
  if (!classIcon) classIcon = (HICON)::GetClassLongPtrA(child->m_hWnd, GCLP_HICON);
  EXPECT_EQ(client->GetItemIcon(item), classIcon ? classIcon : ::LoadIcon(nullptr, IDI_WINLOGO));

  // Colour: the answer, else -1 and the workspace's own.
  EXPECT_EQ(client->GetItemColor(item), (COLORREF)-1);
  child->color = RGB(1, 2, 3);
  EXPECT_EQ(client->GetItemColor(item), RGB(1, 2, 3));
  EXPECT_EQ(item->GetColor(), RGB(1, 2, 3));
}

TEST_F(TabClientModel, TheQueryStateMessageIsAnsweredOneWithGrouping) {
  ASSERT_NE(MakeFrame(), nullptr);
  // Registering the same string gives the same number throughout the session, so the test can send
  // the message without asking the client for it.
  UINT msg = ::RegisterWindowMessageA("WM_SKINFRAMEWORK_QUERYSTATE");
  EXPECT_EQ(::SendMessage(frame->m_hWndMDIClient, msg, 0, 0), 0);
  CKTTabClientWnd* c = AttachClient(TRUE);
  EXPECT_EQ(c->GetQueryStateMessage(), msg);
  EXPECT_EQ(::SendMessage(frame->m_hWndMDIClient, msg, 0, 0), 1);
  // The first client has to let go of the window before another can attach to it.
  c->Detach();
  AttachClient(FALSE);
  EXPECT_EQ(::SendMessage(frame->m_hWndMDIClient, msg, 0, 0), 0);
}

TEST_F(TabClientModel, ARefreshWaitsWhileAPressIsPendingAndRunsAtTheNextIdleUpdate) {
  ASSERT_NE(MakeFrame(), nullptr);
  AttachClient(TRUE);
  MakeChild("甲");
  MakeChild("乙");
  ::UpdateWindow(frame->m_hWnd);
  // A press on the strip: the click suspends refreshing.
  CKTTabManagerItem* first = client->GetWorkspace(0)->GetItem(0);
  // With grouping the tabs are drawn in the MDI client window itself, so the tab's rectangle can
  // be used directly for mouse messages to that window.
  CPoint pt = first->GetRect().CenterPoint();
  // The release waits in the queue for the press's drag loop.
  ::PostMessage(client->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  ::SendMessage(client->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  // SendMessage has returned, so the drag loop is over, yet refreshing stays suspended until the
  // idle update. A child made in between gets no tab at first.
  EXPECT_TRUE(client->IsRefreshSuspended());
  TabChild* third = MakeChild("丙");
  EXPECT_EQ(client->FindItem(third->m_hWnd), nullptr);
  ::SendMessage(client->m_hWnd, WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_FALSE(client->IsRefreshSuspended());
  EXPECT_NE(client->FindItem(third->m_hWnd), nullptr);
}

}  // namespace
}  // namespace tabtest

namespace tabtest {
namespace {

TEST_F(TabClientModel, TheToolkitResourcesOfTheWorkspaceLoad) {
  // The object is never attached; constructing it is enough for the images checked below.
  CKTTabClientWnd c;  // loads the group icons into the shared image manager
  EXPECT_NE(::GetImageManager()->GetImage(9157, 16), nullptr);
  EXPECT_NE(::GetImageManager()->GetImage(9158, 16), nullptr);
  for (UINT id : {9108u, 9109u, 9970u, 9971u}) EXPECT_NE(GetResourceManager()->LoadCursor(id), nullptr) << id;
  EXPECT_EQ(GetResourceManager()->LoadString(9185), CString("活动文件"));
  for (UINT id = 9155; id <= 9159; ++id) {
    CString str = GetResourceManager()->LoadString(id);
    // Find returns -1 without a newline and 0 if the text begins with one, so a result above 0
    // also proves that the description is not empty.
    EXPECT_GT(str.Find('\n'), 0) << id;  // description, newline, tooltip
  }
}

}  // namespace
}  // namespace tabtest
