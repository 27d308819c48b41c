// Loading a skin and the replacements it installs in the platform's
// replaceable-function table.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel/modules.h"
#include "platform/kernel/thread.h"
#include "platform/user/uxtheme.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/skin/skin_module_list.h"
#include "toolkit/skin/tests/skin_window_fixture.h"

using namespace skintest;

namespace {

// A manager that records its broadcasts, and can find every scheme
// unreadable.
class RecordingManager : public CKTSkinManager {
 public:
  bool refuseSchemes = false;
  CKTSkinManagerSchema* CreateSchemaFromPackage(const char* path, const char* ini) override {
    CKTSkinManagerSchema* schema = CKTSkinManager::CreateSchemaFromPackage(path, ini);
    if (schema && refuseSchemes) {
      schema->InternalRelease();
      return nullptr;
    }
    return schema;
  }
  void OnSkinChanged(BOOL prev, BOOL now) override {
    calls.push_back({prev, now});
    CKTSkinManager::OnSkinChanged(prev, now);
  }
  std::vector<std::pair<BOOL, BOOL>> calls;
};

BOOL LowColor() { return TRUE; }

}  // namespace

class SkinLoad : public LoadedSkinTest {};

// Each failure leaves the skin off with nothing installed and tells the
// windows that the skin went (it was on before each attempt).
TEST_F(SkinLoad, FailuresLeaveTheSkinOffWithNothingInstalled) {
  struct Case {
    const char* what;
    std::string path;
    bool lowColor;
    bool refuseScheme;
  } cases[] = {
      {"a desktop of 8 bits per pixel", package_, true, false},
      {"a package that does not open", Path("Missing.twstyles"), false, false},
      {"a scheme that does not read", package_, false, true},
  };
  for (const Case& c : cases) {
    auto* manager = new RecordingManager;
    CKTSkinManager::SetSkinManager(manager);
    ASSERT_TRUE(manager->LoadSkin(package_.c_str(), "Scheme.ini")) << c.what;
    manager->calls.clear();
    CKTSkinManager::SetLowColorTest(c.lowColor ? &LowColor : nullptr);
    manager->refuseSchemes = c.refuseScheme;
    EXPECT_FALSE(manager->LoadSkin(c.path.c_str(), "Scheme.ini")) << c.what;
    EXPECT_FALSE(manager->IsEnabled()) << c.what;
    EXPECT_EQ(manager->GetSchema(), nullptr) << c.what;
    for (const char* name : {"GetSysColor", "DefWindowProcA", "GetSystemMetrics", "DrawEdge", "RegisterClassA"})
      EXPECT_TRUE(SlotIsOriginal("USER32.DLL", name)) << c.what << ": " << name;
    ASSERT_EQ(manager->calls.size(), 1u) << c.what;
    EXPECT_EQ(manager->calls[0], std::make_pair(TRUE, FALSE)) << c.what;
    CKTSkinManager::SetLowColorTest(nullptr);
    CKTSkinManager::DestroySkinManager();
  }
}

TEST_F(SkinLoad, SuccessInstallsTheReplacementsAndRefreshesMetricsAndColours) {
  CKTSkinManager* manager = Load();
  EXPECT_TRUE(manager->IsEnabled());
  EXPECT_FALSE(SlotIsOriginal("USER32.DLL", "GetSysColor"));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), kSkinFace);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), kSkinWindow);
  EXPECT_EQ(GetColorManager()->GetColor(COLOR_BTNFACE), kSkinFace);
  EXPECT_EQ(manager->GetMetrics()->m_cyCaption, kSkinCaptionBarHeight + 1);
  CString path, ini;
  manager->GetCurrentSkinName(path, ini);
  EXPECT_STREQ(path.GetString(), package_.c_str());
  EXPECT_STREQ(ini.GetString(), "Scheme.ini");
  // Destroying the manager puts every original back and the colours with it.
  CKTSkinManager::DestroySkinManager();
  EXPECT_TRUE(SlotIsOriginal("USER32.DLL", "GetSysColor"));
  EXPECT_NE(GetSysColor(COLOR_BTNFACE), kSkinFace);
}

