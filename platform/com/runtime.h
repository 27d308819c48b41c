// The object run time: per-thread initialisation, the process-wide registry
// of in-process classes (each library registers its own), object creation,
// task memory and the running-object helpers.
#pragma once

#include <functional>

#include "platform/com/unknown.h"

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1
#define REGCLS_MULTI_SEPARATE 2
#define REGCLS_SUSPENDED 4

HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize();
HRESULT OleInitialize(LPVOID pvReserved);
void OleUninitialize();

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);
HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                              LPDWORD lpdwRegister);
HRESULT CoRevokeClassObject(DWORD dwRegister);
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);  // CoTaskMemFree the text

LPVOID CoTaskMemAlloc(SIZE_T cb);
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
void CoTaskMemFree(LPVOID pv);

// S_OK for a live object: every registered object runs once created.
HRESULT OleRun(LPUNKNOWN pUnknown);

namespace platform::com {

// Creates an instance of a class: the outer unknown (aggregation) and the
// requested interface, answering as IClassFactory::CreateInstance does.
using ClassCreator = std::function<HRESULT(IUnknown* outer, REFIID riid, void** ppv)>;

// Registers an in-process class under its CLSID and, when progid is not
// empty, its programmatic identifier (ASCII, e.g. "Company.Thing" and the
// versioned "Company.Thing.1" through a second call to RegisterProgId).
// A later registration of the same CLSID replaces the earlier one.
void RegisterClassFactory(REFCLSID clsid, const char* progid, ClassCreator creator);
void RegisterProgId(const char* progid, REFCLSID clsid);
void UnregisterClassFactory(REFCLSID clsid);

// Whether CoInitialize(Ex) is in effect on the calling thread.
bool IsInitializedOnThread();

}  // namespace platform::com
