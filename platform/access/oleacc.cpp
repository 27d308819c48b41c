// Without assistive technology the only clients are in this process, so an
// object handed out through WM_GETOBJECT needs no marshalling: the answer is
// a reference into a table of waiting objects, redeemed once by the client.
// A reference never redeemed is dropped (and its object released) once
// enough newer ones wait, so a server answering a client that went away
// does not hold its objects for the rest of the process.
#include "platform/access/oleacc.h"

#include <deque>
#include <mutex>

#include "platform/com/hresult.h"
#include "platform/kernel/modules.h"

namespace {

constexpr UINT kWmGetObject = 0x003D;
constexpr size_t kMaxWaiting = 64;

struct Waiting {
  LRESULT cookie;
  LPUNKNOWN object;  // holds one reference
};

struct WaitingTable {
  std::mutex lock;
  std::deque<Waiting> entries;
  LRESULT next = 1;
};

WaitingTable& Table() {
  static WaitingTable* t = new WaitingTable;
  return *t;
}

typedef LRESULT (*SendMessageWFn)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (*IsWindowFn)(HWND);

template <class F>
F User32Entry(LPCSTR name) {
  HMODULE user32 = GetModuleHandleA("USER32.dll");
  FARPROC p = user32 ? GetProcAddress(user32, name) : nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(p));
}

}  // namespace

LRESULT LresultFromObject(REFIID riid, WPARAM, LPUNKNOWN punk) {
  if (!punk) return E_INVALIDARG;
  LPUNKNOWN object = nullptr;
  HRESULT hr = punk->QueryInterface(riid, reinterpret_cast<void**>(&object));
  if (FAILED(hr)) return hr;
  if (!object) return E_NOINTERFACE;
  LPUNKNOWN dropped = nullptr;
  LRESULT cookie;
  {
    WaitingTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    cookie = t.next;
    t.next = t.next >= 0x3FFFFFFF ? 1 : t.next + 1;
    t.entries.push_back({cookie, object});
    if (t.entries.size() > kMaxWaiting) {
      dropped = t.entries.front().object;
      t.entries.pop_front();
    }
  }
  // Released outside the lock: the object's release may hand out others.
  if (dropped) dropped->Release();
  return cookie;
}

HRESULT ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  *ppvObject = nullptr;
  if (lResult <= 0) return E_INVALIDARG;
  LPUNKNOWN object = nullptr;
  {
    WaitingTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    for (auto it = t.entries.begin(); it != t.entries.end(); ++it) {
      if (it->cookie != lResult) continue;
      object = it->object;
      t.entries.erase(it);
      break;
    }
  }
  if (!object) return E_INVALIDARG;
  HRESULT hr = object->QueryInterface(riid, ppvObject);
  object->Release();
  return hr;
}

HRESULT AccessibleObjectFromWindow(HWND hwnd, DWORD dwObjectID, REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  *ppvObject = nullptr;
  auto isWindow = User32Entry<IsWindowFn>("IsWindow");
  auto sendMessage = User32Entry<SendMessageWFn>("SendMessageW");
  if (!isWindow || !sendMessage || !hwnd || !isWindow(hwnd)) return E_FAIL;
  LRESULT answer = sendMessage(hwnd, kWmGetObject, 0, static_cast<LPARAM>(static_cast<LONG>(dwObjectID)));
  if (answer <= 0) return E_FAIL;
  return ObjectFromLresult(answer, riid, 0, ppvObject);
}

PLATFORM_EXPORT("oleacc.dll", "LresultFromObject", &LresultFromObject);
PLATFORM_EXPORT("oleacc.dll", "ObjectFromLresult", &ObjectFromLresult);
PLATFORM_EXPORT("oleacc.dll", "AccessibleObjectFromWindow", &AccessibleObjectFromWindow);
