// The controls collection: adding by type, binding to commands, keeping the
// links, navigation, menu import, snapshots, and the layouts of toolbars
// and popup bars. Layouts use controls of fixed sizes, so the numbers are
// the layout's own; borders are 2 pixels (3 for popups).
#include <algorithm>

#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_custom.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/commandbars/control_extended.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/control_lists.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

using Controls = CommandBarsFixture;

const CRect kBorders(2, 2, 2, 2);

// A button of a fixed size, with flags and a group mark.
CKTControl* Fixed(CKTControls* pControls, int cx, int cy, DWORD dwFlags = 0, BOOL bGroup = FALSE) {
  CKTControl* pControl = pControls->AddByType(ktControlButton, 0);
  pControl->SetWidth(cx);
  pControl->SetHeight(cy);
  pControl->SetFlags(dwFlags);
  pControl->SetBeginGroup(bGroup);
  return pControl;
}

// A bar in the test face that lays out without a window.
struct LayoutBar {
  explicit LayoutBar(int nType = ktBarTypeNormal) {
    bar.SetType(nType);
    CommandBarsFixture::UseTestTheme(&bar);
    dc.CreateCompatibleDC(nullptr);
  }
  CKTControls* Controls() { return bar.GetControls(); }
  CSize Layout(int nLength, DWORD dwMode, int nMinLength = 0) {
    CSize size;
    Controls()->CalcDynamicSize(size, &dc, nLength, dwMode, kBorders, nMinLength);
    return size;
  }
  CRect Rect(int i) { return Controls()->GetAt(i)->GetRect(); }
  TestBar bar;
  CDC dc;
};

// ---- Creating, binding, links

TEST_F(Controls, TypesMakeTheControlsTheirClassesExistFor) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  EXPECT_EQ(c->AddByType(0, 1), nullptr);
  EXPECT_EQ(c->AddByType(12, 1), nullptr);
  EXPECT_EQ(c->GetCount(), 0);
  // The other kinds, and the list placeholders by their ids.
  struct Row {
    int type;
    int id;
    BOOL temporary;
    CRuntimeClass* cls;
  } rows[] = {
      {ktControlComboBox, 100, FALSE, RUNTIME_CLASS(CKTControlComboBox)},
      {ktControlEdit, 100, FALSE, RUNTIME_CLASS(CKTControlEdit)},
      {ktControlCustom, 100, FALSE, RUNTIME_CLASS(CKTControlCustom)},  // keeps a button's type
      {ktControlLabel, 100, FALSE, RUNTIME_CLASS(CKTControlLabel)},
      {ktControlCheckBox, 100, FALSE, RUNTIME_CLASS(CKTControlCheckBox)},
      {ktControlRadioButton, 100, FALSE, RUNTIME_CLASS(CKTControlRadioButton)},
      {ktControlGallery, 100, FALSE, RUNTIME_CLASS(CKTControlGallery)},
      {ktControlButton, 35000, FALSE, RUNTIME_CLASS(CKTControlWindowList)},
      {ktControlButton, 35002, FALSE, RUNTIME_CLASS(CKTControlWorkspaceActions)},
      {ktControlButton, 0xE800, FALSE, RUNTIME_CLASS(CKTControlToolbars)},
      {ktControlButton, 35003, FALSE, RUNTIME_CLASS(CKTControlRecentFileList)},
      {ktControlButton, 35003, TRUE, RUNTIME_CLASS(CKTControlButton)},  // a generated item
      {ktControlButton, 0xE110, FALSE, RUNTIME_CLASS(CKTControlButton)},  // only menus make it a list
  };
  for (const Row& r : rows) {
    CKTControl* pControl = c->AddByType(r.type, r.id, nullptr, -1, r.temporary);
    ASSERT_NE(pControl, nullptr) << r.type << " " << r.id;
    EXPECT_EQ(pControl->GetRuntimeClass(), r.cls) << r.type << " " << r.id;
    EXPECT_EQ(pControl->GetType(), r.type == ktControlCustom ? ktControlButton : r.type);
  }
  c->RemoveAll();

  CKTControl* pButton = c->AddByType(ktControlButton, 100);
  ASSERT_NE(pButton, nullptr);
  EXPECT_TRUE(pButton->IsKindOf(RUNTIME_CLASS(CKTControlButton)));
  EXPECT_EQ(pButton->GetType(), ktControlButton);
  for (int nType : {ktControlPopup, ktControlButtonPopup, ktControlSplitButtonPopup}) {
    CKTControl* pPopup = c->AddByType(nType, 0);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(pPopup->IsKindOf(RUNTIME_CLASS(CKTControlPopup)));
    EXPECT_EQ(pPopup->GetType(), nType);
    // Each popup gets a popup bar of the manager's popup-bar class.
    ASSERT_NE(pPopup->GetCommandBar(), nullptr);
    EXPECT_TRUE(pPopup->GetCommandBar()->IsKindOf(CKTCommandBars::m_pPopupBarClass));
  }
  // A type no class makes keeps the old control; popups change type only.
  CKTControl* pPopup = c->GetAt(c->GetCount() - 1);
  EXPECT_EQ(c->SetControlType(pPopup->GetIndex(), 12), pPopup);
  EXPECT_EQ(c->SetControlType(pPopup->GetIndex(), ktControlButtonPopup), pPopup);
  EXPECT_EQ(pPopup->GetType(), ktControlButtonPopup);
  pButton->SetCaption("剪切");
  const int nIndex = pButton->GetIndex();
  CKTControl* pNew = c->SetControlType(nIndex, ktControlPopup);
  ASSERT_NE(pNew, pButton);
  EXPECT_EQ(c->GetAt(nIndex), pNew);
  EXPECT_EQ(pNew->GetType(), ktControlPopup);
  EXPECT_EQ(pNew->GetID(), 100);
  EXPECT_EQ(pNew->GetCaption(), CString("剪切"));
}

