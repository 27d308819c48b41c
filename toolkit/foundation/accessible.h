// A second base that lets a toolkit object answer accessibility clients:
// it carries an IAccessible whose members forward to virtual operations of
// the object (by default E_NOTIMPL), and reaches oleacc.dll and user32's
// NotifyWinEvent only when first needed, so that the program runs where
// they are missing. Command bars, controls and the docking panes derive
// from it and override what they support.
#pragma once

#include "platform/access/oleacc.h"
#include "platform/afx/afx_win.h"

class CKTAccessible {
 public:
  CKTAccessible() = default;
  // Frees oleacc.dll when this object loaded it.
  virtual ~CKTAccessible();
  CKTAccessible(const CKTAccessible&) = delete;
  CKTAccessible& operator=(const CKTAccessible&) = delete;

  // One per IAccessible member, in the interface's order, with its
  // arguments; E_NOTIMPL unless overridden (get_accFocus and
  // get_accSelection: S_FALSE, nothing has the focus or is selected).
  virtual HRESULT get_accParent(IDispatch** ppdispParent);
  virtual HRESULT get_accChildCount(LONG* pcountChildren);
  virtual HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild);
  virtual HRESULT get_accName(VARIANT varChild, BSTR* pszName);
  virtual HRESULT get_accValue(VARIANT varChild, BSTR* pszValue);
  virtual HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription);
  virtual HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole);
  virtual HRESULT get_accState(VARIANT varChild, VARIANT* pvarState);
  virtual HRESULT get_accHelp(VARIANT varChild, BSTR* pszHelp);
  virtual HRESULT get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic);
  virtual HRESULT get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut);
  virtual HRESULT get_accFocus(VARIANT* pvarChild);
  virtual HRESULT get_accSelection(VARIANT* pvarChildren);
  virtual HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction);
  virtual HRESULT accSelect(LONG flagsSelect, VARIANT varChild);
  virtual HRESULT accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild);
  virtual HRESULT accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt);
  virtual HRESULT accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild);
  virtual HRESULT accDoDefaultAction(VARIANT varChild);
  virtual HRESULT put_accName(VARIANT varChild, BSTR szName);
  virtual HRESULT put_accValue(VARIANT varChild, BSTR szValue);
  // The command target that owns the reference count and the interface map
  // of the object; a class that exposes the interface returns itself.
  virtual CCmdTarget* GetCmdTarget();

  // NotifyWinEvent of user32, when it has one.
  void NotifyWinEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild);
  // oleacc's functions; E_FAIL when the library or the function is missing.
  HRESULT AccessibleObjectFromWindow(HWND hWnd, DWORD dwId, REFIID riid, void** ppvObject);
  LRESULT LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk);

  // The child number a client's VARIANT names: 0 for none (the object
  // itself), the value of a 16- or 32-bit integer (also by reference, also
  // inside a VARIANT by reference), -1 for anything else.
  static LONG GetChildIndex(VARIANT* pvarChild);

  // The embedded interface; QueryInterface, AddRef and Release go to the
  // command target.
  class XAccessible : public IAccessible {
   public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* pcountChildren) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flagsSelect, VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                          VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT varChild, BSTR szName) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT varChild, BSTR szValue) override;

   private:
    CKTAccessible* Owner();
  } m_xAccessible;

 private:
  typedef void(WINAPI* NotifyWinEventFn)(DWORD, HWND, LONG, LONG);
  typedef LRESULT(WINAPI* LresultFromObjectFn)(REFIID, WPARAM, LPUNKNOWN);
  typedef HRESULT(WINAPI* AccessibleObjectFromWindowFn)(HWND, DWORD, REFIID, void**);
  // Loads oleacc.dll and looks up one of its functions on first need.
  BOOL LoadOleAcc(FARPROC* ppfn, LPCSTR lpszName);

  NotifyWinEventFn m_notifyWinEvent = nullptr;
  LresultFromObjectFn m_lresultFromObject = nullptr;
  AccessibleObjectFromWindowFn m_accessibleObjectFromWindow = nullptr;
  HMODULE m_userLibrary = nullptr;           // INVALID_HANDLE: NotifyWinEvent is missing
  HMODULE m_accessibilityLibrary = nullptr;  // INVALID_HANDLE: oleacc or a function is missing
};
