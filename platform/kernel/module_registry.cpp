/*
 * Keeps the process's one list of modules: the program, a built-in set of system libraries, and
 * others that RegisterExport adds. Get builds it on first use. A handle is the address of a Module
 * record, with the low bit marking a data file, so records must not move while handles to them are
 * in use. The functions in the outer namespace take the registry lock themselves; the helpers in
 * modules do not and rely on their callers for it.
 */
#include "platform/kernel/module_registry.h"

#include <algorithm>

#include "platform/base/mbcs.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/paths.h"

namespace platform::modules {
namespace {

// The libraries of the pinned system the program and its toolkit name. The
// ones marked preloaded are imported by the program, so they are in the
// process from the start; the rest load on demand. A library the pinned
// system lacks is not listed and does not load.
struct KnownModule {
  const char* name;
  bool preloaded;
};
constexpr KnownModule kKnown[] = {
    {"ntdll.dll", true},     {"KERNEL32.dll", true},  {"USER32.dll", true},   {"GDI32.dll", true},
    {"ADVAPI32.dll", true},  {"SHELL32.dll", true},   {"ole32.dll", true},    {"OLEAUT32.dll", true},
    {"COMCTL32.dll", true},  {"comdlg32.dll", true},  {"shlwapi.dll", true},  {"WINSPOOL.DRV", true},
    {"GdiPlus.dll", true},   {"oledlg.dll", true},    {"WININET.dll", true},  {"WINMM.dll", true},
    {"IMM32.dll", true},     {"VERSION.dll", true},   {"ODBC32.dll", true},   {"UxTheme.dll", true},
    {"msimg32.dll", false},  {"oleacc.dll", false},   {"PSAPI.DLL", false},   {"RICHED20.dll", false},
    {"WS2_32.dll", false},   {"urlmon.dll", false},   {"msvcrt.dll", false},  {"odbccp32.dll", false},
};

// Raises ASCII letters only, for comparing names without regard to case.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = (unsigned char)out[i];
    // The second byte of a GBK character can fall in the range a to z, and changing it would turn
    // the character into another. A lead byte at the very end is treated as a single byte.
    if (IsGbkLead(c) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') out[i] = (char)(c - 'a' + 'A');
  }
  return out;
}

// The part after the last separator, stepping over GBK trail bytes.
std::string BaseName(const std::string& s) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = (unsigned char)s[i];
    // A trail byte may be 0x5C, the code of the backslash, and must not count as a separator.
    if (IsGbkLead(c) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    // The colon counts too, so C:app.exe gives app.exe. A path that ends in a separator gives an
    // empty name.
    if (c == '\\' || c == '/' || c == ':') start = i + 1;
  }
  return s.substr(start);
}

Module* NewSystem(Registry& r, const char* name, bool preloaded) {
  auto* m = new Module;
  m->kind = Module::Kind::System;
  m->name = name;
  m->upperName = Upper(name);
  // The path is composed from the name; no file is looked for here.
  m->path = std::string("C:\\WINDOWS\\system32\\") + name;
  m->preloaded = preloaded;
  // Preloaded libraries are numbered in table order, and LoadedModules sorts by this number.
  if (preloaded) m->loadSeq = r.nextSeq++;
  r.modules.push_back(m);
  return m;
}

}  // namespace

Registry& Get() {
  static Registry* r = [] {
    auto* reg = new Registry;
    auto* p = new Module;
    p->kind = Module::Kind::Program;
    std::string host = ProgramHostPath();
    p->path = WindowsPath(host);
    p->name = BaseName(p->path);
    p->upperName = Upper(p->name);
    // Nothing sorts below 0, and the stable sort keeps the program ahead of a tie because it is
    // added to the list first.
    p->loadSeq = 0;
    reg->program = p;
    reg->modules.push_back(p);
    for (const auto& k : kKnown) NewSystem(*reg, k.name, k.preloaded);
    return reg;
  }();
  return *r;
}

Module* FromHandle(Registry& r, HMODULE h) {
  auto bits = reinterpret_cast<uintptr_t>(h);
  if (bits == 0) return nullptr;
  bool datafile = (bits & 1) != 0;
  // Records are aligned, so the low bit of their address is free for the data-file mark. The
  // resulting pointer is only compared with the list and not followed until it matches, so a
  // made-up handle does no harm.
  auto* want = reinterpret_cast<Module*>(bits & ~uintptr_t(1));
  for (Module* m : r.modules)
    if (m == want) return m->datafile == datafile ? m : nullptr;
  return nullptr;
}

// The reverse of FromHandle; m must not be null.
HMODULE HandleOf(const Module* m) {
  auto bits = reinterpret_cast<uintptr_t>(m);
  if (m->datafile) bits |= 1;
  return reinterpret_cast<HMODULE>(bits);
}

// Ignores any folder and looks at the program and system libraries, not at modules loaded from
// files. For example, user32 becomes USER32.DLL, while a name given as foo. is searched for as
// FOO.
Module* FindByName(Registry& r, const std::string& gbkName) {
  std::string base = Upper(BaseName(gbkName));
  if (base.empty()) return nullptr;
  const std::string& prog = r.program->upperName;
  // The second test lets app.exe find a program whose own file name is just app.
  if (base == prog || base == prog + ".EXE") return r.program;
  // The loader's rule: a name without an extension means a DLL; a trailing
  // dot means "no extension".
  if (base.find('.') == std::string::npos)
    base += ".DLL";
  else if (base.back() == '.')
    base.pop_back();
  for (Module* m : r.modules)
    if (m->kind == Module::Kind::System && m->upperName == base) return m;
  return nullptr;
}

}  // namespace platform::modules