TEST_F(Controls, ReservedIdsGetNoActionThroughAddControlButDoThroughAMenu) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  LayoutBar b;
  b.bar.SetCommandBars(bars);
  CKTControls* c = b.Controls();
  // Without the manager's action list every id is stored on the control.
  EXPECT_EQ(c->AddByType(ktControlButton, 100)->GetAction(), nullptr);

  bars->EnableActions(TRUE);
  struct Row {
    int id;
    bool action;
  } rows[] = {{100, true}, {9099, true}, {9100, false}, {9150, false}, {9299, false}, {9300, true},
              {35000, false}, {35001, false}, {35003, false}, {35004, true}, {0, false}, {0x0FFFFFFF, false}};
  for (const Row& r : rows) {
    CKTControl* pControl = c->AddControl(new CKTControlButton, r.id);
    EXPECT_EQ(pControl->GetAction() != nullptr, r.action) << r.id;
    EXPECT_EQ(pControl->GetID(), r.id) << r.id;
  }
  EXPECT_EQ(bars->GetAction(100), c->GetAt(1)->GetAction());  // one action per id

  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 9150, "展开");
  menu.AppendMenu(MF_STRING, 35001, "自定义...");
  c->RemoveAll();
  ASSERT_TRUE(c->LoadMenu(&menu));
  ASSERT_EQ(c->GetCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_NE(c->GetAt(i)->GetAction(), nullptr) << i;
  EXPECT_EQ(bars->GetAction(9150)->GetCaption(), CString("展开"));  // the item's text
  EXPECT_EQ(c->AddControl(nullptr, 5), nullptr);
}

TEST_F(Controls, LinksAreRightAfterEveryChange) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  CKTControl* p[4];
  for (int i = 0; i < 4; ++i) p[i] = c->AddByType(ktControlButton, 100 + i);
  auto check = [&](const char* step) {
    for (int i = 0; i < c->GetCount(); ++i) {
      CKTControl* pControl = c->GetAt(i);
      EXPECT_EQ(pControl->GetIndex(), i) << step;
      EXPECT_EQ(pControl->GetControls(), c) << step;
      EXPECT_EQ(pControl->GetParent(), &b.bar) << step;
    }
  };
  check("added");
  c->MoveControl(p[3], 0);
  EXPECT_EQ(c->GetAt(0), p[3]);
  check("moved");
  CKTControl* pInserted = c->InsertAt(new CKTControlButton, 2);
  EXPECT_EQ(c->GetAt(2), pInserted);
  check("inserted");
  p[1]->InternalAddRef();
  c->Remove(p[1]);
  EXPECT_EQ(p[1]->GetControls(), nullptr);
  EXPECT_EQ(p[1]->GetParent(), nullptr);
  EXPECT_EQ(p[1]->m_dwRef, 1);  // the collection let go of its reference
  p[1]->InternalRelease();
  check("removed");
  c->Remove(p[1] = new CKTControlButton);  // not of this collection: nothing
  p[1]->InternalRelease();
  c->RemoveAt(99);
  EXPECT_EQ(c->GetCount(), 4);
  EXPECT_EQ(c->GetAt(4), nullptr);
  EXPECT_EQ(c->GetAt(-1), nullptr);

  // A collection handed to a bar takes it as parent.
  CKTControls* pFresh = static_cast<CKTControls*>(RUNTIME_CLASS(CKTControls)->CreateObject());
  pFresh->AddByType(ktControlButton, 300);
  EXPECT_EQ(pFresh->GetAt(0)->GetParent(), nullptr);
  b.bar.SetControls(pFresh);  // the bar takes the reference
  EXPECT_EQ(b.bar.GetControls(), pFresh);
  EXPECT_EQ(pFresh->GetParent(), &b.bar);
  EXPECT_EQ(pFresh->GetAt(0)->GetParent(), &b.bar);
}

