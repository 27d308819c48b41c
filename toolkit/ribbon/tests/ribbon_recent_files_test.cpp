// Recent files in the system popup: the pinable list's order and pins, its
// profile, the rows the caption row builds, and the pin area of a row.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel/registry.h"
#include "platform/user/display_port.h"
#include "toolkit/ribbon/ribbon_recent_files.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"
#include "platform/kernel/tests/registry_writes.h"

namespace ribbontest {
namespace {

// Profile section given to each list in these tests. Together with the format "File%d" it makes
// the value names one-based: the entry at index 1 is stored as File2, and its pin as Pinned2.
constexpr char kSection[] = "Recent File List";

// The ribbon fixture with the application's profile in the registry of a
// folder of its own.
class RibbonRecentFilesTest : public RibbonFixture {
 protected:
  // The order matters: the folder is emptied and recreated, the variable is pointed at it, and
  // only then is the registry reset, so that what is opened afterwards belongs to this folder. The
  // process id in the name keeps test processes running side by side apart.
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / ("tams_ribbon_mru_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
      hadConfig = true;
      // Copies the text, because the pointer from getenv may no longer be valid once setenv
      // changes the same variable.
      oldConfig = old;
    }
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    platform::ResetRegistryForTests();
    RibbonFixture::SetUp();
    // Comes after the base SetUp and before a test touches a list, since the profile calls made
    // through app depend on this key.
    app->SetRegistryKey("影楼测试");
  }
  // Undoes SetUp from the inside out: the fixture goes while the test's folder is still in place,
  // then the variable is restored and the registry reset, and the folder is deleted last.
  void TearDown() override {
    RibbonFixture::TearDown();
    if (hadConfig)
      setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    platform::ResetRegistryForTests();
    std::filesystem::remove_all(dir);
  }

  // The names of a list, "-" for an empty entry, a "*" after a pinned one.
  static std::string Names(CKTPinableRecentFileList& list) {
    std::string s;
    // GetSize is the capacity, not the number of files, so a list of four holding three files
    // yields three names and a "-".
    for (int i = 0; i < list.GetSize(); ++i) {
      if (i) s += " ";
      const CString strName = list[i];
      if (strName.IsEmpty()) {
        s += "-";
        continue;
      }
      char szTitle[MAX_PATH] = {};
      // Only the file name goes into the result, which keeps the expected strings short; the
      // folder part of an entry is not compared here.
      AfxGetFileName(strName, szTitle, MAX_PATH);
      s += szTitle;
      if (list.IsPinned(i)) s += "*";
    }
    return s;
  }

