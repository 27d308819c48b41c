// The command-bar base (through a test subclass): the drag tracker's list
// and the shared tooltip context, tooltips of a bar without a manager, the
// site chains, the redraw lock and delayed work, painting through the paint
// manager, tracking as the mouse manager sees it, the hit test, copies,
// removal and the last release, the bar list, the serial slot, and the drag
// tracker's cursors and answer.
#include "platform/user/beep.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

using CommandBarBase = CommandBarsFixture;

TEST_F(CommandBarBase, BarsRegisterWithTheDragTrackerAndShareTheToolTipContext) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CommandBarDragTracker* tracker = bars->GetDragTracker();
  CKTToolTipContext* context = bars->GetToolTipContext();
  const LONG contextRefs = context->m_dwRef;

  struct Row {
    int position;
    bool registered;
  } rows[] = {{ktBarTop, true}, {ktBarFloating, true}, {ktBarPopup, true}, {ktBarListBox, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.position);
    TestBar* bar = new TestBar;
    bar->SetCommandBars(bars);
    ASSERT_TRUE(bar->Make(frame, r.position));
    EXPECT_EQ(tracker->IsRegistered(bar), r.registered);
    EXPECT_EQ(bar->GetToolTipContext(), context);
    EXPECT_EQ(context->m_dwRef, contextRefs + 1);
    // The manager's context serves the bar: no tooltips of its own.
    EXPECT_FALSE(bar->m_nFlags & WF_TOOLTIPS);
    bar->DestroyWindow();
    EXPECT_FALSE(tracker->IsRegistered(bar));
    bar->InternalRelease();
    EXPECT_EQ(context->m_dwRef, contextRefs);
  }
  EXPECT_EQ(tracker->GetRegisteredCount(), 0);
  EXPECT_EQ(TestBar::live, 0);
}

TEST_F(CommandBarBase, ABarWithoutAManagerShowsItsOwnToolTipsUnlessItIsAPopup) {
  MakeParent(true);
  CWnd* pParent = CWnd::FromHandle(parent);
  for (int type : {int(ktBarTypeNormal), int(ktBarTypeMenuBar), int(ktBarTypePopup)}) {
    TestBar* bar = new TestBar;
    ASSERT_TRUE(bar->Make(pParent, ktBarTop, CRect(0, 0, 200, 26), type));
    EXPECT_EQ((bar->m_nFlags & WF_TOOLTIPS) != 0, type != ktBarTypePopup) << type;
    EXPECT_EQ(bar->GetToolTipContext(), nullptr);
    bar->InternalRelease();
  }
  EXPECT_EQ(TestBar::live, 0);
}

TEST_F(CommandBarBase, TheSiteComesFromTheManagerElseFromTheRootBar) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  MakeParent(true);
  CWnd* pParent = CWnd::FromHandle(parent);
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CWnd mainWnd;
  ASSERT_TRUE(mainWnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  app->m_pMainWnd = &mainWnd;

  TestBar managed, child, popup, owned, windowless, overridden;
  managed.SetCommandBars(frame->GetCommandBars());
  ASSERT_TRUE(managed.Make(pParent, ktBarTop));
  ASSERT_TRUE(child.Make(pParent, ktBarTop));
  ASSERT_TRUE(popup.Make(nullptr, ktBarPopup));
  ASSERT_TRUE(owned.Make(nullptr, ktBarPopup));
  owned.SetOwner(&other);
  overridden.SetSite(&other);
  // A bar under a parent bar takes the root's site.
  TestBar nested;
  nested.m_pParentBar = &child;

  struct Row {
    const char* name;
    TestBar* bar;
    CWnd* site;
  } rows[] = {
      {"the manager's site", &managed, frame},
      {"the parent window", &child, pParent},
      {"the root bar's parent window", &nested, pParent},
      {"the owner window", &owned, &other},
      {"the bar's own site", &overridden, &other},
      {"no window: the thread's main window", &windowless, &mainWnd},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.bar->GetSite()->GetSafeHwnd(), r.site->GetSafeHwnd()) << r.name;
  }
  EXPECT_EQ(nested.GetRootParent(), &child);
  EXPECT_EQ(child.GetRootParent(), &child);
  EXPECT_EQ(managed.GetFrameSite(), frame);
  EXPECT_EQ(child.GetFrameSite(), nullptr);
  EXPECT_FALSE(managed.IsSiteHelpMode());

  // The owner site: an owner site set on the way up, else a bar's owner
  // window, else the top bar's site.
  EXPECT_EQ(nested.GetOwnerSite()->GetSafeHwnd(), parent);
  child.SetOwnerSite(&other);
  EXPECT_EQ(nested.GetOwnerSite(), &other);
  EXPECT_EQ(owned.GetOwnerSite()->GetSafeHwnd(), other.m_hWnd);

  // A manager found on a parent bar.
  nested.m_pParentBar = &managed;
  EXPECT_EQ(nested.GetCommandBars(), frame->GetCommandBars());
  EXPECT_FALSE(nested.IsCustomizeMode());
  frame->GetCommandBars()->SetCustomizeMode(TRUE);
  EXPECT_TRUE(nested.IsCustomizeMode());
  frame->GetCommandBars()->SetCustomizeMode(FALSE);

  app->m_pMainWnd = nullptr;
  for (TestBar* bar : {&managed, &child, &popup, &owned}) bar->DestroyWindow();
  other.DestroyWindow();
  mainWnd.DestroyWindow();
}

