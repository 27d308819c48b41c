// The in-process controls this platform ships in place of the system's: a
// common base that is a dispatch object with a child window, and the class
// ids they answer to.
#pragma once

#include <map>

#include "platform/afx/afx_olectl.h"
#include "platform/com/object.h"

namespace platform {

inline constexpr CLSID CLSID_MovieStandIn = com::ParseGuid("{D27CDB6E-AE6D-11CF-96B8-444553540000}");
inline constexpr CLSID CLSID_HtmlViewStandIn = com::ParseGuid("{8856F961-340A-11D0-A96B-00C04FD705A2}");

// A control object with one window. Subclasses answer Invoke and paint; the
// base keeps the window and a table of plain stored properties.
class StandInControl : public com::ComObject<IDispatch, IAfxControlWindow> {
 public:
  HRESULT STDMETHODCALLTYPE CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                                const BYTE* persist, UINT persistSize, HWND* phwnd) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;

  HWND Window() const { return m_hwnd; }

 protected:
  ~StandInControl() override;
  // The window class (registered on first use) this control's window uses.
  virtual const char16_t* ClassName() const = 0;
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  virtual void OnCreated(const BYTE* persist, UINT persistSize) { (void)persist; (void)persistSize; }
  // Name to dispatch id table for GetIDsOfNames.
  virtual DISPID IdOfName(std::u16string_view name) const { (void)name; return DISPID_UNKNOWN; }

  // Stored property access for Invoke implementations.
  HRESULT PutStored(DISPID id, DISPPARAMS* params);
  HRESULT GetStored(DISPID id, VARIANT* result);

  HWND m_hwnd = nullptr;
  std::map<DISPID, VARIANT> m_props;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

// The first argument of a call coerced to a type, or an error.
HRESULT StandInArgument(DISPPARAMS* params, UINT index, VARTYPE vt, VARIANT* out);

}  // namespace platform
