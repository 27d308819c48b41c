// The list of bars a save walks: ids for popup bars, a shared popup bar
// saved once, only customised bars, context menus; its round trips over
// the four back ends; restoring into live bars with the merge question;
// and loads that fail without touching the live bars.
#include <random>

#include "platform/controls/msgbox.h"
#include "platform/kernel/fileapi.h"
#include "platform/shell/shlobj.h"
#include "toolkit/commandbars/command_bars_context_menus.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/persist_fixture.h"

namespace cbtest {
namespace {

constexpr UINT kToolBarId = 0x0500;  // a built-in toolbar's id
constexpr UINT kFirstButton = 100;

// The controls a bar saves (a docked toolbar adds its expand button).
int SavedCount(CKTCommandBar* bar) {
  int n = 0;
  for (int i = 0; i < bar->GetControlCount(); ++i) n += !bar->GetControl(i)->IsTemporary();
  return n;
}

class BarListPersist : public PersistFixture {
 protected:
  // A frame that handles Customize, with a toolbar of two buttons (its
  // baseline taken) and a context menu.
  CKTCommandBars* MakeBars() {
    frame = MakeFrameOf<CustomizableFrame>();
    if (!frame) return nullptr;
    CKTCommandBars* bars = frame->GetCommandBars();
    CKTToolBar* bar = bars->Add("工具", kToolBarId);
    if (!bar) return nullptr;
    bar->SetBuiltIn(TRUE);  // as a toolbar from the application's resource
    const UINT ids[] = {kFirstButton, 0, kFirstButton + 1};
    bar->SetButtons(ids, 3);
    bar->GetControls()->CreateOriginalControls();
    CKTCommandBar* menu = bars->GetContextMenus()->Add(kContextMenuResource, kContextMenuResource, 0);
    if (!menu || !menu->GetControls()->GetOriginalControls()) return nullptr;
    return bars;
  }
  // Customises the toolbar: a new caption and two popup controls sharing
  // one popup bar.
  CKTCommandBar* Customise(CKTCommandBars* bars) {
    CKTToolBar* bar = bars->GetToolBar(kToolBarId);
    bar->GetControl(0)->SetCaption("改过的");
    CKTCommandBar* popup = CKTCommandBars::CreatePopupBar(bars);
    popup->GetControls()->AddByType(ktControlButton, 300)->SetCaption("子项");
    for (int i = 0; i < 2; ++i)
      static_cast<CKTControlPopup*>(bar->GetControls()->AddByType(ktControlPopup, 0))->SetCommandBar(popup);
    popup->InternalRelease();
    return popup;
  }
  CKTCommandBarsExchangeParam Param(CKTCommandBars* bars) {
    CKTCommandBarsExchangeParam param;
    param.pCommandBars = bars;
    return param;
  }
  CustomizableFrame* frame = nullptr;
};

TEST_F(BarListPersist, TheListHoldsCustomisedBarsAndEachPopupBarOnce) {
  CKTCommandBars* bars = MakeBars();
  ASSERT_NE(bars, nullptr);
  CKTCommandBarsExchangeParam param = Param(bars);
  {
    CKTCommandBarList list(bars);
    bars->GenerateCommandBarList(&list, &param);
    EXPECT_EQ(list.GetCount(), 0);  // untouched built-in bars and menus
  }
  CKTCommandBar* popup = Customise(bars);
  bars->GetContextMenus()->GetAt(0)->GetControl(0)->SetCaption("菜单改过");
  CKTCommandBarList list(bars);
  bars->GenerateCommandBarList(&list, &param);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(0), bars->GetToolBar(kToolBarId));
  EXPECT_EQ(list.GetAt(1), popup);
  EXPECT_EQ(popup->GetBarID(), static_cast<UINT>(KT_FIRST_SAVED_POPUP_ID));
  EXPECT_EQ(list.GetAt(2), bars->GetContextMenus()->GetAt(0));
  EXPECT_EQ(list.GetAt(2)->GetBarID(), kContextMenuResource);  // a registered id is kept
}

TEST_F(BarListPersist, RoundTripsOverEveryBackEnd) {
  UseProfile(true);
  CKTCommandBars* bars = MakeBars();
  ASSERT_NE(bars, nullptr);
  Customise(bars);
  CKTCommandBarsExchangeParam param = Param(bars);
  CKTCommandBarList list(bars);
  bars->GenerateCommandBarList(&list, &param);

  const char* kinds[] = {"archive", "registry", "ini", "xml"};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    std::string k(kind);
    CMemFile mem;
    std::string path = Path(k + ".dat");
    auto open = [&](BOOL bLoading) -> CKTPropExchange* {
      if (k == "registry") return new CKTPropExchangeRegistry(bLoading, nullptr, "Lists");
      if (k == "ini") {
        auto* p = new CKTPropExchangeIniFile(bLoading, nullptr, "Lists");
        p->AssignFile(path.c_str());
        return p;
      }
      auto* p = new CKTPropExchangeXMLNode(bLoading, nullptr, "Lists");
      if (bLoading) p->LoadFromFile(path.c_str());
      return p;
    };
    if (k == "archive") {
      CArchive ar(&mem, CArchive::store);
      CKTPropExchangeArchive px(ar);
      px.m_pCallerData = &param;
      ASSERT_TRUE(bars->SaveCommandBarList(&px, &list));
    } else {
      CKTPropExchange* px = open(FALSE);
      px->m_pCallerData = &param;
      ASSERT_TRUE(bars->SaveCommandBarList(px, &list));
      if (k == "xml") static_cast<CKTPropExchangeXMLNode*>(px)->SaveToFile(path.c_str());
      px->InternalRelease();
    }

    CKTCommandBarList loaded(bars);
    if (k == "archive") {
      mem.SeekToBegin();
      CArchive ar(&mem, CArchive::load);
      CKTPropExchangeArchive px(ar);
      px.m_pCallerData = &param;
      ASSERT_TRUE(bars->LoadCommandBarList(&px, &loaded));
    } else {
      CKTPropExchange* px = open(TRUE);
      px->m_pCallerData = &param;
      ASSERT_TRUE(bars->LoadCommandBarList(px, &loaded));
      px->InternalRelease();
    }
    ASSERT_EQ(loaded.GetCount(), 2);
    CKTCommandBar* bar = loaded.GetAt(0);
    ASSERT_TRUE(bar->IsKindOf(RUNTIME_CLASS(CKTToolBar)));
    EXPECT_EQ(bar->GetBarID(), kToolBarId);
    EXPECT_EQ(bar->GetTitle(), CString("工具"));
    ASSERT_EQ(bar->GetControlCount(), 4);
    EXPECT_EQ(bar->GetControl(0)->GetCaption(), CString("改过的"));
    EXPECT_TRUE(bar->GetControl(1)->GetBeginGroup());
    ASSERT_NE(bar->GetControls()->GetOriginalControls(), nullptr);
    EXPECT_EQ(bar->GetControls()->GetOriginalControls()->GetCount(), 2);
    // Both popups get the one saved popup bar back.
    bar->RestoreCommandBarList(&loaded);
    CKTCommandBar* first = bar->GetControl(2)->GetCommandBar();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, bar->GetControl(3)->GetCommandBar());
    EXPECT_EQ(first, loaded.GetAt(1));
    ASSERT_EQ(first->GetControlCount(), 1);
    EXPECT_EQ(first->GetControl(0)->GetCaption(), CString("子项"));
  }
}

