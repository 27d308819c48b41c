// The list placeholders: doubled ampersands and numbering, the recent-file
// list, the window list of an MDI frame, and customise mode.
#include <gtest/gtest.h>

#include "platform/afx/afx_app_mru.h"
#include "platform/afx/afx_mdi.h"
#include "platform/kernel/fileapi.h"
#include "toolkit/commandbars/control_lists.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

// The number picks the prefix: 0 adds none, 3 gives "&3 ", 10 marks its last digit as "1&0 ", and
// 11 is written with no mnemonic at all. The text's own ampersands are doubled, so that they show
// as characters and do not compete with the mnemonic.
TEST(ControlLists, DoubleAmpersandsNumbersTheText) {
  struct Row {
    const char* text;
    int number;
    const char* expected;
  } rows[] = {
      {"a&b", 0, "a&&b"},
      {"a&b", 3, "&3 a&&b"},
      {"a&b", 10, "1&0 a&&b"},
      {"a&b", 11, "11 a&&b"},
      {"客户&资料", 0, "客户&&资料"},
      // A GBK character whose trail byte is a backslash-like ASCII byte is
      // copied whole: 0x955C ("昞"-class codes) ends in 0x5C.
      {"\x95\x5C&", 0, "\x95\x5C&&"},
  };
  for (const Row& r : rows) EXPECT_EQ(DoubleAmpersands(r.text, r.number), CString(r.expected)) << r.text;
}

class ListPlaceholders : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    frame = MakeFrame<CustomizableFrame>();
    ASSERT_NE(frame, nullptr);
    bars = frame->GetCommandBars();
    bar = MakeManagedBar(frame);
    ASSERT_NE(bar, nullptr);
  }
  // Runs even when an assertion in SetUp has failed, so bar may still be null here. The bar is
  // released before the base fixture tears down.
  void TearDown() override {
    if (bar) bar->InternalRelease();
    if (AfxGetApp()) {
      // Each test that needs a recent-file list installs its own on the application object.
      // Clearing the pointer after the delete keeps a later test from reaching a freed list;
      // deleting null is harmless for tests that made none.
      delete AfxGetApp()->m_pRecentFileList;
      AfxGetApp()->m_pRecentFileList = nullptr;
    }
    CommandBarsFixture::TearDown();
  }
  CKTControls* Controls() { return bar->GetControls(); }

  CustomizableFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  TestBar* bar = nullptr;
};

TEST_F(ListPlaceholders, RecentFilesAreListedShortInTheCurrentFolderAndAnEmptyListDisables) {
  ASSERT_NE(AfxGetApp(), nullptr);
  AfxGetApp()->m_pRecentFileList = new CRecentFileList(0, "Recent", "File%d", 4);
  CRecentFileList* list = AfxGetApp()->m_pRecentFileList;
  Controls()->AddByType(ktControlButton, 100);
  // Placed between buttons 100 and 101 so that the position of the generated entries shows: they
  // must land at indexes 2 and 3, before 101, and not at the end of the bar.
  CKTControl* placeholder = Controls()->AddByType(ktControlButton, KT_ID_RECENTFILELIST);
  ASSERT_NE(placeholder, nullptr);
  Controls()->AddByType(ktControlButton, 101);

  // Empty: the placeholder shows itself, disabled.
  placeholder->OnCalcDynamicSize(0);
  EXPECT_EQ(Controls()->GetCount(), 3);
  EXPECT_EQ(placeholder->GetHideFlags(), 0u);
  EXPECT_FALSE(placeholder->GetEnabled());

  char dir[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, dir);
  CString here(dir);
  // The ampersand in this name tests the doubling in captions. The file is added first, so the
  // next Add pushes it to second place.
  list->Add(here + "\\婚纱&样片.tams");
  list->Add("C:\\其他\\订单.tams");
  placeholder->OnCalcDynamicSize(0);
  ASSERT_EQ(Controls()->GetCount(), 5);
  EXPECT_TRUE(placeholder->GetHideFlags() & KT_HIDE_HIDDEN);
  CKTControl* first = Controls()->GetAt(2);
  CKTControl* second = Controls()->GetAt(3);
  EXPECT_EQ(first->GetID(), KT_ID_FIRST_RECENT_FILE);
  EXPECT_EQ(second->GetID(), KT_ID_FIRST_RECENT_FILE + 1);
  // The latest first; a file of the current folder by its name alone.
  EXPECT_EQ(first->GetCaption().Left(3), CString("&1 "));
  // Only the file name is looked for, because this file lies outside the current folder and its
  // caption may carry some form of the path.
  EXPECT_NE(first->GetCaption().Find("订单.tams"), -1);
  EXPECT_EQ(second->GetCaption(), CString("&2 婚纱&&样片.tams"));
  EXPECT_TRUE(first->IsTemporary());
  EXPECT_TRUE(first->GetBeginGroup());  // the placeholder is not its bar's first control
  // The caption is numbered, shortened and has doubled ampersands, so the unaltered list entry has
  // to be kept in the parameter.
  EXPECT_EQ(first->GetParameter(), (*list)[0]);
  // Built again at every layout, never doubled.
  placeholder->OnCalcDynamicSize(0);
  EXPECT_EQ(Controls()->GetCount(), 5);
}

