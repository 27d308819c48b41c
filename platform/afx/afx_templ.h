// The class library's collection templates: CArray (a growable array),
// CList (a doubly linked list walked with POSITIONs) and CMap (a hash table
// with chained buckets), the typed-pointer wrappers over the pointer
// collections, and the element helpers they call (SerializeElements,
// CompareElements, HashKey), which a program may specialise for its types.
// Elements are real C++ objects: constructed, moved and destroyed properly.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/afx/afx_archive.h"
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_object.h"
#include "platform/base/cstring.h"

// An opaque iteration position: a pointer to a node, or null at the end.
struct AfxPositionTag;
typedef AfxPositionTag* POSITION;
// Marks a map walk that has not begun. It differs from null, which means the end, so
// GetStartPosition need not search for the first entry; NextOf resolves it. CList rejects it as a
// position.
#define BEFORE_START_POSITION ((POSITION)(INT_PTR)-1)

// ---- Element helpers

namespace platform {
// The class an object read into a TYPE* must have; none when TYPE is not
// itself serialisable (CObject*, say), as reading asks for any class then.
template <class OB>
const CRuntimeClass* RequiredClass() {
  // The schema 0xFFFF marks a class that cannot be created from an archive; null then tells
  // ReadObject to accept any class.
  const CRuntimeClass* pClass = OB::GetThisClass();
  return pClass->m_wSchema == 0xFFFF ? nullptr : pClass;
}
}  // namespace platform

// Storing: bytes as they lie in memory, except strings (length-prefixed)
// and pointers to library objects (written as objects, so they load back).
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
  // An empty CArray passes a null pElements, which is not touched for a count of zero.
  if (nCount <= 0) return;
  if constexpr (std::is_same_v<TYPE, CString> || std::is_same_v<TYPE, CStringW>) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring())
        ar << pElements[i];
      else
        ar >> pElements[i];
    }
  } else if constexpr (std::is_pointer_v<TYPE> &&
                       std::is_base_of_v<CObject, std::remove_cv_t<std::remove_pointer_t<TYPE>>>) {
    using OB = std::remove_cv_t<std::remove_pointer_t<TYPE>>;
    // The pointers stored in the container are plain: objects created by loading are not deleted
    // when the container is emptied, so the program must see to them.
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring())
        ar.WriteObject(pElements[i]);
      else
        pElements[i] = static_cast<TYPE>(ar.ReadObject(platform::RequiredClass<OB>()));
    }
  } else {
    // Copying raw bytes is valid just for trivially copyable types; a type with its own resources
    // must get a specialisation, or this stops the build.
    static_assert(std::is_trivially_copyable_v<TYPE>,
                  "SerializeElements needs a specialisation for this element type");
    UINT_PTR nBytes = (UINT_PTR)nCount * sizeof(TYPE);
    // Ten 4-byte elements are one transfer of 40 bytes. A shorter read means the archive ended
    // early and throws, so a partly filled block is not reported as loaded.
    if (ar.IsStoring()) {
      ar.Write(pElements, (UINT)nBytes);
    } else if (ar.Read(pElements, (UINT)nBytes) != nBytes) {
      AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
  }
}

// The default uses ==, so two plain character pointers compare by address although HashKey hashes
// their text. With CString as KEY and LPCSTR as ARG_KEY the text is compared. Whatever a
// specialisation treats as equal must also hash equally, or CMap looks in the wrong bucket.
template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return *pElement1 == *pElement2;
}

template <class TYPE>
void DumpElements(CDumpContext&, const TYPE*, INT_PTR) {}