TEST_F(BarListPersist, TheProfileRestoresToolBarsAndContextMenus) {
  UseProfile(false);
  CKTCommandBars* bars = MakeBars();
  ASSERT_NE(bars, nullptr);
  Customise(bars);
  CKTCommandBar* menu = bars->GetContextMenus()->GetAt(0);
  menu->GetControl(0)->SetCaption("菜单改过");
  bars->SaveBarState("S");

  CKTToolBar* bar = bars->GetToolBar(kToolBarId);
  bar->Reset(FALSE);
  menu->GetControls()->Copy(menu->GetControls()->GetOriginalControls());
  menu->GetControls()->CreateOriginalControls();
  ASSERT_EQ(SavedCount(bar), 2);
  bars->LoadBarState("S", TRUE);
  ASSERT_EQ(SavedCount(bar), 4);
  EXPECT_EQ(bar->GetControl(0)->GetCaption(), CString("改过的"));
  EXPECT_NE(bar->GetControl(2)->GetCommandBar(), nullptr);
  EXPECT_EQ(bar->GetControl(2)->GetCommandBar(), bar->GetControl(3)->GetCommandBar());
  // The live context menu takes the loaded controls.
  EXPECT_EQ(bars->GetContextMenus()->GetCount(), 1);
  EXPECT_EQ(bars->GetContextMenus()->GetAt(0), menu);
  EXPECT_EQ(menu->GetControl(0)->GetCaption(), CString("菜单改过"));
}

