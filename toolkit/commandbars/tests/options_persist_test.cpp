// The options' exchange: what the profile section holds, the schema gates,
// the command sets in both forms, and a damaged set.
#include "toolkit/commandbars/tests/persist_fixture.h"

namespace cbtest {
namespace {

using OptionsPersist = PersistFixture;

TEST_F(OptionsPersist, TheProfileSectionHoldsTheUserOptionsOnly) {
  for (bool bRegistry : {true, false}) {
    SCOPED_TRACE(bRegistry ? "registry" : "ini");
    UseProfile(bRegistry);
    TestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CKTCommandBars* bars = frame->GetCommandBars();
    CKTCommandBarsOptions* options = bars->GetCommandBarsOptions();
    // A stale value of the section goes.
    app->WriteProfileInt("P-Options", "Stale", 5);
    bars->SaveOptions("P");
    std::map<std::string, std::string> expected = {
        {"Schema", "38"},          {"AlwaysShowFullMenus", "1"}, {"ShowFullAfterDelay", "1"},
        {"ToolBarScreenTips", "1"}, {"ToolBarAccelTips", "0"},    {"LargeIcons", "0"},
        {"Animation", "0"}};
    EXPECT_EQ(Section(bRegistry, "P-Options"), expected);

    // Changed options and used commands come back; the large icon size is
    // not among the saved options.
    options->Animation = 3;
    options->ToolBarAccelTips = TRUE;
    options->UsedCommands.SetAt(0xE101, TRUE);
    options->UsedCommands.SetAt(0xE102, TRUE);
    options->LargeIconsSize = CSize(40, 40);
    bars->SaveOptions("P");
    options->Animation = 0;
    options->ToolBarAccelTips = FALSE;
    options->UsedCommands.RemoveAll();
    options->LargeIconsSize = CSize(0, 0);
    bars->LoadOptions("P");
    EXPECT_EQ(options->Animation, 3);
    EXPECT_TRUE(options->ToolBarAccelTips);
    EXPECT_EQ(options->UsedCommands.GetCount(), 2);
    BOOL b = FALSE;
    EXPECT_TRUE(options->UsedCommands.Lookup(0xE102, b));
    EXPECT_EQ(options->LargeIconsSize, CSize(0, 0));
    ::DestroyWindow(frame->m_hWnd);
    app = std::make_unique<CWinApp>("命令栏测试");
  }
}

// The full exchange over an archive: order and gates seen by loading an
// archive of an older schema written by hand.
TEST_F(OptionsPersist, TheFullExchangeFollowsItsSchemaGates) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBarsOptions* options = frame->GetCommandBars()->GetCommandBarsOptions();

  // A round trip of every option over an archive.
  options->Animation = 4;
  options->DblClickFloat = TRUE;
  options->PopupIconsSize = CSize(20, 20);
  options->HiddenCommands.SetAt(7, TRUE);
  options->KeyboardCuesUse = 5;
  options->KeyboardCuesShow = CKTCommandBarsOptions::cuesNever;
  frame->GetCommandBars()->GetPaintManager()->GetIconsInfo()->bIconsWithShadow = TRUE;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    options->Serialize(ar);
  }
  CKTCommandBarsOptions copy(frame->GetCommandBars());
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    copy.Serialize(ar);
  }
  EXPECT_EQ(copy.Animation, 4);
  EXPECT_TRUE(copy.DblClickFloat);
  EXPECT_EQ(copy.PopupIconsSize, CSize(20, 20));
  EXPECT_EQ(copy.HiddenCommands.GetCount(), 1);
  EXPECT_EQ(copy.KeyboardCuesUse, 5);
  EXPECT_EQ(copy.KeyboardCuesShow, CKTCommandBarsOptions::cuesNever);

  // Schema 7 in an INI section: neither the used commands, nor the extra
  // switches, nor the keyboard cues are read; "Animation" only for the
  // user options.
  std::string ini = Path("old.ini");
  WritePrivateProfileStringA("O", "Schema", "7", ini.c_str());
  WritePrivateProfileStringA("O", "Animation", "2", ini.c_str());
  WritePrivateProfileStringA("O", "DblClickFloat", "0", ini.c_str());
  WritePrivateProfileStringA("O", "KeyboardCuesUse", "9", ini.c_str());
  WritePrivateProfileStringA("O", "LargeIcons", "1", ini.c_str());
  for (BOOL bUserOnly : {TRUE, FALSE}) {
    SCOPED_TRACE(bUserOnly ? "user options" : "all options");
    CKTCommandBarsOptions old(nullptr);
    old.DblClickFloat = TRUE;
    CKTPropExchangeIniFile px(TRUE, nullptr, "O");
    px.AssignFile(ini.c_str());
    old.DoPropExchange(&px, bUserOnly);
    EXPECT_TRUE(old.LargeIcons);
    EXPECT_EQ(old.Animation, bUserOnly ? 2 : 0);
    EXPECT_TRUE(old.DblClickFloat);
    EXPECT_EQ(old.KeyboardCuesUse, 1);
  }
}

