/*
 * Checks the module functions of the Windows layer: finding and loading libraries by name, looking
 * up exports, counting references, reporting file names and listing what is loaded. The exports
 * registered below join the library table before main runs, so the lookup tests call real function
 * pointers through the same path as a program does. Module state belongs to the process and
 * outlives a single test, so a test that loads a library on demand frees it again before it ends.
 * Expected failures are checked by their last-error code as well as by the returned null or zero.
 */
#include "platform/kernel/modules.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/handles.h"
#include "platform/kernel/module_enum.h"
#include "platform/kernel/paths.h"

namespace {

// The three functions return different numbers, so a call through a looked-up pointer shows which
// one the lookup found: 7 means the USER32 export, 11 the one without a name.
INT_PTR WINAPI FakeUpdateLayeredWindow() { return 7; }
INT_PTR WINAPI OrdinalOnly() { return 11; }
INT_PTR WINAPI Named() { return 12; }

PLATFORM_EXPORT("USER32.dll", "UpdateLayeredWindow", &FakeUpdateLayeredWindow);
// Ordinal 5 has no name and can be reached by number alone, while 6 has both. Ordinal 7 must stay
// unregistered, since ExportByOrdinal uses it as the missing one.
PLATFORM_EXPORT_ORDINAL("tamstest.dll", nullptr, 5, &OrdinalOnly);
PLATFORM_EXPORT_ORDINAL("tamstest.dll", "Named", 6, &Named);

// mkdtemp writes the chosen name over the X's, so the template has to be a writable array and not
// a string literal. An empty result means the folder could not be made; the caller checks for that
// and removes the folder itself.
std::string TempDir() {
  char tmpl[] = "/tmp/tams_modules_XXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "";
}

TEST(Modules, ExportsAsThePinnedSystemHasThem) {
  HMODULE user = LoadLibraryA("User32.DLL");
  ASSERT_NE(user, nullptr);
  FARPROC p = GetProcAddress(user, "UpdateLayeredWindow");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p(), 7);
  // Later systems' functions are missing: callers take their other branch.
  for (const char* missing : {"SetProcessDPIAware", "GetDpiForWindow", "updatelayeredwindow"}) {
    // Clearing the code first proves that the lookup sets it. The last name in the list differs
    // from the registered export in case alone: function names match exactly, although the library
    // name above was found in another case.
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(user, missing), nullptr) << missing;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND) << missing;
  }
  // The kernel library exports its own module functions.
  HMODULE kernel = GetModuleHandleA("kernel32");
  ASSERT_NE(kernel, nullptr);
  // The step through void (*)() is the form GCC accepts for casts between unlike function types
  // without a warning.
  EXPECT_EQ(GetProcAddress(kernel, "GetProcAddress"),
            reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GetProcAddress)));
  EXPECT_TRUE(FreeLibrary(user));
}

TEST(Modules, ExportByOrdinal) {
  HMODULE h = LoadLibraryA("TAMSTEST");
  ASSERT_NE(h, nullptr);
  // MAKEINTRESOURCEA puts the number where the name pointer would be, with the upper bits zero;
  // that is how GetProcAddress tells an ordinal from a string.
  FARPROC p = GetProcAddress(h, MAKEINTRESOURCEA(5));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p(), 11);
  // One export registered under both a number and a name must give one pointer, whichever way it
  // is asked for.
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCEA(6)), GetProcAddress(h, "Named"));
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCEA(7)), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);
  FreeLibrary(h);
}

TEST(Modules, LibraryTheSystemLacksDoesNotLoad) {
  // The names cover a full file name, a bare name, a near miss of the existing UxTheme.dll, and a
  // full path into the system folder. A failed load must also leave nothing for GetModuleHandleA
  // to find.
  for (const char* name : {"dwmapi.dll", "DWMAPI", "uxtheme32.dll", "C:\\WINDOWS\\system32\\nosuch.dll"}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND) << name;
    EXPECT_EQ(GetModuleHandleA(name), nullptr) << name;
  }
  EXPECT_EQ(LoadLibraryW(u"dwmapi.dll"), nullptr);
}