// A redraw invalidates; the paints it caused once the window is updated.
int PaintsAfterUpdate(TestBar& bar) {
  if (bar.m_hWnd) bar.UpdateWindow();
  return bar.m_nPaints;
}

TEST_F(CommandBarBase, ARedrawUnderTheLockWaitsForTheNextIdleUpdate) {
  MakeParent(true);
  CWnd* pParent = CWnd::FromHandle(parent);
  TestBar bar;
  ASSERT_TRUE(bar.Make(pParent, ktBarTop));
  wmtest::Pump();
  bar.m_nPaints = 0;

  bar.Redraw();
  EXPECT_EQ(PaintsAfterUpdate(bar), 1);  // invalidated at once without the lock

  bar.LockRedraw();
  bar.Redraw(CRect(0, 0, 10, 10));
  bar.Redraw();
  EXPECT_EQ(PaintsAfterUpdate(bar), 1);
  EXPECT_EQ(bar.GetDelayedWork(), DWORD(CKTCommandBar::delayRedraw));
  bar.OnIdleUpdate(1, 1);  // the lock still holds it
  EXPECT_EQ(PaintsAfterUpdate(bar), 1);
  bar.UnlockRedraw();
  EXPECT_EQ(PaintsAfterUpdate(bar), 1);
  bar.OnIdleUpdate(1, 1);
  EXPECT_EQ(PaintsAfterUpdate(bar), 2);
  EXPECT_EQ(bar.GetDelayedWork(), 0u);

  // Without WS_VISIBLE the idle update does nothing, and keeps the work.
  bar.DelayRedraw();
  bar.DelayLayout();
  bar.ShowWindow(SW_HIDE);
  bar.SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  EXPECT_EQ(PaintsAfterUpdate(bar), 2);
  EXPECT_EQ(bar.m_nLayouts, 0);
  EXPECT_EQ(bar.GetDelayedWork(), DWORD(CKTCommandBar::delayRedraw | CKTCommandBar::delayLayout));
  bar.ShowWindow(SW_SHOW);
  wmtest::Pump();
  bar.m_nPaints = 0;
  bar.SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  EXPECT_EQ(PaintsAfterUpdate(bar), 1);
  EXPECT_EQ(bar.m_nLayouts, 1);
  EXPECT_EQ(bar.GetDelayedWork(), 0u);

  // A bar that is not visible by its own account is not painted.
  bar.m_bShowing = FALSE;
  bar.Redraw();
  EXPECT_EQ(PaintsAfterUpdate(bar), 1);
  bar.DestroyWindow();
}