// Stored icon sizes beyond any window come back as the largest window
// size; a stream cut anywhere leaves the live options' sizes as they were
// or as a whole read gives them, never half-read.
TEST_F(OptionsPersist, StoredIconSizesAreBoundedAndNeverTakenHalfRead) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBarsOptions stored(frame->GetCommandBars());
  stored.IconsSize = stored.LargeIconsSize = stored.PopupIconsSize = CSize(1 << 30, -(1 << 30));
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    stored.Serialize(ar);
  }
  const ULONGLONG nLength = file.GetLength();
  BYTE* pBytes = file.Detach();
  const std::vector<BYTE> bytes(pBytes, pBytes + nLength);
  free(pBytes);
  const CSize kBefore(16, 16), kWhole(32767, 0);
  CKTCommandBarsOptions* options = frame->GetCommandBars()->GetCommandBarsOptions();
  for (size_t n = 0; n <= bytes.size(); ++n) {
    SCOPED_TRACE(n);
    options->IconsSize = options->LargeIconsSize = options->PopupIconsSize = kBefore;
    CMemFile cut(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(n));
    try {
      CArchive ar(&cut, CArchive::load);
      options->Serialize(ar);
    } catch (CException* e) {
      e->Delete();
    }
    for (const CSize& size : {options->IconsSize, options->LargeIconsSize, options->PopupIconsSize})
      EXPECT_TRUE(size == kBefore || size == kWhole) << size.cx << "x" << size.cy;
    if (n == bytes.size()) {
      EXPECT_EQ(options->PopupIconsSize, kWhole);
    }
  }
}

// The command sets: one value where the back end stores bytes, a section
// of "Count" and "Item%i" in an INI file; a damaged section leaves the set
// as it was.
TEST_F(OptionsPersist, CommandSetsTakeTheirBackEndsForm) {
  CKTCommandBarsOptions::CCommandSet set;
  set.SetAt(100, TRUE);
  set.SetAt(200, TRUE);
  std::string ini = Path("sets.ini");
  {
    CKTPropExchangeIniFile px(FALSE, nullptr, "S");
    px.AssignFile(ini.c_str());
    EXPECT_TRUE(CKTCommandBarsOptions::ExchangeCommandSet(&px, "UsedCommands", set));
  }
  char buf[32];
  GetPrivateProfileStringA("S\\UsedCommands", "Count", "", buf, sizeof(buf), ini.c_str());
  EXPECT_STREQ(buf, "2");
  GetPrivateProfileStringA("S\\UsedCommands", "Item1", "", buf, sizeof(buf), ini.c_str());
  EXPECT_TRUE(std::string(buf) == "100" || std::string(buf) == "200");

  CKTCommandBarsOptions::CCommandSet loaded;
  {
    CKTPropExchangeIniFile px(TRUE, nullptr, "S");
    px.AssignFile(ini.c_str());
    EXPECT_TRUE(CKTCommandBarsOptions::ExchangeCommandSet(&px, "UsedCommands", loaded));
  }
  EXPECT_EQ(loaded.GetCount(), 2);

  struct Damage {
    const char* what;
    const char* count;
    const char* item1;
  } damages[] = {
      {"a count beyond any profile", "100000", "200"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    WritePrivateProfileStringA("S\\UsedCommands", "Count", d.count, ini.c_str());
    WritePrivateProfileStringA("S\\UsedCommands", "Item1", d.item1, ini.c_str());
    CKTCommandBarsOptions::CCommandSet kept;
    kept.SetAt(5, TRUE);
    CKTPropExchangeIniFile px(TRUE, nullptr, "S");
    px.AssignFile(ini.c_str());
    EXPECT_FALSE(CKTCommandBarsOptions::ExchangeCommandSet(&px, "UsedCommands", kept));
    EXPECT_EQ(kept.GetCount(), 1);
  }

  // The byte form over an archive, and a truncated one.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CKTPropExchangeArchive px(ar);
    EXPECT_TRUE(CKTCommandBarsOptions::ExchangeCommandSet(&px, "UsedCommands", set));
  }
  const UINT nLength = static_cast<UINT>(file.GetLength());
  BYTE* pBytes = file.Detach();
  for (UINT nKeep : {nLength, nLength - 3}) {
    SCOPED_TRACE(nKeep);
    CMemFile in(pBytes, nKeep);
    CArchive ar(&in, CArchive::load);
    CKTPropExchangeArchive px(ar);
    CKTCommandBarsOptions::CCommandSet got;
    const BOOL bOk = CKTCommandBarsOptions::ExchangeCommandSet(&px, "UsedCommands", got);
    EXPECT_EQ(bOk, nKeep == nLength);
    EXPECT_EQ(got.GetCount(), nKeep == nLength ? 2 : 0);
  }
  free(pBytes);
}

}  // namespace
}  // namespace cbtest
