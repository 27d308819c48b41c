// A command-bars fixture with a scratch folder that holds the registry and
// the INI profile, and helpers that read what a save left in the profile.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/kernel/profile.h"
#include "platform/kernel/registry.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/prop_exchange_ini.h"
#include "toolkit/foundation/prop_exchange_registry.h"
#include "toolkit/foundation/prop_exchange_xml.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {

// Gives each test a command-bars fixture whose settings land in a temporary folder: SetUp makes
// the folder and points XDG_CONFIG_HOME into it, and TearDown puts the variable back and removes
// the folder. A test picks the back end with UseProfile, saves through the bars, then reads the
// result with Section. Section turns both back ends into the same map of names to text, so one
// expected map serves both. UseProfile changes the current app object, so a test that replaces app
// has to call it again.
class PersistFixture : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    // mkdtemp writes the final name over the six X, so this has to be a writable array, and root
    // is copied from it only after the call.
    char tmpl[] = "/tmp/cbpersistXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    const char* xdg = getenv("XDG_CONFIG_HOME");
    // An unset variable is kept apart from an empty one, so that TearDown can unset it again
    // rather than leave it set to "".
    hadXdg = xdg != nullptr;
    if (xdg) oldXdg = xdg;
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    platform::ResetRegistryForTests();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override {
    CoUninitialize();
    CommandBarsFixture::TearDown();
    if (hadXdg)
      setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    platform::ResetRegistryForTests();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
 public:
  template <class FRAME>
  FRAME* MakeFrameOf() {
    return MakeFrame<FRAME>();
  }

 protected:
  std::string Path(const std::string& name) const { return root + "/" + name; }

  // The profile in the registry or in an INI file of the scratch folder.
  void UseProfile(bool bRegistry) {
    if (bRegistry) {
      app->SetRegistryKey("Studio");
    } else {
      // The old name is freed and the new one comes from strdup, so the member stays a malloc'd
      // string that can be passed to free the next time.
      free(const_cast<char*>(app->m_pszProfileName));
      app->m_pszProfileName = strdup(Path("tams.ini").c_str());
    }
  }

  // Every value of a profile section as text ("" for a missing section);
  // binary values as "<n bytes>".
  std::map<std::string, std::string> Section(bool bRegistry, const CString& strSection) {
    std::map<std::string, std::string> values;
    if (bRegistry) {
      HKEY hKey = app->GetSectionKey(strSection);
      if (!hKey) return values;
      for (DWORD i = 0;; ++i) {
        char szName[256];
        DWORD cchName = sizeof(szName), dwType = 0, cb = 0;
        // With no data buffer the call still yields the name, the type and the data size in cb;
        // the branches below then read the value with that size.
        if (RegEnumValueA(hKey, i, szName, &cchName, nullptr, &dwType, nullptr, &cb) != ERROR_SUCCESS) break;
        std::string value;
        if (dwType == REG_DWORD) {
          DWORD dw = 0, cbd = sizeof(dw);
          RegQueryValueExA(hKey, szName, nullptr, nullptr, reinterpret_cast<BYTE*>(&dw), &cbd);
          value = std::to_string(static_cast<int>(dw));
        } else if (dwType == REG_BINARY) {
          value = "<" + std::to_string(cb) + " bytes>";
        } else {
          std::string s(cb, '\0');
          RegQueryValueExA(hKey, szName, nullptr, nullptr, reinterpret_cast<BYTE*>(s.data()), &cb);
          // Going through c_str drops the terminator that cb counts: a stored "38" has cb 3 and
          // comes out as two characters.
          value = s.c_str();
        }
        values[szName] = value;
      }
      RegCloseKey(hKey);
      return values;
    }
    char buf[16000] = {};
    GetPrivateProfileSectionA(strSection, buf, sizeof(buf), app->m_pszProfileName);
    // The section arrives as "A=1", null, "B=2", null, null. The walk stops at the empty string,
    // and the zeroed buffer makes a missing section stop at once.
    for (const char* p = buf; *p; p += strlen(p) + 1) {
      std::string line(p);
      size_t eq = line.find('=');
      values[line.substr(0, eq)] = eq == std::string::npos ? "" : line.substr(eq + 1);
    }
    return values;
  }

  std::string root, oldXdg;
  bool hadXdg = false;
};

}  // namespace cbtest
