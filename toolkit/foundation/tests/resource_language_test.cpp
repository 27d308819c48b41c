// The resource manager over a translation module holding Chinese and English
// resources: the language it reports, which language's texts it loads, and
// where it turns for what the module lacks (the class library's resource
// handle, standing in for the application's resources).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/afx/afx_bars_std.h"
#include "platform/afx/afx_state.h"
#include "platform/afx/afx_win.h"
#include "platform/resources/rc/rc.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/tests/settings_fixture.h"

namespace {

const char kTranslation[] = R"(
LANGUAGE LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED
STRINGTABLE BEGIN
  9100 "你好"
  9101 "只有中文"
END
9200 MENU BEGIN POPUP "文件" BEGIN MENUITEM "打开", 100 END END
9300 DIALOGEX 0, 0, 100, 50 CAPTION "对话框" BEGIN END

LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
STRINGTABLE BEGIN
  9100 "Hello"
  9102 "English in the Chinese block"
  9150 "English only"
END
9200 MENU BEGIN POPUP "File" BEGIN MENUITEM "Open", 100 END END
9210 MENU BEGIN POPUP "Only English" BEGIN MENUITEM "Item", 101 END END
9300 DIALOGEX 0, 0, 100, 50 CAPTION "Dialog" BEGIN END

LANGUAGE LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED
9700 TOOLBAR 16, 15
BEGIN
  BUTTON 201
  SEPARATOR
  BUTTON 202
  BUTTON 203
END
9700 BITMAP "bar.bmp"
)";

// What the application itself holds.
const char kApplication[] = R"(
LANGUAGE LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED
STRINGTABLE BEGIN
  9102 "应用程序的文字"
  9500 "只在应用程序"
END
9220 MENU BEGIN POPUP "应用" BEGIN MENUITEM "项", 102 END END
9310 DIALOGEX 0, 0, 80, 40 CAPTION "应用对话框" BEGIN END
9600 HTML "page.html"
)";

// A 24-bit bitmap file of three 16 x 15 images side by side.
std::string BarBitmap() {
  const int w = 48, h = 15, row = w * 3, bits = row * h;
  std::string b(14 + 40 + bits, '\0');
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, static_cast<uint32_t>(b.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, w, 4);
  put(22, h, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, bits, 4);
  return b;
}

std::u16string Caption(const void* pTemplate) {
  // An extended template: 26 bytes of header, then no menu and the default
  // class (one word each), then the caption.
  const BYTE* p = static_cast<const BYTE*>(pTemplate) + 30;
  std::u16string text;
  for (WORD c; (c = static_cast<WORD>(p[0] | p[1] << 8)) != 0; p += 2) text += static_cast<char16_t>(c);
  return text;
}

class ResourceLanguages : public settingstest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    filetest::WriteHostFile(Path("bar.bmp"), BarBitmap());
    filetest::WriteHostFile(Path("page.html"), "<p>应用</p>");
    translation_ = Load(kTranslation, "zh.res");
    application_ = Load(kApplication, "app.res");
    ASSERT_NE(translation_, nullptr);
    ASSERT_NE(application_, nullptr);
    oldHandle_ = AfxGetModuleState()->m_hResources;
    AfxSetResourceHandle(application_);
  }
  void TearDown() override {
    AfxSetResourceHandle(oldHandle_);
    CKTResourceManager().SetResourceModule(nullptr);
    FreeLibrary(translation_);
    FreeLibrary(application_);
    Fixture::TearDown();
  }
  HMODULE Load(const char* script, const char* name) {
    rc::Result r = rc::CompileText(script, Path("script.rc"), rc::Options{});
    std::string path = Path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(r.res.data()), static_cast<std::streamsize>(r.res.size()));
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  static CString MenuText(CMenu& menu) {
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    return text;
  }

  HMODULE translation_ = nullptr;
  HMODULE application_ = nullptr;
  HMODULE oldHandle_ = nullptr;
};