TEST(Modules, NamesMatchAsTheLoaderMatchesThem) {
  HMODULE user = GetModuleHandleA("USER32.dll");
  ASSERT_NE(user, nullptr);
  // The folder part is dropped with either slash, case is ignored, and a name without an extension
  // is taken as a .dll.
  for (const char* name : {"user32", "User32.DLL", "C:\\WINDOWS\\system32\\user32.dll", "c:/windows/user32.dll"})
    EXPECT_EQ(GetModuleHandleA(name), user) << name;
  EXPECT_EQ(GetModuleHandleW(u"user32.dll"), user);
  // An extension that is given counts: .exe is not replaced by .dll, so nothing matches.
  EXPECT_EQ(GetModuleHandleA("user32.exe"), nullptr);
  EXPECT_EQ(GetModuleHandleA("USER32."), nullptr);  // a trailing dot: no extension
  EXPECT_NE(GetModuleHandleA("UxTheme.dll"), nullptr);
  EXPECT_NE(GetModuleHandleA("GdiPlus.dll"), GetModuleHandleA("GDI32.dll"));
}

TEST(Modules, ReferenceCountsOfAnOnDemandLibrary) {
  // The counts below start from zero, so this fails if an earlier test in the same process left
  // the library loaded.
  ASSERT_EQ(GetModuleHandleA("oleacc.dll"), nullptr);
  HMODULE a = LoadLibraryA("oleacc.dll");
  ASSERT_NE(a, nullptr);
  // The second load, by another spelling and through the wide function, brings the count to two.
  // GetModuleHandleA adds no reference, so exactly two calls of FreeLibrary unload the library and
  // a third fails.
  EXPECT_EQ(LoadLibraryExW(u"OLEACC", nullptr, 0), a);
  EXPECT_EQ(GetModuleHandleA("oleacc"), a);
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(GetModuleHandleA("oleacc"), a);  // still one reference
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(GetModuleHandleA("oleacc"), nullptr);
  EXPECT_FALSE(FreeLibrary(a));
  // Loaded again, it has the same, stable handle.
  EXPECT_EQ(LoadLibraryA("oleacc.dll"), a);
  // Drops the reference of the reload, so the library is unloaded again when the test ends.
  FreeLibrary(a);
  // Preloaded modules stay however often they are freed.
  HMODULE gdi = GetModuleHandleA("gdi32");
  EXPECT_TRUE(FreeLibrary(gdi));
  EXPECT_EQ(GetModuleHandleA("gdi32"), gdi);
}

TEST(Modules, ProgramHandle) {
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleW(nullptr), self);
  HMODULE viaEx = nullptr;
  // With this flag the call takes no reference, so there is nothing to free afterwards.
  EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &viaEx));
  EXPECT_EQ(viaEx, self);
  std::string path = platform::ProgramWindowsPath();
  std::string base = path.substr(path.rfind('\\') + 1);
  EXPECT_EQ(GetModuleHandleA(base.c_str()), self);
  EXPECT_TRUE(DisableThreadLibraryCalls(self));
}

TEST(Modules, FileNames) {
  char buf[MAX_PATH];
  std::string program = platform::ProgramWindowsPath();
  ASSERT_EQ(program.compare(0, 3, "Z:\\"), 0);
  EXPECT_EQ(GetModuleFileNameA(nullptr, buf, sizeof buf), program.size());
  EXPECT_EQ(std::string(buf), program);
  EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA("user32"), buf, sizeof buf), 30u);
  EXPECT_STREQ(buf, "C:\\WINDOWS\\system32\\USER32.dll");
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1234560), buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
}