TEST_F(ListPlaceholders, InCustomiseModeEachShowsAsOneEntry) {
  CKTToolBar* toolBar = bars->Add("工具", 0xE860);
  ASSERT_NE(toolBar, nullptr);
  CKTControl* toolbars = Controls()->AddByType(ktControlButton, KT_ID_TOOLBARS_LIST);
  ASSERT_NE(toolbars, nullptr);
  toolbars->OnCalcDynamicSize(0);
  EXPECT_TRUE(toolbars->GetHideFlags() & KT_HIDE_HIDDEN);
  // Only a lower bound, since the number of entries depends on how many toolbars the frame has.
  // The first entry follows the placeholder directly, at index 1.
  EXPECT_GT(Controls()->GetCount(), 1);
  EXPECT_EQ(Controls()->GetAt(1)->GetParameter(), CString(KT_TOOLBAR_ENTRY_PARAMETER));

  bars->SetCustomizeMode(TRUE);
  toolbars->OnCalcDynamicSize(0);
  EXPECT_EQ(toolbars->GetHideFlags(), 0u);
  // The entries made by the earlier layout are gone again and the placeholder alone stands for the
  // list.
  EXPECT_EQ(Controls()->GetCount(), 1);
  bars->SetCustomizeMode(FALSE);

  // Dropping a placeholder is allowed on popup bars only.
  DROPEFFECT effect = DROPEFFECT_MOVE;
  // The effect goes in as a move, so finding none afterwards shows that the refusal is written
  // back as well as returned.
  EXPECT_FALSE(toolbars->IsCustomizeDragOverAvail(bar, CPoint(0, 0), &effect));
  EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
}

