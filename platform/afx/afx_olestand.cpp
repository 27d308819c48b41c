// The stand-in controls' common base: the window (which holds a reference to
// its object while it lives) and stored properties.
#include "platform/afx/afx_olestand.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/user/user.h"

namespace platform {

// Gives a dispatch object one child window and a table of property values keyed by dispatch id.
// CreateControlWindow makes the window; Proc ties it to the object at WM_NCCREATE, passes messages
// to the virtual WindowProc and cuts the tie at WM_NCDESTROY. The window's reference keeps the
// object alive while the window exists. Derived controls call PutStored and GetStored from Invoke,
// and the values still stored are cleared at the end.
StandInControl::~StandInControl() {
  for (auto& [id, v] : m_props) ::VariantClear(&v);
}

HRESULT StandInControl::CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                            const BYTE* persist, UINT persistSize, HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  *phwnd = nullptr;
  if (m_hwnd) return E_UNEXPECTED;  // one window per object
  static std::mutex* lock = new std::mutex;
  static std::set<std::u16string>* registered = new std::set<std::u16string>;
  {
    std::lock_guard<std::mutex> guard(*lock);
    // insert reports true only for a new name, so each class is registered once. The lock covers
    // the registration too, so another thread can't get ahead of it.
    if (registered->insert(ClassName()).second) {
      WNDCLASSW wc{};
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = &StandInControl::Proc;
      wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
      wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
      wc.lpszClassName = ClassName();
      ::RegisterClassW(&wc);
    }
  }
  // Proc sets m_hwnd during this call, so messages sent before it returns already find it.
  HWND hwnd = ::CreateWindowExW(0, ClassName(), u"", style | WS_CHILD, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, this);
  if (!hwnd) return E_FAIL;
  OnCreated(persist, persistSize);
  *phwnd = hwnd;
  return S_OK;
}

LRESULT CALLBACK StandInControl::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<StandInControl*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    self = static_cast<StandInControl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->m_hwnd = hwnd;
    self->AddRef();  // the window keeps its object
  }
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE and have no object yet.
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    LRESULT r = self->WindowProc(msg, wp, lp);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->m_hwnd = nullptr;
    AfxOnControlWindowDestroyed(hwnd);
    // Comes last because it may delete the object.
    self->Release();
    return r;
  }
  return self->WindowProc(msg, wp, lp);
}

LRESULT StandInControl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  return ::DefWindowProcW(m_hwnd, msg, wp, lp);
}

HRESULT StandInControl::GetTypeInfoCount(UINT* pctinfo) {
  if (!pctinfo) return E_POINTER;
  *pctinfo = 0;
  return S_OK;
}

HRESULT StandInControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    // Only the first entry, the member name, is looked up; further entries are argument names and
    // make the call answer DISP_E_UNKNOWNNAME.
    ids[i] = i == 0 && names[i] ? IdOfName(names[i]) : DISPID_UNKNOWN;
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT StandInControl::PutStored(DISPID id, DISPPARAMS* params) {
  if (!params || params->cArgs < 1) return DISP_E_BADPARAMCOUNT;
  VARIANT copy;
  ::VariantInit(&copy);
  const VARIANT& src = params->rgvarg[0];
  // Copying to a temporary first keeps the old value if the copy fails. VariantCopyInd also
  // follows by-reference arguments, so no pointer to the caller's variable is stored.
  HRESULT hr = ::VariantCopyInd(&copy, &src);
  if (FAILED(hr)) return hr;
  VARIANT& slot = m_props[id];
  ::VariantClear(&slot);
  // The slot takes over what copy owns, so copy is not cleared.
  slot = copy;
  return S_OK;
}

HRESULT StandInControl::GetStored(DISPID id, VARIANT* result) {
  if (!result) return S_OK;
  auto it = m_props.find(id);
  if (it == m_props.end()) {
    ::VariantInit(result);
    return S_OK;
  }
  return ::VariantCopy(result, &it->second);
}

HRESULT StandInArgument(DISPPARAMS* params, UINT index, VARTYPE vt, VARIANT* out) {
  ::VariantInit(out);
  // With three arguments, index 0 reads rgvarg[2] and index 2 reads rgvarg[0]; index 3 is refused
  // here, before the subtraction could wrap.
  if (!params || index >= params->cArgs) return DISP_E_PARAMNOTFOUND;
  // Arguments arrive last to first.
  const VARIANT& v = params->rgvarg[params->cArgs - 1 - index];
  return ::VariantChangeType(out, &v, 0, vt);
}

}  // namespace platform