namespace platform {
// The default hash of integral keys (a Park-Miller step, as the library
// does it), taken over the 32-bit value.
inline UINT HashInt32(int32_t v) {
  // Computes 16807 * v modulo 2147483647 by splitting v, using 2147483647 = 127773 * 16807 + 2836.
  // For v = 1 the result is 16807; for v = 127773, quot is 1 and rem 0, giving -2836, which the
  // correction below turns into 2147480811.
  int32_t quot = v / 127773;
  int32_t rem = v % 127773;
  int64_t r = 16807LL * rem - 2836LL * quot;
  int32_t r32 = (int32_t)r;
  if (r32 < 0) r32 += 2147483647;
  return (UINT)r32;
}
// Text keys: h = h * 33 + c over the characters (narrow ones signed, as
// the platform's char is).
inline UINT HashText(LPCSTR key) {
  // "ab" gives 97 * 33 + 98 = 3299, which falls in bucket 1 of 17. The sum wraps as unsigned
  // arithmetic, and a null key hashes to 0 like an empty text.
  UINT nHash = 0;
  if (key)
    while (*key) nHash = (nHash << 5) + nHash + (UINT)(int)(signed char)*key++;
  return nHash;
}
inline UINT HashText(LPCWSTR key) {
  UINT nHash = 0;
  if (key)
    while (*key) nHash = (nHash << 5) + nHash + (UINT)*key++;
  return nHash;
}
}  // namespace platform

template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
  using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
  // Pointers hash by the low 32 bits of their address. Addresses that differ above that collide,
  // which costs a longer chain but no wrong match, since the keys are still compared.
  if constexpr (std::is_pointer_v<K>) {
    return platform::HashInt32((int32_t)(UINT_PTR)key);
  } else if constexpr (std::is_enum_v<K>) {
    return platform::HashInt32((int32_t)(std::underlying_type_t<K>)key);
  } else if constexpr (std::is_integral_v<K> && sizeof(K) > 4) {
    // Both halves take part, so keys differing just in the upper 32 bits can still spread. Key 1
    // gives 16807 ^ 0 = 16807.
    return platform::HashInt32((int32_t)(uint32_t)key) ^ platform::HashInt32((int32_t)(uint32_t)((uint64_t)key >> 32));
  } else {
    static_assert(std::is_integral_v<K>, "HashKey needs a specialisation for this key type");
    return platform::HashInt32((int32_t)key);
  }
}
// The map calls HashKey with ARG_KEY named explicitly, so a specialisation must match that exact
// type; this is why CString and const CString& each have one. Without these, character pointers
// would take the pointer branch and hash their address.
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) { return platform::HashText(key); }
template <>
inline UINT HashKey<LPSTR>(LPSTR key) { return platform::HashText(key); }
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key) { return platform::HashText(key); }
template <>
inline UINT HashKey<const CString&>(const CString& key) { return platform::HashText(key.GetString()); }
template <>
inline UINT HashKey<CString>(CString key) { return platform::HashText(key.GetString()); }
template <>
inline UINT HashKey<const CStringW&>(const CStringW& key) { return platform::HashText(key.GetString()); }
template <>
inline UINT HashKey<CStringW>(CStringW key) { return platform::HashText(key.GetString()); }