TEST_F(CommandBarBase, ABarPaintsThroughThePaintManager) {
  MakeParent(true);
  TestBar bar;
  ASSERT_TRUE(bar.Make(CWnd::FromHandle(parent), ktBarTop, CRect(10, 10, 110, 36)));
  CClientDC dc(&bar);
  ::SetPixel(dc.m_hDC, 50, 12, RGB(255, 0, 0));
  bar.Redraw();
  bar.UpdateWindow();
  // No theme was chosen: the default theme's face in a raised frame, and
  // the gripper of a bar docked at the top.
  struct Row {
    int x, y, color;
  } rows[] = {{50, 12, COLOR_BTNFACE}, {0, 0, COLOR_BTNHIGHLIGHT}, {99, 25, COLOR_BTNSHADOW},
              {3, 5, COLOR_BTNHIGHLIGHT}, {5, 5, COLOR_BTNSHADOW}};
  for (const Row& r : rows) EXPECT_EQ(::GetPixel(dc.m_hDC, r.x, r.y), ::GetSysColor(r.color)) << r.x << "," << r.y;
  EXPECT_EQ(bar.GetPaintManager(), CKTPaintManager::GetCurrentIfAny());
  EXPECT_EQ(bar.GetPaintManager()->GetCurrentTheme(), ktThemeDefault);
  EXPECT_EQ(bar.GetBorders(), CRect(2, 2, 2, 2));
  bar.DestroyWindow();
}

TEST_F(CommandBarBase, TrackingPutsTheBarInTheMouseAndKeyboardManagersUntilPopupsClose) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTMouseManager* mouse = GetThreadMouseManager();
  CKTKeyboardManager* keyboard = GetThreadKeyboardManager();
  TestBar* bar = new TestBar;
  bar->SetCommandBars(bars);
  ASSERT_TRUE(bar->Make(frame, ktBarTop));

  EXPECT_TRUE(bar->SetTrackingMode(1, FALSE, TRUE));
  EXPECT_EQ(bar->GetTrackingMode(), 1);
  EXPECT_EQ(mouse->GetTrackedBars().Find(bar), 0);
  EXPECT_EQ(keyboard->GetListenerCount(), 1);
  EXPECT_FALSE(bar->SetTrackingMode(2, FALSE, FALSE));  // 1 becomes 2 without leaving
  EXPECT_EQ(bar->GetTrackingMode(), 2);
  EXPECT_FALSE(bar->SetTrackingMode(2, FALSE, FALSE));

  // A tracking bar takes the hook's keys; one that matches no control beeps.
  LRESULT result = 0;
  WPARAM key = 'A';
  LPARAM data = 0;
  const int nBeeps = platform::MessageBeepCount();
  EXPECT_EQ(bar->OnHookMessage(nullptr, WM_KEYDOWN, key, data, result), 1);
  EXPECT_EQ(platform::MessageBeepCount(), nBeeps + 1);

  frame->SendMessage(WM_CANCELMODE);  // the manager closes the thread's popups
  EXPECT_EQ(bar->GetTrackingMode(), 0);
  EXPECT_EQ(mouse->GetTrackedBars().GetSize(), 0);
  EXPECT_EQ(keyboard->GetListenerCount(), 0);
  EXPECT_FALSE(bar->SetTrackingMode(0));

  // Destroying a tracking bar takes it out of tracking.
  bar->SetTrackingMode(1);
  bar->DestroyWindow();
  EXPECT_EQ(mouse->GetTrackedBars().GetSize(), 0);
  EXPECT_EQ(keyboard->GetListenerCount(), 0);
  // So does deleting one that was put back.
  bar->SetTrackingMode(1);
  EXPECT_EQ(mouse->GetTrackedBars().GetSize(), 1);
  bar->InternalRelease();
  EXPECT_EQ(mouse->GetTrackedBars().GetSize(), 0);
  EXPECT_EQ(keyboard->GetListenerCount(), 0);
  EXPECT_EQ(TestBar::live, 0);
}