TEST_F(Controls, FindsSortsAndHitTests) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  c->AddByType(ktControlButton, 100)->SetCaption("&Paste");
  c->AddByType(ktControlButton, 101)->SetCaption("copy");
  CKTControl* pPopup = c->AddByType(ktControlPopup, 0);
  pPopup->SetCaption("B&ar");
  // A popup's bar is searched when asked to.
  TestBar* pSub = new TestBar;
  pSub->GetControls()->AddByType(ktControlButton, 200);
  static_cast<CKTControlPopup*>(pPopup)->SetCommandBar(pSub);
  pSub->InternalRelease();
  EXPECT_EQ(c->FindControl(200), nullptr);
  ASSERT_NE(c->FindControlEx(0, 200, FALSE, TRUE), nullptr);
  EXPECT_EQ(c->FindControlEx(0, 200, FALSE, TRUE)->GetParent(), pSub);
  EXPECT_EQ(c->FindControlEx(ktControlPopup, -1, FALSE, FALSE), pPopup);
  c->FindControl(101)->SetVisible(FALSE);
  EXPECT_EQ(c->FindControlEx(0, 101, TRUE, FALSE), nullptr);
  EXPECT_EQ(c->IndexOf(101), 1);
  EXPECT_EQ(c->IndexOf(999), -1);

  c->Sort();
  EXPECT_EQ(c->GetAt(0), pPopup);  // "Bar", "copy", "Paste"
  EXPECT_EQ(c->GetAt(1)->GetID(), 101);
  EXPECT_EQ(c->GetAt(2)->GetID(), 100);
  EXPECT_EQ(c->GetAt(2)->GetIndex(), 2);

  c->GetAt(0)->SetRect(CRect(0, 0, 10, 10));
  c->GetAt(1)->SetRect(CRect(10, 0, 20, 10));  // hidden: never hit
  c->GetAt(2)->SetRect(CRect(10, 0, 30, 10));
  EXPECT_EQ(c->HitTest(CPoint(5, 5)), c->GetAt(0));
  EXPECT_EQ(c->HitTest(CPoint(15, 5)), c->GetAt(2));
  EXPECT_EQ(c->HitTest(CPoint(35, 5)), nullptr);
  EXPECT_EQ(c->GetVisibleCount(), 2);
  EXPECT_EQ(c->GetVisibleAt(1), c->GetAt(2));
  EXPECT_EQ(c->GetVisibleAt(2), nullptr);
}

TEST_F(Controls, GetNextWrapsOnceFromAnIndexAndNeverFromMinusOne) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  c->AddByType(ktControlButton, 100);                                        // 0
  c->AddByType(ktControlButton, 101)->SetFlags(KT_CONTROLFLAG_SKIP_FOCUS);   // 1
  c->AddByType(ktControlButton, 102)->SetVisible(FALSE);                     // 2
  c->AddByType(ktControlButton, 103, nullptr, -1, TRUE);                     // 3 temporary
  c->AddByType(ktControlButton, 104)->SetHideFlags(KT_HIDE_RARELY_USED);     // 4
  struct Row {
    int start, direction;
    BOOL skipNoFocus, skipTemporary, narrow;
    int next;
  } rows[] = {
      {-1, +1, TRUE, FALSE, FALSE, 0},
      {0, +1, TRUE, FALSE, FALSE, 3},
      {0, +1, FALSE, FALSE, FALSE, 1},
      {0, +1, TRUE, TRUE, FALSE, 4},   // rarely used counts with the wide mask
      {0, +1, TRUE, TRUE, TRUE, 0},    // nothing else: back at the start
      {3, +1, TRUE, TRUE, TRUE, 0},    // wraps once
      {-1, -1, TRUE, FALSE, FALSE, 4},
      {-1, -1, TRUE, TRUE, TRUE, 0},
      {0, -1, TRUE, FALSE, FALSE, 4},
  };
  for (const Row& r : rows)
    EXPECT_EQ(c->GetNext(r.start, r.direction, r.skipNoFocus, r.skipTemporary, r.narrow), r.next)
        << r.start << " " << r.direction << " " << r.skipNoFocus << r.skipTemporary << r.narrow;

  LayoutBar none;
  EXPECT_EQ(none.Controls()->GetNext(-1, +1), -1);
  none.Controls()->AddByType(ktControlButton, 100)->SetFlags(KT_CONTROLFLAG_SKIP_FOCUS);
  EXPECT_EQ(none.Controls()->GetNext(-1, +1), -1);  // never wraps from -1
  EXPECT_EQ(none.Controls()->GetNext(0, +1), 0);
}