TEST_F(ResourceLanguages, TranslationFirstThenApplication) {
  CKTResourceManager rm;
  rm.SetResourceModule(translation_);
  EXPECT_EQ(rm.GetResourcesLangID(), 0x0804);
  EXPECT_EQ(rm.GetCodePage(), 936u);

  struct Case {
    UINT id;
    const char* text;  // null: no string anywhere
  };
  const Case strings[] = {
      {9100, "你好"},          // both languages: the Chinese one
      {9101, "只有中文"},
      {9102, "应用程序的文字"},  // empty in the Chinese block: the application's
      {9150, "English only"},  // a block in English only
      {9500, "只在应用程序"},
      {9501, nullptr},
  };
  for (const Case& c : strings) {
    CString text("unchanged");
    BOOL ok = rm.LoadString(&text, c.id);
    EXPECT_EQ(ok, c.text != nullptr) << c.id;
    EXPECT_STREQ(text, c.text ? c.text : "unchanged") << c.id;
  }

  struct MenuCase {
    UINT id;
    const char* text;
  };
  const MenuCase menus[] = {{9200, "文件"}, {9210, "Only English"}, {9220, "应用"}};
  for (const MenuCase& c : menus) {
    CMenu menu;
    ASSERT_TRUE(rm.LoadMenu(&menu, c.id)) << c.id;
    EXPECT_STREQ(MenuText(menu), c.text) << c.id;
    menu.DestroyMenu();
  }
  CMenu none;
  EXPECT_FALSE(rm.LoadMenu(&none, 9230));

  const void* dialog = rm.LoadDialogTemplate(9300);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Caption(dialog), u"对话框");
  dialog = rm.LoadDialogTemplate(9310);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Caption(dialog), u"应用对话框");
  EXPECT_EQ(rm.LoadDialogTemplate(9320), nullptr);

  CString html;
  EXPECT_TRUE(rm.LoadHTML(&html, 9600));
  EXPECT_STREQ(html, "<p>应用</p>");
  EXPECT_FALSE(rm.LoadHTML(&html, 9601));
}

TEST_F(ResourceLanguages, WithoutModuleTheApplicationAnswers) {
  // No translation chosen and no scope active: the application's resources
  // must still be found.
  CKTResourceManager rm;
  rm.SetResourceModule(nullptr);
  EXPECT_EQ(rm.GetResourcesLangID(), 0x0409);
  EXPECT_STREQ(rm.LoadString(9500), "只在应用程序");
  BOOL error = FALSE;
  EXPECT_STREQ(rm.LoadString(9100, &error), "");
  EXPECT_TRUE(error);
  ASSERT_NE(rm.LoadDialogTemplate(9310), nullptr);
  EXPECT_EQ(rm.LoadDialogTemplate(9300), nullptr);
  CString html;
  EXPECT_TRUE(rm.LoadHTML(&html, 9600));
}

TEST_F(ResourceLanguages, ToolBarFromTheTranslation) {
  CKTResourceManager rm;
  rm.SetResourceModule(translation_);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(&parent));
  ASSERT_TRUE(rm.LoadToolBar(&bar, 9700));
  ASSERT_EQ(bar.GetToolBarCtrl().GetButtonCount(), 4);
  EXPECT_EQ(bar.GetItemID(0), 201u);
  EXPECT_EQ(bar.GetItemID(1), 0u);
  EXPECT_EQ(bar.GetItemID(3), 203u);
  // The class library's handle is the application's again afterwards.
  EXPECT_EQ(AfxGetResourceHandle(), application_);
  EXPECT_FALSE(rm.LoadToolBar(&bar, 9701));
  EXPECT_EQ(AfxGetResourceHandle(), application_);

  // Without a translation the bar is the application's, which has none.
  rm.SetResourceModule(nullptr);
  CToolBar other;
  ASSERT_TRUE(other.CreateEx(&parent));
  EXPECT_FALSE(rm.LoadToolBar(&other, 9700));
  other.DestroyWindow();
  bar.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