TEST_F(CommandBarBase, HitTestsFollowTheWindowAndAPopupsRegion) {
  TestBar bar;
  ASSERT_TRUE(bar.Make(nullptr, ktBarPopup, CRect(100, 100, 200, 150)));
  struct Row {
    const char* name;
    int position;
    bool region;
    CPoint pt;
    int hit;
  } rows[] = {
      {"inside", ktBarPopup, false, CPoint(150, 120), 1},
      {"outside", ktBarPopup, false, CPoint(99, 120), 0},
      {"right edge is outside", ktBarPopup, false, CPoint(200, 120), 0},
      {"in the region", ktBarPopup, true, CPoint(110, 110), 1},
      {"outside the region", ktBarPopup, true, CPoint(190, 140), 0},
      {"a toolbar ignores the region", ktBarFloating, true, CPoint(190, 140), 1},
  };
  for (const Row& r : rows) {
    bar.SetPositionField(r.position);
    ::SetWindowRgn(bar.m_hWnd, r.region ? ::CreateRectRgn(0, 0, 50, 25) : nullptr, FALSE);
    EXPECT_EQ(bar.MouseHitTest(r.pt), r.hit) << r.name;
    EXPECT_EQ(static_cast<CKTTrackedBar&>(bar).OnMouseHitTest(r.pt), r.hit) << r.name;
  }
  bar.DestroyWindow();
  EXPECT_EQ(bar.MouseHitTest(CPoint(150, 120)), 0);
}

TEST_F(CommandBarBase, CopyTakesTheBarsOwnFieldsAndCloneMakesTheSameClass) {
  CKTCommandBars* bars = new CKTCommandBars;
  TestBar source;
  source.SetType(ktBarTypePopup);
  source.SetPositionField(ktBarFloating);
  source.SetBarID(0xE805);
  source.SetFlags(0x40, 0);
  source.SetBarStyle(0x1234);
  source.SetTitle("标准");
  source.SetCustomizable(FALSE);
  source.SetWidthLimit(300);
  source.SetIconSize(CSize(24, 24));
  source.SetButtonSize(CSize(30, 28));
  source.SetCommandBars(bars);
  source.SetDefaultButtonStyle(3);

  CKTCommandBar* clone = source.Clone(FALSE);
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(TestBar)));
  EXPECT_EQ(clone->GetType(), ktBarTypePopup);
  EXPECT_EQ(clone->GetPosition(), ktBarFloating);
  EXPECT_EQ(clone->GetBarID(), 0xE805u);
  EXPECT_EQ(clone->GetFlags(), 0x40u);
  EXPECT_EQ(clone->GetBarStyle(), 0x1234u);
  EXPECT_EQ(clone->GetTitle(), CString("标准"));
  EXPECT_FALSE(clone->IsCustomizable());
  EXPECT_EQ(clone->GetWidthLimit(), 300);
  EXPECT_EQ(clone->GetIconSize(), CSize(24, 24));
  EXPECT_EQ(clone->GetButtonSize(), CSize(30, 28));
  EXPECT_EQ(clone->GetCommandBars(), bars);
  EXPECT_EQ(clone->GetDefaultButtonStyle(), 3);
  clone->InternalRelease();

  // The sizes a bar that sets none answers.
  TestBar plain;
  EXPECT_EQ(plain.GetIconSize(), CSize(16, 16));
  EXPECT_EQ(plain.GetButtonSize(), CSize(22, 22));
  plain.SetIconSize(CSize(20, 20));
  EXPECT_EQ(plain.GetButtonSize(), CSize(26, 26));
  bars->InternalRelease();
}

TEST_F(CommandBarBase, OnRemovedDestroysTheWindowAndTheLastReleaseDeletesTheBar) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  TestBar* bar = new TestBar;
  bar->SetCommandBars(frame->GetCommandBars());
  ASSERT_TRUE(bar->Make(frame, ktBarTop));
  bar->SetTrackingMode(1);
  HWND hWnd = bar->m_hWnd;
  bar->OnRemoved();
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(bar->GetTrackingMode(), 0);
  EXPECT_EQ(GetThreadMouseManager()->GetTrackedBars().GetSize(), 0);
  EXPECT_FALSE(frame->GetCommandBars()->GetDragTracker()->IsRegistered(bar));
  EXPECT_EQ(TestBar::live, 1);
  bar->InternalRelease();
  EXPECT_EQ(TestBar::live, 0);

  // The last release of a bar with a window destroys the window first.
  bar = new TestBar;
  ASSERT_TRUE(bar->Make(frame, ktBarTop));
  hWnd = bar->m_hWnd;
  bar->InternalRelease();
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(TestBar::live, 0);
}

// A bar whose own message handler removes it from its owner: the owner's
// release must not delete it while the handler still runs.
constexpr UINT kRemoveYourself = WM_APP + 7;