// Which slots each option set fills.
TEST_F(SkinLoad, TheOptionsChooseTheEntries) {
  struct Row {
    UINT options;
    bool colors, bars, metrics, menus;
  } rows[] = {
      {0, false, false, false, false},
      {KTSkinColors, true, false, false, false},
      {KTSkinBars, false, true, false, false},
      {KTSkinMetrics, false, false, true, false},
      {KTSkinPopupMenus, false, false, false, true},
      {15, true, true, true, true},
  };
  for (const Row& row : rows) {
    Load(row.options);
    const auto installed = [](const char* module, const char* name) { return !SlotIsOriginal(module, name); };
    // Always: default procedures, classes, modules, threads.
    for (const char* name : {"DefWindowProcA", "DefWindowProcW", "CallWindowProcA", "DefDlgProcA", "DefFrameProcA",
                             "DefMDIChildProcW", "RegisterClassA", "RegisterClassW"})
      EXPECT_TRUE(installed("USER32.DLL", name)) << row.options << " " << name;
    for (const char* name : {"LoadLibraryA", "GetProcAddress", "GetModuleHandleA", "CreateThread"})
      EXPECT_TRUE(installed("KERNEL32.DLL", name)) << row.options << " " << name;
    for (const char* name : {"GetSysColor", "GetSysColorBrush", "DrawEdge", "DrawFrameControl", "FillRect"})
      EXPECT_EQ(installed("USER32.DLL", name), row.colors) << row.options << " " << name;
    EXPECT_EQ(installed("GDI32.DLL", "DeleteObject"), row.colors) << row.options;
    EXPECT_EQ(CKTSkinManagerApiHook::Instance()->FindThemeReplacement("OpenThemeData") != nullptr, row.colors);
    for (const char* name : {"SetScrollInfo", "SetScrollPos", "GetScrollInfo", "EnableScrollBar", "DrawMenuBar"})
      EXPECT_EQ(installed("USER32.DLL", name), row.bars) << row.options << " " << name;
    for (const char* name : {"SystemParametersInfoA", "AdjustWindowRect", "AdjustWindowRectEx", "GetSystemMetrics"})
      EXPECT_EQ(installed("USER32.DLL", name), row.metrics) << row.options << " " << name;
    for (const char* name : {"TrackPopupMenu", "TrackPopupMenuEx"})
      EXPECT_EQ(installed("USER32.DLL", name), row.menus) << row.options << " " << name;
    EXPECT_EQ(CKTSkinManagerApiHook::Instance()->GetApiFunction(ktApiLoadLibraryExWCore), nullptr);
    CKTSkinManager::DestroySkinManager();
  }
}

TEST_F(SkinLoad, UnhookingLeavesASlotSomeoneElseReplacedSince) {
  Load();
  static DWORD (*skinGetSysColor)(int) = nullptr;
  void* previous = nullptr;
  auto mine = +[](int index) -> DWORD { return skinGetSysColor(index) + 1; };
  ASSERT_TRUE(platform::ReplaceFunction("USER32.DLL", "GetSysColor", reinterpret_cast<void*>(mine), &previous));
  skinGetSysColor = reinterpret_cast<DWORD (*)(int)>(previous);
  EXPECT_EQ(CKTSkinManagerApiHook::Instance()->GetUnpatchedAddress(ktApiGetSysColor),
            platform::OriginalFunction("USER32.DLL", "GetSysColor"));
  CKTSkinManager::DestroySkinManager();
  // Ours stays in the slot; the skin's other entries are back to the originals.
  EXPECT_EQ(platform::FindReplaceableSlot("USER32.DLL", "GetSysColor")->Current(), reinterpret_cast<void*>(mine));
  EXPECT_TRUE(SlotIsOriginal("USER32.DLL", "GetSysColorBrush"));
  EXPECT_EQ(CKTSkinManagerApiHook::Instance()->GetUnpatchedAddress(ktApiGetSysColor), nullptr);
  platform::RestoreFunction("USER32.DLL", "GetSysColor");
}

TEST_F(SkinLoad, ColourIndexBrushesAndTheSkinsBrushesAnswerFromTheSkin) {
  Load();
  Canvas canvas(8, 8, RGB(255, 255, 255));
  RECT rc = {0, 0, 8, 8};
  FillRect(canvas.hdc(), &rc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(canvas.At(4, 4), kSkinFace);
  for (int index : {COLOR_BTNFACE, COLOR_WINDOW, COLOR_3DSHADOW}) {
    HBRUSH brush = GetSysColorBrush(index);
    EXPECT_EQ(DeleteObject(brush), 0) << index;
    LOGBRUSH lb = {};
    ASSERT_EQ(GetObjectA(brush, sizeof lb, &lb), (int)sizeof lb) << index;  // still valid
    EXPECT_EQ(lb.lbColor, GetSysColor(index)) << index;
  }
  // Index 0 is always the platform's.
  EXPECT_EQ(GetSysColorBrush(0), KTSkinOriginal<HBRUSH (*)(int)>("USER32.DLL", "GetSysColorBrush")(0));
  // Brushes of others are deleted as ever.
  HBRUSH own = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_NE(DeleteObject(own), 0);
}

TEST_F(SkinLoad, CaptionHeightComesFromTheSkinOnlyWithMetricsBarsAndColours) {
  const int system = KTSkinOriginal<int (*)(int)>("USER32.DLL", "GetSystemMetrics")(SM_CYCAPTION);
  Load(KTSkinMetrics | KTSkinBars);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), system);
  CKTSkinManager::DestroySkinManager();
  Load(KTSkinMetrics | KTSkinBars | KTSkinColors);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), kSkinCaptionBarHeight + 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 21);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), KTSkinOriginal<int (*)(int)>("USER32.DLL", "GetSystemMetrics")(SM_CXSCREEN));
}

