// The ribbon's saved state and its copies: the schema gates, what a ribbon
// that is not customisable keeps, the system button and the tabs on
// loading, copies and clones, the bars a save walks, round trips over the
// four back ends and through the command bars' state, and loads of a
// stored class nobody knows, which fail and leave the live ribbon alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/kernel/registry.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/prop_exchange_ini.h"
#include "toolkit/foundation/prop_exchange_registry.h"
#include "toolkit/foundation/prop_exchange_xml.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

constexpr int kFirstCommand = 41001;
constexpr int kSystemButtonId = 700;

// Objects that report a class the class list does not hold: what a state
// written by another build of the program, or a damaged one, names.
template <class BASE>
class Stranger : public BASE {
 public:
  static CObject* Create() { return new Stranger; }
  static CRuntimeClass* Class() {
    static CRuntimeClass cls = {"CKTRibbonStranger", static_cast<int>(sizeof(Stranger)), KT_SERIAL_SCHEMA, &Create,
                                BASE::GetThisClass(), nullptr};
    return &cls;
  }
  CRuntimeClass* GetRuntimeClass() const override { return Class(); }
};

// A frame that handles Customize, so that its command bars save controls.
class StateFrame : public RibbonFrame {
 public:
  std::vector<LPARAM> resets;  // 0x2864: the bar of each
  void OnCustomize() {}
  LRESULT OnBarReset(WPARAM, LPARAM lParam) {
    resets.push_back(lParam);
    return 0;
  }