// ---- Menu import

// A frame that hears of the controls being made, and may fill the request.
class CreateSiteFrame : public TestFrame {
 public:
  std::vector<UINT> heard;
  std::vector<CKTControl*> created;
  std::function<BOOL(KT_CONTROL_CREATE_REQUEST*)> fill;
  LRESULT OnCreateControl(WPARAM, LPARAM lParam) {
    heard.push_back(WM_KT_CREATECONTROL);
    return fill ? fill(reinterpret_cast<KT_CONTROL_CREATE_REQUEST*>(lParam)) : 0;
  }
  LRESULT OnControlCreated(WPARAM, LPARAM lParam) {
    heard.push_back(WM_KT_CONTROLCREATED);
    created.push_back(reinterpret_cast<KT_CONTROL_CREATE_REQUEST*>(lParam)->pControl);
    return 0;
  }
  LRESULT OnCreateCommandBar(WPARAM, LPARAM) {
    heard.push_back(WM_KT_CREATECOMMANDBAR);
    return 0;
  }

 protected:
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CreateSiteFrame, TestFrame)
  ON_MESSAGE(WM_KT_CREATECONTROL, OnCreateControl)
  ON_MESSAGE(WM_KT_CONTROLCREATED, OnControlCreated)
  ON_MESSAGE(WM_KT_CREATECOMMANDBAR, OnCreateCommandBar)
END_MESSAGE_MAP()

TEST_F(Controls, MenuItemsBecomeControlsWithTheirMarksAndBreaks) {
  CreateSiteFrame* frame = MakeFrame<CreateSiteFrame>();
  ASSERT_NE(frame, nullptr);
  LayoutBar b;
  b.bar.SetCommandBars(frame->GetCommandBars());
  CMenu menu, sub, zero;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 100, "新建(&N)\tCtrl+N");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_CHECKED, 101, "选中");
  menu.AppendMenu(MF_STRING | MF_GRAYED, 102, "变灰");
  menu.AppendMenu(MF_STRING | MF_MENUBARBREAK, 103, "分栏线");
  menu.AppendMenu(MF_STRING | MF_MENUBREAK, 104, "分栏");
  menu.AppendMenu(MF_STRING, 0xFF00, "1 窗口");
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, 200, "里面");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Caption\t123");
  zero.CreatePopupMenu();
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(zero.Detach()), "Zero\t0");
  menu.AppendMenu(MF_STRING, 0, "没有命令");  // id 0: like a separator
  menu.AppendMenu(MF_STRING, 105, "最后");
  ::SetMenuDefaultItem(menu.GetSafeHmenu(), 105, FALSE);
  MENUITEMINFO data{};
  data.cbSize = sizeof(data);
  data.fMask = MIIM_DATA;
  data.dwItemData = 77;
  menu.SetMenuItemInfo(105, &data, FALSE);

  CKTControls* c = b.Controls();
  ASSERT_TRUE(c->LoadMenu(&menu));
  EXPECT_FALSE(c->LoadMenu(nullptr));
  ASSERT_EQ(c->GetCount(), 8);
  struct Row {
    int id;
    int type;
    const char* caption;
    const char* shortcut;
    BOOL group;
    DWORD flags;
    int checked, enabled;
  } rows[] = {
      {100, ktControlButton, "新建(&N)", "Ctrl+N", FALSE, 0, 0, TRUE},
      {101, ktControlButton, "选中", "", TRUE, 0, 1, TRUE},  // two separators: one group mark
      {102, ktControlButton, "变灰", "", FALSE, 0, 0, FALSE},
      {103, ktControlButton, "分栏线", "", TRUE, KT_CONTROLFLAG_WRAP, 0, TRUE},
      {104, ktControlButton, "分栏", "", FALSE, KT_CONTROLFLAG_WRAP, 0, TRUE},
      {123, ktControlPopup, "Caption", "", FALSE, 0, 0, TRUE},  // 0xFF00 was skipped
      {0, ktControlPopup, "Zero", "0", FALSE, 0, 0, TRUE},       // "\t0": the whole text
      {105, ktControlButton, "最后", "", TRUE, 0, 0, TRUE},
  };
  for (int i = 0; i < 8; ++i) {
    const Row& r = rows[i];
    CKTControl* pControl = c->GetAt(i);
    EXPECT_EQ(pControl->GetID(), r.id) << i;
    EXPECT_EQ(pControl->GetType(), r.type) << i;
    EXPECT_EQ(pControl->GetCaption(), CString(r.caption)) << i;
    EXPECT_EQ(pControl->GetShortcutText(), CString(r.shortcut)) << i;
    EXPECT_EQ(pControl->GetBeginGroup(), r.group) << i;
    EXPECT_EQ(pControl->GetFlags(), r.flags) << i;
    EXPECT_EQ(pControl->GetChecked(), r.checked) << i;
    EXPECT_EQ(pControl->GetEnabled(), r.enabled) << i;
  }
  EXPECT_TRUE(c->GetAt(7)->IsDefaultItem());
  EXPECT_EQ(c->GetAt(7)->GetTag(), 77u);
  // The site heard of each control before and after it was made (the
  // sub-menu's item in the popup's bar too), and was asked for the popups'
  // bars.
  EXPECT_EQ(std::count(frame->heard.begin(), frame->heard.end(), WM_KT_CREATECONTROL), 9);
  EXPECT_EQ(std::count(frame->heard.begin(), frame->heard.end(), WM_KT_CONTROLCREATED), 9);
  EXPECT_EQ(std::count(frame->heard.begin(), frame->heard.end(), WM_KT_CREATECOMMANDBAR), 2);
  // The sub-menu's item is made while its popup is made, so it comes first.
  ASSERT_EQ(frame->created.size(), 9u);
  EXPECT_EQ(frame->created[6], c->GetAt(5));

  // Linked to actions, the items' checked and grayed states stay the
  // actions'.
  frame->GetCommandBars()->EnableActions(TRUE);
  c->RemoveAll();
  c->LoadMenu(&menu);
  EXPECT_EQ(c->GetAt(1)->GetOwnCheckState(), -1);
  EXPECT_EQ(c->GetAt(2)->GetOwnEnabled(), -1);
  EXPECT_TRUE(c->GetAt(2)->GetEnabled());
  EXPECT_EQ(c->GetAt(0)->GetCaption(), CString("新建(&N)"));  // the action's caption, cut at the tab
}

