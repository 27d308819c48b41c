// CCmdTarget: the base of every object that receives commands (windows,
// documents, the application). It owns the message-map look-up for commands
// (OnCmdMsg), the wait cursor, and the COM side the library gives its
// objects: a reference count with OnFinalRelease, interface maps answering
// QueryInterface, and an IDispatch once automation is enabled.
#pragma once

#include "platform/afx/afx_object.h"
#include "platform/afx/afx_msgmap.h"
#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"

// Filled by OnCmdMsg instead of running the handler, so a caller can learn
// whether (and where) a command has a handler.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

// The pExtra of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// ---- Interface maps ------------------------------------------------------------------
struct AFX_INTERFACEMAP_ENTRY {
  const void* piid;  // const IID*; null: end of table (or an aggregate marker)
  size_t nOffset;    // offset of the nested interface object in the class
};
struct AFX_INTERFACEMAP {
  const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
  const AFX_INTERFACEMAP_ENTRY* pEntry;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  ~CCmdTarget() override;

  // Routes a command, an update request (CN_UPDATE_COMMAND_UI with a CCmdUI
  // in pExtra) or a notification (MAKELONG(code, WM_NOTIFY), AFX_NOTIFY in
  // pExtra) through this object's message map. With pHandlerInfo it only
  // reports the handler found and runs nothing. TRUE when handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The hourglass while a long operation runs; nesting counts.
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // ---- COM ----
  void EnableAutomation();
  // This object's IDispatch (null unless automation is enabled).
  LPDISPATCH GetIDispatch(BOOL bAddRef);
  static CCmdTarget* FromIDispatch(LPDISPATCH lpDispatch);
  BOOL IsResultExpected() { return m_bResultExpected; }

  DWORD InternalQueryInterface(const void* iid, LPVOID* ppvObj);
  DWORD InternalAddRef();
  DWORD InternalRelease();
  DWORD ExternalQueryInterface(const void* iid, LPVOID* ppvObj);
  DWORD ExternalAddRef();
  DWORD ExternalRelease();
  LPUNKNOWN GetControllingUnknown();
  // The interface for iid from the interface maps (no AddRef), or null.
  LPUNKNOWN GetInterface(const void* iid);
  LPUNKNOWN QueryAggregates(const void* iid) { (void)iid; return nullptr; }

  // Called when the last reference goes: deletes the object.
  virtual void OnFinalRelease();
  virtual BOOL IsInvokeAllowed(DISPID dispid);
  virtual BOOL OnCreateAggregates() { return TRUE; }
  virtual LPUNKNOWN GetInterfaceHook(const void* iid) { (void)iid; return nullptr; }

  // The reference count (starts at 1) and the outer object when aggregated.
  LONG m_dwRef = 1;
  LPUNKNOWN m_pOuterUnknown = nullptr;
  DWORD_PTR m_xInnerUnknown = 0;
  BOOL m_bResultExpected = TRUE;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_INTERFACEMAP* GetThisInterfaceMap();
  virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;

 public:
  // The nested IDispatch of an automation-enabled object.
  class XDispatch : public IDispatch {
   public:
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(QueryInterface)(REFIID iid, void** ppvObj) override;
    STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override;
    STDMETHOD(GetTypeInfo)(UINT itinfo, LCID lcid, ITypeInfo** pptinfo) override;
    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgdispid) override;
    STDMETHOD(Invoke)(DISPID dispid, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pdispparams,
                      VARIANT* pvarResult, EXCEPINFO* pexcepinfo, UINT* puArgErr) override;
    DWORD_PTR m_vtbl = 0;  // non-zero once enabled
  } m_xDispatch;

 private:
  friend class XDispatch;
  friend struct AfxCmdTargetAccess;
};

// ---- Interface-map macros ------------------------------------------------------------
// Offsets of nested interface objects: the classes are not standard-layout,
// but the nested members sit at fixed offsets in single-inheritance chains.
#define AFX_NESTED_OFFSET_(theClass, member)                         \
  ([]() -> size_t {                                                  \
    _Pragma("GCC diagnostic push")                                   \
    _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")         \
    return offsetof(theClass, member);                               \
    _Pragma("GCC diagnostic pop")                                    \
  }())

#define DECLARE_INTERFACE_MAP()                                    \
 protected:                                                        \
  static const AFX_INTERFACEMAP* GetThisInterfaceMap();            \
  const AFX_INTERFACEMAP* GetInterfaceMap() const override;        \
                                                                   \
 private:

#define BEGIN_INTERFACE_MAP(theClass, theBase)                                                   \
  const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); }    \
  const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap() {                                      \
    [[maybe_unused]] typedef theClass ThisClass;                                                 \
    typedef theBase TheBaseClass;                                                                \
    static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {

#define INTERFACE_PART(theClass, iid, localClass) \
  {&(iid), AFX_NESTED_OFFSET_(theClass, m_x##localClass)},

#define END_INTERFACE_MAP()                                                                      \
  {nullptr, (size_t)-1}};                                                                        \
  static const AFX_INTERFACEMAP interfaceMap = {&TheBaseClass::GetThisInterfaceMap,              \
                                                &_interfaceEntries[0]};                          \
  return &interfaceMap;                                                                          \
  }

// A nested class implementing one interface for its outer object; its
// IUnknown methods forward to the outer object's External* functions.
#define BEGIN_INTERFACE_PART(localClass, baseClass)                    \
  class X##localClass : public baseClass {                             \
   public:                                                             \
    STDMETHOD_(ULONG, AddRef)() override;                              \
    STDMETHOD_(ULONG, Release)() override;                             \
    STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override;

#define END_INTERFACE_PART(localClass) \
  } m_x##localClass;                   \
  friend class X##localClass;

// Inside a nested-class method: pThis is the outer object.
#define METHOD_PROLOGUE(theClass, localClass)                                              \
  theClass* pThis = reinterpret_cast<theClass*>(reinterpret_cast<BYTE*>(this) -            \
                                                AFX_NESTED_OFFSET_(theClass, m_x##localClass)); \
  (void)pThis;
#define METHOD_PROLOGUE_EX(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)
#define METHOD_PROLOGUE_EX_(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)

// Dispatch maps: the automation helper fills these in; a class without
// entries answers no names.
#define DECLARE_DISPATCH_MAP()
#define DECLARE_OLECREATE(class_name)