// ---- CArray

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  ~CArray() override { RemoveAll(); }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }

  // nGrowBy < 0 keeps the current step; 0 lets the array pick one that
  // grows with its size (between 4 and 1024 elements).
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    // Every change of size goes through here or RemoveAt and RemoveAll. Growth past m_nMaxSize
    // moves the elements to a new block, after which earlier references and GetData pointers are
    // invalid.
    if (nNewSize < 0) AfxThrowInvalidArgException();
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
      RemoveAll();
      return;
    }
    if (m_pData == nullptr) {
      // The first block has room for at least m_nGrowBy elements, but just nNewSize of them are
      // constructed.
      INT_PTR nAlloc = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
      m_pData = Allocate(nAlloc);
      ConstructRange(m_pData, nNewSize);
      m_nSize = nNewSize;
      m_nMaxSize = nAlloc;
      return;
    }
    if (nNewSize <= m_nMaxSize) {
      // The block is big enough, so elements are constructed or destroyed in place and the
      // capacity stays as it is.
      if (nNewSize > m_nSize)
        ConstructRange(m_pData + m_nSize, nNewSize - m_nSize);
      else
        DestroyRange(m_pData + nNewSize, m_nSize - nNewSize);
      m_nSize = nNewSize;
      return;
    }
    INT_PTR nGrow = m_nGrowBy;
    if (nGrow == 0) {
      // An eighth of the size, held between 4 and 1024: size 10 grows by 4, size 100 by 12, size
      // 10000 by 1024. A full array of 100 asked for 101 thus gets room for 112, so repeated Add
      // calls do not reallocate each time.
      nGrow = m_nSize / 8;
      nGrow = nGrow < 4 ? 4 : (nGrow > 1024 ? 1024 : nGrow);
    }
    INT_PTR nNewMax = m_nMaxSize + nGrow < nNewSize ? nNewSize : m_nMaxSize + nGrow;
    TYPE* pNewData = Allocate(nNewMax);
    // The new block is raw memory, so each element is move-constructed there and the old one
    // destroyed. The old block is then released without running destructors again.
    for (INT_PTR i = 0; i < m_nSize; ++i) {
      ::new ((void*)(pNewData + i)) TYPE(std::move(m_pData[i]));
      m_pData[i].~TYPE();
    }
    ConstructRange(pNewData + m_nSize, nNewSize - m_nSize);
    ::operator delete(m_pData);
    m_pData = pNewData;
    m_nSize = nNewSize;
    m_nMaxSize = nNewMax;
  }

  void FreeExtra() {
    // Shrinks the block to the exact size. An array emptied by RemoveAt still has its block, and
    // here it ends with a null m_pData.
    if (m_nSize == m_nMaxSize) return;
    TYPE* pNewData = nullptr;
    if (m_nSize != 0) {
      pNewData = Allocate(m_nSize);
      for (INT_PTR i = 0; i < m_nSize; ++i) {
        ::new ((void*)(pNewData + i)) TYPE(std::move(m_pData[i]));
        m_pData[i].~TYPE();
      }
    }
    ::operator delete(m_pData);
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
  }

  void RemoveAll() {
    if (m_pData != nullptr) {
      DestroyRange(m_pData, m_nSize);
      ::operator delete(m_pData);
    }
    // m_nGrowBy survives, so a step set earlier applies when the array is filled again.
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
  }

  const TYPE& GetAt(INT_PTR nIndex) const {
    CheckIndex(nIndex);
    return m_pData[nIndex];
  }
  TYPE& GetAt(INT_PTR nIndex) {
    CheckIndex(nIndex);
    return m_pData[nIndex];
  }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) {
    CheckIndex(nIndex);
    m_pData[nIndex] = newElement;
  }
  const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    // Writing past the end extends the array: index 5 on a size of 2 makes the size 6 and leaves
    // elements 2 to 4 default-constructed.
    if (nIndex >= m_nSize) {
      TYPE copy(newElement);  // newElement may live in this array
      SetSize(nIndex + 1, -1);
      m_pData[nIndex] = std::move(copy);
      return;
    }
    m_pData[nIndex] = newElement;
  }
  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  INT_PTR Append(const CArray& src) {
    // SetSize would also change src.m_nSize if both were the same array, and the copy loop below
    // would then run past the end.
    if (this == &src) AfxThrowInvalidArgException();
    INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + src.m_nSize);
    for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
  }
  void Copy(const CArray& src) {
    if (this == &src) return;
    // Existing elements are kept and assigned over, and the block is reused when it is large
    // enough.
    SetSize(src.m_nSize);
    for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[i] = src.m_pData[i];
  }

  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
    // A count of zero is accepted and does nothing; a negative index or count throws.
    if (nIndex < 0 || nCount <= 0) {
      if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
      return;
    }
    // newElement may refer into this array, and both the reallocation and the shift below would
    // change what it refers to.
    TYPE copy(newElement);
    if (nIndex >= m_nSize) {
      // Inserting beyond the end leaves default-constructed elements between the old end and
      // nIndex.
      SetSize(nIndex + nCount, -1);
    } else {
      INT_PTR nOldSize = m_nSize;
      SetSize(m_nSize + nCount, -1);
      // Runs from the top down so that no element is overwritten before it has moved: inserting
      // one at index 1 of {a, b, c} moves c to 3, then b to 2.
      for (INT_PTR i = nOldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = copy;
  }
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
    if (pNewArray == nullptr || nStartIndex < 0) AfxThrowInvalidArgException();
    if (pNewArray->GetSize() == 0) return;
    // The copy lets an array be inserted into itself.
    CArray copy;
    copy.Copy(*pNewArray);
    // Opens the gap in one step, filled with the first element as a placeholder; the loop below
    // sets the real values.
    InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
    for (INT_PTR i = 0; i < copy.GetSize(); ++i) SetAt(nStartIndex + i, copy.GetAt(i));
  }
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount < 0 || nIndex + nCount > m_nSize) AfxThrowInvalidArgException();
    if (nCount == 0) return;
    // Moves the tail down, then destroys the surplus at the end. Removing 2 at index 1 of 5 moves
    // 3 to 1 and 4 to 2 and destroys slots 3 and 4. The capacity is kept.
    for (INT_PTR i = nIndex; i + nCount < m_nSize; ++i) m_pData[i] = std::move(m_pData[i + nCount]);
    DestroyRange(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
  }

  void Serialize(CArchive& ar) override {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
      ar.WriteCount((DWORD_PTR)m_nSize);
      SerializeElements<TYPE>(ar, m_pData, m_nSize);
    } else {
      LoadElements(ar, ar.ReadCount());
    }
  }

 protected:
  // Elements read in one step before the array grows for more.
  static constexpr INT_PTR kLoadStep = 4096;

  // A stored count beyond the bytes the archive can still give is damage
  // (every element stores at least one byte): the end-of-file exception,
  // before anything is allocated. The array then grows in doubling steps as
  // the elements arrive, so a count the archive cannot check costs no more
  // memory than the elements really read.
  void LoadElements(CArchive& ar, DWORD_PTR nCount) {
    if ((ULONGLONG)nCount > platform::ArchiveBytesLeft(ar))
      AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    INT_PTR nTotal = (INT_PTR)nCount;
    INT_PTR nStep = nTotal < kLoadStep ? nTotal : kLoadStep;
    SetSize(nStep, -1);
    SerializeElements<TYPE>(ar, m_pData, nStep);
    for (INT_PTR nDone = nStep; nDone < nTotal; nDone += nStep) {
      // Each step adds as many elements as are already loaded, limited to the remainder: 10000
      // elements load as 4096, 4096 and 1808. nDone must advance by this updated step.
      nStep = nTotal - nDone < nDone ? nTotal - nDone : nDone;
      SetSize(nDone + nStep, -1);
      SerializeElements<TYPE>(ar, m_pData + nDone, nStep);
    }
  }

  static TYPE* Allocate(INT_PTR n) {
    // Bounds n so that the size in bytes below cannot overflow; a negative n, cast to size_t, is
    // also too large and throws.
    if ((size_t)n > (size_t)-1 / 2 / sizeof(TYPE)) AfxThrowMemoryException();
    void* p = ::operator new((size_t)n * sizeof(TYPE), std::nothrow);
    if (p == nullptr) AfxThrowMemoryException();
    return static_cast<TYPE*>(p);
  }
  // New elements start zeroed, then default-constructed, so plain values
  // read as 0 as they do on the platform.
  static void ConstructRange(TYPE* p, INT_PTR n) {
    if (n <= 0) return;
    memset((void*)p, 0, (size_t)n * sizeof(TYPE));
    for (INT_PTR i = 0; i < n; ++i) ::new ((void*)(p + i)) TYPE;
  }
  static void DestroyRange(TYPE* p, INT_PTR n) {
    for (INT_PTR i = 0; i < n; ++i) p[i].~TYPE();
  }
  void CheckIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
  }

  // Slots below m_nSize hold constructed objects; those from m_nSize up to m_nMaxSize are raw
  // memory and must be constructed before use. A null m_pData goes with both counts at zero.
  TYPE* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;
};

