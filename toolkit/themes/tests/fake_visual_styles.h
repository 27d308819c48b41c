// A visual-style provider for tests of themed drawing. The platform answers
// as a system without visual styles; while a FakeVisualStyles lives, the
// visual-style functions are replaced through the replaceable-function
// table (which the theme wrappers reach by name):
//   - OpenThemeData gives a handle for the class names in `classes`;
//   - IsAppThemed answers TRUE;
//   - DrawThemeBackground writes down class, part, state, rectangle and
//     clip, and fails for the parts in `failingParts` ("MENU:10");
//   - GetThemeColor and GetThemeInt answer the values set in `colors` and
//     `ints` ("REBAR:3:0:3806"), failing for the others;
//   - GetThemeSysBool answers `sysBool`; CloseThemeData counts closes.
// The destructor puts the originals back. One at a time.
//
// FlatMenuSetting answers SPI_GETFLATMENU with a chosen value (the other
// queries go to the original) while it lives.
#pragma once

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/replaceable.h"
#include "platform/user/uxtheme.h"

namespace themetest {

struct FakeDraw {
  std::string cls;
  int part;
  int state;
  CRect rc;
  bool hasClip;
  CRect clip;
};

class FakeVisualStyles {
 public:
  std::set<std::string> classes{"REBAR", "TOOLBAR", "COMBOBOX", "WINDOW", "SPIN", "MENU", "STATUS", "BUTTON"};
  std::set<std::string> failingParts;
  std::map<std::string, COLORREF> colors;
  std::map<std::string, int> ints{{"MENU:9:0:2403", 3}};
  BOOL sysBool = FALSE;
  std::vector<FakeDraw> draws;
  std::vector<std::string> opened;  // class names asked for, in order
  int closes = 0;

  FakeVisualStyles() {
    Current() = this;
    Replace("OpenThemeData", reinterpret_cast<void*>(&Open));
    Replace("CloseThemeData", reinterpret_cast<void*>(&Close));
    Replace("IsAppThemed", reinterpret_cast<void*>(&AppThemed));
    Replace("DrawThemeBackground", reinterpret_cast<void*>(&Draw));
    Replace("GetThemeColor", reinterpret_cast<void*>(&Color));
    Replace("GetThemeInt", reinterpret_cast<void*>(&Int));
    Replace("GetThemeSysBool", reinterpret_cast<void*>(&SysBool));
  }
  ~FakeVisualStyles() {
    for (const char* name : {"OpenThemeData", "CloseThemeData", "IsAppThemed", "DrawThemeBackground",
                             "GetThemeColor", "GetThemeInt", "GetThemeSysBool"})
      platform::RestoreFunction("uxtheme.dll", name);
    Current() = nullptr;
  }
  FakeVisualStyles(const FakeVisualStyles&) = delete;
  FakeVisualStyles& operator=(const FakeVisualStyles&) = delete;

  static std::string Key(const std::string& cls, int part, int state, int prop) {
    std::ostringstream s;
    s << cls << ":" << part << ":" << state << ":" << prop;
    return s.str();
  }
  // The draws written down, as "CLASS part state (l,t,r,b)" with " clip
  // (l,t,r,b)" when there was one; cleared.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    for (const FakeDraw& d : draws) {
      std::ostringstream s;
      s << d.cls << " " << d.part << " " << d.state << " " << Text(d.rc);
      if (d.hasClip) s << " clip " << Text(d.clip);
      out.push_back(s.str());
    }
    draws.clear();
    return out;
  }
  static std::string Text(const CRect& rc) {
    std::ostringstream s;
    s << "(" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << ")";
    return s.str();
  }

 private:
  static FakeVisualStyles*& Current() {
    static FakeVisualStyles* current = nullptr;
    return current;
  }
  // Handles are 1-based indexes into the names of opened classes.
  static std::vector<std::string>& Handles() {
    static std::vector<std::string> handles;
    return handles;
  }
  static std::string ClassOf(HTHEME h) {
    const size_t i = reinterpret_cast<size_t>(h);
    return i >= 1 && i <= Handles().size() ? Handles()[i - 1] : std::string();
  }
  static void Replace(const char* name, void* fn) {
    platform::ReplaceFunction("uxtheme.dll", name, fn, nullptr);
  }

  static HTHEME Open(HWND, LPCWSTR pszClass) {
    std::string name;
    for (LPCWSTR p = pszClass; p && *p; ++p) name += static_cast<char>(*p);
    FakeVisualStyles* f = Current();
    if (!f) return nullptr;
    f->opened.push_back(name);
    if (!f->classes.count(name)) return nullptr;
    Handles().push_back(name);
    return reinterpret_cast<HTHEME>(Handles().size());
  }
  static HRESULT Close(HTHEME) {
    if (Current()) ++Current()->closes;
    return S_OK;
  }
  static BOOL AppThemed() { return TRUE; }
  static HRESULT Draw(HTHEME h, HDC, int part, int state, const RECT* rc, const RECT* clip) {
    FakeVisualStyles* f = Current();
    if (!f || !rc) return E_FAIL;
    const std::string cls = ClassOf(h);
    f->draws.push_back({cls, part, state, CRect(*rc), clip != nullptr, clip ? CRect(*clip) : CRect()});
    return f->failingParts.count(cls + ":" + std::to_string(part)) ? E_FAIL : S_OK;
  }
  static HRESULT Color(HTHEME h, int part, int state, int prop, COLORREF* pColor) {
    FakeVisualStyles* f = Current();
    if (!f || !pColor) return E_FAIL;
    auto it = f->colors.find(Key(ClassOf(h), part, state, prop));
    if (it == f->colors.end()) return E_FAIL;
    *pColor = it->second;
    return S_OK;
  }
  static HRESULT Int(HTHEME h, int part, int state, int prop, int* pValue) {
    FakeVisualStyles* f = Current();
    if (!f || !pValue) return E_FAIL;
    auto it = f->ints.find(Key(ClassOf(h), part, state, prop));
    if (it == f->ints.end()) return E_FAIL;
    *pValue = it->second;
    return S_OK;
  }
  static BOOL SysBool(HTHEME, int) { return Current() ? Current()->sysBool : FALSE; }
};

class FlatMenuSetting {
 public:
  explicit FlatMenuSetting(BOOL bFlat) {
    Value() = bFlat;
    platform::ReplaceFunction("user32.dll", "SystemParametersInfoA", reinterpret_cast<void*>(&Answer),
                              &Previous());
  }
  ~FlatMenuSetting() { platform::RestoreFunction("user32.dll", "SystemParametersInfoA"); }
  FlatMenuSetting(const FlatMenuSetting&) = delete;
  FlatMenuSetting& operator=(const FlatMenuSetting&) = delete;

 private:
  typedef BOOL(WINAPI* Fn)(UINT, UINT, PVOID, UINT);
  static BOOL& Value() {
    static BOOL value = FALSE;
    return value;
  }
  static void*& Previous() {
    static void* previous = nullptr;
    return previous;
  }
  static BOOL WINAPI Answer(UINT action, UINT param, PVOID pv, UINT winIni) {
    if (action == SPI_GETFLATMENU && pv) {
      *static_cast<BOOL*>(pv) = Value();
      return TRUE;
    }
    return reinterpret_cast<Fn>(Previous())(action, param, pv, winIni);
  }
};

}  // namespace themetest
