// The manager's bars: finding them, the keyboard's order over visible bars,
// removing them all, hidden popups, and the toolbars context menu.
#include <gtest/gtest.h>

#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/serial_classes.h"

namespace cbtest {
namespace {

using ManagerBars = CommandBarsFixture;

// A bar may be added under id 0, and GetAt and IndexOf then find it, but the lookup by id treats 0
// as no bar and answers null.
TEST_F(ManagerBars, GetToolBarOfIdZeroIsNull) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTToolBar* zero = bars->Add("零", 0);
  ASSERT_NE(zero, nullptr);
  CKTToolBar* other = bars->Add("其他", 0xE870);
  EXPECT_EQ(bars->GetToolBar(0), nullptr);
  EXPECT_EQ(bars->GetToolBar(0xE870), other);
  EXPECT_EQ(bars->GetAt(0), zero);
  // Two bars fill indexes 0 and 1, so 2 is one past the end. Like -1 it answers null instead of
  // reaching outside the list.
  EXPECT_EQ(bars->GetAt(2), nullptr);
  EXPECT_EQ(bars->GetAt(-1), nullptr);
  EXPECT_EQ(bars->IndexOf(other), 1);
  EXPECT_FALSE(zero->IsBuiltIn());
}

// The walk starts beside nIndex and steps by nDirection past hidden bars, going round the end of
// the list at most once. A start of -1 means no current bar.
TEST_F(ManagerBars, GetNextVisibleBarWrapsOnce) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  EXPECT_EQ(bars->GetNextVisibleBar(-1, +1), -1);  // no bars
  for (UINT id : {0xE871u, 0xE872u, 0xE873u, 0xE874u}) ASSERT_NE(bars->Add("条", id), nullptr);
  bars->GetAt(2)->SetVisible(FALSE);
  struct Row {
    int nIndex;
    int nDirection;
    int expected;
  } rows[] = {
      {-1, +1, 0},  // from the start forward: no wrap needed
      {-1, -1, 3},  // from the end backward
      {1, +1, 3},   // 2 is hidden
      {3, +1, 0},   // wraps past the end
      {0, -1, 3},   // wraps below 0
      {3, -1, 1},
  };
  // With bar 2 hidden, the visible indexes are 0, 1 and 3. From 3 backward the walk skips 2 and
  // answers 1; from 0 backward it leaves the list and comes in again at 3.
  for (const Row& r : rows)
    EXPECT_EQ(bars->GetNextVisibleBar(r.nIndex, r.nDirection), r.expected) << r.nIndex << " " << r.nDirection;
  // Only one visible bar: from it, the walk comes back to it.
  bars->GetAt(0)->SetVisible(FALSE);
  bars->GetAt(1)->SetVisible(FALSE);
  EXPECT_EQ(bars->GetNextVisibleBar(3, +1), 3);
  // None visible: from -1 forward the wrap ends the walk.
  bars->GetAt(3)->SetVisible(FALSE);
  EXPECT_EQ(bars->GetNextVisibleBar(-1, +1), -1);
  // From a real index the walk answers the start itself when it finds nothing else, here 1,
  // although that bar is hidden. So an answer other than -1 does not prove that the bar is
  // visible.
  EXPECT_EQ(bars->GetNextVisibleBar(1, +1), 1);
}

TEST_F(ManagerBars, RemoveAllLaysOutOnceLater) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTToolBar* first = bars->Add("一", 0xE871);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(bars->Add("二", 0xE872), nullptr);
  // The extra reference keeps this bar alive through RemoveAll, so that its dock bar, window and
  // count can still be read afterwards.
  first->InternalAddRef();
  // Adding the bars may have asked for a layout already. With the flag cleared, the check below
  // sees what RemoveAll itself asked for.
  frame->m_nIdleFlags &= ~static_cast<UINT>(CFrameWnd::idleLayout);
  bars->RemoveAll();
  EXPECT_EQ(bars->GetCount(), 0);
  EXPECT_TRUE(frame->m_nIdleFlags & CFrameWnd::idleLayout);
  EXPECT_EQ(bars->GetDockBar(ktBarTop)->GetDockedCount(), 0);
  EXPECT_EQ(first->GetDockBar(), nullptr);
  EXPECT_EQ(first->GetSafeHwnd(), nullptr);
  // The manager's reference is gone and the test's is the one left, so the release below is the
  // last.
  EXPECT_EQ(first->m_dwRef, 1);
  first->InternalRelease();
}

