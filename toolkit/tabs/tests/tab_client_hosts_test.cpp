// The other hosts and lists of the tab client: the command-bar control that
// holds its tabs (size along its bar, strip position, tooltips, removal,
// archiving) and the popup of a strip's windows.
#include "platform/afx/afx_memfile.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/tabs/tab_appearance_set.h"
#include "toolkit/tabs/tests/tab_client_fixture.h"

namespace tabtest {
namespace {

// Keeps one bar and one control per test and holds the references to both, so the control outlives
// its removal from the client.
class TabClientHosts : public TabClientFixture {
 protected:
  // A linked control on a bar at a position (0 top, 1 bottom, 2 left, 3 right).
  CKTControlTabWorkspace* LinkedControl(int nBarPosition) {
    // Made on the first call only, so a test can move the same linked control from side to side.
    // AttachClient must have run before, since the control is linked to that client.
    if (!bar) {
      bar = new CKTCommandBar;
      control = new CKTControlTabWorkspace;
      control->SetParent(bar);
      client->AttachControlWorkspace(control);
    }
    bar->SetPositionField(nBarPosition);
    return control;
  }
  // Undoes the links from the outside in: the client lets go of the control, the control of its
  // bar, and then both are released. The base class comes last because it deletes the client used
  // in the first step.
  void TearDown() override {
    // Skipped when the test has already unlinked the control, as the removal test does.
    if (client && client->GetControlWorkspace()) client->AttachControlWorkspace(nullptr);
    if (control) {
      control->SetParent(nullptr);
      control->InternalRelease();
    }
    if (bar) bar->InternalRelease();
    bar = nullptr;
    control = nullptr;
    TabClientFixture::TearDown();
  }
  CKTCommandBar* bar = nullptr;
  CKTControlTabWorkspace* control = nullptr;
};

TEST_F(TabClientHosts, TheControlLiesAlongItsBarAndPlacesItsTabsToMatch) {
  ASSERT_NE(MakeFrame(), nullptr);
  AttachClient(FALSE);
  struct Case {
    int barPosition;
    bool across;
    int tabPosition;
  } cases[] = {
      {0, false, ktTabPositionTop},  {1, false, ktTabPositionBottom}, {2, true, ktTabPositionLeft},
      {3, true, ktTabPositionRight}, {4, false, ktTabPositionTop},    {5, true, ktTabPositionTop},
  };
  // All rows share one control, so its size and tab position must follow the bar's present
  // position and not the one it was linked at. Positions 4 and 5 both put the tabs on top, yet
  // only 5 lies across, so neither answer can be derived from the other.
  for (const Case& c : cases) {
    CKTControlTabWorkspace* w = LinkedControl(c.barPosition);
    // Read after the bar has moved, since the height is asked for this very control. At position 2
    // the expected size is this thickness wide and 220 high; at position 0 it is 220 wide and this
    // high.
    int thickness = client->GetPaintManager()->GetAppearanceSet()->GetHeaderHeight(w);
    CSize expected = c.across ? CSize(thickness, 220) : CSize(220, thickness);
    EXPECT_EQ(w->GetSize(nullptr), expected) << c.barPosition;
    EXPECT_EQ(w->GetPosition(), c.tabPosition) << c.barPosition;
  }
  EXPECT_EQ(control->GetFlags(), 18u);
  // The client makes its workspaces in the control.
  MakeChild("甲");
  EXPECT_EQ(client->GetWorkspaceCount(), 1);
  // Compares identity: the client puts its tabs in the linked control itself and makes no second
  // workspace beside it.
  EXPECT_EQ(client->GetWorkspace(0), static_cast<CKTTabClientWnd::CWorkspace*>(control));
  EXPECT_EQ(Caption(control->GetItem(0)), "甲");
}

TEST_F(TabClientHosts, TheControlsTooltipIsTheTabUnderThePointer) {
  ASSERT_NE(MakeFrame(), nullptr);
  AttachClient(FALSE);
  CKTControlTabWorkspace* w = LinkedControl(0);
  MakeChild("甲");
  MakeChild("乙");
  // The bar has no window here: the strip is laid out on the test DC.
  client->GetPaintManager()->RepositionTabControl(w, &dc, CRect(0, 0, 220, 24));
  client->SetToolTipMode(ktTabToolTipAlways);
  // The tab's rectangle comes from the layout just done, so the point has to be taken after it.
  CPoint pt = w->GetItem(1)->GetRect().CenterPoint();
  TOOLINFOA ti{};
  ti.cbSize = sizeof(ti);
  EXPECT_EQ(w->OnToolHitTest(pt, &ti), 1);  // the tab's index
  EXPECT_STREQ(ti.lpszText, "乙");
  free(ti.lpszText);  // the tooltip machinery's to free
  // The same structure serves the calls below, so the freed text must not stay in it.
  ti.lpszText = nullptr;
  EXPECT_EQ(w->OnToolHitTest(CPoint(500, 500), &ti), 0);
  // Same point as the hit above, so the mode alone turns the answer to 0.
  client->SetToolTipMode(ktTabToolTipNever);
  EXPECT_EQ(w->OnToolHitTest(pt, &ti), 0);
  // A control without a client answers -1, which sets it apart from the 0 of a linked one that has
  // no tip to show.
  CKTControlTabWorkspace unlinked;
  EXPECT_EQ(unlinked.OnToolHitTest(pt, &ti), -1);
}

TEST_F(TabClientHosts, RemovingTheControlFromItsBarUnlinksIt) {
  ASSERT_NE(MakeFrame(), nullptr);
  AttachClient(FALSE);
  CKTControlTabWorkspace* w = LinkedControl(0);
  MakeChild("甲");
  ASSERT_EQ(client->GetWorkspaceCount(), 1);
  // Called directly, as nothing here takes the control out of a bar. Both ends of the link must
  // drop: the client loses its only workspace though the child window lives on, and the control
  // loses its tabs. The fixture's reference keeps w valid for the checks.
  w->OnRemoved();
  EXPECT_EQ(client->GetControlWorkspace(), nullptr);
  EXPECT_EQ(client->GetWorkspaceCount(), 0);
  EXPECT_FALSE(w->IsLinked());
  EXPECT_EQ(w->GetItemCount(), 0);
}

TEST_F(TabClientHosts, TheControlRoundTripsThroughAnArchive) {
  // Reading back creates the object from its class, so the class has to be found under this name
  // first.
  EXPECT_EQ(KTGetSerialClass(KTFindSerialClassSlot("CKTControlTabWorkspace")), RUNTIME_CLASS(CKTControlTabWorkspace));
  CKTControlTabWorkspace original;
  // Differs from the 220 an untouched control has, so a length lost on the way would show.
  original.SetLength(300);
  CMemFile file;
  {
    // The block matters: the archive buffers its output, and its destructor flushes it to the file
    // before the file is rewound.
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&original);
  }
  file.SeekToBegin();
  CObject* read = nullptr;
  {
    CArchive ar(&file, CArchive::load);
    // No class is asked for, so any stored object would be accepted; the cast below checks the
    // type.
    read = ar.ReadObject(nullptr);
  }
  auto* copy = dynamic_cast<CKTControlTabWorkspace*>(read);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetLength(), 300);
  EXPECT_EQ(copy->GetFlags(), 18u);
  // The copy was created by the archive and is released here, while the original lives on the
  // stack.
  copy->InternalRelease();
}