  std::string dir;
  std::string oldConfig;
  // Tells a variable that was unset from one set to an empty string, so that TearDown restores
  // whichever it was.
  bool hadConfig = false;
};

TEST_F(RibbonRecentFilesTest, PinnedEntriesStayAndNoFileIsListedTwice) {
  CKTPinableRecentFileList list(0, kSection, "File%d", 4);
  EXPECT_EQ(list.m_strOriginal, CString(KT_PINABLE_RECENT_FILE_LIST));
  for (const char* p : {"Z:\\a.tams", "Z:\\b.tams", "Z:\\c.tams", "Z:\\d.tams"}) list.Add(p);
  EXPECT_EQ(Names(list), "d.tams c.tams b.tams a.tams");

  // A new file drops the lowest unpinned entry; pinned ones move with the
  // others.
  list.SetPinned(3, TRUE);  // a
  list.SetPinned(1, TRUE);  // c
  // Before this call the list reads d, c*, b, a*. Counting from the bottom, a is pinned and b is
  // not, so b makes room and the others shift down around it.
  list.Add("Z:\\e.tams");
  EXPECT_EQ(Names(list), "e.tams d.tams c.tams* a.tams*");

  // A listed file moves to the top with its pin; nothing drops, even for
  // the pinned last one.
  list.Add("z:\\A.TAMS");  // the same file, in the spelling given last
  EXPECT_EQ(Names(list), "A.TAMS* e.tams d.tams c.tams*");
  // d is at index 2 and moves to the top; the two entries above it shift down by one and c, below
  // it, keeps its place.
  list.Add("Z:\\d.tams");
  EXPECT_EQ(Names(list), "d.tams A.TAMS* e.tams c.tams*");

  // Every entry pinned: nothing is added. Unpinning one lets the next file
  // replace it.
  for (int i = 0; i < 4; ++i) list.SetPinned(i, TRUE);
  list.Add("Z:\\f.tams");
  EXPECT_EQ(Names(list), "d.tams* A.TAMS* e.tams* c.tams*");
  // Index 2 is e, so the second attempt to add f has exactly one entry it may drop.
  list.SetPinned(2, FALSE);
  list.Add("Z:\\f.tams");
  EXPECT_EQ(Names(list), "f.tams d.tams* A.TAMS* c.tams*");

  // A pinned entry is not removed; removing another moves the rest up.
  list.Remove(1);
  EXPECT_EQ(Names(list), "f.tams d.tams* A.TAMS* c.tams*");
  list.Remove(0);
  EXPECT_EQ(Names(list), "d.tams* A.TAMS* c.tams* -");
  // Indexes outside 0 to 3 are ignored and leave the list as it was.
  list.Remove(7);
  list.Remove(-1);
  EXPECT_EQ(Names(list), "d.tams* A.TAMS* c.tams* -");
}

TEST_F(RibbonRecentFilesTest, WritingClearsTheSectionSoThatAnUnpinnedFileLosesItsPin) {
  CKTPinableRecentFileList list(0, kSection, "File%d", 4);
  list.Add("Z:\\客户\\一.tams");
  list.Add("Z:\\客户\\二.tams");
  list.Add("Z:\\客户\\三.tams");
  list.SetPinned(1, TRUE);
  // A value in the same section but beyond the list's four entries. It can only disappear if
  // writing replaces the whole section instead of overwriting File1 to File4.
  app->WriteProfileString(kSection, "File9", "Z:\\旧的.tams");  // not the list's
  {
    storetest::RegistryWrites writes;
    list.WriteList();
    // Clearing the section and storing the names and the pin together count as a single registry
    // write.
    EXPECT_EQ(writes.Count(), 1);
  }
  EXPECT_EQ(app->GetProfileString(kSection, "File2"), CString("Z:\\客户\\二.tams"));
  EXPECT_EQ(app->GetProfileInt(kSection, "Pinned2", 0), 1u);
  // The default of 7 separates a missing value from a stored 0: a list that wrote 0 for unpinned
  // entries would return 0 here.
  EXPECT_EQ(app->GetProfileInt(kSection, "Pinned1", 7), 7u) << "unpinned entries have no value";
  EXPECT_EQ(app->GetProfileString(kSection, "File9", "无"), CString("无"));

  // Read back by another list: names and pins.
  CKTPinableRecentFileList other(0, kSection, "File%d", 4);
  other.ReadList();
  EXPECT_EQ(Names(other), "三.tams 二.tams* 一.tams -");

  list.SetPinned(1, FALSE);
  list.WriteList();
  EXPECT_EQ(app->GetProfileInt(kSection, "Pinned2", 7), 7u);
  // The second list still holds the pin from its first read, so this also checks that ReadList
  // drops a pin whose value is gone and does not merely add the ones it finds.
  other.ReadList();
  EXPECT_EQ(Names(other), "三.tams 二.tams 一.tams -");
}

TEST_F(RibbonRecentFilesTest, CaptionsDoubleAmpersandsAndNumberOnlyTheFirstNine) {
  struct Case {
    const char* text;
    // One-based position of the row. From 1 to 9 it becomes an "&n " prefix giving the row a
    // mnemonic; 0 and 10 yield the bare text. Ampersands belonging to the name are doubled one by
    // one, so "a&&b" turns into four of them.
    int n;
    const char* caption;
  } cases[] = {
      {"客户.tams", 1, "&1 客户.tams"},
      {"样片&套系.tams", 2, "&2 样片&&套系.tams"},
      {"a&&b", 9, "&9 a&&&&b"},
      {"十号.tams", 10, "十号.tams"},
      {"x&y", 0, "x&&y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CKTRibbonControlSystemRecentFileList::FormatCaption(c.text, c.n), CString(c.caption)) << c.text;
}

// Adds a frame, a ribbon and a system popup to the profile fixture. Each test calls MakePopup
// first, assigns a list to the application, and then has the popup laid out, which is when the
// caption row turns the list's entries into rows that Rows can collect.
class RibbonRecentFileRowsTest : public RibbonRecentFilesTest {
 protected:
  // A system popup holding a caption row of recent files after one command.
  CKTPopupBar* MakePopup() {
    frame = MakeRibbonFrame();
    if (!frame) return nullptr;
    CKTRibbonBar* pRibbon = RibbonOf(frame);
    CKTControlPopup* pButton = pRibbon->AddSystemButton(700);
    popup = static_cast<CKTPopupBar*>(pButton->GetCommandBar());
    // Buttons 801 and 803 enclose the caption, so the tests can see that the rows are inserted
    // directly after it and not at the end of the popup.
    popup->GetControls()->AddByType(ktControlButton, 801);
    caption = new CKTRibbonControlSystemRecentFileList;
    popup->GetControls()->AddControl(caption, 802);
    caption->SetCaption("最近使用的文件");
    popup->GetControls()->AddByType(ktControlButton, 803);
    return popup;
  }
  // The rows right after the caption.
  std::vector<CKTControl*> Rows() const {
    // Rows are recognised by their command ID alone and the scan stops at the first other control,
    // here button 803. A result is only good until the next layout, which may replace the
    // controls.
    std::vector<CKTControl*> rows;
    for (int i = caption->GetIndex() + 1; i < popup->GetControlCount(); ++i) {
      CKTControl* pControl = popup->GetControl(i);
      if (pControl->GetID() < KT_ID_FIRST_MRU_FILE || pControl->GetID() > KT_ID_FIRST_MRU_FILE + 16) break;
      rows.push_back(pControl);
    }
    return rows;
  }

  RibbonFrame* frame = nullptr;
  CKTPopupBar* popup = nullptr;
  CKTRibbonControlSystemRecentFileList* caption = nullptr;
};

TEST_F(RibbonRecentFileRowsTest, EveryLayoutRebuildsOneRowPerFileNumberingTheFirstNine) {
  ASSERT_NE(MakePopup(), nullptr);
  app->m_pRecentFileList = new CRecentFileList(0, kSection, "File%d", 12);
  // Counts down because Add puts the newest file on top: 01 is added last and ends up at index 0,
  // so index i holds file i + 1.
  for (int i = 12; i >= 1; --i) {
    CString strPath;
    strPath.Format("Z:\\客户\\%02d%s.tams", i, i == 2 ? "&样片" : "");
    app->m_pRecentFileList->Add(strPath);
  }
  popup->CalcDynamicLayout(0, 0);
  popup->CalcDynamicLayout(0, 0);  // no second set of rows
  std::vector<CKTControl*> rows = Rows();
  ASSERT_EQ(rows.size(), 12u);
  // The three controls of MakePopup plus twelve rows; rows left over from the first layout would
  // raise this to 27.
  EXPECT_EQ(popup->GetControlCount(), 3 + 12);
  EXPECT_EQ(rows[0]->GetCaption(), CString("&1 01.tams"));
  EXPECT_EQ(rows[1]->GetCaption(), CString("&2 02&&样片.tams"));
  EXPECT_EQ(rows[8]->GetCaption(), CString("&9 09.tams"));
  EXPECT_EQ(rows[9]->GetCaption(), CString("10.tams"));
  EXPECT_EQ(rows[11]->GetCaption(), CString("12.tams"));
  for (size_t i = 0; i < rows.size(); ++i) {
    CKTControl* pRow = rows[i];
    EXPECT_EQ(pRow->GetID(), KT_ID_FIRST_MRU_FILE + static_cast<int>(i));
    EXPECT_NE(dynamic_cast<CKTRibbonControlSystemRecentFileList::CControlFileItem*>(pRow), nullptr);
    // Holds for the rows from the tenth on as well, although their captions carry no number.
    EXPECT_TRUE(static_cast<CKTRibbonControlSystemPopupBarListItem*>(pRow)->IsNumbered());
    EXPECT_TRUE(pRow->IsTemporary());
    EXPECT_EQ(pRow->GetFlags(), 0x48u);
    // The caption shows the file name only, so the full path travels in the parameter and is
    // repeated as the tooltip.
    EXPECT_EQ(pRow->GetParameter(), (*app->m_pRecentFileList)[static_cast<int>(i)]);
    EXPECT_EQ(pRow->GetTooltip(), (*app->m_pRecentFileList)[static_cast<int>(i)]);
    EXPECT_TRUE(pRow->GetDescription().IsEmpty());
  }
  // The twelve rows take the positions 1 to 12 after the caption, which puts button 803 at
  // position 13.
  EXPECT_EQ(popup->GetControl(caption->GetIndex() + 13)->GetID(), 803);
}

TEST_F(RibbonRecentFileRowsTest, InCustomiseModeOnlyTheCaptionRowShows) {
  ASSERT_NE(MakePopup(), nullptr);
  app->m_pRecentFileList = new CRecentFileList(0, kSection, "File%d", 4);
  app->m_pRecentFileList->Add("Z:\\一.tams");
  app->m_pRecentFileList->Add("Z:\\二.tams");
  popup->CalcDynamicLayout(0, 0);
  EXPECT_EQ(Rows().size(), 2u);
  // The caption is disabled on purpose, so that the check below proves that the layout in
  // customise mode enables it.
  caption->SetEnabled(FALSE);
  frame->GetCommandBars()->SetCustomizeMode(TRUE);
  popup->CalcDynamicLayout(0, 0);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(caption->IsVisible());
  EXPECT_TRUE(caption->GetEnabled());
  frame->GetCommandBars()->SetCustomizeMode(FALSE);
  popup->CalcDynamicLayout(0, 0);
  EXPECT_EQ(Rows().size(), 2u);
  // Without a list nothing changes.
  delete app->m_pRecentFileList;
  // The pointer is cleared before the next layout, which would otherwise read the deleted list.
  // The two rows from the previous layout stay in the popup.
  app->m_pRecentFileList = nullptr;
  popup->CalcDynamicLayout(0, 0);
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(RibbonRecentFileRowsTest, APinableListGivesPinRowsWhosePinIsTheEntrysPin) {
  ASSERT_NE(MakePopup(), nullptr);
  auto* pList = new CKTPinableRecentFileList(0, kSection, "File%d", 4);
  app->m_pRecentFileList = pList;
  pList->Add("Z:\\一.tams");
  pList->Add("Z:\\二.tams");
  pList->SetPinned(1, TRUE);
  popup->CalcDynamicLayout(0, 0);
  std::vector<CKTControl*> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  for (CKTControl* pRow : rows)
    EXPECT_TRUE(pRow->IsKindOf(RUNTIME_CLASS(CKTRibbonControlSystemPopupBarPinableListItem)));
  // 二 was added last and is at index 0, so the pin set at index 1 belongs to 一 and must show on
  // the second row.
  EXPECT_FALSE(rows[0]->GetChecked());
  EXPECT_TRUE(rows[1]->GetChecked());
  // The link works both ways: checking the row writes the pin into the list without another
  // layout.
  rows[0]->SetChecked(TRUE);
  EXPECT_TRUE(pList->IsPinned(0));

  // With pinning off the rows are plain.
  pList->EnablePinning(FALSE);
  popup->CalcDynamicLayout(0, 0);
  // Fetched again because the layout has put plain rows in place of the pinable ones, so the old
  // pointers must not be used.
  rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0]->IsKindOf(RUNTIME_CLASS(CKTRibbonControlSystemPopupBarPinableListItem)));
}

TEST_F(RibbonRecentFileRowsTest, TheRightMost28PixelsToggleThePinElsewhereTheRowExecutes) {
  ASSERT_NE(MakePopup(), nullptr);
  auto* pList = new CKTPinableRecentFileList(0, kSection, "File%d", 4);
  app->m_pRecentFileList = pList;
  pList->Add("Z:\\一.tams");
  CKTControl* pButton = RibbonOf(frame)->GetSystemButton();
  // The popup is really opened here, since the hit tests below need the rows to have their
  // rectangles and the popup to have a window for converting to screen coordinates.
  ASSERT_TRUE(pButton->OnSetPopup(TRUE));
  wmtest::Pump();
  std::vector<CKTControl*> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  auto* pRow = static_cast<CKTRibbonControlSystemPopupBarPinableListItem*>(rows[0]);
  pRow->SetEnabled(TRUE);
  pRow->SetFlags(pRow->GetFlags() | KT_CONTROLFLAG_MANUAL_UPDATE);
  const CRect rc = pRow->GetRect();
  EXPECT_EQ(pRow->GetPinRect(), CRect(rc.right - 28, rc.top, rc.right, rc.bottom));

  // Hovering the pin makes state 5, leaving it for the row state 1.
  pRow->SetSelected(ktSelectedHot);
  pRow->OnMouseMove(CPoint(rc.right - 5, rc.top + 5));
  EXPECT_EQ(pRow->GetSelected(), CKTRibbonControlSystemPopupBarPinableListItem::kSelectedPin);
  pRow->OnMouseMove(CPoint(rc.left + 20, rc.top + 5));
  EXPECT_EQ(pRow->GetSelected(), ktSelectedHot);
  // A mouse selection with the cursor over the pin starts at state 5.
  pRow->SetSelected(ktSelectedNone);
  CPoint ptPin(rc.right - 10, rc.top + 10);
  popup->ClientToScreen(&ptPin);
  // SetSelected takes no point, so the real cursor has to be over the pin before the call. The
  // row's rectangle is in client coordinates, hence the conversion above.
  platform::display::InjectMouseMove(ptPin.x, ptPin.y);
  pRow->SetSelected(ktSelectedHot);
  EXPECT_EQ(pRow->GetSelected(), CKTRibbonControlSystemPopupBarPinableListItem::kSelectedPin);
  // Selection by keyboard is kept as given even though the cursor still rests on the pin.
  pRow->SetSelected(ktSelectedKeyForward);
  EXPECT_EQ(pRow->GetSelected(), ktSelectedKeyForward);

  frame->notes.clear();
  // The pin area begins at right - 28, so right - 27 lies just inside it; right - 1 below is its
  // last column, as a rectangle's right edge is exclusive. The first click pins and the second
  // unpins.
  pRow->OnLButtonUp(CPoint(rc.right - 27, rc.top + 5));
  EXPECT_TRUE(pList->IsPinned(0));
  EXPECT_TRUE(pRow->GetChecked());
  pRow->OnLButtonUp(CPoint(rc.right - 1, rc.top + 5));
  EXPECT_FALSE(pList->IsPinned(0));
  // Neither pin click has recorded a notification, so the execute found further down comes from
  // the click beside the pin.
  EXPECT_TRUE(frame->notes.empty());

  // Left of the pin area the row executes its recent-file command.
  pRow->OnLButtonUp(CPoint(rc.right - 29, rc.top + 5));
  wmtest::Pump();
  ASSERT_FALSE(frame->notes.empty());
  EXPECT_EQ(frame->notes.back().nCode, KT_CONTROL_NOTIFY_EXECUTE);
  EXPECT_EQ(frame->notes.back().pControl, pRow);
  EXPECT_FALSE(pList->IsPinned(0));
}

// By mouse: the system button opens the popup; a click on a row's pin pins
// it and leaves the popup open; a click on the row's name opens the file.
TEST_F(RibbonRecentFileRowsTest, ByMouseAPinClickPinsAndANameClickExecutes) {
  ASSERT_NE(MakePopup(), nullptr);
  auto* pList = new CKTPinableRecentFileList(0, kSection, "File%d", 4);
  app->m_pRecentFileList = pList;
  pList->Add("Z:\\一.tams");
  pList->Add("Z:\\二.tams");
  CKTRibbonBar* pRibbon = RibbonOf(frame);
  pRibbon->AddTab("开始", 1);
  // The ribbon has to be laid out before its system button has a rectangle to click on.
  frame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  // Takes client coordinates of the given window. The move is pumped before the press so that the
  // window has handled the hover by then, and the final pump delivers the click before the caller
  // checks anything.
  auto click = [](CWnd* pWnd, CPoint pt) {
    pWnd->ClientToScreen(&pt);
    platform::display::InjectMouseMove(pt.x, pt.y);
    wmtest::Pump();
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
    wmtest::Pump();
  };
  CRect rcButton = pRibbon->GetSystemButton()->GetRect();
  // Cuts off any part of the button above the client area, so that the centre is taken from the
  // part inside the ribbon's window.
  rcButton.top = std::max<LONG>(rcButton.top, 0);
  click(pRibbon, rcButton.CenterPoint());
  ASSERT_TRUE(::IsWindowVisible(popup->GetSafeHwnd()));
  std::vector<CKTControl*> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);

  const CRect rcRow = rows[1]->GetRect();
  // 14 pixels from the right edge is the middle of the 28 pixel pin area.
  click(popup, CPoint(rcRow.right - 14, rcRow.CenterPoint().y));
  EXPECT_TRUE(pList->IsPinned(1));
  EXPECT_FALSE(pList->IsPinned(0));
  ASSERT_TRUE(::IsWindowVisible(popup->GetSafeHwnd()));

  // Drops what opening the popup and pinning may have recorded, leaving only the notifications of
  // the next click.
  frame->notes.clear();
  // The rows are collected anew in case the pin click caused a layout that replaced them.
  rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  click(popup, CPoint(rows[0]->GetRect().left + 40, rows[0]->GetRect().CenterPoint().y));
  EXPECT_FALSE(::IsWindowVisible(popup->GetSafeHwnd()));
  ASSERT_FALSE(frame->notes.empty());
  EXPECT_EQ(frame->notes.back().nCode, KT_CONTROL_NOTIFY_EXECUTE);
  EXPECT_EQ(pList->IsPinned(1), TRUE);
}

}  // namespace
}  // namespace ribbontest