class SelfRemovingBar : public TestBar {
 public:
  CKTCommandBarList* m_pOwner = nullptr;
  UINT m_nBarIDAfterRelease = 0;
  LRESULT OnRemoveYourself(WPARAM, LPARAM) {
    OnRemoved();
    m_pOwner->Remove(this);  // the owner's reference was the last
    m_nBarIDAfterRelease = GetBarID();  // still this bar's own field
    seenAfterRelease = m_nBarIDAfterRelease;
    return 42;
  }
  static UINT seenAfterRelease;

 protected:
  DECLARE_MESSAGE_MAP()
};
UINT SelfRemovingBar::seenAfterRelease = 0;
BEGIN_MESSAGE_MAP(SelfRemovingBar, TestBar)
  ON_MESSAGE(kRemoveYourself, OnRemoveYourself)
END_MESSAGE_MAP()

TEST_F(CommandBarBase, ABarRemovedByItsOwnMessageLivesUntilTheMessageIsDone) {
  MakeParent(true);
  CKTCommandBarList owner;
  SelfRemovingBar* bar = new SelfRemovingBar;
  bar->SetBarID(321);
  bar->m_pOwner = &owner;
  ASSERT_TRUE(bar->Make(CWnd::FromHandle(parent), ktBarTop));
  owner.Add(bar);
  HWND hWnd = bar->m_hWnd;
  ::SendMessage(hWnd, kRemoveYourself, 0, 0);
  EXPECT_EQ(SelfRemovingBar::seenAfterRelease, 321u);
  EXPECT_EQ(owner.GetCount(), 0);
  EXPECT_EQ(TestBar::live, 0);
  EXPECT_FALSE(::IsWindow(hWnd));
}

TEST_F(CommandBarBase, TheBarListHoldsOneReferencePerEntry) {
  CKTCommandBarList list;
  TestBar* a = new TestBar;  // its reference goes to the list
  TestBar* b = new TestBar;  // the test keeps this one
  a->SetBarID(1);
  b->SetBarID(2);
  list.Add(a);
  b->InternalAddRef();
  list.Add(b);
  b->InternalAddRef();
  list.Add(b);  // twice: two references
  list.Add(nullptr);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(0), a);
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_TRUE(list.Lookup(b));
  EXPECT_EQ(list.FindCommandBar(2), b);
  EXPECT_EQ(list.FindCommandBar(3), nullptr);
  EXPECT_EQ(b->m_dwRef, 3);

  list.Remove(b);  // every occurrence, each released
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_FALSE(list.Lookup(b));
  EXPECT_EQ(b->m_dwRef, 1);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(TestBar::live, 1);  // a went with its last reference
  b->InternalRelease();
  EXPECT_EQ(TestBar::live, 0);
}

TEST_F(CommandBarBase, TheCommandBarClassFillsItsSerialSlot) {
  const int slot = KTFindSerialClassSlot("CKTCommandBar");
  ASSERT_EQ(slot, 8);
  EXPECT_EQ(KTGetSerialClass(slot), RUNTIME_CLASS(CKTCommandBar));
  EXPECT_EQ(RUNTIME_CLASS(CKTCommandBar)->m_wSchema, UINT(KT_SERIAL_SCHEMA));
  CObject* object = CRuntimeClass::CreateObject("CKTCommandBar");  // by the name a saved bar names
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CKTCommandBar)));
  static_cast<CKTCommandBar*>(object)->InternalRelease();
}

// ---- The drag tracker

TEST_F(CommandBarBase, TheDragTrackerLoadsItsCursors) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CommandBarDragTracker* tracker = frame->GetCommandBars()->GetDragTracker();
  EXPECT_NE(tracker->GetCopyCursor(), nullptr);
  EXPECT_NE(tracker->GetMoveCursor(), nullptr);
  EXPECT_NE(tracker->GetNoDropCursor(), nullptr);
  for (UINT id : {9105u, 9106u, 9107u}) EXPECT_NE(GetResourceManager()->LoadCursor(id), nullptr) << id;
  EXPECT_EQ(tracker->GetCustomizeWindow(), nullptr);
}

}  // namespace
}  // namespace cbtest
