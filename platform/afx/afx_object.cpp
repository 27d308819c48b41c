/*
 * Implements run-time class information, creation of objects by class name and diagnostic dumps.
 * AfxClassInit enters class records in one mutex-guarded list; FromName searches it, and
 * CreateObject calls the function stored in the record found. Type checks don't use the list: they
 * follow the base-class pointers from an object's own record. Dump output goes through
 * CDumpContext to platform::EmitTrace.
 */
#include "platform/afx/afx_object.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"

namespace {

// The class list: created on first use and never destroyed, so static
// initialisers of any unit may enter classes and static destructors may
// still look them up.
struct ClassList {
  std::mutex lock;
  std::vector<CRuntimeClass*> classes;  // in order of entry
};

// The static local makes the first call create the list exactly once, even when several threads
// arrive together.
ClassList& Classes() {
  static ClassList* list = new ClassList;
  return *list;
}

}  // namespace

// The root of every base-class walk: its null base pointer ends the loop in IsDerivedFrom. The
// schema 0xFFFF is the mark by which IsSerializable answers no.
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext& dc) const {
  dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() {
  if (m_pfnCreateObject == nullptr) {
    TRACE("Error: Trying to create object which is not DECLARE_DYNCREATE or DECLARE_SERIAL: %s.\n",
          m_lpszClassName);
    return nullptr;
  }
  try {
    return (*m_pfnCreateObject)();
  } catch (...) {
    // A failing constructor makes creation fail rather than unwind callers
    // that only test for null.
    return nullptr;
  }
}

// The walk starts at this class itself, so a class counts as derived from itself. Records are
// compared by address, not by name.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  if (pBaseClass == nullptr) return FALSE;
  for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
    if (p == pBaseClass) return TRUE;
  return FALSE;
}

// Entering the same record again changes nothing, but two records with the same name are both
// kept.
void AfxClassInit(CRuntimeClass* pNewClass) {
  if (pNewClass == nullptr) return;
  ClassList& list = Classes();
  std::lock_guard<std::mutex> g(list.lock);
  for (CRuntimeClass* p : list.classes)
    if (p == pNewClass) return;
  list.classes.push_back(pNewClass);
}

// The callback runs on a copy, without the lock. It may therefore enter or look up classes, which
// would otherwise deadlock on the non-recursive mutex; a class entered meanwhile is not visited.
// The order is newest first.
void AfxDoForAllClasses(void (*pfn)(const CRuntimeClass*, void*), void* pContext) {
  std::vector<CRuntimeClass*> snapshot;
  {
    ClassList& list = Classes();
    std::lock_guard<std::mutex> g(list.lock);
    snapshot = list.classes;
  }
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) pfn(*it, pContext);
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (lpszClassName == nullptr) return nullptr;
  ClassList& list = Classes();
  std::lock_guard<std::mutex> g(list.lock);
  // Newest first: a class entered later under a used name shadows the older.
  for (auto it = list.classes.rbegin(); it != list.classes.rend(); ++it)
    if (strcmp((*it)->m_lpszClassName, lpszClassName) == 0) return *it;
  return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName) {
  if (lpszClassName == nullptr) return nullptr;
  // Class names are stored as narrow strings, so the wide name is converted to GBK and then
  // compared byte for byte.
  std::string name = platform::Utf16ToGbk(lpszClassName);
  return FromName(name.c_str());
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* pClass = FromName(lpszClassName);
  if (pClass == nullptr) {
    TRACE("Warning: Cannot find %s CRuntimeClass.  Class not defined.\n", lpszClassName ? lpszClassName : "");
    return nullptr;
  }
  return pClass->CreateObject();
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
  CRuntimeClass* pClass = FromName(lpszClassName);
  return pClass ? pClass->CreateObject() : nullptr;
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
  // A null object or a null class gives null, the latter because IsDerivedFrom answers FALSE for
  // it.
  if (pObject != nullptr && pObject->IsKindOf(pClass)) return pObject;
  return nullptr;
}

CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject) {
  ASSERT(pObject == nullptr || pObject->IsKindOf(pClass));
  (void)pClass;
  return pObject;
}

// ---- CDumpContext

CDumpContext afxDump;

namespace {
// The attribute lets the compiler check the arguments against the format string.
CDumpContext& Emit(CDumpContext& dc, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
CDumpContext& Emit(CDumpContext& dc, const char* fmt, ...) {
  char buf[128];
  va_list args;
  va_start(args, fmt);
  // Longer output is cut to 127 characters plus the terminator; a double such as 1e300 printed
  // with %f reaches this limit.
  vsnprintf(buf, sizeof(buf), fmt, args);
  va_end(args);
  platform::EmitTrace(buf);
  return dc;
}
}  // namespace

CDumpContext& CDumpContext::operator<<(LPCSTR lpsz) {
  platform::EmitTrace(lpsz ? lpsz : "(NULL)");
  return *this;
}
CDumpContext& CDumpContext::operator<<(const void* lp) { return Emit(*this, "$%p", lp); }
CDumpContext& CDumpContext::operator<<(const CObject* pOb) {
  if (pOb == nullptr) return *this << "NULL";
  // Dump writes back into this same context, so nested objects appear in sequence.
  pOb->Dump(*this);
  return *this;
}
CDumpContext& CDumpContext::operator<<(const CObject& ob) { return *this << &ob; }
CDumpContext& CDumpContext::operator<<(int n) { return Emit(*this, "%d", n); }
CDumpContext& CDumpContext::operator<<(UINT n) { return Emit(*this, "%u", n); }
// The cast makes the argument fit %lld whatever type LONGLONG stands for.
CDumpContext& CDumpContext::operator<<(LONGLONG n) { return Emit(*this, "%lld", (long long)n); }
CDumpContext& CDumpContext::operator<<(ULONGLONG n) { return Emit(*this, "%llu", (unsigned long long)n); }
CDumpContext& CDumpContext::operator<<(double d) { return Emit(*this, "%f", d); }

void CDumpContext::HexDump(LPCSTR lpszLine, BYTE* pby, int nBytes, int nWidth) {
  // Also keeps the modulo below from dividing by zero.
  if (nWidth <= 0) nWidth = 16;
  for (int i = 0; i < nBytes; ++i) {
    // Starts a line every nWidth bytes: with 20 bytes and a width of 16 the prefix is written at i
    // = 0 and i = 16, and only the second is preceded by a line break.
    if (i % nWidth == 0) *this << (i ? "\n" : "") << (lpszLine ? lpszLine : "");
    Emit(*this, " %02X", pby[i]);
  }
  *this << "\n";
}