// ---- CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 protected:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
  const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
  TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
  const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

  TYPE RemoveHead() {
    CNode* pOld = NonEmpty(m_pNodeHead);
    // The value is moved out before its node is deleted, so the caller gets an object of its own.
    // Removing the last node clears both ends.
    TYPE value = std::move(pOld->data);
    m_pNodeHead = pOld->pNext;
    if (m_pNodeHead != nullptr)
      m_pNodeHead->pPrev = nullptr;
    else
      m_pNodeTail = nullptr;
    FreeNode(pOld);
    return value;
  }
  TYPE RemoveTail() {
    CNode* pOld = NonEmpty(m_pNodeTail);
    TYPE value = std::move(pOld->data);
    m_pNodeTail = pOld->pPrev;
    if (m_pNodeTail != nullptr)
      m_pNodeTail->pNext = nullptr;
    else
      m_pNodeHead = nullptr;
    FreeNode(pOld);
    return value;
  }

  POSITION AddHead(ARG_TYPE newElement) {
    CNode* pNew = NewNode(nullptr, m_pNodeHead, newElement);
    if (m_pNodeHead != nullptr)
      m_pNodeHead->pPrev = pNew;
    else
      m_pNodeTail = pNew;
    m_pNodeHead = pNew;
    return Pos(pNew);
  }
  POSITION AddTail(ARG_TYPE newElement) {
    CNode* pNew = NewNode(m_pNodeTail, nullptr, newElement);
    if (m_pNodeTail != nullptr)
      m_pNodeTail->pNext = pNew;
    else
      m_pNodeHead = pNew;
    m_pNodeTail = pNew;
    return Pos(pNew);
  }
  void AddHead(CList* pNewList) {
    if (pNewList == nullptr) AfxThrowInvalidArgException();
    CList copy;
    copy.AddTail(pNewList);
    // Walking the copy from its tail keeps the order: putting {1, 2} before {3} adds 2, then 1,
    // giving {1, 2, 3}. The copy also allows a list to be added to itself.
    for (POSITION pos = copy.GetTailPosition(); pos != nullptr;) AddHead(copy.GetPrev(pos));
  }
  void AddTail(CList* pNewList) {
    if (pNewList == nullptr) AfxThrowInvalidArgException();
    INT_PTR n = pNewList->m_nCount;  // a list appended to itself doubles once
    POSITION pos = pNewList->GetHeadPosition();
    // For {1, 2} appended to itself, the position after 2 is already the newly added 1; the count
    // fixed at 2 stops the walk there.
    for (INT_PTR i = 0; i < n && pos != nullptr; ++i) AddTail(pNewList->GetNext(pos));
  }

  void RemoveAll() {
    CNode* p = m_pNodeHead;
    while (p != nullptr) {
      CNode* next = p->pNext;
      delete p;
      p = next;
    }
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
  }

  POSITION GetHeadPosition() const { return Pos(m_pNodeHead); }
  POSITION GetTailPosition() const { return Pos(m_pNodeTail); }
  TYPE& GetNext(POSITION& rPosition) {
    CNode* p = Node(rPosition);
    // The position moves on before the element is returned, so the caller may remove that element,
    // through a saved copy of its position, and still continue. After the last element it becomes
    // null, and passing null throws.
    rPosition = Pos(p->pNext);
    return p->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    CNode* p = Node(rPosition);
    rPosition = Pos(p->pNext);
    return p->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* p = Node(rPosition);
    rPosition = Pos(p->pPrev);
    return p->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    CNode* p = Node(rPosition);
    rPosition = Pos(p->pPrev);
    return p->data;
  }
  TYPE& GetAt(POSITION position) { return Node(position)->data; }
  const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }

  void RemoveAt(POSITION position) {
    // Just null and the start marker are rejected. The position must name a live node of this
    // list, since a removed node or one of another list is not detected.
    CNode* pOld = Node(position);
    if (pOld == m_pNodeHead)
      m_pNodeHead = pOld->pNext;
    else
      pOld->pPrev->pNext = pOld->pNext;
    if (pOld == m_pNodeTail)
      m_pNodeTail = pOld->pPrev;
    else
      pOld->pNext->pPrev = pOld->pPrev;
    FreeNode(pOld);
  }

  // A null position inserts at the head (before) or the tail (after).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    if (position == nullptr) return AddHead(newElement);
    CNode* pOld = Node(position);
    CNode* pNew = NewNode(pOld->pPrev, pOld, newElement);
    if (pOld->pPrev != nullptr)
      pOld->pPrev->pNext = pNew;
    else
      m_pNodeHead = pNew;
    pOld->pPrev = pNew;
    return Pos(pNew);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    if (position == nullptr) return AddTail(newElement);
    CNode* pOld = Node(position);
    CNode* pNew = NewNode(pOld, pOld->pNext, newElement);
    if (pOld->pNext != nullptr)
      pOld->pNext->pPrev = pNew;
    else
      m_pNodeTail = pNew;
    pOld->pNext = pNew;
    return Pos(pNew);
  }

  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
    // The search begins after startAfter, so passing the previous result finds the next match;
    // null begins at the head.
    CNode* p = startAfter == nullptr ? m_pNodeHead : Node(startAfter)->pNext;
    for (; p != nullptr; p = p->pNext)
      if (CompareElements(&p->data, &searchValue)) return Pos(p);
    return nullptr;
  }
  POSITION FindIndex(INT_PTR nIndex) const {
    // The walk is linear from the head, so stepping through a list by index costs quadratic time;
    // use positions instead.
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* p = m_pNodeHead;
    while (nIndex--) p = p->pNext;
    return Pos(p);
  }

  void Serialize(CArchive& ar) override {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
      ar.WriteCount((DWORD_PTR)m_nCount);
      for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext) SerializeElements<TYPE>(ar, &p->data, 1);
    } else {
      DWORD_PTR nNewCount = ar.ReadCount();
      // Loading appends to what the list already holds; empty it first to replace its contents. If
      // an element throws, those read before it remain.
      while (nNewCount--) {
        TYPE newData[1] = {};
        SerializeElements<TYPE>(ar, newData, 1);
        AddTail(newData[0]);
      }
    }
  }

 protected:
  static POSITION Pos(CNode* p) { return reinterpret_cast<POSITION>(p); }
  static CNode* Node(POSITION pos) {
    if (pos == nullptr || pos == BEFORE_START_POSITION) AfxThrowInvalidArgException();
    return reinterpret_cast<CNode*>(pos);
  }
  static CNode* NonEmpty(CNode* p) {
    if (p == nullptr) AfxThrowInvalidArgException();
    return p;
  }
  CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value) {
    // Sets the new node's own links and counts it, but leaves the neighbours and the ends to the
    // caller. Throwing comes before the count changes, so a failed allocation leaves the list as
    // it was.
    CNode* p = new (std::nothrow) CNode{pNext, pPrev, TYPE(value)};
    if (p == nullptr) AfxThrowMemoryException();
    ++m_nCount;
    return p;
  }
  void FreeNode(CNode* p) {
    // The node must already be unlinked. When the last one goes, RemoveAll finds a null head and
    // just resets the list.
    delete p;
    if (--m_nCount == 0) RemoveAll();
  }

  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  INT_PTR m_nCount = 0;
  INT_PTR m_nBlockSize;
};