 protected:
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(StateFrame, RibbonFrame)
  ON_COMMAND(KT_ID_CUSTOMIZE, OnCustomize)
  ON_MESSAGE(WM_KT_BARRESET, OnBarReset)
END_MESSAGE_MAP()

class RibbonStateTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    char tmpl[] = "/tmp/ribbonstateXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    const char* xdg = getenv("XDG_CONFIG_HOME");
    hadXdg = xdg != nullptr;
    if (xdg) oldXdg = xdg;
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    platform::ResetRegistryForTests();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override {
    CoUninitialize();
    RibbonFixture::TearDown();
    if (hadXdg)
      setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    platform::ResetRegistryForTests();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string Path(const std::string& name) const { return root + "/" + name; }

  // A shown frame with a ribbon, in a frame that handles Customize.
  CKTRibbonBar* MakeLiveRibbon() {
    frame = new StateFrame;
    if (!frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) return nullptr;
    frames.push_back(frame->m_hWnd);
    frame->SetWindowPos(nullptr, 100, 100, 600, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    frame->ShowWindow(SW_SHOW);
    CKTCommandBars* pBars = frame->GetCommandBars();
    pBars->SetPaintManager(MakeTestTheme());
    CRuntimeClass* pOld = CKTCommandBars::m_pMenuBarClass;
    CKTCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKTRibbonBar);
    CKTMenuBar* pMenuBar = pBars->SetMenu("Ribbon", 0);
    CKTCommandBars::m_pMenuBarClass = pOld;
    if (!pMenuBar) return nullptr;
    pBars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    return KTGetRibbonBar(pMenuBar);
  }

  // Three tabs (the middle one of a context, the last hidden), a group of
  // two buttons on the first, a system button, two quick-access copies.
  static void Fill(CKTRibbonBar* pRibbon) {
    CKTRibbonTab* pHome = pRibbon->AddTab("开始", 1);
    pHome->SetTooltip("常用");
    CKTRibbonGroup* pGroup = pHome->AddGroup("剪贴板");
    pGroup->SetID(20);
    pGroup->Add(ktControlButton, kFirstCommand)->SetCaption("粘贴");
    pGroup->Add(ktControlButton, kFirstCommand + 1)->SetCaption("剪切");
    CKTRibbonTab* pFormat = pRibbon->AddTab("格式", 2);
    pFormat->SetContext(3, "图片工具");
    pRibbon->AddTab("隐藏", 3)->SetVisible(FALSE);
    pRibbon->SelectTab(1);
    pRibbon->AddSystemButton(kSystemButtonId);
    CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
    pQuick->AddCopy(pGroup->GetAt(0));
    pQuick->AddByType(ktControlButton, 45000)->SetCaption("撤销");
  }

  // Saves the ribbon into a back end and loads it into a new ribbon, which
  // the caller releases. bCustomizable: both ribbons customisable first.
  CKTRibbonBar* RoundTrip(CKTRibbonBar* pRibbon, const std::string& kind, UINT nSchema = 38) {
    const std::string path = Path(kind + ".dat");
    CMemFile mem;
    auto open = [&](BOOL bLoading) -> CKTPropExchange* {
      if (kind == "registry") return new CKTPropExchangeRegistry(bLoading, nullptr, "Ribbon");
      if (kind == "ini") {
        auto* p = new CKTPropExchangeIniFile(bLoading, nullptr, "Ribbon");
        p->AssignFile(path.c_str());
        return p;
      }
      auto* p = new CKTPropExchangeXMLNode(bLoading, nullptr, "Ribbon");
      if (bLoading) p->LoadFromFile(path.c_str());
      return p;
    };
    if (kind == "archive") {
      CArchive ar(&mem, CArchive::store);
      CKTPropExchangeArchive px(ar);
      px.m_nSchema = nSchema;
      pRibbon->DoPropExchange(&px);
    } else {
      CKTPropExchange* px = open(FALSE);
      px->m_nSchema = nSchema;
      px->ClearSection();  // as a save does: nothing of an earlier one stays
      pRibbon->DoPropExchange(px);
      if (kind == "xml") static_cast<CKTPropExchangeXMLNode*>(px)->SaveToFile(path.c_str());
      px->InternalRelease();
    }
    CKTRibbonBar* pLoaded = new CKTRibbonBar;
    if (kind == "archive") {
      mem.SeekToBegin();
      CArchive ar(&mem, CArchive::load);
      CKTPropExchangeArchive px(ar);
      px.m_nSchema = nSchema;
      pLoaded->DoPropExchange(&px);
    } else {
      CKTPropExchange* px = open(TRUE);
      px->m_nSchema = nSchema;
      pLoaded->DoPropExchange(px);
      px->InternalRelease();
    }
    return pLoaded;
  }

  // The XML a ribbon's exchange writes, defaults included.
  static CString SavedXml(CKTRibbonBar* pRibbon, UINT nSchema = 38) {
    CKTPropExchangeXMLNode px(FALSE, nullptr, "Ribbon");
    px.m_nSchema = nSchema;
    px.m_bOmitDefaultsOnStore = FALSE;
    pRibbon->DoPropExchange(&px);
    return px.GetXML();
  }

  static std::vector<CString> Captions(CKTRibbonBar* pRibbon) {
    std::vector<CString> captions;
    for (int i = 0; i < pRibbon->GetTabCount(); ++i) captions.push_back(pRibbon->GetTab(i)->GetCaption());
    return captions;
  }

  // No control of the ribbon is null, and every one points back at it.
  static void ExpectSound(CKTRibbonBar* pRibbon) {
    for (int i = 0; i < pRibbon->GetControlCount(); ++i) {
      CKTControl* pControl = pRibbon->GetControl(i);
      ASSERT_NE(pControl, nullptr) << i;
      EXPECT_EQ(pControl->GetParent(), pRibbon) << i;
    }
  }

  StateFrame* frame = nullptr;
  std::string root, oldXdg;
  bool hadXdg = false;
};

// "Minimized" came above schema 18 and "Customizable" above 23: below
// them neither is written nor read.
TEST_F(RibbonStateTest, TheSchemaGates) {
  CKTRibbonBar* pRibbon = new CKTRibbonBar;
  struct Row {
    UINT nSchema;
    bool bMinimized;
    bool bCustomizable;
  } rows[] = {{18, false, false}, {19, true, false}, {23, true, false}, {24, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nSchema);
    const CString strXml = SavedXml(pRibbon, row.nSchema);
    EXPECT_EQ(strXml.Find("Minimized") != -1, row.bMinimized);
    EXPECT_EQ(strXml.Find("Customizable") != -1, row.bCustomizable);
    // A stored TRUE is read only where the key belongs.
    CKTPropExchangeXMLNode store(FALSE, nullptr, "Ribbon");
    BOOL bTrue = TRUE;
    PX_Bool(&store, "Minimized", bTrue, FALSE);
    PX_Bool(&store, "Customizable", bTrue, FALSE);
    CKTPropExchangeXMLNode load(TRUE, nullptr, "Ribbon");
    ASSERT_TRUE(load.LoadFromText(store.GetXML()));
    load.m_nSchema = row.nSchema;
    CKTRibbonBar* pLoaded = new CKTRibbonBar;
    pLoaded->DoPropExchange(&load);
    EXPECT_EQ(!!pLoaded->IsMinimized(), row.bMinimized);
    EXPECT_EQ(!!pLoaded->IsCustomizable(), row.bCustomizable);
    pLoaded->InternalRelease();
  }
  pRibbon->InternalRelease();
}

// A ribbon that is not customisable keeps the three flags and its quick
// access, nothing of its tabs, system button or bar.
TEST_F(RibbonStateTest, AFixedRibbonKeepsOnlyItsFlagsAndQuickAccess) {
  CKTRibbonBar* pRibbon = new CKTRibbonBar;
  Fill(pRibbon);
  const CString strXml = SavedXml(pRibbon);
  for (const char* pszKey : {"ShowQuickAccessBelow", "Minimized", "Customizable", "QuickAccessControls"})
    EXPECT_NE(strXml.Find(pszKey), -1) << pszKey;
  for (const char* pszKey : {"Tabs", "SystemButton", "BarID", "Title", "开始"}) EXPECT_EQ(strXml.Find(pszKey), -1) << pszKey;
  pRibbon->InternalRelease();
}

// Every back end brings back the flags, the quick access, and for a
// customisable ribbon its tabs (captions, context, id, visibility, the
// selection), their groups and the system button.
TEST_F(RibbonStateTest, RoundTripsOverEveryBackEnd) {
  app->SetRegistryKey("Studio");
  for (const char* kind : {"archive", "registry", "ini", "xml"}) {
    for (bool bCustomizable : {false, true}) {
      SCOPED_TRACE(std::string(kind) + (bCustomizable ? " customisable" : " fixed"));
      CKTRibbonBar* pRibbon = new CKTRibbonBar;
      Fill(pRibbon);
      pRibbon->SetCustomizable(bCustomizable);
      pRibbon->ShowQuickAccessBelowRibbon(TRUE);
      pRibbon->SetMinimized(TRUE);
      CKTRibbonBar* pLoaded = RoundTrip(pRibbon, kind);
      EXPECT_TRUE(pLoaded->IsQuickAccessBelowRibbon());
      EXPECT_TRUE(pLoaded->IsMinimized());
      EXPECT_EQ(!!pLoaded->IsCustomizable(), bCustomizable);
      CKTRibbonQuickAccessControls* pQuick = pLoaded->GetQuickAccessControls();
      ASSERT_EQ(pQuick->GetCount(), 2);
      EXPECT_EQ(pQuick->GetAt(0)->GetID(), kFirstCommand);
      EXPECT_EQ(pQuick->GetAt(1)->GetCaption(), CString("撤销"));
      ExpectSound(pLoaded);
      if (!bCustomizable) {
        EXPECT_EQ(pLoaded->GetTabCount(), 0);
        EXPECT_EQ(pLoaded->GetSystemButton(), nullptr);
      } else {
        EXPECT_EQ(Captions(pLoaded), (std::vector<CString>{"开始", "格式", "隐藏"}));
        EXPECT_EQ(pLoaded->GetSelectedTabIndex(), 1);
        CKTRibbonTab* pHome = pLoaded->GetTab(0);
        EXPECT_EQ(pHome->GetStoredTooltip(), CString("常用"));
        EXPECT_EQ(pHome->GetId(), 1);
        EXPECT_EQ(pHome->GetRibbonBar(), pLoaded);
        EXPECT_EQ(pLoaded->GetTab(1)->GetContextColor(), 3);
        EXPECT_EQ(pLoaded->GetTab(1)->GetContextCaption(), CString("图片工具"));
        EXPECT_FALSE(pLoaded->GetTab(2)->IsVisible());
        CKTRibbonGroup* pGroup = pHome->FindGroup(20);
        ASSERT_NE(pGroup, nullptr);
        ASSERT_EQ(pGroup->GetCount(), 2);
        EXPECT_EQ(pGroup->GetAt(1)->GetCaption(), CString("剪切"));
        ASSERT_NE(pLoaded->GetSystemButton(), nullptr);
        EXPECT_EQ(pLoaded->GetSystemButton()->GetID(), kSystemButtonId);
        EXPECT_EQ(pLoaded->GetControl(0), pLoaded->GetSystemButton());
        EXPECT_EQ(pLoaded->GetControl(1), pQuick->GetAt(0));
      }
      pLoaded->InternalRelease();
      pRibbon->InternalRelease();
    }
  }
}

// On loading, a stored FALSE keeps the button the ribbon has and a stored
// button replaces it. A button stored as TRUE that cannot be made (its
// class unknown) keeps the live one too, and never leaves a null control.
TEST_F(RibbonStateTest, TheSystemButtonOnLoading) {
  struct Row {
    const char* name;
    int nStoredButton;   // 0: none
    bool bUnknownClass;  // the stored button names a class nobody knows
    int nExpectedId;     // of the loaded ribbon's button
  } rows[] = {
      {"no button stored", 0, false, kSystemButtonId},
      {"a button stored", 800, false, 800},
      {"a button of an unknown class", 900, true, kSystemButtonId},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CKTRibbonBar* pSaved = new CKTRibbonBar;
    pSaved->SetCustomizable(TRUE);
    if (row.nStoredButton) pSaved->AddSystemButton(row.nStoredButton);
    CKTPropExchangeXMLNode store(FALSE, nullptr, "Ribbon");
    store.m_bOmitDefaultsOnStore = FALSE;
    pSaved->DoPropExchange(&store);
    CString strXml = store.GetXML();
    pSaved->InternalRelease();
    if (row.bUnknownClass) {
      ASSERT_GT(strXml.Replace("CKTRibbonControlSystemButton", "CKTRibbonNoSuchButton"), 0);
    }

    CKTRibbonBar* pLive = new CKTRibbonBar;
    pLive->SetCustomizable(TRUE);
    pLive->AddSystemButton(kSystemButtonId);
    CKTPropExchangeXMLNode load(TRUE, nullptr, "Ribbon");
    ASSERT_TRUE(load.LoadFromText(strXml));
    pLive->DoPropExchange(&load);
    ASSERT_NE(pLive->GetSystemButton(), nullptr);
    EXPECT_EQ(pLive->GetSystemButton()->GetID(), row.nExpectedId);
    EXPECT_EQ(pLive->GetControl(0), pLive->GetSystemButton());
    int nButtons = 0;
    for (int i = 0; i < pLive->GetControlCount(); ++i)
      nButtons += pLive->GetControl(i)->IsKindOf(RUNTIME_CLASS(CKTRibbonControlSystemButton));
    EXPECT_EQ(nButtons, 1);
    ExpectSound(pLive);
    pLive->InternalRelease();
  }
}

// An archive whose stored button names an unknown class throws on loading
// (the command bars' state catches it); the live ribbon keeps its button
// and its controls hold no null.
TEST_F(RibbonStateTest, AnUnknownSystemButtonInAnArchiveKeepsTheLiveButton) {
  CKTRibbonBar* pSaved = new CKTRibbonBar;
  pSaved->SetCustomizable(TRUE);
  pSaved->AddSystemButton(800);
  CMemFile stored;
  {
    CArchive ar(&stored, CArchive::store);
    CKTPropExchangeArchive px(ar);
    pSaved->DoPropExchange(&px);
  }
  pSaved->InternalRelease();
  // The button's class name, renamed in place to one nobody knows.
  const ULONGLONG nLength = stored.GetLength();
  BYTE* pBytes = stored.Detach();
  std::string bytes(reinterpret_cast<const char*>(pBytes), static_cast<size_t>(nLength));
  free(pBytes);
  const std::string strClass = "CKTRibbonControlSystemButton";
  const size_t nAt = bytes.find(strClass);
  ASSERT_NE(nAt, std::string::npos);
  bytes[nAt + strClass.size() - 1] = 'X';
  CMemFile mem(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));