TEST_F(Controls, TheSiteMayFillTheRequestAndSpecialItemsBecomePlaceholders) {
  CreateSiteFrame* frame = MakeFrame<CreateSiteFrame>();
  ASSERT_NE(frame, nullptr);
  LayoutBar b;
  b.bar.SetCommandBars(frame->GetCommandBars());
  frame->fill = [](KT_CONTROL_CREATE_REQUEST* pRequest) {
    if (pRequest->nId != 300) return FALSE;
    pRequest->nId = 301;
    pRequest->strCaption = "改过";
    pRequest->nStyle = ktButtonCaption;
    return TRUE;
  };
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 300, "原来");
  menu.AppendMenu(MF_STRING, 0xE110, "1 最近的文件");
  menu.AppendMenu(MF_STRING, 0xE210, "<<OLE VERBS GO HERE>>");
  menu.AppendMenu(MF_STRING, 0xE210, "对象");
  menu.AppendMenu(MF_STRING, 35000, "窗口");
  ASSERT_TRUE(b.Controls()->LoadMenu(&menu));
  ASSERT_EQ(b.Controls()->GetCount(), 5);
  CKTControl* pFilled = b.Controls()->GetAt(0);
  EXPECT_EQ(pFilled->GetID(), 301);
  EXPECT_EQ(pFilled->GetCaption(), CString("改过"));
  EXPECT_EQ(pFilled->GetOwnStyle(), ktButtonCaption);
  // The first recent file and the marked OLE item become placeholders; the
  // OLE id with another text stays a button.
  EXPECT_EQ(b.Controls()->GetAt(1)->GetRuntimeClass(), RUNTIME_CLASS(CKTControlRecentFileList));
  EXPECT_EQ(b.Controls()->GetAt(2)->GetRuntimeClass(), RUNTIME_CLASS(CKTControlOleItems));
  EXPECT_EQ(b.Controls()->GetAt(3)->GetRuntimeClass(), RUNTIME_CLASS(CKTControlButton));
  EXPECT_EQ(b.Controls()->GetAt(3)->GetID(), 0xE210);
  EXPECT_EQ(b.Controls()->GetAt(3)->GetCaption(), CString("对象"));
  EXPECT_EQ(b.Controls()->GetAt(4)->GetRuntimeClass(), RUNTIME_CLASS(CKTControlWindowList));
}

// ---- Snapshots