// ---- CMap

namespace platform {
template <class ARG_KEY>
struct DefaultMapHash {
  UINT operator()(ARG_KEY key) const { return HashKey<ARG_KEY>(key); }
};
}  // namespace platform

// The table behind CMap and the typed maps; HASH turns a key into a hash.
// Entries are found in bucket order (bucket 0 first), the newest entry of
// a bucket first, as the library walks them.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class HASH>
class CMapBase : public CObject {
 public:
  class CPair {
   public:
    // Constant because the key determines the entry's bucket; changing it in place would make the
    // entry impossible to find.
    const KEY key;
    VALUE value;

   protected:
    explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
  };

 protected:
  class CAssoc : public CPair {
   public:
    explicit CAssoc(ARG_KEY keyval) : CPair(keyval) {}
    CAssoc* pNext = nullptr;
    // Holds the hash already reduced to the table size, so After can go on from the following
    // bucket without hashing the key again.
    UINT nHashValue = 0;  // the bucket
  };

 public:
  explicit CMapBase(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
  ~CMapBase() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return m_nHashTableSize; }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    UINT nHashBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
    // On a miss rValue keeps its previous content, so a caller can preset a default.
    if (pAssoc == nullptr) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const {
    UINT nHashBucket, nHashValue;
    // The entry is returned in place. Adding other entries does not move it, so the pointer stays
    // valid until this entry is removed or the map is emptied.
    return GetAssocAt(key, nHashBucket, nHashValue);
  }
  CPair* PLookup(ARG_KEY key) {
    UINT nHashBucket, nHashValue;
    return GetAssocAt(key, nHashBucket, nHashValue);
  }