TEST_F(TabClientHosts, TheActiveFilesPopupListsTheStripsWindows) {
  ASSERT_NE(MakeFrame(true, 2), nullptr);
  AttachClient(TRUE);
  HICON shared = ::LoadIcon(nullptr, IDI_QUESTION);
  HICON other = ::LoadIcon(nullptr, IDI_WARNING);
  std::vector<TabChild*> kids = {MakeChild("甲&乙"), MakeChild("丙"), MakeChild("丁")};
  // Two windows share an icon and the third has its own, to show that icons are numbered by handle
  // and not by window.
  kids[0]->icon = shared;
  kids[1]->icon = shared;
  kids[2]->icon = other;
  frame->MDIActivate(kids[1]);
  CKTTabClientWnd::CWorkspace* w = client->GetWorkspace(0);
  auto* button = dynamic_cast<CKTTabClientWnd::CNavigateButtonActiveFiles*>(w->FindNavigateButton(4));
  ASSERT_NE(button, nullptr);
  CKTCommandBars* bars = static_cast<BarsFrame*>(frame)->GetCommandBars();
  auto* popup = DYNAMIC_DOWNCAST(CKTPopupBar, CKTCommandBars::CreatePopupBar(bars));
  ASSERT_NE(popup, nullptr);
  button->FillPopup(popup);
  CKTControls* controls = popup->GetControls();
  ASSERT_EQ(controls->GetCount(), 3);
  struct Row {
    int id;
    const char* caption;
    int checked;
    // Ids count from 1 in tab order, and the ampersand is doubled so that a menu shows it as a
    // character. The check marks the active child. Icon ids run 1, 1, 2, because the second window
    // reuses the image of the first.
    int iconId;
  } rows[] = {{1, "甲&&乙", 0, 1}, {2, "丙", 1, 1}, {3, "丁", 0, 2}};
  for (int i = 0; i < 3; ++i) {
    CKTControl* c = controls->GetAt(i);
    EXPECT_EQ(c->GetID(), rows[i].id);
    EXPECT_EQ(std::string(c->GetCaption()), rows[i].caption);
    EXPECT_EQ(c->GetChecked() != 0, rows[i].checked != 0) << i;
    EXPECT_EQ(c->GetIconId(), rows[i].iconId) << i;
  }
  // Image 2 is the last one added, so finding it shows that the icons are in the popup's own image
  // manager.
  EXPECT_NE(popup->GetImageManager()->GetImage(2, 16), nullptr);
  popup->InternalRelease();

  // Tracked: a cancel activates nothing.
  platform::display::InjectKey(VK_ESCAPE, 1, true);
  platform::display::InjectKey(VK_ESCAPE, 1, false);
  // Both Escape events are queued beforehand, because the popup is tracked inside this call and
  // needs them to end.
  button->PerformClick(client->m_hWnd, CPoint(0, 0));
  // Still the child activated before the popup was filled.
  EXPECT_EQ((HWND)::SendMessage(frame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0), kids[1]->m_hWnd);
  EXPECT_FALSE(button->IsPressed());
}

}  // namespace
}  // namespace tabtest
