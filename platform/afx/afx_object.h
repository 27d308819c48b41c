// CObject and run-time classes: the root of the class library. Each class
// that declares itself dynamic carries a CRuntimeClass record (name, size,
// schema, factory, base) reachable through RUNTIME_CLASS; serialisable classes
// are entered in a process-wide class list so archives can re-create them by
// name.
#pragma once

#include "platform/afx/afx_debug.h"
#include "platform/base/wintypes.h"

class CObject;
class CArchive;
class CDumpContext;
struct AFX_CLASSINIT;

// Schema flag of a class whose Serialize reads several stored versions: the
// archive accepts any stored schema and hands it to Serialize through
// CArchive::GetObjectSchema.
#define VERSIONABLE_SCHEMA (0x80000000)

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                        // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();       // null: not dynamically creatable
  CRuntimeClass* m_pBaseClass;
  const AFX_CLASSINIT* m_pClassInit;

  CObject* CreateObject();
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // Look-up over the class list (classes entered by AfxClassInit, which
  // IMPLEMENT_SERIAL does); null when no class of that name is known.
  static CRuntimeClass* FromName(LPCSTR lpszClassName);
  static CRuntimeClass* FromName(LPCWSTR lpszClassName);
  static CObject* CreateObject(LPCSTR lpszClassName);
  static CObject* CreateObject(LPCWSTR lpszClassName);

  // Class tag body in archives: schema WORD, name length WORD, name bytes.
  void Store(CArchive& ar) const;
  static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Enters a class in the class list. Safe from static initialisers in any
// order; entering a class twice keeps one entry.
void AfxClassInit(CRuntimeClass* pNewClass);
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) { AfxClassInit(pNewClass); }
};

// Calls fn for every class in the list, most recently entered first.
void AfxDoForAllClasses(void (*pfn)(const CRuntimeClass* pClass, void* pContext), void* pContext);

class CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;

 protected:
  CObject() = default;

 public:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  BOOL IsSerializable() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

  static CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass() { return &classCObject; }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
#define _RUNTIME_CLASS(class_name) RUNTIME_CLASS(class_name)

#define DECLARE_DYNAMIC(class_name)                                     \
 public:                                                                \
  static CRuntimeClass class##class_name;                               \
  static CRuntimeClass* GetThisClass() { return &class##class_name; }   \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew, class_init)   \
  CRuntimeClass class_name::class##class_name = {                                        \
      #class_name, (int)sizeof(class_name), wSchema, pfnNew, RUNTIME_CLASS(base_class_name), \
      class_init};                                                                       \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)              \
  CObject* class_name::CreateObject() { return new class_name; }      \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject, nullptr)

// The operator>> reads an object of the class (or a derived one) back.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
  CObject* class_name::CreateObject() { return new class_name; }                                   \
  extern AFX_CLASSINIT _init_##class_name;                                                         \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject,           \
                         &_init_##class_name)                                                      \
  AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                                     \
  [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                         \
    pOb = static_cast<class_name*>(AfxReadObjectFromArchive(ar, RUNTIME_CLASS(class_name)));       \
    return ar;                                                                                     \
  }

// Reads an object of the required class from an archive (CArchive::ReadObject);
// here so IMPLEMENT_SERIAL needs only this header.
CObject* AfxReadObjectFromArchive(CArchive& ar, const CRuntimeClass* pClassRefRequested);

// Checked casts: DYNAMIC_DOWNCAST yields null when the object is not of the
// class; STATIC_DOWNCAST asserts it is.
CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxStaticDownCast(RUNTIME_CLASS(class_name), (object))))

// Debug dump target of CObject::Dump; writes into the trace output.
class CDumpContext {
 public:
  CDumpContext() = default;
  int GetDepth() const { return m_nDepth; }
  void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }
  CDumpContext& operator<<(LPCSTR lpsz);
  CDumpContext& operator<<(const void* lp);
  CDumpContext& operator<<(const CObject* pOb);
  CDumpContext& operator<<(const CObject& ob);
  CDumpContext& operator<<(int n);
  CDumpContext& operator<<(UINT n);
  CDumpContext& operator<<(LONGLONG n);
  CDumpContext& operator<<(ULONGLONG n);
  CDumpContext& operator<<(double d);
  void HexDump(LPCSTR lpszLine, BYTE* pby, int nBytes, int nWidth);
  void Flush() {}

 private:
  int m_nDepth = 0;
};
extern CDumpContext afxDump;