  VALUE& operator[](ARG_KEY key) {
    UINT nHashBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
    // A missing key is added with a value-initialised value, so even reading through [] can
    // enlarge the map; use Lookup or PLookup to test for a key.
    if (pAssoc != nullptr) return pAssoc->value;
    // The table is allocated on first insertion. Passing the current size keeps nHashBucket,
    // computed above, valid.
    if (m_pHashTable == nullptr) InitHashTable(m_nHashTableSize);
    pAssoc = new (std::nothrow) CAssoc(key);
    if (pAssoc == nullptr) AfxThrowMemoryException();
    pAssoc->nHashValue = nHashBucket;
    pAssoc->pNext = m_pHashTable[nHashBucket];
    m_pHashTable[nHashBucket] = pAssoc;
    ++m_nCount;
    return pAssoc->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  BOOL RemoveKey(ARG_KEY key) {
    if (m_pHashTable == nullptr) return FALSE;
    UINT nHashBucket = Bucket(key);
    // Points at the link leading to the current entry, first the bucket slot and later a pNext, so
    // unlinking needs no special case for the head of a chain.
    CAssoc** ppAssocPrev = &m_pHashTable[nHashBucket];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
      if (KeysEqual(pAssoc->key, key)) {
        *ppAssocPrev = pAssoc->pNext;
        delete pAssoc;
        // Removing the last entry also frees the table.
        if (--m_nCount == 0) RemoveAll();
        return TRUE;
      }
      ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
  }
  void RemoveAll() {
    if (m_pHashTable != nullptr) {
      for (UINT i = 0; i < m_nHashTableSize; ++i) {
        CAssoc* p = m_pHashTable[i];
        while (p != nullptr) {
          CAssoc* next = p->pNext;
          delete p;
          p = next;
        }
      }
      delete[] m_pHashTable;
    }
    // m_nHashTableSize is kept, so the next insertion allocates a table with the same number of
    // buckets.
    m_pHashTable = nullptr;
    m_nCount = 0;
  }

  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
  // Removing the entry just returned is safe; the position already names
  // the next one.
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    CAssoc* pAssoc = NextOf(rNextPosition);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
  }
  const CPair* PGetFirstAssoc() const { return m_nCount == 0 ? nullptr : FirstFrom(0); }
  CPair* PGetFirstAssoc() { return m_nCount == 0 ? nullptr : FirstFrom(0); }
  const CPair* PGetNextAssoc(const CPair* pAssoc) const { return After(static_cast<const CAssoc*>(pAssoc)); }
  CPair* PGetNextAssoc(const CPair* pAssoc) { return After(static_cast<const CAssoc*>(pAssoc)); }