// An MDI frame with command bars whose client holds numbered children.
class MdiFrame : public CKTMDIFrameWnd {
 public:
  // The base class goes first, so the window is set up before command bars are attached to it.
  // Returning -1 makes window creation fail, which the test sees as a failed LoadFrame.
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CKTMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    return InitCommandBars(RUNTIME_CLASS(CKTCommandBars)) ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};
// OnCreate is reached through this map; without the entry WM_CREATE would go to the base handler
// and InitCommandBars would not be called.
BEGIN_MESSAGE_MAP(MdiFrame, CKTMDIFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(ListPlaceholders, TheWindowListNumbersNineVisibleChildrenAndChecksTheActiveOne) {
  MdiFrame* mdi = new MdiFrame;
  ASSERT_TRUE(mdi->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
  frames.push_back(mdi->m_hWnd);
  mdi->ShowWindow(SW_SHOW);
  ASSERT_TRUE(::IsWindow(mdi->m_hWndMDIClient));
  CKTControlWindowList::ResetFirstChildId();
  std::vector<HWND> children;
  for (int i = 0; i < 11; ++i) {
    MDICREATESTRUCTA cs{};
    cs.szClass = "WmTestA";
    CString title;
    title.Format("文档&%d", i + 1);
    // The structure borrows the string's buffer. That holds because SendMessage returns only after
    // the child is created, while title is still in scope.
    cs.szTitle = title;
    cs.style = i == 2 ? 0 : WS_VISIBLE;  // the third stays hidden
    HWND child = reinterpret_cast<HWND>(
        ::SendMessageA(mdi->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
    ASSERT_NE(child, nullptr);
    // Hidden explicitly too, so the test does not rely on the MDI client honouring a style without
    // WS_VISIBLE.
    if (i == 2) ::ShowWindow(child, SW_HIDE);
    children.push_back(child);
  }
  ::SendMessageA(mdi->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children[1]), 0);
  const UINT firstId = static_cast<UINT>(::GetDlgCtrlID(children[0]));
  ASSERT_EQ(firstId, static_cast<UINT>(KT_ID_FIRST_MDICHILD));

  // The fixture's bar belongs to a frame without these children, so the list needs a bar made on
  // the MDI frame.
  TestBar* menu = new TestBar;
  menu->SetCommandBars(mdi->GetCommandBars());
  ASSERT_TRUE(menu->Make(mdi, ktBarTop));
  CKTControl* placeholder = menu->GetControls()->AddByType(ktControlButton, KT_ID_WINDOWLIST);
  ASSERT_NE(placeholder, nullptr);
  // Set to see where the flag goes: the first generated entry takes it over, the second does not.
  placeholder->SetFlags(KT_CONTROLFLAG_WRAP);
  placeholder->OnCalcDynamicSize(0);
  // Eleven children less the hidden one leave ten visible, of which nine are listed.
  ASSERT_EQ(menu->GetControlCount(), 10);  // the placeholder and nine windows
  EXPECT_TRUE(placeholder->GetHideFlags() & KT_HIDE_HIDDEN);
  CKTControl* first = menu->GetControl(1);
  EXPECT_EQ(first->GetCaption(), CString("&1 文档&&1"));
  EXPECT_EQ(static_cast<UINT>(first->GetID()), firstId);
  EXPECT_TRUE(first->GetBeginGroup());
  EXPECT_EQ(first->GetFlags(), static_cast<DWORD>(KT_CONTROLFLAG_MANUAL_UPDATE | KT_CONTROLFLAG_WRAP));
  EXPECT_EQ(first->GetHelpId(), KT_HELPID_WINDOW_LIST_ITEM);
  EXPECT_EQ(menu->GetControl(2)->GetChecked(), TRUE);  // the active child
  EXPECT_EQ(menu->GetControl(1)->GetChecked(), FALSE);
  // Numbers count the listed windows, not the children: the fourth child gets number 3.
  EXPECT_EQ(menu->GetControl(3)->GetCaption(), CString("&3 文档&&4"));  // the hidden third is skipped
  EXPECT_EQ(menu->GetControl(2)->GetFlags(), static_cast<DWORD>(KT_CONTROLFLAG_MANUAL_UPDATE));
  menu->InternalRelease();
}

}  // namespace
}  // namespace cbtest

#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_extended.h"
#include "toolkit/foundation/serial_classes.h"

namespace cbtest {
namespace {

// Saved bars name these classes; each fills its slot and is created by
// name.
TEST(ControlLists, TheControlClassesFillTheirSerialSlots) {
  struct Row {
    const char* name;
    CRuntimeClass* pClass;
  } rows[] = {
      {"CKTControlComboBox", RUNTIME_CLASS(CKTControlComboBox)},
      {"CKTControlComboBoxPopupBar", RUNTIME_CLASS(CKTControlComboBoxPopupBar)},
      {"CKTControlComboBoxList", RUNTIME_CLASS(CKTControlComboBoxList)},
      {"CKTControlWindowList", RUNTIME_CLASS(CKTControlWindowList)},
      {"CKTControlToolbars", RUNTIME_CLASS(CKTControlToolbars)},
      {"CKTControlOleItems", RUNTIME_CLASS(CKTControlOleItems)},
      {"CKTControlRecentFileList", RUNTIME_CLASS(CKTControlRecentFileList)},
      {"CKTControlSelector", RUNTIME_CLASS(CKTControlSelector)},
      {"CKTControlWorkspaceActions", RUNTIME_CLASS(CKTControlWorkspaceActions)},
      {"CKTControlLabel", RUNTIME_CLASS(CKTControlLabel)},
      {"CKTControlCheckBox", RUNTIME_CLASS(CKTControlCheckBox)},
      {"CKTControlRadioButton", RUNTIME_CLASS(CKTControlRadioButton)},
      {"CKTControlMarkupLabel", RUNTIME_CLASS(CKTControlMarkupLabel)},
      {"CKTControlBitmap", RUNTIME_CLASS(CKTControlBitmap)},
      {"CKTControlHyperlink", RUNTIME_CLASS(CKTControlHyperlink)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int slot = KTFindSerialClassSlot(r.name);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(KTGetSerialClass(slot), r.pClass);
    CObject* object = CRuntimeClass::CreateObject(r.name);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(r.pClass));
    // CObject has no reference count, hence the cast; it relies on each class in the table
    // deriving from CCmdTarget. The release gives up the reference that creation handed out.
    static_cast<CCmdTarget*>(object)->InternalRelease();
  }
}

}  // namespace
}  // namespace cbtest

namespace cbtest {
namespace {

// Without an OLE container document there are no verbs, and without the
// tab workspace no workspace commands: both placeholders remove what they
// made before and generate nothing.
TEST_F(ListPlaceholders, OleVerbsAndWorkspaceActionsGenerateNothingWithoutTheirDocumentOrWorkspace) {
  CKTControl* ole = Controls()->AddByType(ktControlButton, KT_ID_FIRST_OLE_VERB);
  ASSERT_NE(ole, nullptr);
  // The control under test comes from a menu instead: an item with the marker text must load as
  // CKTControlOleItems.
  Controls()->Remove(ole);
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, KT_ID_FIRST_OLE_VERB, KT_OLE_VERBS_MARKER);
  ASSERT_TRUE(Controls()->LoadMenu(&menu));
  ole = Controls()->GetAt(0);
  ASSERT_TRUE(ole->IsKindOf(RUNTIME_CLASS(CKTControlOleItems)));
  // A verbs popup left from before goes; another control stays.
  Controls()->AddByType(ktControlPopup, 0, KT_OLE_POPUP_PARAMETER, 1, TRUE);
  Controls()->AddByType(ktControlButton, 100);
  const DWORD hideBefore = ole->GetHideFlags();
  ole->OnCalcDynamicSize(0);
  // Of the placeholder, the popup and button 100, only the popup goes, which moves the button to
  // index 1.
  ASSERT_EQ(Controls()->GetCount(), 2);
  EXPECT_EQ(Controls()->GetAt(1)->GetID(), 100);
  EXPECT_EQ(ole->GetHideFlags(), hideBefore);  // stays as it is

  CKTControl* actions = Controls()->AddByType(ktControlButton, KT_ID_TABWORKSPACE, nullptr, 0);
  ASSERT_NE(actions, nullptr);
  Controls()->AddByType(ktControlButton, 9157, nullptr, 1, TRUE);
  // The order is now actions, 9157, 9155, ole, 100. Layout removes the two after the placeholder,
  // leaving three controls with ole at index 1.
  Controls()->AddByType(ktControlButton, 9155, nullptr, 2, TRUE);
  actions->OnCalcDynamicSize(0);
  ASSERT_EQ(Controls()->GetCount(), 3);
  EXPECT_EQ(Controls()->GetAt(1), ole);
  // Workspace actions do not show themselves in customise mode either.
  bars->SetCustomizeMode(TRUE);
  // Hidden by hand first, so a layout that showed the placeholder, as the toolbar list does in
  // this mode, would be noticed.
  actions->SetHideFlags(KT_HIDE_HIDDEN);
  actions->OnCalcDynamicSize(0);
  EXPECT_EQ(actions->GetHideFlags(), static_cast<DWORD>(KT_HIDE_HIDDEN));
  bars->SetCustomizeMode(FALSE);
}

}  // namespace
}  // namespace cbtest