  CKTRibbonBar* pLive = new CKTRibbonBar;
  pLive->SetCustomizable(TRUE);
  pLive->AddSystemButton(kSystemButtonId);
  mem.SeekToBegin();
  bool bThrown = false;
  {
    CArchive ar(&mem, CArchive::load);
    CKTPropExchangeArchive px(ar);
    try {
      pLive->DoPropExchange(&px);
    } catch (CArchiveException* e) {
      bThrown = e->m_cause == CArchiveException::badClass;
      e->Delete();
    }
  }
  EXPECT_TRUE(bThrown);
  ASSERT_NE(pLive->GetSystemButton(), nullptr);
  EXPECT_EQ(pLive->GetSystemButton()->GetID(), kSystemButtonId);
  EXPECT_EQ(pLive->GetControl(0), pLive->GetSystemButton());
  ExpectSound(pLive);
  pLive->InternalRelease();
}

// Loading tabs replaces every tab; with "Selected" stored on two tabs the
// last one is selected.
TEST_F(RibbonStateTest, LoadingTabsReplacesThemAndTheLastSelectedWins) {
  CKTRibbonBar* pSaved = new CKTRibbonBar;
  pSaved->AddTab("甲", 1);
  pSaved->AddTab("乙", 2);
  pSaved->AddTab("丙", 3);
  // The tabs written one by one, with the selection moved so that the
  // first and the last both say "Selected".
  CKTPropExchangeXMLNode store(FALSE, nullptr, "Tabs");
  {
    KTEnumeratorPtr pEnum(store.GetEnumerator("Tab"));
    POSITION pos = pEnum->GetPosition(3);
    const int kSelectedWhileWritten[] = {0, 2, 2};
    for (int i = 0; pos && i < 3; ++i) {
      pSaved->SelectTab(kSelectedWhileWritten[i]);
      KTSectionPtr pItem(pEnum->GetNext(pos));
      CObject* pObject = pSaved->GetTab(i);
      pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTRibbonTab));
      pSaved->GetTab(i)->DoPropExchange(pItem.get());
    }
  }
  const CString strXml = store.GetXML();
  pSaved->InternalRelease();

  // The live ribbon's old tabs stand under a context header.
  CKTRibbonBar* pLive = MakeLiveRibbon();
  ASSERT_NE(pLive, nullptr);
  pLive->AddTab("旧一", 7)->SetContext(2, "旧的");
  pLive->AddTab("旧二", 8)->SetContext(2, "旧的");
  pLive->RecalcLayoutNow();
  ASSERT_GT(pLive->GetContextHeaders()->GetCount(), 0);
  CKTPropExchangeXMLNode load(TRUE, nullptr, "Tabs");
  ASSERT_TRUE(load.LoadFromText(strXml));
  pLive->GetControlTab()->DoPropExchange(&load);
  EXPECT_EQ(Captions(pLive), (std::vector<CString>{"甲", "乙", "丙"}));
  EXPECT_EQ(pLive->GetSelectedTabIndex(), 2);
  EXPECT_EQ(pLive->GetContextHeaders()->GetCount(), 0);  // none left pointing at the old tabs
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pLive->GetTab(i)->GetRibbonBar(), pLive);
    EXPECT_EQ(pLive->GetTab(i)->GetParent(), pLive);
  }
}

