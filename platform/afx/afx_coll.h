// The class library's ready-made collections: arrays, lists and maps of
// bytes, words, strings, pointers and objects. Each is a class of its own
// (with its run-time class) over the templates; the serialisable ones store
// a compact count followed by their elements.
#pragma once

#include "platform/afx/afx_templ.h"

namespace platform {
// The pointer and word maps hash their key's bits shifted right by four.
struct ShiftHash {
  // Addresses in the same 16-byte block hash alike: 0x1000 and 0x1008 both give 0x100. The shift
  // comes before the narrowing to UINT, so with 64-bit pointers bits 4 to 35 count.
  UINT operator()(const void* key) const { return (UINT)((UINT_PTR)key >> 4); }
  // Sixteen neighbouring keys share a hash: 16 to 31 all give 1, and 0xFFFF gives 4095. Such keys
  // are told apart only by comparing them. The overload is needed because a WORD does not convert
  // to a pointer.
  UINT operator()(WORD key) const { return (UINT)key >> 4; }
};
// Hashes the characters, not the address, so a lookup by LPCSTR can find a key stored as a CString
// with the same text.
struct TextHash {
  UINT operator()(LPCSTR key) const { return HashText(key); }
};
}  // namespace platform

// DECL is the macro that declares the run-time class, and it must pair with the IMPLEMENT_ macro
// used in the source file. The expansion only declares Serialize, so each new collection also
// needs a definition there.
#define AFX_DECLARE_ARRAY(class_name, TYPE, ARG_TYPE, DECL)        \
  class class_name : public CArray<TYPE, ARG_TYPE> {                \
    DECL(class_name)                                                \
   public:                                                          \
    typedef TYPE BASE_TYPE;                                         \
    typedef ARG_TYPE BASE_ARG_TYPE;                                 \
    class_name() = default;                                         \
    void Serialize(CArchive& ar) override;                          \
  };

// TYPE is what the array stores and ARG_TYPE what its functions take. They are equal here because
// these elements are small enough to pass by value.
AFX_DECLARE_ARRAY(CByteArray, BYTE, BYTE, DECLARE_SERIAL)
AFX_DECLARE_ARRAY(CWordArray, WORD, WORD, DECLARE_SERIAL)
AFX_DECLARE_ARRAY(CDWordArray, DWORD, DWORD, DECLARE_SERIAL)
AFX_DECLARE_ARRAY(CUIntArray, UINT, UINT, DECLARE_DYNAMIC)
AFX_DECLARE_ARRAY(CPtrArray, void*, void*, DECLARE_DYNAMIC)
AFX_DECLARE_ARRAY(CObArray, CObject*, CObject*, DECLARE_SERIAL)

class CStringArray : public CArray<CString, LPCSTR> {
  // Written out instead of using AFX_DECLARE_ARRAY because it adds an overload of Add.
  DECLARE_SERIAL(CStringArray)
 public:
  typedef CString BASE_TYPE;
  // Elements are stored as CString but passed in as LPCSTR, so callers can give literals without
  // building a CString first.
  typedef LPCSTR BASE_ARG_TYPE;
  CStringArray() = default;
  using CArray<CString, LPCSTR>::Add;
  // This overload would hide the base's Add(LPCSTR) without the using declaration above. The text
  // travels as a plain LPCSTR, so it ends at the first null character.
  INT_PTR Add(const CString& newElement) { return CArray<CString, LPCSTR>::Add(newElement.GetString()); }
  void Serialize(CArchive& ar) override;
};

// The default block size also makes this the default constructor, which DECLARE_SERIAL classes
// need so that loading can create them. Being explicit, it keeps a plain number from turning into
// a list.
#define AFX_DECLARE_LIST(class_name, TYPE, ARG_TYPE, DECL)                          \
  class class_name : public CList<TYPE, ARG_TYPE> {                                 \
    DECL(class_name)                                                                \
   public:                                                                          \
    typedef TYPE BASE_TYPE;                                                         \
    typedef ARG_TYPE BASE_ARG_TYPE;                                                 \
    explicit class_name(INT_PTR nBlockSize = 10) : CList<TYPE, ARG_TYPE>(nBlockSize) {} \
    void Serialize(CArchive& ar) override;                                          \
  };

// CStringList stores CString and takes LPCSTR, as CStringArray does; the other two store the bare
// pointers they are given.
AFX_DECLARE_LIST(CPtrList, void*, void*, DECLARE_DYNAMIC)
AFX_DECLARE_LIST(CObList, CObject*, CObject*, DECLARE_SERIAL)
AFX_DECLARE_LIST(CStringList, CString, LPCSTR, DECLARE_SERIAL)

#define AFX_DECLARE_MAP(class_name, KEY, ARG_KEY, VALUE, ARG_VALUE, HASH, DECL)              \
  class class_name : public CMapBase<KEY, ARG_KEY, VALUE, ARG_VALUE, HASH> {                 \
    DECL(class_name)                                                                         \
   public:                                                                                   \
    typedef KEY BASE_KEY;                                                                    \
    typedef ARG_KEY BASE_ARG_KEY;                                                            \
    typedef VALUE BASE_VALUE;                                                                \
    typedef ARG_VALUE BASE_ARG_VALUE;                                                        \
    explicit class_name(INT_PTR nBlockSize = 10)                                             \
        : CMapBase<KEY, ARG_KEY, VALUE, ARG_VALUE, HASH>(nBlockSize) {}                      \
    void Serialize(CArchive& ar) override;                                                   \
  };

AFX_DECLARE_MAP(CMapStringToPtr, CString, LPCSTR, void*, void*, platform::TextHash, DECLARE_DYNAMIC)
AFX_DECLARE_MAP(CMapStringToOb, CString, LPCSTR, CObject*, CObject*, platform::TextHash, DECLARE_SERIAL)
AFX_DECLARE_MAP(CMapStringToString, CString, LPCSTR, CString, LPCSTR, platform::TextHash, DECLARE_SERIAL)
AFX_DECLARE_MAP(CMapPtrToPtr, void*, void*, void*, void*, platform::ShiftHash, DECLARE_DYNAMIC)
AFX_DECLARE_MAP(CMapPtrToWord, void*, void*, WORD, WORD, platform::ShiftHash, DECLARE_DYNAMIC)
AFX_DECLARE_MAP(CMapWordToPtr, WORD, WORD, void*, void*, platform::ShiftHash, DECLARE_DYNAMIC)
AFX_DECLARE_MAP(CMapWordToOb, WORD, WORD, CObject*, CObject*, platform::ShiftHash, DECLARE_SERIAL)