// A name that fits returns its length; a cut one returns the buffer size, holds one character less
// and ends in a null. The full name has 32 characters, so sizes 33 and 32 both return 32, and the
// last error alone tells the whole name from the cut one.
TEST(Modules, FileNameTruncation) {
  const std::string full = "C:\\WINDOWS\\system32\\KERNEL32.dll";
  HMODULE k = GetModuleHandleA("kernel32");
  struct Case {
    DWORD size;
    DWORD result;
    std::string text;
    DWORD error;
  };
  const DWORD n = (DWORD)full.size();
  const Case cases[] = {
      {n + 1, n, full, ERROR_SUCCESS},
      {n, n, full.substr(0, n - 1), ERROR_INSUFFICIENT_BUFFER},
      {4, 4, "C:\\", ERROR_INSUFFICIENT_BUFFER},
      {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& c : cases) {
    char buf[64];
    // The filler makes sure that a terminating null found in the buffer was written by the call.
    std::memset(buf, 'x', sizeof buf);
    // A nonzero start value shows that success sets the code to ERROR_SUCCESS and does not merely
    // leave it alone.
    SetLastError(12345);
    EXPECT_EQ(GetModuleFileNameA(k, buf, c.size), c.result) << c.size;
    EXPECT_EQ(std::string(buf), c.text) << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.size;
    WCHAR wbuf[64];
    // The wide form counts its size in characters, not bytes, so the same table serves both. The
    // path is plain ASCII, so widening it byte by byte gives the right UTF-16 text.
    EXPECT_EQ(GetModuleFileNameW(k, wbuf, c.size), c.result) << c.size;
    EXPECT_EQ(std::u16string(wbuf), std::u16string(c.text.begin(), c.text.end())) << c.size;
  }
}

TEST(Modules, ToolhelpListsTheProgramFirst) {
  // Loaded before the snapshot is taken, so that a library loaded on demand is expected in the
  // list beside the preloaded ones.
  HMODULE psapiLoaded = LoadLibraryA("msimg32.dll");
  ASSERT_NE(psapiLoaded, nullptr);
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  ASSERT_NE(snap, INVALID_HANDLE_VALUE);
  MODULEENTRY32 me;
  std::memset(&me, 0, sizeof me);
  // The caller must fill in dwSize before the first call: 500 is refused with ERROR_BAD_LENGTH,
  // 548 is accepted.
  me.dwSize = 500;
  EXPECT_FALSE(Module32First(snap, &me));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_BAD_LENGTH);
  me.dwSize = 548;
  ASSERT_TRUE(Module32First(snap, &me));
  EXPECT_EQ(me.hModule, GetModuleHandleA(nullptr));
  EXPECT_EQ(std::string(me.szExePath), platform::ProgramWindowsPath());
  std::vector<std::string> names;
  // Module32First has already taken the program's entry, so the names gathered here are those of
  // the libraries. Each listed name must lead back to the handle listed with it.
  while (Module32Next(snap, &me)) {
    names.push_back(me.szModule);
    EXPECT_EQ(me.hModule, GetModuleHandleA(me.szModule)) << me.szModule;
    EXPECT_EQ(me.modBaseAddr, reinterpret_cast<BYTE*>(me.hModule));
  }
  // Module32Next was the last call made, so this code tells the end of the list from another
  // failure.
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
  for (const char* want : {"KERNEL32.dll", "USER32.dll", "GDI32.dll", "UxTheme.dll", "msimg32.dll"})
    EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
  EXPECT_EQ(std::find(names.begin(), names.end(), "dwmapi.dll"), names.end());
  EXPECT_TRUE(CloseHandle(snap));
  FreeLibrary(psapiLoaded);
}