  // Sets the number of buckets; only an empty map takes a new size.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
    if (m_nCount != 0) {
      ASSERT(m_nCount == 0);
      return;
    }
    // The hash is taken modulo this size, so zero would divide by zero.
    if (hashSize == 0) AfxThrowInvalidArgException();
    delete[] m_pHashTable;
    // Cleared before allocating, so that if memory runs out the map is still a valid empty one
    // with its old size.
    m_pHashTable = nullptr;
    if (bAllocNow) {
      // The trailing () sets each bucket to null, which the chain walks rely on. With bAllocNow
      // FALSE just the size is recorded and the first insertion allocates.
      m_pHashTable = new (std::nothrow) CAssoc*[hashSize]();
      if (m_pHashTable == nullptr) AfxThrowMemoryException();
    }
    m_nHashTableSize = hashSize;
  }

 protected:
  UINT Bucket(ARG_KEY key) const { return HASH()(key) % m_nHashTableSize; }
  static bool KeysEqual(const KEY& a, ARG_KEY b) { return CompareElements(&a, &b); }

  CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const {
    // Both results are set even when the key or the table is absent, because operator[] uses the
    // bucket to insert.
    nHashValue = HASH()(key);
    nHashBucket = nHashValue % m_nHashTableSize;
    if (m_pHashTable == nullptr) return nullptr;
    for (CAssoc* p = m_pHashTable[nHashBucket]; p != nullptr; p = p->pNext)
      if (KeysEqual(p->key, key)) return p;
    return nullptr;
  }
  CAssoc* FirstFrom(UINT nBucket) const {
    if (m_pHashTable == nullptr) return nullptr;
    for (UINT i = nBucket; i < m_nHashTableSize; ++i)
      if (m_pHashTable[i] != nullptr) return m_pHashTable[i];
    return nullptr;
  }
  CAssoc* After(const CAssoc* p) const {
    if (p == nullptr) return nullptr;
    // Follows the chain, then searches the later buckets. After the last entry of bucket 16 in a
    // table of 17, FirstFrom(17) finds nothing and the walk ends with null.
    return p->pNext != nullptr ? p->pNext : FirstFrom(p->nHashValue + 1);
  }
  CAssoc* NextOf(POSITION& rNextPosition) const {
    if (rNextPosition == nullptr) AfxThrowInvalidArgException();
    CAssoc* pAssoc = rNextPosition == BEFORE_START_POSITION ? FirstFrom(0) : reinterpret_cast<CAssoc*>(rNextPosition);
    if (pAssoc == nullptr) AfxThrowInvalidArgException();
    // The successor is found before the entry is handed out. Removing that successor instead of
    // the returned entry would leave the position dangling.
    rNextPosition = reinterpret_cast<POSITION>(After(pAssoc));
    return pAssoc;
  }

  CAssoc** m_pHashTable = nullptr;
  // The table does not grow with the map: 1700 entries in 17 buckets average 100 per chain. Call
  // InitHashTable with a larger size before filling a big map.
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
  INT_PTR m_nBlockSize;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CMapBase<KEY, ARG_KEY, VALUE, ARG_VALUE, platform::DefaultMapHash<ARG_KEY>> {
  using Base = CMapBase<KEY, ARG_KEY, VALUE, ARG_VALUE, platform::DefaultMapHash<ARG_KEY>>;

 public:
  explicit CMap(INT_PTR nBlockSize = 10) : Base(nBlockSize) {}

  void Serialize(CArchive& ar) override {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
      ar.WriteCount((DWORD_PTR)this->m_nCount);
      if (this->m_nCount == 0) return;
      for (auto* p = this->FirstFrom(0); p != nullptr; p = this->After(p)) {
        // SerializeElements takes a non-const pointer because it also loads; this branch is
        // storing, so the key is just read.
        SerializeElements<KEY>(ar, const_cast<KEY*>(&p->key), 1);
        SerializeElements<VALUE>(ar, &p->value, 1);
      }
    } else {
      DWORD_PTR nNewCount = ar.ReadCount();
      while (nNewCount--) {
        KEY newKey[1] = {};
        VALUE newValue[1] = {};
        SerializeElements<KEY>(ar, newKey, 1);
        SerializeElements<VALUE>(ar, newValue, 1);
        // Loading merges into the map: entries already present stay, and an equal key gets the
        // loaded value. Order inside a bucket is reversed by a store and load, since the newest
        // entry is written first and each insertion goes to the front.
        this->SetAt(newKey[0], newValue[0]);
      }
    }
  }
};

