// The web browser control's interfaces: its automation interface, the
// document and element objects a host reads and fills, the embedding
// interfaces through which a host gives the control its site, and the
// host's document-handler interface the control asks for its flags.
//
// Interfaces a host implements (the client site, the document handler) are
// declared whole. Interfaces the platform's browser implements for its hosts
// (the automation interface, the object, the document and its elements)
// hold only the members that browser offers, in the order the system's
// declarations give them; a member not declared here is not offered.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/ole_dragdrop.h"

struct MSG;
// The window manager's accelerator function is a macro for its narrow form;
// the handler's member below is named through the same macro, so it is one
// name wherever both are seen.
#ifndef TranslateAccelerator
#define TranslateAccelerator TranslateAcceleratorA
#endif
// Interfaces named in signatures that nothing here offers.
struct IMoniker;
struct IOleContainer;
struct IOleInPlaceActiveObject;
struct IOleCommandTarget;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;

// ---- Embedding: the container's site and the embedded object

struct IOleClientSite : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SaveObject() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) = 0;
  virtual HRESULT STDMETHODCALLTYPE ShowObject() = 0;
  virtual HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL fShow) = 0;
  virtual HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() = 0;

 protected:
  ~IOleClientSite() = default;
};
typedef IOleClientSite* LPOLECLIENTSITE;
DECLARE_UUIDOF(IOleClientSite, "00000118-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleClientSite = uuidof<IOleClientSite>();

struct IOleObject : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppClientSite) = 0;

 protected:
  ~IOleObject() = default;
};
typedef IOleObject* LPOLEOBJECT;
DECLARE_UUIDOF(IOleObject, "00000112-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleObject = uuidof<IOleObject>();

// ---- The host's document handler

// DOCHOSTUIINFO flags.
#define DOCHOSTUIFLAG_DIALOG 0x00000001
#define DOCHOSTUIFLAG_DISABLE_HELP_MENU 0x00000002
#define DOCHOSTUIFLAG_NO3DBORDER 0x00000004
#define DOCHOSTUIFLAG_SCROLL_NO 0x00000008
#define DOCHOSTUIFLAG_THEME 0x00040000
// DOCHOSTUIINFO double-click actions.
#define DOCHOSTUIDBLCLK_DEFAULT 0

struct DOCHOSTUIINFO {
  ULONG cbSize;
  DWORD dwFlags;
  DWORD dwDoubleClick;
  OLECHAR* pchHostCss;
  OLECHAR* pchHostNS;
};

struct IDocHostUIHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved,
                                                    IDispatch* pdispReserved) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* pInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject,
                                           IOleCommandTarget* pCommandTarget, IOleInPlaceFrame* pFrame,
                                           IOleInPlaceUIWindow* pDoc) = 0;
  virtual HRESULT STDMETHODCALLTYPE HideUI() = 0;
  virtual HRESULT STDMETHODCALLTYPE UpdateUI() = 0;
  virtual HRESULT STDMETHODCALLTYPE EnableModeless(BOOL fEnable) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL fActivate) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL fActivate) = 0;
  virtual HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow,
                                                 BOOL fRameWindow) = 0;
  virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** ppDispatch) = 0;
  virtual HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD dwTranslate, LPOLESTR pchURLIn, LPOLESTR* ppchURLOut) = 0;
  virtual HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) = 0;

 protected:
  ~IDocHostUIHandler() = default;
};
DECLARE_UUIDOF(IDocHostUIHandler, "BD3F23C0-D43E-11CF-893B-00AA00BDCE1A");
inline constexpr IID IID_IDocHostUIHandler = uuidof<IDocHostUIHandler>();

// ---- The document and its elements

// The body element: its content as HTML.
struct IHTMLElement : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE put_innerHTML(BSTR v) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_innerHTML(BSTR* p) = 0;

 protected:
  ~IHTMLElement() = default;
};
DECLARE_UUIDOF(IHTMLElement, "3050F1FF-98B5-11CF-BB82-00AA00BDCE0B");
inline constexpr IID IID_IHTMLElement = uuidof<IHTMLElement>();

// The element's extent: the content's height, and its width or the visible
// width where the content is narrower.
struct IHTMLElement2 : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_scrollHeight(LONG* p) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_scrollWidth(LONG* p) = 0;

 protected:
  ~IHTMLElement2() = default;
};
DECLARE_UUIDOF(IHTMLElement2, "3050F434-98B5-11CF-BB82-00AA00BDCE0B");
inline constexpr IID IID_IHTMLElement2 = uuidof<IHTMLElement2>();

struct IHTMLDocument2 : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_body(IHTMLElement** p) = 0;

 protected:
  ~IHTMLDocument2() = default;
};
DECLARE_UUIDOF(IHTMLDocument2, "332C4425-26CB-11D0-B483-00C04FD90119");
inline constexpr IID IID_IHTMLDocument2 = uuidof<IHTMLDocument2>();

// ---- The browser's automation interface

enum READYSTATE {
  READYSTATE_UNINITIALIZED = 0,
  READYSTATE_LOADING = 1,
  READYSTATE_LOADED = 2,
  READYSTATE_INTERACTIVE = 3,
  READYSTATE_COMPLETE = 4
};

struct IWebBrowser2 : IDispatch {
  // Shows the page at URL: a file (a path or a "file:" URL, relative ones
  // against the program's folder) or "about:" followed by the page's HTML.
  // The four optional arguments may be null.
  virtual HRESULT STDMETHODCALLTYPE Navigate(BSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                                             VARIANT* Headers) = 0;
  // The shown page's document (IHTMLDocument2 through its IDispatch).
  virtual HRESULT STDMETHODCALLTYPE get_Document(IDispatch** ppDisp) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* LocationURL) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL* pBool) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE* plReadyState) = 0;

 protected:
  ~IWebBrowser2() = default;
};
DECLARE_UUIDOF(IWebBrowser2, "D30C1661-CDAF-11D0-8A3E-00C04FC9E26E");
inline constexpr IID IID_IWebBrowser2 = uuidof<IWebBrowser2>();