namespace platform {

bool RegisterExport(const char* module, const char* name, FARPROC proc, WORD ordinal) {
  if (!module || !proc) return false;
  auto& r = modules::Get();
  std::lock_guard<std::mutex> g(r.lock);
  // The name is compared whole: unlike FindByName, no folder is removed and no .DLL added.
  std::string upper = modules::Upper(module);
  modules::Module* m = nullptr;
  for (auto* c : r.modules)
    if (c->kind == modules::Module::Kind::System && c->upperName == upper) m = c;
  // An unlisted library gets a record that is not preloaded, so its exports can be registered
  // ahead of any load.
  if (!m) m = modules::NewSystem(r, module, false);
  std::string n = name ? name : "";
  if (!n.empty() && m->byName.count(n)) return true;  // the first registration stands
  m->exports.push_back({n, ordinal, proc});
  // byName stores a position, which stays right as exports grows. An export without a name is
  // reachable only through exports.
  if (!n.empty()) m->byName.emplace(n, m->exports.size() - 1);
  return true;
}

bool RegisterProgramResources(const BYTE* data, size_t size) {
  if (!data || size == 0) return false;
  auto& r = modules::Get();
  std::lock_guard<std::mutex> g(r.lock);
  // Only the pointer is stored, so the data must outlive its use by the registry.
  r.program->programBlobs.emplace_back(data, size);
  // Handles into an index built before this block stay valid: the old index
  // is kept (the program's resources are registered once, at start-up).
  static auto* retired = new std::vector<std::shared_ptr<const void>>;
  if (r.program->resourceIndex) retired->push_back(std::move(r.program->resourceIndex));
  // With no index, the next ModuleResourceIndex call builds one that covers the new block as well.
  r.program->resourceIndex.reset();
  return true;
}

// A null handle means the program. The pairs point into existing data and are not copies; system
// libraries give an empty list.
std::vector<std::pair<const BYTE*, size_t>> ModuleResourceData(HMODULE hModule) {
  auto& r = modules::Get();
  std::lock_guard<std::mutex> g(r.lock);
  modules::Module* m = hModule ? modules::FromHandle(r, hModule) : r.program;
  if (!m || !m->Loaded()) return {};
  if (m->kind == modules::Module::Kind::Program) return m->programBlobs;
  if (m->kind == modules::Module::Kind::File) return {{m->fileData.data(), m->fileData.size()}};
  return {};
}

std::shared_ptr<const void> ModuleResourceIndex(
    HMODULE hModule, std::shared_ptr<const void> (*build)(const std::vector<std::pair<const BYTE*, size_t>>&)) {
  auto& r = modules::Get();
  std::lock_guard<std::mutex> g(r.lock);
  modules::Module* m = hModule ? modules::FromHandle(r, hModule) : r.program;
  if (!m || !m->Loaded()) return nullptr;
  if (!m->resourceIndex) {
    std::vector<std::pair<const BYTE*, size_t>> blobs;
    if (m->kind == modules::Module::Kind::Program)
      blobs = m->programBlobs;
    else if (m->kind == modules::Module::Kind::File)
      blobs.emplace_back(m->fileData.data(), m->fileData.size());
    // build runs with the registry lock held, so it must not call back into functions that take
    // it. A non-null result is kept and returned to later callers.
    m->resourceIndex = build(blobs);
  }
  return m->resourceIndex;
}

bool IsKnownModule(HMODULE hModule) {
  auto& r = modules::Get();
  std::lock_guard<std::mutex> g(r.lock);
  return modules::FromHandle(r, hModule) != nullptr;
}

std::vector<ModuleInfo> LoadedModules() {
  auto& r = modules::Get();
  std::vector<std::pair<uint64_t, ModuleInfo>> list;
  {
    std::lock_guard<std::mutex> g(r.lock);
    for (auto* m : r.modules) {
      // Data-file loads are not in the loader's list, as on the platform.
      if (!m->Loaded() || m->datafile) continue;
      DWORD size = 0x1000;
      // A file's size is rounded up to whole 0x1000 pages: 0x1234 bytes are reported as 0x2000.
      if (m->kind == modules::Module::Kind::File) size = (DWORD)((m->fileData.size() + 0xFFF) & ~size_t(0xFFF));
      // The program and preloaded libraries report 0xFFFF instead of a count; those loaded later
      // report their references.
      DWORD count = (m->kind == modules::Module::Kind::File) ? m->refs : 0xFFFF;
      if (m->kind == modules::Module::Kind::System && !m->preloaded) count = m->refs;
      list.push_back({m->loadSeq, {modules::HandleOf(m), m->name, m->path, size, count}});
    }
  }
  // Works on copies, so the registry lock is no longer needed.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ModuleInfo> out;
  out.reserve(list.size());
  for (auto& e : list) out.push_back(std::move(e.second));
  return out;
}

}  // namespace platform