// ---- Typed pointer wrappers

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
  // The reference form reinterprets the stored slot itself, while GetAt const converts the
  // pointer's value. Both agree when TYPE is a pointer whose conversion to the base element type
  // leaves the address unchanged, so avoid classes that have that base at an offset.
  TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
  void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
  void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
  void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
  void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
    BASE_CLASS::InsertAt(nIndex, newElement, nCount);
  }
  void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
  TYPE operator[](INT_PTR nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return (TYPE&)BASE_CLASS::operator[](nIndex); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
 public:
  explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}
  // The non-const accessors reinterpret the node's slot, so assigning through the result replaces
  // the stored pointer; the const ones return a converted copy.
  TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
  TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
  TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
  TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
  TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
  TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
  TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
  TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
  TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
  TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
  TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
  TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
  void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
  POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
  void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
  void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
  POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
  POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
};

// BASE_CLASS must define BASE_KEY, BASE_ARG_KEY and BASE_VALUE, which CMap does not, and take a
// block size in its constructor.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
 public:
  explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}
  BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
    // The base writes through a reference to its own value type, so a temporary receives the
    // result and is then converted. rValue is untouched when the key is missing.
    typename BASE_CLASS::BASE_VALUE v{};
    if (!BASE_CLASS::Lookup(key, v)) return FALSE;
    rValue = (VALUE)v;
    return TRUE;
  }
  VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
  void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
  BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
  void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
    typename BASE_CLASS::BASE_KEY k{};
    typename BASE_CLASS::BASE_VALUE v{};
    // Advances rPosition as the base does, so null or an exhausted position throws before rKey and
    // rValue are assigned.
    BASE_CLASS::GetNextAssoc(rPosition, k, v);
    rKey = (KEY)k;
    rValue = (VALUE)v;
  }
};