// A copy takes the flags and the quick access; a customisable source also
// its bar, tabs, groups and system button. A minimised copy selects no
// tab. A clone is a copy in a new ribbon.
TEST_F(RibbonStateTest, CopiesAndClones) {
  for (bool bCustomizable : {false, true}) {
    SCOPED_TRACE(bCustomizable ? "customisable" : "fixed");
    CKTRibbonBar* pSource = new CKTRibbonBar;
    Fill(pSource);
    pSource->SetCustomizable(bCustomizable);
    pSource->ShowQuickAccessBelowRibbon(TRUE);
    CKTRibbonBar* pTarget = new CKTRibbonBar;
    pTarget->AddTab("旧", 9);
    pTarget->AddSystemButton(kSystemButtonId + 1);
    pTarget->Copy(pSource, FALSE);
    EXPECT_TRUE(pTarget->IsQuickAccessBelowRibbon());
    ASSERT_EQ(pTarget->GetQuickAccessControls()->GetCount(), 2);
    EXPECT_NE(pTarget->GetQuickAccessControls()->GetAt(0), pSource->GetQuickAccessControls()->GetAt(0));
    if (bCustomizable) {
      EXPECT_EQ(Captions(pTarget), (std::vector<CString>{"开始", "格式", "隐藏"}));
      EXPECT_EQ(pTarget->GetSelectedTabIndex(), 1);
      ASSERT_NE(pTarget->GetSystemButton(), nullptr);
      EXPECT_NE(pTarget->GetSystemButton(), pSource->GetSystemButton());
      EXPECT_EQ(pTarget->GetSystemButton()->GetID(), kSystemButtonId);
      EXPECT_EQ(pTarget->GetControl(0), pTarget->GetSystemButton());
      ASSERT_NE(pTarget->GetTab(0)->FindGroup(20), nullptr);
      EXPECT_EQ(pTarget->GetTab(0)->FindGroup(20)->GetRibbonBar(), pTarget);
    } else {
      EXPECT_EQ(Captions(pTarget), (std::vector<CString>{"旧"}));
      ASSERT_NE(pTarget->GetSystemButton(), nullptr);
      EXPECT_EQ(pTarget->GetSystemButton()->GetID(), kSystemButtonId + 1);
    }
    ExpectSound(pTarget);

    CKTCommandBar* pClone = pSource->Clone(FALSE);
    ASSERT_NE(pClone, nullptr);
    ASSERT_TRUE(pClone->IsKindOf(RUNTIME_CLASS(CKTRibbonBar)));
    EXPECT_EQ(static_cast<CKTRibbonBar*>(pClone)->GetQuickAccessControls()->GetCount(), 2);
    EXPECT_EQ(static_cast<CKTRibbonBar*>(pClone)->GetTabCount(), bCustomizable ? 3 : 0);
    pClone->InternalRelease();
    pTarget->InternalRelease();
    pSource->InternalRelease();
  }
  // A minimised source: the copy selects no tab and shows no groups.
  CKTRibbonBar* pSource = new CKTRibbonBar;
  Fill(pSource);
  pSource->SetMinimized(TRUE);
  CKTRibbonBar* pTarget = new CKTRibbonBar;
  Fill(pTarget);
  ASSERT_NE(pTarget->GetSelectedTab(), nullptr);
  pTarget->Copy(pSource, FALSE);
  EXPECT_TRUE(pTarget->IsMinimized());
  EXPECT_EQ(pTarget->GetSelectedTab(), nullptr);
  EXPECT_EQ(pTarget->GetGroupsAreaHeight(), 0);
  pTarget->InternalRelease();
  pSource->InternalRelease();
}