TEST_F(SkinLoad, TheVisualStyleModuleHandsOutTheSkinsFunctions) {
  Load();
  HMODULE theme = GetModuleHandleA("uxtheme.DLL");
  EXPECT_EQ(theme, KT_SKIN_THEME_MODULE);
  FARPROC open = GetProcAddress(theme, "OpenThemeData");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(open), KTSkinReplacementOf(ktApiOpenThemeData));
  EXPECT_EQ(GetProcAddress(theme, "DrawThemeEdge"), nullptr);  // the platform's answer for the pseudo handle
  // The skin's class is the theme handle; a foreign handle fails.
  auto openTheme = reinterpret_cast<HTHEME (*)(HWND, LPCWSTR)>(reinterpret_cast<void*>(open));
  HTHEME window = openTheme(nullptr, u"WINDOW");
  ASSERT_NE(window, nullptr);
  auto getColor = reinterpret_cast<HRESULT (*)(HTHEME, int, int, int, COLORREF*)>(
      reinterpret_cast<void*>(GetProcAddress(theme, "GetThemeColor")));
  COLORREF c = 0;
  EXPECT_EQ(getColor(reinterpret_cast<HTHEME>(&c), 0, 0, 3801, &c), E_FAIL);
  auto sysColor = reinterpret_cast<COLORREF (*)(HTHEME, int)>(
      reinterpret_cast<void*>(GetProcAddress(theme, "GetThemeSysColor")));
  EXPECT_EQ(sysColor(window, 1601 + COLOR_BTNFACE), kSkinFace);
  EXPECT_EQ(sysColor(window, 1700), (COLORREF)-1);
  // Without option 4 the module is the platform's.
  KTSkinManager()->SetApplyOptions(KTSkinMetrics | KTSkinBars);
  EXPECT_NE(GetModuleHandleA("UxTheme.dll"), KT_SKIN_THEME_MODULE);
}

// The colour name: the upper-cased scheme name, or the platform's names for
// blue, silver and olive schemes when the word does not start the name.
TEST_F(SkinLoad, CurrentThemeNameColourNamesAndSmallBuffers) {
  struct Row {
    const char* ini;
    const char16_t* color;
  } rows[] = {
      {"NormalBlue.ini", u"normalcolor"},
      {"MetallicGrey.ini", u"METALLICGREY.INI"},
      {"NormalMetallic.ini", u"metallic"},
      {"OldHomestead.ini", u"homestead"},
      {"Scheme.ini", u"SCHEME.INI"},
  };
  for (const Row& row : rows) {
    const std::string path = Path(std::string("Names") + row.ini + ".twstyles");
    // The scheme text under the ini name's resource name.
    ModuleBuilder named;
    std::u16string resource;
    const CString resourceName = CKTSkinManagerResourceFile::ResourceNameOf(row.ini);
    for (const char* p = resourceName.GetString(); *p; ++p) resource += (char16_t)*p;
    named.Text(resource, Utf16Text(WindowScheme()));
    for (const auto& image : WindowImages()) named.Png(image.first, image.second);
    WriteBytes(path, named.bytes());
    CKTSkinManager* manager = KTSkinManager();
    ASSERT_TRUE(manager->LoadSkin(path.c_str(), row.ini)) << row.ini;
    auto name = reinterpret_cast<HRESULT (*)(LPWSTR, int, LPWSTR, int, LPWSTR, int)>(
        reinterpret_cast<void*>(GetProcAddress(KT_SKIN_THEME_MODULE, "GetCurrentThemeName")));
    WCHAR file[260] = {}, color[64] = {};
    ASSERT_EQ(name(file, 260, color, 64, nullptr, 0), S_OK) << row.ini;
    EXPECT_EQ(std::u16string(color), row.color) << row.ini;
    // A buffer one short of the colour name is refused and left alone.
    WCHAR small[64];
    small[0] = u'x';
    EXPECT_EQ(name(file, 260, small, (int)std::u16string(row.color).size(), nullptr, 0), E_INVALIDARG) << row.ini;
    EXPECT_EQ(small[0], u'x');
    WCHAR tiny[2] = {u'x', 0};
    EXPECT_EQ(name(tiny, 2, color, 64, nullptr, 0), E_INVALIDARG) << row.ini;
    CKTSkinManager::DestroySkinManager();
  }
}