TEST(Modules, PsapiEnumeratesTheSameList) {
  HMODULE psapi = LoadLibraryA("PSAPI.DLL");
  ASSERT_NE(psapi, nullptr);
  auto enumModules = reinterpret_cast<BOOL (*)(HANDLE, HMODULE*, DWORD, LPDWORD)>(
      reinterpret_cast<void (*)()>(GetProcAddress(psapi, "EnumProcessModules")));
  ASSERT_NE(enumModules, nullptr);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, (DWORD)getpid());
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, (DWORD)getpid() + 100000), nullptr);
  HMODULE one;
  DWORD needed = 0;
  // Room for a single handle is no error: the call fills what fits and reports in needed the bytes
  // the whole list takes. The second call uses that number as its buffer size, so no library may
  // be loaded or freed between the two.
  ASSERT_TRUE(enumModules(process, &one, sizeof one, &needed));
  EXPECT_EQ(one, GetModuleHandleA(nullptr));
  // More than one handle is also what makes all[1] valid further down.
  ASSERT_GT(needed, sizeof one);
  std::vector<HMODULE> all(needed / sizeof(HMODULE));
  ASSERT_TRUE(enumModules(process, all.data(), needed, &needed));
  EXPECT_EQ(all[0], GetModuleHandleA(nullptr));
  char name[MAX_PATH];
  bool sawKernel = false, sawPsapi = false;
  for (HMODULE h : all) {
    ASSERT_GT(GetModuleBaseNameA(process, h, name, sizeof name), 0u);
    sawKernel |= std::string(name) == "KERNEL32.dll";
    sawPsapi |= std::string(name) == "PSAPI.DLL";
    MODULEINFO mi;
    ASSERT_TRUE(GetModuleInformation(process, h, &mi, 12));
    EXPECT_EQ(mi.lpBaseOfDll, reinterpret_cast<LPVOID>(h));
  }
  EXPECT_TRUE(sawKernel);
  EXPECT_TRUE(sawPsapi);
  // The program comes first, so index 1 is a library, and its path must begin with the 20
  // characters of the system folder.
  ASSERT_GT(GetModuleFileNameExA(process, all[1], name, sizeof name), 0u);
  EXPECT_EQ(std::string(name).compare(0, 20, "C:\\WINDOWS\\system32\\"), 0);
  EXPECT_TRUE(CloseHandle(process));
  FreeLibrary(psapi);
}

TEST(Modules, ResourceFileLoadsAsData) {
  std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  // The smallest resource file: the empty leading record alone.
  std::string res = dir + "/empty.res";
  {
    std::ofstream out(res, std::ios::binary);
    // Sixteen bytes are listed; the language fills the other sixteen with zeros, which makes up
    // the 32 bytes written. The enclosing block closes the stream, so the file is complete before
    // it is loaded.
    const unsigned char head[32] = {0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
  }
  std::string junk = dir + "/junk.dll";
  std::ofstream(junk) << "not a module";

  std::string winPath = platform::WindowsPath(res);
  HMODULE h = LoadLibraryExA(winPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(h) & 1, 1u);  // marked as a data file
  char buf[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(h, buf, sizeof buf), 0u);
  EXPECT_EQ(std::string(buf), winPath);
  EXPECT_EQ(GetProcAddress(h, "anything"), nullptr);
  // The same file under its host path gives the same handle and a second reference, hence the two
  // FreeLibrary calls before the handle stops being known.
  EXPECT_EQ(LoadLibraryExA(res.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), h);  // Linux form too
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(GetModuleFileNameA(h, buf, sizeof buf), 0u);

  SetLastError(0);
  // A file that exists but is no module gives ERROR_BAD_EXE_FORMAT, a file that is not there
  // ERROR_MOD_NOT_FOUND.
  EXPECT_EQ(LoadLibraryExA(junk.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_BAD_EXE_FORMAT);
  EXPECT_EQ(LoadLibraryExA((dir + "/missing.res").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
  // rmdir removes only an empty folder, so both files have to go first.
  unlink(res.c_str());
  unlink(junk.c_str());
  rmdir(dir.c_str());
}

}  // namespace