TEST_F(Controls, TheSnapshotTellsWhetherTheUserChangedTheBar) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  c->AddByType(ktControlButton, 100)->SetCaption("新建");
  c->AddByType(ktControlButton, 101)->SetCaption("打开");
  EXPECT_TRUE(c->IsChanged());  // no snapshot
  c->CreateOriginalControls();
  ASSERT_NE(c->GetOriginalControls(), nullptr);
  EXPECT_TRUE(c->GetOriginalControls()->IsOriginalControls());
  EXPECT_FALSE(c->IsChanged());
  // Temporary controls do not count.
  c->AddByType(ktControlButton, 102, nullptr, -1, TRUE);
  EXPECT_FALSE(c->IsChanged());
  struct Step {
    const char* name;
    std::function<void(CKTControl*)> change;
  } steps[] = {
      {"caption", [](CKTControl* p) { p->SetCaption("另一个"); }},
      {"group", [](CKTControl* p) { p->SetBeginGroup(TRUE); }},
      {"removed by the user", [](CKTControl* p) { p->SetHideFlags(KT_HIDE_CUSTOMIZE); }},
      {"width", [](CKTControl* p) { p->SetWidth(40); }},
      {"custom style", [](CKTControl* p) { p->SetCustomStyle(ktButtonCaption); }},
  };
  for (const Step& s : steps) {
    CKTControls* pCopy = c->Duplicate();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetCount(), 2) << s.name;  // temporary controls are not copied
    EXPECT_FALSE(pCopy->IsChanged()) << s.name;  // the snapshot came along
    s.change(pCopy->GetAt(0));
    EXPECT_TRUE(pCopy->IsChanged()) << s.name;
    pCopy->InternalRelease();
  }
  // Hidden for layout reasons is no change.
  c->GetAt(0)->SetHideFlags(KT_HIDE_WRAP);
  EXPECT_FALSE(c->IsChanged());

  // Copy takes the controls and the snapshot, or none.
  CKTControls* pOther = static_cast<CKTControls*>(RUNTIME_CLASS(CKTControls)->CreateObject());
  pOther->Copy(c);
  EXPECT_EQ(pOther->GetCount(), 2);
  EXPECT_FALSE(pOther->IsChanged());
  c->SetOriginalControls(nullptr);
  pOther->Copy(c);
  EXPECT_EQ(pOther->GetOriginalControls(), nullptr);
  pOther->InternalRelease();
}

// ---- Toolbar layout

TEST_F(Controls, AnEmptyBarIsTwentyThreeByTwentyTwoInsideItsBorders) {
  LayoutBar b;
  struct Row {
    DWORD mode;
    int minLength;
    CSize size;
  } rows[] = {
      {KT_LAYOUT_HORZDOCK, 0, CSize(27, 26)},
      {KT_LAYOUT_HORZDOCK, 40, CSize(27, 40)},  // the minimum raises the height when docked horizontally
      {0, 40, CSize(40, 26)},
      {KT_LAYOUT_VERTDOCK, 40, CSize(40, 26)},
  };
  for (const Row& r : rows) EXPECT_EQ(b.Layout(100, r.mode, r.minLength), r.size) << r.mode << " " << r.minLength;
  // Controls that are hidden count as none.
  Fixed(b.Controls(), 30, 22)->SetVisible(FALSE);
  EXPECT_EQ(b.Layout(100, KT_LAYOUT_HORZDOCK), CSize(27, 26));
}

TEST_F(Controls, RowsBreakAtTheNearestGroupStart) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  for (int i = 0; i < 5; ++i) Fixed(c, 30, 22, 0, i == 2);
  // 96 inside: 30 + 30, then a separator and three more do not fit after
  // the fourth; the row breaks at the group start.
  const CSize size = b.Layout(100, KT_LAYOUT_HORZDOCK | KT_LAYOUT_COMMIT);
  const CRect rects[] = {CRect(2, 2, 32, 24),   CRect(32, 2, 62, 24),  CRect(2, 30, 32, 52),
                         CRect(32, 30, 62, 52), CRect(62, 30, 92, 52)};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b.Rect(i), rects[i]) << i;
  EXPECT_TRUE(c->GetAt(2)->GetWrap());
  EXPECT_FALSE(c->GetAt(3)->GetWrap());
  // A wrapped bar stretches to the length.
  EXPECT_EQ(size, CSize(100, 54));
  EXPECT_TRUE(b.bar.IsWrappedLayout());
  // The row rectangles band the rows across the bar.
  EXPECT_EQ(c->GetAt(0)->GetRowRect(), CRect(2, 2, 98, 24));
  EXPECT_EQ(c->GetAt(4)->GetRowRect(), CRect(2, 30, 98, 52));

  // Without a group start the break stays where the row is full.
  c->GetAt(2)->SetBeginGroup(FALSE);
  b.Layout(100, KT_LAYOUT_HORZDOCK | KT_LAYOUT_COMMIT);
  EXPECT_FALSE(c->GetAt(2)->GetWrap());
  EXPECT_TRUE(c->GetAt(3)->GetWrap());
  EXPECT_EQ(b.Rect(3), CRect(2, 24, 32, 46));
}