// The colour manager's theme detection finds no scheme of its own in the
// package's name: the command-bar colours stay the neutral set.
TEST_F(SkinLoad, TheColourManagerFindsNoSchemeInThePackage) {
  Load();
  CKTWinThemeWrapper wrapper;
  WCHAR file[260] = {}, color[64] = {};
  ASSERT_EQ(wrapper.GetCurrentThemeName(file, 260, color, 64, nullptr, 0), S_OK);
  EXPECT_EQ(std::u16string(color), u"SCHEME.INI");
  GetColorManager()->RefreshColors();
  EXPECT_EQ(GetColorManager()->GetDetectedSystemTheme(), (int)CKTColorManager::ThemeNone);
}

TEST_F(SkinLoad, AThreadStartedWhileASkinIsLoadedHasTheCreationHookBeforeItsRoutine) {
  Load();
  static std::atomic<int> hooked{-1};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        hooked = CKTSkinManager::HasThreadHook() ? 1 : 0;
        return 0;
      },
      nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(hooked.load(), 1);
  // Without the option new threads get none.
  KTSkinManager()->SetAutoApplyNewThreads(FALSE);
  thread = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        hooked = CKTSkinManager::HasThreadHook() ? 1 : 0;
        return 0;
      },
      nullptr, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(hooked.load(), 0);
}

TEST_F(SkinLoad, RegisteringAClassWithAReplacedDefaultProcedureRegistersThePlatformsOne) {
  Load();
  // A class of its own for each run of the case: a class stays registered
  // to the process's end, as the program's do.
  static int run = 0;
  const std::string name = "SkinDefProcClass" + std::to_string(++run);
  WNDCLASSA wc = {};
  wc.lpszClassName = name.c_str();
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpfnWndProc = reinterpret_cast<WNDPROC>(KTSkinReplacementOf(ktApiDefWindowProcA));
  ASSERT_NE(RegisterClassA(&wc), 0);
  WNDCLASSA back = {};
  ASSERT_TRUE(GetClassInfoA(wc.hInstance, name.c_str(), &back));
  EXPECT_EQ(reinterpret_cast<void*>(back.lpfnWndProc), platform::OriginalFunction("USER32.DLL", "DefWindowProcA"));
}

// The module list starts with the program and reports each module's image;
// a pattern entry of the excluded modules skips every module whose file
// name starts with it, an entry marked for Windows 9x applies to nothing
// on the pinned system.
TEST_F(SkinLoad, ModulesAndExcludedModules) {
  ASSERT_TRUE(CKTSkinManagerApiHook::IsModuleEnumerationAvailable());
  CKTSkinManagerModuleList list(GetCurrentProcessId());
  HMODULE first = list.GetFirstModule();
  EXPECT_EQ(first, GetModuleHandleA(nullptr));
  int count = 1;
  bool sawUser = false;
  for (HMODULE m = list.GetNextModule(); m; m = list.GetNextModule()) {
    ++count;
    sawUser = sawUser || m == GetModuleHandleA("USER32.DLL");
  }
  EXPECT_GT(count, 3);
  EXPECT_TRUE(sawUser);
  MODULEINFO info = {};
  ASSERT_TRUE(list.GetModuleInformation(GetModuleHandleA("USER32.DLL"), &info));
  EXPECT_GT(info.SizeOfImage, 0u);

  CKTSkinManagerApiHook* hook = CKTSkinManagerApiHook::Instance();
  Load();  // resolves the handles of the named entries
  EXPECT_TRUE(hook->IsModuleExcluded(GetModuleHandleA("USER32.DLL")));
  EXPECT_TRUE(hook->IsModuleExcluded(GetModuleHandleA("GDI32.DLL")));
  EXPECT_FALSE(hook->IsModuleExcluded(LoadLibraryA("COMCTL32.DLL")));  // Windows 9x only
  // A pattern entry, on a hook of the case's own: the process's hook keeps
  // what is entered to the process's end.
  CKTSkinManagerApiHook own;
  EXPECT_FALSE(own.IsModuleExcluded(LoadLibraryA("OLEACC.DLL")));
  own.ExcludeModule("oleacc*", FALSE);
  EXPECT_TRUE(own.IsModuleExcluded(LoadLibraryA("OLEACC.DLL")));
  // The manager enters its exclusions in the process's hook.
  KTSkinManager()->ExcludeModule("oleacc*");
  EXPECT_TRUE(hook->IsModuleExcluded(LoadLibraryA("OLEACC.DLL")));
}
