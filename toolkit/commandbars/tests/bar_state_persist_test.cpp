// The bars' saved state in the profile: the program's close written out
// exactly, the controls blob against its size limit and the hidden file,
// the controls file's name, screen scaling, and damaged profiles.
#include <climits>
#include <fstream>

#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/tests/persist_fixture.h"
#include "platform/kernel/tests/registry_writes.h"

namespace cbtest {
namespace {

using BarStatePersist = PersistFixture;

// The frame has the menu bar only and handles the Customize command.
CKTCommandBars* MakeCloseFrame(PersistFixture* fixture, CustomizableFrame*& frame) {
  frame = fixture->MakeFrameOf<CustomizableFrame>();
  if (!frame) return nullptr;
  CKTCommandBars* bars = frame->GetCommandBars();
  if (!bars->SetMenu("Menu Bar", kFrameResource)) return nullptr;
  bars->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  return bars;
}

TEST_F(BarStatePersist, TheProgramsCloseWritesExactlyThis) {
  for (bool bRegistry : {true, false}) {
    SCOPED_TRACE(bRegistry ? "registry" : "ini");
    UseProfile(bRegistry);
    CustomizableFrame* frame = nullptr;
    CKTCommandBars* bars = MakeCloseFrame(this, frame);
    ASSERT_NE(bars, nullptr);
    ASSERT_TRUE(bars->IsCustomizeAvail());
    // Stale values the save must clear.
    app->WriteProfileInt("CommandBars-Bar0", "Visible", 0);
    app->WriteProfileInt("CommandBars-DockBar2", "Bars", 3);
    app->WriteProfileInt("CommandBars", "StatusBar", 1);
    bars->GetCommandBarsOptions()->bDirty = TRUE;

    {
      // Some forty values, in one write of the registry's file.
      storetest::RegistryWrites writes;
      frame->SaveCommandBars("CommandBars");
      EXPECT_EQ(writes.Count(), bRegistry ? 1 : 0);
    }

    auto options = Section(bRegistry, "CommandBars-Options");
    EXPECT_EQ(options.size(), 7u);
    EXPECT_EQ(options["Schema"], "38");
    EXPECT_EQ(options["Animation"], "0");

    auto bar = Section(bRegistry, "CommandBars-Bar0");
    EXPECT_EQ(bar["BarID"], "1");
    EXPECT_EQ(bar.count("Visible"), 0u);
    EXPECT_EQ(bar.count("Floating"), 0u);
    EXPECT_EQ(bar.count("MRUWidth"), 0u);
    for (const char* key : {"MRUDockID", "MRUDockLeftPos", "MRUDockTopPos", "MRUDockRightPos", "MRUDockBottomPos",
                            "MRUFloatXPos", "MRUFloatYPos", "DialogBar"})
      EXPECT_EQ(bar.count(key), 1u) << key;
    EXPECT_EQ(bar["DialogBar"], "0");
    // The position only where it is not -1 (the docked menu bar stands
    // at x -1 of its dock bar).
    CRect rc;
    bars->GetAt(0)->GetWindowRect(&rc);
    bars->GetDockBar(ktBarTop)->ScreenToClient(&rc);
    EXPECT_EQ(bar.count("XPos"), rc.left != -1 ? 1u : 0u);
    EXPECT_EQ(bar.count("YPos"), rc.top != -1 ? 1u : 0u);

    auto summary = Section(bRegistry, "CommandBars-Summary");
    EXPECT_EQ(summary["Bars"], "1");
    EXPECT_EQ(summary["ScreenCX"], std::to_string(::GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(summary["ScreenCY"], std::to_string(::GetSystemMetrics(SM_CYSCREEN)));

    std::map<std::string, std::string> dock0 = {{"Bar#0", "0"}, {"Bar#1", "1"}, {"Bar#2", "0"}, {"Bars", "3"}};
    EXPECT_EQ(Section(bRegistry, "CommandBars-DockBar0"), dock0);
    for (const char* empty : {"CommandBars-DockBar1", "CommandBars-DockBar2", "CommandBars-DockBar3"})
      EXPECT_TRUE(Section(bRegistry, empty).empty()) << empty;
    EXPECT_EQ(Section(bRegistry, "CommandBars").count("StatusBar"), 0u);

    auto controls = Section(bRegistry, "CommandBars-Controls");
    EXPECT_EQ(controls["LoadFromFile"], "0");
    ASSERT_EQ(controls.count("Controls"), 1u);
    // The archive: the section's enumerator count 0, nothing else.
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(app->GetProfileBinary("CommandBars-Controls", "Controls", &pData, &nBytes));
    EXPECT_EQ(nBytes, 2u);  // the count as the archive writes a small one
    {
      CMemFile mem(pData, nBytes);
      CArchive ar(&mem, CArchive::load);
      CKTPropExchangeArchive px(ar);
      CKTCommandBarList list(bars);
      EXPECT_TRUE(bars->LoadCommandBarList(&px, &list));
      EXPECT_EQ(list.GetCount(), 0);
    }
    delete[] pData;

    // No shortcut values without defaults; the changed flag is cleared.
    EXPECT_EQ(Section(bRegistry, "CommandBars").count("Accelerators"), 0u);
    EXPECT_FALSE(bars->GetCommandBarsOptions()->bDirty);
    ::DestroyWindow(frame->m_hWnd);
    app = std::make_unique<CWinApp>("命令栏测试");
  }
}

TEST_F(BarStatePersist, DockBarRowsAndPlacesComeBack) {
  UseProfile(true);
  CustomizableFrame* frame = nullptr;
  CKTCommandBars* bars = MakeCloseFrame(this, frame);
  ASSERT_NE(bars, nullptr);
  frame->SaveCommandBars("S");
  // The menu bar goes to the left dock bar; loading puts it back on top.
  bars->DockCommandBar(bars->GetAt(0), ktBarLeft);
  EXPECT_EQ(bars->GetAt(0)->GetPosition(), ktBarLeft);
  frame->LoadCommandBars("S", TRUE);
  EXPECT_EQ(bars->GetAt(0)->GetPosition(), ktBarTop);
  EXPECT_EQ(bars->GetDockBar(ktBarTop)->GetDockedCount(), 1);
  EXPECT_EQ(bars->GetDockBar(ktBarLeft)->GetDockedCount(), 0);
  EXPECT_EQ(bars->GetDockBar(ktBarTop)->GetRowEntryCount(), 3);

  // Damaged counts are refused without looping through them.
  app->WriteProfileInt("S-Summary", "Bars", 100000000);
  app->WriteProfileInt("S-DockBar0", "Bars", 100000000);
  frame->LoadCommandBars("S", TRUE);
  EXPECT_EQ(bars->GetAt(0)->GetPosition(), ktBarTop);
}

// A damaged state's positions and lengths come back in the range of window
// coordinates, from the exchange and from the profile, and the bars lay
// out with them: a dock row adds a bar's remembered place to its size.
TEST_F(BarStatePersist, StoredPlacesComeBackInTheRangeOfWindowCoordinates) {
  UseProfile(true);
  CustomizableFrame* frame = nullptr;
  CKTCommandBars* bars = MakeCloseFrame(this, frame);
  ASSERT_NE(bars, nullptr);
  const struct {
    int stored, coord, length;
  } cases[] = {{INT_MAX, 32767, 32767},   {1 << 30, 32767, 32767}, {-(1 << 30), -32768, 0},
               {INT_MIN, -32768, 0},      {-40, -40, 0},           {120, 120, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    CKTDockState saved;
    CKTDockState::BarInfo& info = *saved.Add();
    const int v = c.stored;
    info.nBarID = bars->GetAt(0)->GetBarID();
    info.bVisible = TRUE;
    info.ptPos = CPoint(v, v);
    info.nMRUWidth = v;
    info.nMRUDockID = ktBarTop;
    info.rcMRUDockPos = CRect(v, v, v, v);
    info.ptMRUFloatPos = CPoint(v, v);
    info.bDialogBar = TRUE;
    info.szDockingClient = info.szFloatingClient = CSize(v, v);

    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      CKTPropExchangeArchive px(ar);
      saved.DoPropExchange(&px);
    }
    file.SeekToBegin();
    CKTDockState loaded;
    {
      CArchive ar(&file, CArchive::load);
      CKTPropExchangeArchive px(ar);
      loaded.DoPropExchange(&px);
    }
    ASSERT_EQ(loaded.GetCount(), 1);
    const CKTDockState::BarInfo& got = *loaded.GetAt(0);
    EXPECT_EQ(got.ptPos, CPoint(c.coord, c.coord));
    EXPECT_EQ(got.rcMRUDockPos, CRect(c.coord, c.coord, c.coord, c.coord));
    EXPECT_EQ(got.ptMRUFloatPos, CPoint(c.coord, c.coord));
    EXPECT_EQ(got.nMRUWidth, c.length);
    EXPECT_EQ(got.szDockingClient, CSize(c.length, c.length));
    EXPECT_EQ(got.szFloatingClient, CSize(c.length, c.length));
    bars->SetDockState(loaded);
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();

    // The profile form moves places into the work area as well; they stay
    // in range all the same.
    saved.SaveProfile("Far");
    loaded.LoadProfile("Far");
    ASSERT_EQ(loaded.GetCount(), 1);
    const CKTDockState::BarInfo& fromProfile = *loaded.GetAt(0);
    for (int n : {fromProfile.ptPos.x, fromProfile.ptPos.y, fromProfile.rcMRUDockPos.left,
                  fromProfile.rcMRUDockPos.right, fromProfile.ptMRUFloatPos.x, fromProfile.ptMRUFloatPos.y}) {
      EXPECT_GE(n, -32768);
      EXPECT_LE(n, 32767);
    }
    EXPECT_EQ(fromProfile.nMRUWidth, c.length);
    EXPECT_EQ(fromProfile.szDockingClient, CSize(c.length, c.length));
    bars->SetDockState(loaded);
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
  }
}

TEST_F(BarStatePersist, ScalingToTheCurrentScreen) {
  CKTDockState state;
  const CSize screen = state.GetScreenSize();
  state.SetSavedScreenSize(CSize(screen.cx * 2, screen.cy * 2));
  EXPECT_TRUE(state.IsScaling());
  CPoint pt(200, 100);
  state.ScalePoint(pt);
  EXPECT_EQ(pt, CPoint(100, 50));
  // Kept an icon's size inside the work area.
  CPoint far(screen.cx * 4, screen.cy * 4);
  state.ScalePoint(far);
  EXPECT_LE(far.x, screen.cx - ::GetSystemMetrics(SM_CXICON));
  EXPECT_LE(far.y, screen.cy - ::GetSystemMetrics(SM_CYICON));
  // A rectangle moves, keeping its size.
  CRect rc(200, 100, 260, 130);
  state.ScaleRect(rc);
  EXPECT_EQ(rc, CRect(100, 50, 160, 80));
  // The same screen, or a zero one, does not scale.
  state.SetSavedScreenSize(screen);
  EXPECT_FALSE(state.IsScaling());
  state.SetSavedScreenSize(CSize(0, 768));
  EXPECT_FALSE(state.IsScaling());
}

TEST_F(BarStatePersist, TheControlsFileName) {
  CustomizableFrame* frame = nullptr;
  CKTCommandBars* bars = MakeCloseFrame(this, frame);
  ASSERT_NE(bars, nullptr);
  CString path;
  bars->SetControlsFileName("C:\\preset.bin");
  EXPECT_TRUE(bars->GetControlsFileName(path, "A\\B"));
  EXPECT_EQ(path, CString("C:\\preset.bin"));
  bars->SetControlsFileName("");
  EXPECT_TRUE(bars->GetControlsFileName(path, "A\\B"));
  EXPECT_EQ(path.Right(4), CString("\\A_B"));
  EXPECT_NE(path.Find("命令栏测试"), -1);
}

}  // namespace
}  // namespace cbtest