TEST_F(Controls, AFirstControlWiderThanTheWidthStillWraps) {
  LayoutBar b;
  Fixed(b.Controls(), 120, 22);
  const CSize size = b.Layout(100, KT_LAYOUT_HORZDOCK | KT_LAYOUT_COMMIT);
  EXPECT_TRUE(b.Controls()->GetAt(0)->GetWrap());
  // Placed below the between-rows gap, which is 0.
  EXPECT_EQ(b.Rect(0), CRect(2, 2, 122, 24));
  EXPECT_EQ(size, CSize(124, 26));
}

TEST_F(Controls, HidingModeHidesWhatDoesNotFitUntilTheNextRowStart) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  for (int i = 0; i < 6; ++i) Fixed(c, 30, 22, i == 4 ? KT_CONTROLFLAG_WRAP : 0);
  b.Layout(100, KT_LAYOUT_HORZDOCK | KT_LAYOUT_COMMIT | KT_LAYOUT_HIDEWRAP);
  const DWORD hidden[] = {0, 0, 0, KT_HIDE_WRAP, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c->GetAt(i)->GetHideFlags(), hidden[i]) << i;
  EXPECT_TRUE(c->GetAt(4)->GetWrap());
  EXPECT_EQ(b.Rect(4), CRect(2, 24, 32, 46));
  EXPECT_EQ(b.Rect(5), CRect(32, 24, 62, 46));
  // The next pass takes the hidden control in again.
  b.Layout(200, KT_LAYOUT_HORZDOCK | KT_LAYOUT_COMMIT | KT_LAYOUT_HIDEWRAP);
  EXPECT_EQ(c->GetAt(3)->GetHideFlags(), 0u);
  EXPECT_EQ(b.Rect(3), CRect(92, 2, 122, 24));
}

TEST_F(Controls, AFloatingBarFitsItsLengthWithTheNarrowestWidthOfItsRows) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  for (int i = 0; i < 5; ++i) Fixed(c, 30, 22);
  // 96 inside gives two rows (three and two); the narrowest width with two
  // rows is 90, so the rows break the same.
  const CSize size = b.Layout(100, KT_LAYOUT_COMMIT);
  EXPECT_TRUE(c->GetAt(3)->GetWrap());
  EXPECT_EQ(b.Rect(2), CRect(62, 2, 92, 24));
  EXPECT_EQ(b.Rect(3), CRect(2, 24, 32, 46));
  EXPECT_EQ(size, CSize(100, 48));
  // The length may be a height: the narrowest bar that fits 50 pixels.
  const CSize tall = b.Layout(50, KT_LAYOUT_LENGTHY | KT_LAYOUT_COMMIT);
  EXPECT_LE(tall.cy, 50);
  EXPECT_EQ(tall.cy, 48);
  EXPECT_EQ(c->GetAt(3)->GetWrap(), TRUE);
}

TEST_F(Controls, GroupRowsOfATallBarAreBalanced) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  Fixed(c, 10, 10);
  for (int i = 0; i < 8; ++i) Fixed(c, 10, 10, 0, i == 0);
  // Wrapped at every control the bar is far taller than wide: the rows are
  // balanced (three to a row of the second group).
  const CSize size = b.Layout(0, KT_LAYOUT_WRAPGROUPS | KT_LAYOUT_COMMIT);
  EXPECT_EQ(size, CSize(30 + 4, 46 + 4));
  const BOOL wraps[] = {FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, FALSE};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c->GetAt(i)->GetWrap(), wraps[i]) << i;
}

TEST_F(Controls, RowsCentreTheirControlsAndVerticalBarsRunDownwards) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  Fixed(c, 30, 22);
  Fixed(c, 30, 16);
  b.Layout(100, KT_LAYOUT_HORZDOCK | KT_LAYOUT_COMMIT);
  EXPECT_EQ(b.Rect(1), CRect(32, 5, 62, 21));  // (22 - 16) / 2 lower

  LayoutBar v;
  Fixed(v.Controls(), 22, 30);
  Fixed(v.Controls(), 16, 30);
  const CSize size = v.Layout(100, KT_LAYOUT_VERTDOCK | KT_LAYOUT_COMMIT);
  EXPECT_EQ(size, CSize(26, 64));
  EXPECT_EQ(v.Rect(0), CRect(2, 2, 24, 32));
  EXPECT_EQ(v.Rect(1), CRect(5, 32, 21, 62));  // centred across the column
  EXPECT_EQ(v.Controls()->GetAt(1)->GetRowRect(), CRect(2, 2, 24, 62));
}

