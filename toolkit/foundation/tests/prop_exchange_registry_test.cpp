/*
 * Checks the registry form of the exchange: which value types it writes, what it does with
 * defaults, and how it loads values written by hand. The fixture opens one key, app, under which
 * the sections lie, and Stored reads them directly so that results do not depend on the loading
 * code. Opening a section creates its key even when loading, and several expectations rest on
 * that.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/prop_exchange_registry.h"
#include "toolkit/foundation/tests/settings_fixture.h"

namespace {

// Must equal the path CWinApp builds from the registry key and application name in the last test;
// otherwise Stored would look in a different place.
const char kApp[] = "Software\\Local AppWizard-Generated Applications\\tams";

class PropExchangeRegistry : public settingstest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kApp, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &app, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(app);
    Fixture::TearDown();
  }
  // The stored value: its type and bytes, or type REG_NONE when absent.
  std::pair<DWORD, std::string> Stored(const char* section, const char* name) {
    HKEY k = nullptr;
    // Both failures give REG_NONE; the text tells a missing key from a missing value. Values over
    // 256 bytes also look missing, as the query fails.
    if (RegOpenKeyExA(app, section, 0, KEY_READ, &k) != ERROR_SUCCESS) return {REG_NONE, "<no key>"};
    char buf[256] = {};
    DWORD type = REG_NONE, size = sizeof(buf);
    LSTATUS st = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    if (st != ERROR_SUCCESS) return {REG_NONE, ""};
    return {type, std::string(buf, size)};
  }
  HKEY app = nullptr;
};

TEST_F(PropExchangeRegistry, DefaultsAreLeftOutAndDeleted) {
  CKTPropExchangeRegistry px(FALSE, app, "Bars");
  BOOL on = TRUE;
  PX_Bool(&px, "On", on, FALSE);
  EXPECT_EQ(Stored("Bars", "On"), (std::pair<DWORD, std::string>{REG_DWORD, std::string("\1\0\0\0", 4)}));
  on = FALSE;
  // Back at its default, the stored value is deleted rather than overwritten with 0.
  EXPECT_TRUE(PX_Bool(&px, "On", on, FALSE));
  EXPECT_EQ(Stored("Bars", "On").first, static_cast<DWORD>(REG_NONE));

  // The assignment yields the variable itself, so it can serve as the reference argument.
  PX_Bool(&px, "Other", (on = TRUE), FALSE);
  px.ClearSection();
  // ClearSection removes the key itself, not just its values.
  EXPECT_EQ(Stored("Bars", "Other").second, "<no key>");
  on = FALSE;
  EXPECT_TRUE(PX_Bool(&px, "Other", on, FALSE));  // recreates the key, writes nothing
  EXPECT_EQ(Stored("Bars", "Other").first, static_cast<DWORD>(REG_NONE));
}

TEST_F(PropExchangeRegistry, StoredFormsAndLoading) {
  {
    CKTPropExchangeRegistry px(FALSE, app, "Layout");
    short s = -2;
    BYTE b = 7;
    RECT rc{1, 2, 30, 40};
    SIZE sz{3, 4};
    CString text("文字");
    double d = 2.5;
    PX_Short(&px, "Short", s, 0);
    PX_Byte(&px, "Byte", b, 0);
    PX_Rect(&px, "Rect", rc, 0, 0, 0, 0);
    PX_Size(&px, "Size", sz, SIZE{});
    PX_String(&px, "Text", text, "");
    PX_Double(&px, "Double", d, 0);
    CKTPropExchange* child = px.GetSection("Child");
    int n = 9;
    PX_Int(child, "N", n, 0);
    BYTE blob[3] = {1, 2, 3};
    BYTE* p = blob;
    DWORD cb = 3;
    PX_Blob(child, "Blob", p, cb);
    child->InternalRelease();
  }
  // The short is widened without its sign: -2 becomes 0x0000FFFE, not 0xFFFFFFFE. Loading keeps
  // the low 16 bits and gets -2 back.
  EXPECT_EQ(Stored("Layout", "Short"), (std::pair<DWORD, std::string>{REG_DWORD, std::string("\xFE\xFF\0\0", 4)}));
  // Rectangles are text: 12 characters and the terminating null make 13 bytes.
  EXPECT_EQ(Stored("Layout", "Rect"), (std::pair<DWORD, std::string>{REG_SZ, std::string("1, 2, 30, 40\0", 13)}));
  EXPECT_EQ(Stored("Layout", "Size").second, std::string("3, 4\0", 5));
  EXPECT_EQ(Stored("Layout", "Double").first, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(Stored("Layout\\Child", "Blob"), (std::pair<DWORD, std::string>{REG_BINARY, "\1\2\3"}));

  HKEY k;
  RegOpenKeyExA(app, "Layout", 0, KEY_WRITE, &k);
  // Values written by hand: a pair without the space still parses, but a lone number does not, so
  // Single takes its default {5, 6}.
  RegSetValueExA(k, "Loose", 0, REG_SZ, reinterpret_cast<const BYTE*>("7,8"), 4);
  RegSetValueExA(k, "Single", 0, REG_SZ, reinterpret_cast<const BYTE*>("7"), 2);
  RegCloseKey(k);

  CKTPropExchangeRegistry px(TRUE, app, "Layout");
  short s = 0;
  BYTE b = 0;
  RECT rc{};
  SIZE loose{}, single{};
  CString text;
  double d = 0;
  PX_Short(&px, "Short", s, 0);
  PX_Byte(&px, "Byte", b, 0);
  PX_Rect(&px, "Rect", rc, 0, 0, 0, 0);
  PX_Size(&px, "Loose", loose, SIZE{});
  PX_Size(&px, "Single", single, SIZE{5, 6});
  PX_String(&px, "Text", text);
  EXPECT_FALSE(PX_Double(&px, "Double", d, 0));  // floating values are not read back
  EXPECT_EQ(s, -2);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(rc.right, 30);
  EXPECT_EQ(loose.cx, 7);
  EXPECT_EQ(loose.cy, 8);
  EXPECT_EQ(single.cx, 5);
  EXPECT_STREQ(text, "文字");
  EXPECT_TRUE(px.HasValue("Text"));
  EXPECT_TRUE(px.HasSection("Child"));

  CKTPropExchange* child = px.GetSection("Child");
  BYTE small[2] = {9, 9};
  BYTE* p = small;
  DWORD cb = 2;
  // Three bytes do not fit in two; the call fails and leaves the buffer as it was.
  EXPECT_FALSE(PX_Blob(child, "Blob", p, cb));
  EXPECT_EQ(small[0], 9);
  child->InternalRelease();

  // An absent section is made and gives its defaults.
  CKTPropExchange* fresh = px.GetSection("Fresh");
  int n = 0;
  EXPECT_TRUE(PX_Int(fresh, "N", n, 4));
  EXPECT_EQ(n, 4);
  fresh->InternalRelease();
  EXPECT_TRUE(px.HasSection("Fresh"));
}

TEST_F(PropExchangeRegistry, DamagedCountDoesNotMakeSections) {
  {
    CKTPropExchangeRegistry px(FALSE, app, "Bars");
    CKTPropExchangeEnumerator* e = px.GetEnumerator("Bar");
    POSITION pos = e->GetPosition(2);
    while (pos) {
      CKTPropExchange* bar = e->GetNext(pos);
      int id = 5;
      PX_Int(bar, "Id", id, 0);
      bar->InternalRelease();
    }
    delete e;
  }
  HKEY k;
  RegOpenKeyExA(app, "Bars", 0, KEY_WRITE, &k);
  // A count of 2147483647 over two real sections. Since opening a section creates it, following
  // the count would fill the registry with empty keys; the walk must stop once the existing
  // sections are used up.
  DWORD huge = 0x7FFFFFFF;
  RegSetValueExA(k, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&huge), 4);
  RegCloseKey(k);

  CKTPropExchangeRegistry px(TRUE, app, "Bars");
  CKTPropExchangeEnumerator* e = px.GetEnumerator("Bar");
  POSITION pos = e->GetPosition();
  int visited = 0;
  while (pos) {
    e->GetNext(pos)->InternalRelease();
    ++visited;
  }
  delete e;
  EXPECT_EQ(visited, 2);
  EXPECT_FALSE(px.HasSection("Bar2"));
}

// An application object that chose the program's registry key.
class ProfileApp : public CWinApp {
 public:
  ProfileApp() : CWinApp("tams") {}
};

TEST_F(PropExchangeRegistry, NullParentMeansTheApplicationsKey) {
  int n = 3;
  {
    // No application object: no storage, and loads give the default.
    ASSERT_EQ(AfxGetApp(), nullptr);
    CKTPropExchangeRegistry px(FALSE, nullptr, "Bars");
    EXPECT_FALSE(PX_Int(&px, "N", n, 0));
  }
  // Constructing a CWinApp makes it the one AfxGetApp returns. The variable also hides the
  // fixture's key of the same name here, but Stored still uses that key.
  ProfileApp app;
  {
    // An application without a registry key has none either.
    CKTPropExchangeRegistry px(FALSE, nullptr, "Bars");
    EXPECT_FALSE(PX_Int(&px, "N", n, 0));
  }
  // Gives the application its key, which is the path in kApp, so Stored can find the value.
  app.SetRegistryKey("Local AppWizard-Generated Applications");
  {
    CKTPropExchangeRegistry px(FALSE, nullptr, "Bars");
    EXPECT_TRUE(PX_Int(&px, "N", n, 0));
  }
  EXPECT_EQ(Stored("Bars", "N").second, std::string("\3\0\0\0", 4));
  CKTPropExchangeRegistry load(TRUE, nullptr, "Bars");
  int loaded = 0;
  EXPECT_TRUE(PX_Int(&load, "N", loaded, 0));
  EXPECT_EQ(loaded, 3);
}

}  // namespace
