// The edit, list box, list view and tree view objects: the background
// message an edit asks its parent with, the colours given to list and tree
// views and taken back without the skin, the skinned bars kept in step on
// older common controls, and the border left to a buddy up-down control.
#include <gtest/gtest.h>

#include "platform/comctl/listview.h"
#include "platform/comctl/treeview.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox.h"
#include "toolkit/skin/skin_edit.h"
#include "toolkit/skin/tests/skin_control_fixture.h"

using namespace skintest;

namespace {

// Repeats the [Edit] BorderColor given in ExtraScheme; the two have to change together.
constexpr COLORREF kEditBorder = RGB(0, 77, 200);

}  // namespace

class SkinEditFamily : public ControlSkinTest {
 protected:
  std::string ExtraScheme() override {
    // The two borders differ by one in blue, so a pixel also tells which section it was drawn
    // from.
    return "[Edit]\nBgType = BorderFill\nBorderColor = 0 77 200\n"
           "[ListBox]\nBgType = BorderFill\nBorderColor = 0 77 201\n";
  }
  // Gives null both when the manager has no object for the window and when the object is of
  // another class, so a null check on the result also tests which class was chosen.
  template <class T>
  T* ObjectOf(HWND w) {
    return dynamic_cast<T*>(KTSkinManager()->Lookup(w));
  }
};

TEST_F(SkinEditFamily, AnEditAsksWithTheStaticMessageWhenReadOnlyOrDisabled) {
  Load();
  struct Row {
    DWORD style;
    UINT message;
  } rows[] = {
      {0, WM_CTLCOLOREDIT},
      {ES_READONLY, WM_CTLCOLORSTATIC},
      {WS_DISABLED, WM_CTLCOLORSTATIC},
  };
  for (const Row& row : rows) {
    HWND e = Control("Edit", row.style, 0, 0, 80, 20);
    CKTSkinObjectEdit* edit = ObjectOf<CKTSkinObjectEdit>(e);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetCtlColorMessage(), row.message) << row.style;
    DestroyWindow(e);
  }
  // Made read-only later, it asks the other way from then on.
  HWND e = Control("Edit", 0, 0, 0, 80, 20);
  // The style changes after the skin object was made, so a message chosen once at creation would
  // fail here.
  SendMessageA(e, EM_SETREADONLY, TRUE, 0);
  EXPECT_EQ(ObjectOf<CKTSkinObjectEdit>(e)->GetCtlColorMessage(), (UINT)WM_CTLCOLORSTATIC);
}

TEST_F(SkinEditFamily, ListAndTreeViewsTakeTheSkinsColoursAndGiveThemBack) {
  Load();
  CKTSkinManagerMetrics* metrics = KTSkinManager()->GetMetrics();
  const COLORREF window = metrics->GetColor(COLOR_WINDOW);
  HWND list = Control(WC_LISTVIEWA, LVS_REPORT, 0, 0, 100, 80);
  HWND tree = Control(WC_TREEVIEWA, 0, 110, 0, 100, 80);
  EXPECT_EQ((COLORREF)SendMessageA(list, LVM_GETBKCOLOR, 0, 0), window);
  EXPECT_EQ((COLORREF)SendMessageA(list, LVM_GETTEXTBKCOLOR, 0, 0), window);
  EXPECT_EQ((COLORREF)SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0), metrics->GetColor(COLOR_WINDOWTEXT));
  EXPECT_EQ((COLORREF)SendMessageA(tree, TVM_GETBKCOLOR, 0, 0), window);
  EXPECT_EQ((COLORREF)SendMessageA(tree, TVM_GETTEXTCOLOR, 0, 0), metrics->GetColor(COLOR_WINDOWTEXT));

  // Loading a package that does not exist is how the test switches the skin off. The assertion
  // after it matters: with the skin still on, the checks below would be comparing against the
  // wrong colours.
  KTSkinManager()->LoadSkin(Path("missing.twstyles").c_str(), "Scheme.ini");
  ASSERT_FALSE(KTSkinManager()->IsEnabled());
  EXPECT_EQ((COLORREF)SendMessageA(list, LVM_GETBKCOLOR, 0, 0), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ((COLORREF)SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0), GetSysColor(COLOR_WINDOWTEXT));
  // The two controls are reset differently. The list view is given the actual system colours,
  // while the tree view gets -1, its own value for following the system colour, and CLR_DEFAULT
  // for the lines.
  EXPECT_EQ((COLORREF)SendMessageA(tree, TVM_GETBKCOLOR, 0, 0), (COLORREF)-1);
  EXPECT_EQ((COLORREF)SendMessageA(tree, TVM_GETTEXTCOLOR, 0, 0), (COLORREF)-1);
  EXPECT_EQ((COLORREF)SendMessageA(tree, TVM_GETLINECOLOR, 0, 0), CLR_DEFAULT);
}