// A fixed ribbon enters the list once, with the popup bars of its
// quick-access controls; a customisable one as the menu bar does.
TEST_F(RibbonStateTest, TheBarsASaveWalks) {
  CKTRibbonBar* pRibbon = new CKTRibbonBar;
  Fill(pRibbon);
  CKTCommandBar* pPopupBar = CKTCommandBars::CreatePopupBar(nullptr);
  ASSERT_NE(pPopupBar, nullptr);
  auto* pPopup = static_cast<CKTControlPopup*>(pRibbon->GetQuickAccessControls()->AddByType(ktControlPopup, 46000));
  ASSERT_NE(pPopup, nullptr);
  pPopup->SetCommandBar(pPopupBar);
  pPopupBar->InternalRelease();
  CKTCommandBarsExchangeParam param;
  CKTCommandBarList list;
  DWORD nID = KT_FIRST_SAVED_POPUP_ID;
  pRibbon->GenerateCommandBarList(nID, &list, &param);
  pRibbon->GenerateCommandBarList(nID, &list, &param);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(0), pRibbon);
  EXPECT_EQ(list.GetAt(1), pPopupBar);
  EXPECT_EQ(pRibbon->GetBarID(), static_cast<UINT>(KT_MENUBAR_ID));
  list.RemoveAll();
  pRibbon->InternalRelease();
}

