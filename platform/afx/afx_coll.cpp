/*
 * Gives the ready-made collections their run-time classes and their Serialize functions. Arrays
 * and lists of values, strings and objects pass straight to their template base, while the void
 * pointer and UINT collections call only CObject::Serialize. The serialisable maps share
 * SerializeMap, which uses one layout for both directions.
 */
#include "platform/afx/afx_coll.h"

// Each macro must match the DECLARE_ form chosen for the class in the header; the last argument of
// IMPLEMENT_SERIAL is the schema number.
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

// Arrays of plain values store their bytes after the count; the template's
// Serialize does exactly that.
void CByteArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CWordArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CDWordArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CObArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CStringArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CObList::Serialize(CArchive& ar) { CList::Serialize(ar); }
void CStringList::Serialize(CArchive& ar) { CList::Serialize(ar); }

// Pointer and UINT collections are not serialisable: their values mean
// nothing in another process (and UINT had no fixed size).
void CUIntArray::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CPtrArray::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CPtrList::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapStringToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapPtrToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapPtrToWord::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapWordToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }

namespace {

// Count, then key and value of each entry in walking order; loading adds
// the entries with SetAt.
template <class MAP, class KEY, class VALUE>
void SerializeMap(MAP& map, CArchive& ar) {
  if (ar.IsStoring()) {
    // Two entries are written as count 2, key, value, key, value; loading must read in exactly
    // this order.
    ar.WriteCount((DWORD_PTR)map.GetCount());
    for (auto* p = map.PGetFirstAssoc(); p != nullptr; p = map.PGetNextAssoc(p)) {
      // The key is copied because SerializeElements takes a pointer to a plain KEY; the entry's
      // own key must not change while it sits in its hash chain.
      KEY key = p->key;
      SerializeElements<KEY>(ar, &key, 1);
      SerializeElements<VALUE>(ar, &p->value, 1);
    }
  } else {
    DWORD_PTR n = ar.ReadCount();
    // The map is not emptied first: loaded entries join those present, and an equal key gets the
    // loaded value. A count of zero skips the loop.
    while (n--) {
      KEY key{};
      VALUE value{};
      SerializeElements<KEY>(ar, &key, 1);
      SerializeElements<VALUE>(ar, &value, 1);
      map.SetAt(key, value);
    }
  }
}

}  // namespace

void CMapStringToOb::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  // The key type is CString, not the LPCSTR argument type, because loading needs an object that
  // owns the text.
  SerializeMap<CMapStringToOb, CString, CObject*>(*this, ar);
}

void CMapStringToString::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  SerializeMap<CMapStringToString, CString, CString>(*this, ar);
}

void CMapWordToOb::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  SerializeMap<CMapWordToOb, WORD, CObject*>(*this, ar);
}