TEST_F(SkinEditFamily, OlderCommonControlsRefreshTheBarsOnlyOnAChange) {
  Load();
  // The last two columns tell whether the skin object's cached scroll position follows the real
  // one after a scroll.
  struct Row {
    DWORD version;
    bool windows9x;
    bool listBoxFollows, listViewFollows;
  } rows[] = {
      {0x60000, false, false, false},  // the scroll functions do it
      {0x50050, false, true, false},   // list boxes and edits; common controls only on 9x
      {0x50050, true, true, true},
  };
  for (const Row& row : rows) {
    // Set before the row's controls are created, so they live entirely under that version; both
    // are destroyed at the end of the row.
    ManagerSystem::Set(KTSkinManager(), row.version, row.windows9x);
    HWND box = Control("ListBox", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 100, 60);
    HWND view = Control(WC_LISTVIEWA, LVS_REPORT | LVS_NOCOLUMNHEADER, 110, 0, 100, 60);
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 80;
    // A report view lists its items in columns, so it needs one even with the header hidden.
    SendMessageA(view, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
    // Forty items are far more than fit into 60 pixels, which gives both bars a range to scroll
    // through.
    for (int i = 0; i < 40; ++i) {
      SendMessageA(box, LB_ADDSTRING, 0, (LPARAM) "item");
      LVITEMA item = {};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = const_cast<char*>("item");
      SendMessageA(view, LVM_INSERTITEMA, 0, (LPARAM)&item);
    }
    Pump();
    auto* boxObject = ObjectOf<CKTSkinObjectListBox>(box);
    auto* viewObject = ObjectOf<CKTSkinObjectListView>(view);
    ASSERT_NE(boxObject, nullptr);
    ASSERT_NE(viewObject, nullptr);
    for (HWND w : {box, view}) SendMessageA(w, WM_VSCROLL, SB_PAGEDOWN, 0);
    const int boxPos = GetScrollPos(box, SB_VERT), viewPos = GetScrollPos(view, SB_VERT);
    // With a real position of 0, a cache that follows and one that doesn't would look the same, so
    // both controls must have moved first.
    ASSERT_GT(boxPos, 0);
    ASSERT_GT(viewPos, 0);
    EXPECT_EQ(boxObject->GetCachedScrollInfo(SB_VERT).nPos, row.listBoxFollows ? boxPos : 0) << row.version;
    EXPECT_EQ(viewObject->GetCachedScrollInfo(SB_VERT).nPos, row.listViewFollows ? viewPos : 0) << row.version;
    DestroyWindow(box);
    DestroyWindow(view);
  }
}

TEST_F(SkinEditFamily, ABuddyOverlappingTwoPixelsKeepsItsShareOfTheBorder) {
  Load();
  // The buddy starts at 98 or 97 over an edit that ends at 100. Only an overlap of exactly two
  // pixels counts as a buddy's; at three the edit draws its whole border.
  for (int overlap : {2, 3}) {
    HWND e = Track(CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 24, Parent(),
                                   nullptr, nullptr, nullptr));
    HWND buddy = Track(CreateWindowExA(0, "SkinControlParent", "", WS_CHILD | WS_VISIBLE, 100 - overlap, 0, 16, 24,
                                       Parent(), nullptr, nullptr, nullptr));
    // The buddy must be the edit's next sibling, which follows from creating it second.
    ASSERT_EQ(GetWindow(e, GW_HWNDNEXT), buddy);
    auto* edit = ObjectOf<CKTSkinObjectEdit>(e);
    ASSERT_NE(edit, nullptr);
    // Magenta is not a border colour, so a pixel that keeps it was left alone by DrawFrame.
    Canvas canvas(100, 24, RGB(255, 0, 255));
    edit->DrawFrame(canvas.dc());
    EXPECT_EQ(canvas.At(0, 10), kEditBorder) << overlap;
    // Column 99 is the edit's right border and lies under the buddy in both rounds, so only the
    // size of the overlap decides the result.
    EXPECT_EQ(canvas.At(99, 10), overlap == 2 ? RGB(255, 0, 255) : kEditBorder) << overlap;
    DestroyWindow(buddy);
    DestroyWindow(e);
  }
}