TEST_F(Controls, RightAlignedControlsGoToTheEndAndStretchedOnesShareTheRest) {
  LayoutBar b;
  CKTControls* c = b.Controls();
  Fixed(c, 30, 22);
  Fixed(c, 30, 22, KT_CONTROLFLAG_STRETCHED);
  Fixed(c, 30, 22, KT_CONTROLFLAG_STRETCHED);
  Fixed(c, 30, 22, KT_CONTROLFLAG_RIGHT_ALIGN);
  // 201 long: the far end is 199, the right-aligned control takes 169-199,
  // and 77 pixels are shared: 38 to the first stretched, 39 to the last.
  const CSize size = b.Layout(201, KT_LAYOUT_STRETCH | KT_LAYOUT_HORZDOCK | KT_LAYOUT_COMMIT);
  EXPECT_EQ(size.cx, 201);
  const CRect rects[] = {CRect(2, 2, 32, 24), CRect(32, 2, 100, 24), CRect(100, 2, 169, 24), CRect(169, 2, 199, 24)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Rect(i), rects[i]) << i;

  // Without the commit bit nothing moves.
  for (int i = 0; i < 4; ++i) c->GetAt(i)->SetRect(CRect(0, 0, 0, 0));
  b.Layout(201, KT_LAYOUT_STRETCH | KT_LAYOUT_HORZDOCK);
  EXPECT_EQ(b.Rect(1), CRect(0, 0, 0, 0));
}

// ---- Popup layout

TEST_F(Controls, PopupsStandInColumnsUnderTheirHeightLimit) {
  LayoutBar p(ktBarTypePopup);
  p.bar.SetPositionField(ktBarPopup);
  CKTControls* c = p.Controls();
  for (int i = 0; i < 5; ++i) Fixed(c, 40, 20);
  const CRect borders(3, 3, 3, 3);
  CSize size;
  c->CalcPopupSize(size, &p.dc, 70, 0, borders);
  // Three fit under 70 less the bottom border; the fourth starts a column.
  EXPECT_EQ(c->GetAt(2)->GetRect(), CRect(3, 43, 43, 63));
  EXPECT_TRUE(c->GetAt(3)->GetWrap());
  EXPECT_EQ(c->GetAt(3)->GetRect(), CRect(43, 3, 83, 23));
  EXPECT_EQ(size, CSize(80 + 6, 60 + 6));
  EXPECT_TRUE(p.bar.IsMultiColumn());
  EXPECT_EQ(c->GetAt(4)->GetRowRect(), CRect(43, 3, 83, 63));

  // Flag 0x80 starts a column too; a group start in a column leaves a
  // separator's height (8 in a popup).
  c->GetAt(1)->SetFlags(KT_CONTROLFLAG_WRAP);
  c->GetAt(3)->SetBeginGroup(TRUE);
  c->CalcPopupSize(size, &p.dc, 0, 0, borders);
  EXPECT_EQ(c->GetAt(1)->GetRect(), CRect(43, 3, 83, 23));
  EXPECT_EQ(c->GetAt(3)->GetRect(), CRect(43, 43 + 8, 83, 63 + 8));
  EXPECT_EQ(size, CSize(80 + 6, 80 + 8 + 6));

  // A fixed width sets the last column's.
  c->GetAt(1)->SetFlags(0);
  c->CalcPopupSize(size, &p.dc, 0, 120, borders);
  EXPECT_EQ(size.cx, 120);
  EXPECT_EQ(c->GetAt(0)->GetRect().Width(), 114);
}

TEST_F(Controls, APopupIsAtLeastTwentyFourWideAndNoControlWiderThanAThirdOfTheWorkArea) {
  LayoutBar p(ktBarTypePopup);
  CKTControls* c = p.Controls();
  const CRect borders(3, 3, 3, 3);
  CSize size;
  c->CalcPopupSize(size, &p.dc, 0, 0, borders);
  EXPECT_EQ(size, CSize(24 + 6, 22 + 6));
  Fixed(c, 10, 20);
  c->CalcPopupSize(size, &p.dc, 0, 0, borders);
  EXPECT_EQ(size, CSize(24 + 6, 20 + 6));
  CRect work;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  c->GetAt(0)->SetWidth(5000);
  c->CalcPopupSize(size, &p.dc, 0, 0, borders);
  EXPECT_EQ(c->GetAt(0)->GetRect().Width(), work.right / 3);
  // Hidden rows of a cut popup are taken in again.
  c->GetAt(0)->SetHideFlags(KT_HIDE_SCROLL);
  c->CalcPopupSize(size, &p.dc, 0, 0, borders);
  EXPECT_EQ(c->GetAt(0)->GetHideFlags(), 0u);
}

}  // namespace
}  // namespace cbtest
