/*
 * Turns class identifiers and programmatic names into live objects. Creation by name resolves the
 * text to a CLSID, asks CoGetClassObject for a factory and lets that factory build the object.
 * Factories come from the list of running class objects first, then from a registered creator
 * wrapped in a temporary factory. Both tables share one process-wide registry under a single
 * mutex, while initialisation is counted per thread and must precede any request for a class
 * object.
 */
#include "platform/com/runtime.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/com/object.h"

namespace {

// Gives the map a consistent order, not a numeric one. A byte comparison works because the 16
// bytes of a GUID hold no padding.
struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// Changes a to z only, independent of the locale. Registration and lookup must both fold through
// here, or a name stored as "COMPANY.THING" would not be found.
std::string upperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

struct ClassEntry {
  std::string progid;
  platform::com::ClassCreator creator;
};

struct RunningClass {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;  // one reference held
};

struct Registry {
  std::mutex mu;
  std::map<CLSID, ClassEntry, GuidLess> classes;
  std::map<std::string, CLSID> progids;  // upper-cased: identifiers are case-blind
  std::vector<RunningClass> running;
  DWORD nextCookie = 1;
};

// Built on first use, so libraries can register from static initialisers in any order, and never
// deleted, so it can still be reached while other statics are destroyed.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

// The model has meaning only while count is above zero; the first initialisation after that
// overwrites it.
struct ThreadState {
  int count = 0;
  DWORD model = 0;
};
thread_local ThreadState t_com;

// The class object CoGetClassObject hands out for a registered creator.
class CreatorFactory final : public platform::com::ComObject<IClassFactory> {
 public:
  explicit CreatorFactory(platform::com::ClassCreator c) : m_creator(std::move(c)) {}
  // Clears the result before calling the creator, so a creator that fails without touching ppv
  // still leaves null behind.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return m_creator(outer, riid, ppv);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  platform::com::ClassCreator m_creator;
};

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD dwCoInit) {
  // COINIT_MULTITHREADED is zero and cannot be tested as a bit, so it is what remains when the
  // apartment bit is absent. Other flags are dropped: 0x6 is stored as 0x2.
  DWORD model = (dwCoInit & COINIT_APARTMENTTHREADED) ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
  if (t_com.count > 0) {
    // A refused change of model leaves the count alone, so this call must not be paired with
    // CoUninitialize. The S_FALSE answer below does count and needs its pair.
    if (t_com.model != model) return RPC_E_CHANGED_MODE;
    ++t_com.count;
    return S_FALSE;
  }
  t_com.count = 1;
  t_com.model = model;
  return S_OK;
}

HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  if (t_com.count > 0) --t_com.count;
}

HRESULT OleInitialize(LPVOID) {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return hr;
}

void OleUninitialize() { CoUninitialize(); }

namespace platform::com {

bool IsInitializedOnThread() { return t_com.count > 0; }

void RegisterClassFactory(REFCLSID clsid, const char* progid, ClassCreator creator) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  std::string id = progid ? progid : "";
  r.classes[clsid] = ClassEntry{id, std::move(creator)};
  if (!id.empty()) r.progids[upperAscii(id)] = clsid;
}

void RegisterProgId(const char* progid, REFCLSID clsid) {
  if (!progid || !*progid) return;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  r.progids[upperAscii(progid)] = clsid;
}

void UnregisterClassFactory(REFCLSID clsid) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  r.classes.erase(clsid);
  // Removes each name bound to the CLSID, including those added through RegisterProgId. Running
  // class objects are kept in a separate list and stay until they are revoked.
  for (auto it = r.progids.begin(); it != r.progids.end();)
    it = it->second == clsid ? r.progids.erase(it) : std::next(it);
}

}  // namespace platform::com

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD, LPVOID, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (!platform::com::IsInitializedOnThread()) return CO_E_NOTINITIALIZED;
  Registry& r = registry();
  IUnknown* object = nullptr;
  platform::com::ClassCreator creator;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    for (const RunningClass& rc : r.running)
      if (rc.clsid == rclsid) {
        object = rc.object;
        // The reference is taken under the lock, so a revocation on another thread cannot release
        // the last one before this call uses the object.
        object->AddRef();
        break;
      }
    if (!object) {
      auto it = r.classes.find(rclsid);
      if (it == r.classes.end()) return REGDB_E_CLASSNOTREG;
      // Copied out so that the factory is built and later run without the lock. The mutex is not
      // recursive, and a creator may itself ask for another class.
      creator = it->second.creator;
    }
  }
  if (!object) object = new CreatorFactory(std::move(creator));
  HRESULT hr = object->QueryInterface(riid, ppv);
  // Drops the reference held here, whether from AddRef or from creating the factory. Success
  // leaves the caller's own reference; a failed query destroys a temporary factory.
  object->Release();
  return hr;
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  factory->Release();
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}

HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD, DWORD, LPDWORD lpdwRegister) {
  if (!pUnk || !lpdwRegister) return E_INVALIDARG;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  pUnk->AddRef();
  DWORD cookie = r.nextCookie++;
  r.running.push_back({cookie, rclsid, pUnk});
  *lpdwRegister = cookie;
  return S_OK;
}

// Detaches the entry under the lock but releases the object after it, since a final release may
// run a destructor that calls back into the registry.
HRESULT CoRevokeClassObject(DWORD dwRegister) {
  Registry& r = registry();
  IUnknown* object = nullptr;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    for (auto it = r.running.begin(); it != r.running.end(); ++it)
      if (it->cookie == dwRegister) {
        object = it->object;
        r.running.erase(it);
        break;
      }
  }
  if (!object) return CO_E_OBJNOTREG;
  object->Release();
  return S_OK;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (!lpszProgID || !lpclsid) return E_INVALIDARG;
  std::string id = upperAscii(platform::Utf16ToGbk(lpszProgID));
  Registry& r = registry();
  // Looks only at names, so an identifier bound by RegisterProgId resolves even when no class is
  // registered under its CLSID.
  std::lock_guard<std::mutex> lock(r.mu);
  auto it = r.progids.find(id);
  if (it == r.progids.end()) {
    *lpclsid = CLSID_NULL;
    return CO_E_CLASSSTRING;
  }
  *lpclsid = it->second;
  return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
  if (!lplpszProgID) return E_INVALIDARG;
  *lplpszProgID = nullptr;
  std::string id;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mu);
    auto it = r.classes.find(clsid);
    if (it == r.classes.end()) return REGDB_E_CLASSNOTREG;
    // Only the name given to RegisterClassFactory counts here; aliases from RegisterProgId are not
    // searched.
    if (it->second.progid.empty()) return REGDB_E_CLASSNOTREG;
    id = it->second.progid;
  }
  std::u16string w = platform::GbkToUtf16(id);
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((w.size() + 1) * sizeof(OLECHAR)));
  if (!out) return E_OUTOFMEMORY;
  std::memcpy(out, w.c_str(), (w.size() + 1) * sizeof(OLECHAR));
  *lplpszProgID = out;
  return S_OK;
}

// A zero size is raised to one byte because malloc(0) may return null, which callers would take
// for exhausted memory. The reallocation below does the same, as a zero size there might free the
// block.
LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) { return std::realloc(pv, cb ? cb : 1); }
void CoTaskMemFree(LPVOID pv) { std::free(pv); }

HRESULT OleRun(LPUNKNOWN pUnknown) { return pUnknown ? S_OK : E_INVALIDARG; }

namespace platform::com {

HRESULT CreateInstanceByName(LPCWSTR name, IUnknown* outer, DWORD ctx, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!name) return E_INVALIDARG;
  CLSID clsid;
  // The opening brace alone picks the route: "{...}" is parsed as a CLSID, anything else is looked
  // up as a programmatic identifier.
  HRESULT hr = name[0] == u'{' ? CLSIDFromString(name, &clsid) : CLSIDFromProgID(name, &clsid);
  if (FAILED(hr)) return hr;
  return CoCreateInstance(clsid, outer, ctx, iid, ppv);
}

HRESULT CreateInstanceByName(LPCSTR name, IUnknown* outer, DWORD ctx, REFIID iid, void** ppv) {
  if (!name) {
    if (ppv) *ppv = nullptr;
    return E_INVALIDARG;
  }
  std::u16string w = platform::GbkToUtf16(name);
  return CreateInstanceByName(w.c_str(), outer, ctx, iid, ppv);
}

}  // namespace platform::com