// The ribbon saves and loads inside the command bars' state: a close
// writes it, a start restores the quick access below the ribbon, the
// minimised state and the added copies into the live ribbon, over the
// registry and an INI profile.
TEST_F(RibbonStateTest, TheCommandBarsStateRestoresTheLiveRibbon) {
  for (bool bRegistry : {false, true}) {
    SCOPED_TRACE(bRegistry ? "registry" : "ini");
    if (bRegistry) {
      app->SetRegistryKey("Studio");
    } else {
      free(const_cast<char*>(app->m_pszProfileName));
      app->m_pszProfileName = strdup(Path("tams.ini").c_str());
    }
    CKTRibbonBar* pRibbon = MakeLiveRibbon();
    ASSERT_NE(pRibbon, nullptr);
    Fill(pRibbon);
    CKTCommandBars* pBars = frame->GetCommandBars();
    ASSERT_TRUE(pBars->IsCustomizeAvail());
    pRibbon->ShowQuickAccessBelowRibbon(TRUE);
    pRibbon->SetMinimized(TRUE);
    pRibbon->AddQuickAccessCopy(pRibbon->GetTab(0)->GetGroups()->GetAt(0)->GetAt(1));
    pBars->SaveBarState("Ribbon");

    // The next start: the application's ribbon as it builds it.
    ::DestroyWindow(frames.back());
    wmtest::Pump();
    pRibbon = MakeLiveRibbon();
    ASSERT_NE(pRibbon, nullptr);
    Fill(pRibbon);
    pBars = frame->GetCommandBars();
    ASSERT_EQ(pRibbon->GetQuickAccessControls()->GetCount(), 2);
    pBars->LoadBarState("Ribbon", TRUE);
    wmtest::Pump();
    EXPECT_EQ(pBars->GetMenuBar(), pRibbon);
    EXPECT_EQ(pBars->GetCount(), 1);  // no second ribbon
    EXPECT_TRUE(pRibbon->IsQuickAccessBelowRibbon());
    EXPECT_TRUE(pRibbon->IsMinimized());
    CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
    ASSERT_EQ(pQuick->GetCount(), 3);
    EXPECT_EQ(pQuick->GetAt(2)->GetID(), kFirstCommand + 1);
    // The tabs and the system button are the application's own.
    EXPECT_EQ(Captions(pRibbon), (std::vector<CString>{"开始", "格式", "隐藏"}));
    ASSERT_NE(pRibbon->GetSystemButton(), nullptr);
    ExpectSound(pRibbon);
    ::DestroyWindow(frames.back());
    wmtest::Pump();
  }
}