TEST_F(ManagerBars, APopupOfHiddenItemsIsHiddenOnlyWithAutoHideUnusedPopups) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  bars->HideCommand(41201);
  CKTControl* sort = bars->GetMenuBar()->GetControl(2);
  // The caption is checked first, so a changed menu resource fails here and not in the less
  // telling checks of the hidden state.
  ASSERT_STREQ(sort->GetCaption(), "Sort");
  bars->GetCommandBarsOptions()->AutoHideUnusedPopups = TRUE;
  EXPECT_TRUE(bars->IsControlHidden(sort));
  bars->GetCommandBarsOptions()->AutoHideUnusedPopups = FALSE;
  EXPECT_FALSE(bars->IsControlHidden(sort));
  // Once used, the command shows.
  bars->GetCommandBarsOptions()->AutoHideUnusedPopups = TRUE;
  // The option stays on, so the popup comes back because one of its commands was used, not because
  // the hiding was switched off.
  bars->SetCommandUsed(41201);
  EXPECT_FALSE(bars->IsControlHidden(sort));
}

TEST_F(ManagerBars, TheToolbarsContextMenuListsTheToolbarsAndCustomizeLast) {
  for (bool customizable : {false, true}) {
    SCOPED_TRACE(customizable ? "customisable" : "not customisable");
    TestFrame* frame = customizable ? MakeFrame<CustomizableFrame>() : MakeFrame();
    ASSERT_NE(frame, nullptr);
    CKTCommandBars* bars = frame->GetCommandBars();
    // The ampersand in the title would mark a mnemonic in a menu caption, so the entry has to
    // double it to show it as text.
    CKTToolBar* shown = bars->Add("工具&A", 0xE871);
    CKTToolBar* hidden = bars->Add("格式", 0xE872);
    CKTToolBar* fixed = bars->Add("固定", 0xE873);
    ASSERT_TRUE(shown && hidden && fixed);
    hidden->SetVisible(FALSE);
    fixed->SetCloseable(FALSE);  // a toolbar that may not be closed is not listed
    CKTPopupBar* popup = bars->GetToolbarsPopup();
    ASSERT_NE(popup, nullptr);
    // Three toolbars exist but the fixed one is left out, which gives two entries, or three with
    // the customise entry at the end.
    ASSERT_EQ(popup->GetControlCount(), customizable ? 3 : 2);
    EXPECT_EQ(popup->GetControl(0)->GetCaption(), CString("工具&&A"));
    // The check mark follows the toolbar's visibility at the time the popup is built: set for the
    // shown one, clear for the hidden one.
    EXPECT_EQ(popup->GetControl(0)->GetChecked(), TRUE);
    EXPECT_EQ(popup->GetControl(1)->GetCaption(), CString("格式"));
    EXPECT_EQ(popup->GetControl(1)->GetChecked(), FALSE);
    EXPECT_TRUE(popup->GetControl(0)->IsTemporary());
    if (customizable) {
      EXPECT_EQ(popup->GetControl(2)->GetID(), KT_ID_CUSTOMIZE);
      EXPECT_TRUE(popup->GetControl(2)->GetBeginGroup());
    }
    // Executing an entry toggles its toolbar.
    popup->GetControl(1)->OnExecute();
    EXPECT_TRUE(hidden->IsVisible());
    popup->GetControl(0)->OnExecute();
    EXPECT_FALSE(shown->IsVisible());
    popup->InternalRelease();
  }
}

}  // namespace
}  // namespace cbtest

namespace cbtest {
namespace {

TEST_F(ManagerBars, TheBarClassesFillTheirSerialSlots) {
  struct Row {
    const char* name;
    CRuntimeClass* pClass;
  } rows[] = {
      {"CKTPopupBar", RUNTIME_CLASS(CKTPopupBar)},
      {"CKTPopupToolBar", RUNTIME_CLASS(CKTPopupToolBar)},
      {"CKTMenuBar", RUNTIME_CLASS(CKTMenuBar)},
      {"CKTToolBar", RUNTIME_CLASS(CKTToolBar)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int slot = KTFindSerialClassSlot(r.name);
    // A name without a slot must stop the test here, before the result is used as an index.
    ASSERT_GE(slot, 0);
    EXPECT_EQ(KTGetSerialClass(slot), r.pClass);
    // The class is found by its name alone, as when a stored object is read back, so it must be
    // registered under this name and be creatable at run time.
    CObject* object = CRuntimeClass::CreateObject(r.name);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(r.pClass));
    // The bars are reference counted, so the object goes by its release and not by delete.
    static_cast<CKTCommandBar*>(object)->InternalRelease();
  }
  // The manager makes its bars of these classes.
  EXPECT_EQ(CKTCommandBars::m_pPopupBarClass, RUNTIME_CLASS(CKTPopupBar));
  // These class pointers are statics shared by the managers of a process. A test that swaps one
  // has to put it back, as the ContextMenus fixture does, or this check can fail.
  EXPECT_EQ(CKTCommandBars::m_pPopupToolBarClass, RUNTIME_CLASS(CKTPopupToolBar));
  EXPECT_EQ(CKTCommandBars::m_pMenuBarClass, RUNTIME_CLASS(CKTMenuBar));
  EXPECT_EQ(CKTCommandBars::m_pToolBarClass, RUNTIME_CLASS(CKTToolBar));
}

}  // namespace
}  // namespace cbtest