// A loaded customised toolbar whose baseline differs from the live one:
// the question only when not silent; Yes keeps the live bar, No takes the
// loaded controls with the live baseline.
TEST_F(BarListPersist, TheMergeQuestion) {
  UseProfile(true);
  CKTCommandBars* bars = MakeBars();
  ASSERT_NE(bars, nullptr);
  CKTToolBar* bar = bars->GetToolBar(kToolBarId);
  bar->GetControl(0)->SetCaption("改过的");
  bars->SaveBarState("S");
  // The toolbar's resource gains a button.
  bar->Reset(FALSE);
  bar->GetControls()->AddByType(ktControlButton, kFirstButton + 2);
  bar->GetControls()->CreateOriginalControls();

  struct Row {
    const char* what;
    BOOL silent;
    int answer;
    size_t asked;
    CString firstCaption;
    int count;
  } rows[] = {
      {"silent", TRUE, IDNO, 0, "", 3},
      {"yes keeps the live bar", FALSE, IDYES, 1, "", 3},
      {"no takes the loaded controls", FALSE, IDNO, 1, "改过的", 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    bar->Reset(FALSE);
    platform::MessageBoxRecorder recorder(r.answer);
    bars->LoadBarState("S", r.silent);
    EXPECT_EQ(recorder.Calls().size(), r.asked);
    if (r.asked) {
      EXPECT_EQ(recorder.Calls()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    }
    ASSERT_EQ(SavedCount(bar), r.count);
    if (!r.firstCaption.IsEmpty()) {
      EXPECT_EQ(bar->GetControl(0)->GetCaption(), r.firstCaption);
    }
    ASSERT_NE(bar->GetControls()->GetOriginalControls(), nullptr);
    EXPECT_EQ(bar->GetControls()->GetOriginalControls()->GetCount(), 3);  // the live baseline stays
  }
}

// Damaged "Controls" values and a stored bar of an unknown class: the
// list load fails inside the toolkit, the live bars stay, the dock state
// still applies.
TEST_F(BarListPersist, AFailedListLoadLeavesTheLiveBars) {
  UseProfile(true);
  CKTCommandBars* bars = MakeBars();
  ASSERT_NE(bars, nullptr);
  Customise(bars);
  bars->SaveBarState("S");
  LPBYTE pGood = nullptr;
  UINT nGood = 0;
  ASSERT_TRUE(app->GetProfileBinary("S-Controls", "Controls", &pGood, &nGood));
  std::vector<BYTE> good(pGood, pGood + nGood);
  delete[] pGood;
  CKTToolBar* bar = bars->GetToolBar(kToolBarId);

  std::vector<std::pair<const char*, std::vector<BYTE>>> blobs;
  for (UINT n : {1u, 2u, 7u, nGood / 2, nGood - 1}) blobs.push_back({"truncated", {good.begin(), good.begin() + n}});
  std::vector<BYTE> inflated = good;
  inflated[0] = 0xFF;
  inflated[1] = 0xFF;  // a count of 65535 bars
  blobs.push_back({"inflated count", inflated});
  std::vector<BYTE> noise(600);
  std::mt19937 rng(7);
  for (BYTE& b : noise) b = static_cast<BYTE>(rng());
  blobs.push_back({"noise", noise});
  std::vector<BYTE> zip = {'Z', 'I', 'P', '!', 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
  blobs.push_back({"a compressed header over nothing", zip});

  for (auto& [what, blob] : blobs) {
    SCOPED_TRACE(what);
    SCOPED_TRACE(blob.size());
    bar->Reset(FALSE);
    bars->DockCommandBar(bar, ktBarLeft);
    app->WriteProfileBinary("S-Controls", "Controls", blob.data(), static_cast<UINT>(blob.size()));
    bars->LoadBarState("S", TRUE);
    EXPECT_EQ(bars->GetCount(), 1);
    EXPECT_EQ(SavedCount(bar), 2);
    EXPECT_EQ(bar->GetPosition(), ktBarTop);  // the dock state still applies
  }

  // A stored bar of a class nobody knows.
  std::string ini = Path("unknown.ini");
  WritePrivateProfileStringA("L\\CommandBars", "Count", "1", ini.c_str());
  WritePrivateProfileStringA("L\\CommandBars\\CommandBar0", "Class", "CNoSuchBar", ini.c_str());
  CKTPropExchangeIniFile px(TRUE, nullptr, "L");
  px.AssignFile(ini.c_str());
  CKTCommandBarList list(bars);
  EXPECT_FALSE(bars->LoadCommandBarList(&px, &list));
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
}  // namespace cbtest

namespace cbtest {
namespace {

// The saved controls' size in the profile or in its file.
DWORD SavedSize(CWinApp* app) {
  if (app->GetProfileInt("S-Controls", "LoadFromFile", 0)) {
    CString path = app->GetProfileString("S-Controls", "Controls", "");
    HANDLE h = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    DWORD n = ::GetFileSize(h, nullptr);
    ::CloseHandle(h);
    return n;
  }
  LPBYTE p = nullptr;
  UINT n = 0;
  app->GetProfileBinary("S-Controls", "Controls", &p, &n);
  delete[] p;
  return n;
}

TEST_F(BarListPersist, LargeControlsGoToAHiddenFileWrittenWhole) {
  UseProfile(true);
  CKTCommandBars* bars = MakeBars();
  ASSERT_NE(bars, nullptr);
  const std::string file = Path("controls.bin");
  bars->SetControlsFileName(file.c_str());
  CKTControl* control = bars->GetToolBar(kToolBarId)->GetControl(0);
  // A caption of letters that do not compress well; its length tunes the
  // size of the saved controls.
  std::mt19937 rng(11);
  std::string letters(40000, ' ');
  for (char& c : letters) c = static_cast<char>(0x21 + rng() % 94);
  auto saveWith = [&](int nLength) {
    control->SetCaption(letters.substr(0, static_cast<size_t>(nLength)).c_str());
    bars->SaveBarState("S");
    return SavedSize(app.get());
  };
  auto lengthFor = [&](DWORD nTarget) {
    int nLength = static_cast<int>(nTarget);
    for (int i = 0; i < 60; ++i) {
      const DWORD nSize = saveWith(nLength);
      if (nSize == nTarget) return nLength;
      nLength += nSize < nTarget ? 1 : -1;
      if (nSize + 8 < nTarget || nSize > nTarget + 8) nLength += static_cast<int>(nTarget) - static_cast<int>(nSize);
    }
    return -1;
  };
  const int nAtLimit = lengthFor(16000);
  ASSERT_GT(nAtLimit, 0);
  EXPECT_EQ(app->GetProfileInt("S-Controls", "LoadFromFile", 9), 0u);
  const int nAbove = lengthFor(16001);
  ASSERT_GT(nAbove, 0);
  EXPECT_EQ(app->GetProfileInt("S-Controls", "LoadFromFile", 9), 1u);
  EXPECT_EQ(app->GetProfileString("S-Controls", "Controls", ""), CString(file.c_str()));
  const DWORD dwAttributes = ::GetFileAttributesA(file.c_str());
  ASSERT_NE(dwAttributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(dwAttributes & FILE_ATTRIBUTE_HIDDEN);

  // The file loads back.
  const CString saved = control->GetCaption();
  control->SetCaption("别的");
  bars->LoadBarState("S", TRUE);
  control = bars->GetToolBar(kToolBarId)->GetControl(0);
  EXPECT_EQ(control->GetCaption(), saved);

  // A write that cannot be done keeps the old file and the old values.
  ASSERT_TRUE(::CreateDirectoryA((file + ".new").c_str(), nullptr));
  control->SetCaption(letters.substr(0, 30000).c_str());
  bars->SaveBarState("S");
  EXPECT_EQ(app->GetProfileInt("S-Controls", "LoadFromFile", 9), 1u);
  EXPECT_EQ(SavedSize(app.get()), 16001u);
  control->SetCaption("别的");
  bars->LoadBarState("S", TRUE);
  EXPECT_EQ(bars->GetToolBar(kToolBarId)->GetControl(0)->GetCaption(), saved);
}

TEST_F(BarListPersist, AFileWhereTheFolderBelongsFallsBackBesideTheProgram) {
  CKTCommandBars* bars = MakeBars();
  ASSERT_NE(bars, nullptr);
  char szAppData[MAX_PATH] = {};
  ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, szAppData, CSIDL_APPDATA, TRUE));
  CString folder;
  folder.Format("%s\\%s", szAppData, app->m_pszAppName);
  ::RemoveDirectoryA(folder);
  HANDLE h = ::CreateFileA(folder, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ::CloseHandle(h);
  CString path;
  EXPECT_TRUE(bars->GetControlsFileName(path, "A\\B"));
  char szModule[MAX_PATH] = {};
  ::GetModuleFileNameA(app->m_hInstance, szModule, MAX_PATH);
  EXPECT_EQ(path, CString(szModule) + "-A_B");
  ::DeleteFileA(folder);
}

}  // namespace
}  // namespace cbtest