// A stored tab, group or control of a class nobody knows fails the load
// (archive and XML): the command bars report failure, the live ribbon
// stays as it was, and nothing half-read is left (the sanitiser run finds
// no leak).
TEST_F(RibbonStateTest, AStoredUnknownClassFailsTheLoadAndKeepsTheLiveRibbon) {
  struct Row {
    const char* name;
    std::function<void(CKTRibbonBar*)> plant;
  } rows[] = {
      {"nothing (the load succeeds)", [](CKTRibbonBar*) {}},
      {"tab",
       [](CKTRibbonBar* p) {
         auto* pTab = new Stranger<CKTRibbonTab>;
         pTab->SetRibbonBar(p);
         pTab->SetParent(p);
         p->GetControlTab()->AddItem(1, pTab);
         pTab->SetCaption("陌生");
       }},
      {"group",
       [](CKTRibbonBar* p) {
         p->GetTab(1)->GetGroups()->InsertAt(0, new Stranger<CKTRibbonGroup>);
       }},
      {"control", [](CKTRibbonBar* p) {
         p->GetTab(0)->GetGroups()->GetAt(0)->AddControl(new Stranger<CKTControlButton>, 47000);
       }},
  };
  for (const char* kind : {"archive", "xml"}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(kind) + " " + row.name);
      CKTRibbonBar* pLive = MakeLiveRibbon();
      ASSERT_NE(pLive, nullptr);
      CKTCommandBars* pBars = frame->GetCommandBars();
      Fill(pLive);
      pLive->SetCustomizable(TRUE);
      // What is saved: the ribbon with the stranger planted.
      CKTRibbonBar* pSaved = static_cast<CKTRibbonBar*>(pLive->Clone(FALSE));
      ASSERT_NE(pSaved, nullptr);
      pSaved->SetCommandBars(pBars);
      row.plant(pSaved);
      CKTCommandBarsExchangeParam param;
      param.pCommandBars = pBars;
      CKTCommandBarList list(pBars);
      pSaved->InternalAddRef();
      list.Add(pSaved);
      CMemFile mem;
      CString strXml;
      if (std::string(kind) == "archive") {
        CArchive ar(&mem, CArchive::store);
        CKTPropExchangeArchive px(ar);
        px.m_pCallerData = &param;
        ASSERT_TRUE(pBars->SaveCommandBarList(&px, &list));
      } else {
        CKTPropExchangeXMLNode px(FALSE, nullptr, "State");
        px.m_pCallerData = &param;
        ASSERT_TRUE(pBars->SaveCommandBarList(&px, &list));
        strXml = px.GetXML();
      }
      list.RemoveAll();
      pSaved->InternalRelease();

      CKTCommandBarList loaded(pBars);
      BOOL bLoaded = TRUE;
      if (std::string(kind) == "archive") {
        mem.SeekToBegin();
        CArchive ar(&mem, CArchive::load);
        CKTPropExchangeArchive px(ar);
        px.m_pCallerData = &param;
        bLoaded = pBars->LoadCommandBarList(&px, &loaded);
      } else {
        CKTPropExchangeXMLNode px(TRUE, nullptr, "State");
        ASSERT_TRUE(px.LoadFromText(strXml));
        px.m_pCallerData = &param;
        bLoaded = pBars->LoadCommandBarList(&px, &loaded);
      }
      const bool bPlanted = std::string(row.name) != "nothing (the load succeeds)";
      EXPECT_EQ(!bLoaded, bPlanted);
      if (!bPlanted) {
        ASSERT_EQ(loaded.GetCount(), 1);
        EXPECT_EQ(static_cast<CKTRibbonBar*>(loaded.GetAt(0))->GetTabCount(), 3);
      }
      loaded.RemoveAll();
      EXPECT_EQ(Captions(pLive), (std::vector<CString>{"开始", "格式", "隐藏"}));
      EXPECT_EQ(pLive->GetTab(0)->GetGroups()->GetAt(0)->GetCount(), 2);
      ASSERT_NE(pLive->GetSystemButton(), nullptr);
      EXPECT_EQ(pLive->GetQuickAccessControls()->GetCount(), 2);
      ExpectSound(pLive);
      ::DestroyWindow(frames.back());
      wmtest::Pump();
    }
  }
}

// Reset tells the site (0x2864 with the bar) and lays the bar out again.
TEST_F(RibbonStateTest, ResetTellsTheSite) {
  CKTRibbonBar* pRibbon = MakeLiveRibbon();
  ASSERT_NE(pRibbon, nullptr);
  pRibbon->Reset(FALSE);
  ASSERT_EQ(frame->resets.size(), 1u);
  EXPECT_EQ(frame->resets[0], reinterpret_cast<LPARAM>(pRibbon));
}

}  // namespace
}  // namespace ribbontest
