// The markup object model: the reference-counted base of everything the
// markup engine builds (CKTMarkupObject), its per-object value store
// (CKTMarkupProperties), the run-time type objects with their registry keyed
// by tag (CKTMarkupType), the registered properties with their metadata
// (CKTMarkupDependencyProperty, CKTMarkupPropertyMetadata) and the holder of
// one reference (CKTMarkupAutoPtr).
//
// Reference rules, which every file of the engine keeps:
// - a new object has count 1, owned by whoever created it;
// - SetValue and SetPropertyObject take over one reference of their value
//   (also when they refuse it: the refused value is released);
// - SetContentObject, ConvertFrom, collections' Add and converters borrow
//   their argument and add a reference of their own when they keep it;
// - ConvertFrom and converters answer a new reference (or null);
// - GetValue and getters answer borrowed pointers.
//
// SetContentObject and SetPropertyObject may raise builder errors (a thrown
// CKTMarkupBuilderException*, markup_builder.h): they run inside a build, and
// code outside a build calls them only with content they accept.
//
// The types of the classes are registered in one table
// (markup_type_registry.cpp); a class states its type with
// KT_DECLARE_MARKUP_TYPE. Classes without a type of their own answer their
// nearest registered base's type.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/kernel/interlocked.h"

class CKTMarkupBuilder;
class CKTMarkupDependencyProperty;
class CKTMarkupObject;
class CKTMarkupProperties;
class CKTMarkupType;

// The change record a changed callback receives; all three are borrowed.
struct CKTMarkupPropertyChange {
  CKTMarkupDependencyProperty* pProperty;
  CKTMarkupObject* pOldValue;
  CKTMarkupObject* pNewValue;
};

// A metadata converter: a new object made from the value, or null to let the
// value type's own ConvertFrom try.
typedef CKTMarkupObject* (*KTMARKUPCONVERTER)(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue);
typedef void (*KTMARKUPCHANGEDCALLBACK)(CKTMarkupObject* pObject, const CKTMarkupPropertyChange& change);

// The callbacks of a type.
typedef CKTMarkupObject* (*KTMARKUPCREATEPROC)();
typedef CKTMarkupType* (*KTMARKUPBASETYPEPROC)();
typedef void (*KTMARKUPREGISTERPROC)();

// In a class body: the class's static type and its GetType.
#define KT_DECLARE_MARKUP_TYPE(cls)   \
 public:                              \
  using KTMarkupTypeOwner = cls;      \
  static CKTMarkupType& StaticType(); \
  CKTMarkupType* GetType() const override;

class CKTMarkupObject {
 public:
  using KTMarkupTypeOwner = CKTMarkupObject;
  static CKTMarkupType& StaticType();

  CKTMarkupObject();
  CKTMarkupObject(const CKTMarkupObject&) = delete;
  CKTMarkupObject& operator=(const CKTMarkupObject&) = delete;

  // ---- Virtual operations, in this order.
  virtual CKTMarkupType* GetType() const;
  virtual ~CKTMarkupObject();
  // The local value, or null.
  virtual CKTMarkupObject* GetValueCore(const CKTMarkupDependencyProperty* pProperty) const;
  virtual UINT_PTR GetHashCode() const;
  virtual BOOL IsEqual(const CKTMarkupObject* pOther) const;
  virtual int GetLogicalChildrenCount() const;
  virtual CKTMarkupObject* GetLogicalChild(int nIndex) const;
  // Markup content of the element (a child element or a string).
  virtual void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent);
  // An attribute or property element: converts when needed, then SetValue.
  virtual void SetPropertyObject(CKTMarkupBuilder* pBuilder, CKTMarkupDependencyProperty* pProperty,
                                 CKTMarkupObject* pValue);
  // Called on a prototype of the target type: a new object made from pValue,
  // or null when this type cannot be made from it.
  virtual CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue);
  virtual BOOL HasContentObject() const;
  virtual BOOL AllowWhiteSpaceContent() const;
  virtual void OnPropertyChanged(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOldValue,
                                 CKTMarkupObject* pNewValue);
  virtual void OnFinalRelease();

  // ---- Counting and type tests.
  LONG AddRef();
  // The remaining count; nothing happens when it is 0 already.
  LONG Release();
  LONG GetRefCount() const { return m_nRefCount; }
  BOOL IsKindOf(const CKTMarkupType* pType) const;
  BOOL IsKindOf(const CKTMarkupType& type) const { return IsKindOf(&type); }

  CKTMarkupObject* GetLogicalParent() const { return m_pLogicalParent; }
  void SetLogicalParent(CKTMarkupObject* pParent) { m_pLogicalParent = pParent; }

  // ---- Values.
  CKTMarkupObject* GetValue(const CKTMarkupDependencyProperty* pProperty) const;
  CKTMarkupObject* FindValueOwner(const CKTMarkupDependencyProperty* pProperty) const;
  BOOL SetValue(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pValue);
  // Depth-first pre-order over the logical subtree, this object first.
  CKTMarkupObject* FindName(LPCWSTR lpszName);
  CKTMarkupProperties* GetProperties() const { return m_pProperties; }

  // The start tag that created the object (a copy), or null.
  LPCWSTR GetTagName() const { return m_lpszTagName; }
  void SetTagName(LPCWSTR lpszTagName);

  // Registers Name and Key.
  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pNameProperty;
  static CKTMarkupDependencyProperty* m_pKeyProperty;

 protected:
  // Passes an inheriting property's change to the logical subtree.
  void NotifyInheritedChange(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOldValue,
                             CKTMarkupObject* pNewValue);
  // The store, made on first need with a slot for every property handed
  // out so far.
  CKTMarkupProperties* EnsureProperties();

 private:
  CKTMarkupObject* m_pLogicalParent = nullptr;
  CKTMarkupProperties* m_pProperties = nullptr;
  WCHAR* m_lpszTagName = nullptr;
  volatile LONG m_nRefCount = 1;
};

// The object when it is non-null and of the type, else null.
CKTMarkupObject* MarkupDynamicCast(const CKTMarkupType* pType, CKTMarkupObject* pObject);

// The typed form, for classes with a type of their own (a class without one,
// such as the decorator, answers its base's type, so a cast to it would not
// be sound: the check refuses to compile it).
template <class T>
T* MarkupDynamicCast(const CKTMarkupObject* pObject) {
  static_assert(std::is_same_v<typename T::KTMarkupTypeOwner, T>, "the class has no markup type of its own");
  if (!pObject || !pObject->IsKindOf(&T::StaticType())) return nullptr;
  return static_cast<T*>(const_cast<CKTMarkupObject*>(pObject));
}

// The value store of one object: a slot per property index registered when
// it was made, holding only the values set (an object sets a few of the
// hundreds of properties), in the order of their indexes.
class CKTMarkupProperties : public CKTMarkupObject {
 public:
  // pOwner null: values get no logical parent (styles keep setter values so).
  explicit CKTMarkupProperties(CKTMarkupObject* pOwner);
  ~CKTMarkupProperties() override;

  CKTMarkupObject* GetStoredValue(const CKTMarkupDependencyProperty* pProperty) const;
  // Takes over the value's reference and releases the value it replaces;
  // a property without a slot here releases the value and stores nothing.
  void SetStoredValue(const CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pValue);
  // A fresh store (no owner) holding every value of this one, referenced.
  CKTMarkupProperties* CopyValues() const;
  int GetSize() const { return m_nSize; }
  CKTMarkupObject* GetOwner() const { return m_pOwner; }
  BOOL HasSlot(const CKTMarkupDependencyProperty* pProperty) const;

 private:
  struct Slot {
    int nIndex;
    CKTMarkupObject* pValue;
  };
  // The slot of the index, or where it would go.
  std::vector<Slot>::iterator Find(int nIndex);
  std::vector<Slot> m_slots;
  int m_nSize;
  CKTMarkupObject* m_pOwner;
};

// Bits of CKTMarkupPropertyMetadata::m_dwFlags.
#define KT_MARKUP_INHERITS 0x1
#define KT_MARKUP_AFFECTS_ARRANGE 0x2
#define KT_MARKUP_AFFECTS_MEASURE 0x4
#define KT_MARKUP_AFFECTS_RENDER 0x20

class CKTMarkupPropertyMetadata {
 public:
  // Each takes over one reference of the default value (which may be null).
  CKTMarkupPropertyMetadata(CKTMarkupObject* pDefaultValue, DWORD dwFlags = 0);
  CKTMarkupPropertyMetadata(CKTMarkupObject* pDefaultValue, KTMARKUPCONVERTER pConverter, DWORD dwFlags = 0);
  CKTMarkupPropertyMetadata(CKTMarkupObject* pDefaultValue, KTMARKUPCHANGEDCALLBACK pChanged,
                            DWORD dwFlags = 0);
  CKTMarkupPropertyMetadata(CKTMarkupObject* pDefaultValue, KTMARKUPCONVERTER pConverter,
                            KTMARKUPCHANGEDCALLBACK pChanged, DWORD dwFlags = 0);
  CKTMarkupPropertyMetadata(const CKTMarkupPropertyMetadata&) = delete;
  CKTMarkupPropertyMetadata& operator=(const CKTMarkupPropertyMetadata&) = delete;
  virtual ~CKTMarkupPropertyMetadata();

  BOOL HasFlag(DWORD dwFlag) const { return (m_dwFlags & dwFlag) != 0; }

  CKTMarkupObject* m_pDefaultValue;
  KTMARKUPCONVERTER m_pConverter;
  KTMARKUPCHANGEDCALLBACK m_pChanged;
  DWORD m_dwFlags;
};

class CKTMarkupDependencyProperty : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupDependencyProperty)
 public:
  ~CKTMarkupDependencyProperty() override;

  // Slot 14: routed events answer TRUE.
  virtual BOOL IsEvent() const;

  // The new property, listed under (name, owner type). The name is static
  // text (not copied); the metadata becomes the property's.
  static CKTMarkupDependencyProperty* Register(LPCWSTR lpszName, CKTMarkupType& valueType,
                                               CKTMarkupType& ownerType,
                                               CKTMarkupPropertyMetadata* pMetadata = nullptr);
  static CKTMarkupDependencyProperty* RegisterAttached(LPCWSTR lpszName, CKTMarkupType& valueType,
                                                       CKTMarkupType& ownerType,
                                                       CKTMarkupPropertyMetadata* pMetadata = nullptr);
  // Also listed under (its name, pOwner); one reference more.
  CKTMarkupDependencyProperty* AddOwner(CKTMarkupType& ownerType);
  // "x:Name" finds Name; searched from the type up to the root type.
  static CKTMarkupDependencyProperty* FindProperty(const CKTMarkupType* pType, LPCWSTR lpszName);

  LPCWSTR GetName() const { return m_lpszName; }
  CKTMarkupType* GetValueType() const { return m_pValueType; }
  CKTMarkupType* GetOwnerType() const { return m_pOwnerType; }
  CKTMarkupPropertyMetadata* GetMetadata() const { return m_pMetadata; }
  BOOL IsAttached() const { return m_bAttached; }
  int GetIndex() const { return m_nIndex; }
  BOOL HasFlag(DWORD dwFlag) const { return m_pMetadata && m_pMetadata->HasFlag(dwFlag); }
  CKTMarkupObject* GetDefaultValue() const { return m_pMetadata ? m_pMetadata->m_pDefaultValue : nullptr; }

  // The number of indexes handed out so far (the size of a new store).
  static int GetPropertyCount();

 protected:
  CKTMarkupDependencyProperty() = default;
  // Fills in a new property and lists it (the list takes the creation
  // reference); events get no index.
  static void RegisterCore(CKTMarkupDependencyProperty* pProperty, LPCWSTR lpszName, CKTMarkupType& valueType,
                           CKTMarkupType& ownerType, CKTMarkupPropertyMetadata* pMetadata, BOOL bAttached);

 private:
  LPCWSTR m_lpszName = nullptr;
  CKTMarkupType* m_pValueType = nullptr;
  CKTMarkupType* m_pOwnerType = nullptr;
  CKTMarkupPropertyMetadata* m_pMetadata = nullptr;
  BOOL m_bAttached = FALSE;
  int m_nIndex = -1;
};

class CKTMarkupType : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupType)
 public:
  // A prototype only (for ConvertFrom); not listed anywhere.
  CKTMarkupType();
  // A registered type: put on the list of all types and, with a non-empty
  // tag, into the tag map (replacing an earlier type of the same tag). The
  // texts are static. Registered types live in static storage that is
  // never freed.
  CKTMarkupType(LPCWSTR lpszTag, LPCWSTR lpszClassName, KTMARKUPCREATEPROC pfnCreate,
                KTMARKUPBASETYPEPROC pfnBaseType, KTMARKUPREGISTERPROC pfnRegister);
  ~CKTMarkupType() override;

  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  void OnFinalRelease() override;

  // Answered from the chains of bases once both are made; the first test
  // makes them, and a chain too deep to keep is climbed.
  BOOL IsDerivedFrom(const CKTMarkupType* pBase) const {
    if (pBase && IsChainKept() && pBase->IsChainKept())
      return pBase->m_nDepth <= m_nDepth && m_chain[pBase->m_nDepth] == pBase;
    return IsDerivedFromSlowly(pBase);
  }
  // A new instance (count 1), or null for types that cannot be created.
  CKTMarkupObject* CreateObject() const;
  CKTMarkupType* GetBaseType() const;
  BOOL CanCreate() const { return m_pfnCreate != nullptr; }
  LPCWSTR GetTag() const { return m_lpszTag; }
  LPCWSTR GetClassName() const { return m_lpszClassName ? m_lpszClassName : u""; }
  CKTMarkupType* GetNext() const { return m_pNext; }

  void EnsurePropertiesRegistered();
  BOOL ArePropertiesRegistered() const { return m_bPropertiesRegistered; }
  // Registers every type's properties, once per process.
  static void RegisterAll();
  static CKTMarkupType* LookupTag(LPCWSTR lpszTag);
  // The list of all types, the last registered first.
  static CKTMarkupType* GetFirstType();

  // How many resource dictionaries hold this type as a key (they note it
  // as they take and let go of their entries): with none, a resource looked
  // up by the type is found nowhere.
  void NoteResourceKey(LONG nDelta) { ::InterlockedExchangeAdd(&m_nResourceKeys, nDelta); }
  BOOL IsResourceKey() const { return m_nResourceKeys != 0; }

  // The style input elements of this type fall back to (markup_styles.cpp);
  // sealed when set, the previous one released.
  void SetDefaultStyle(CKTMarkupObject* pStyle);
  CKTMarkupObject* GetDefaultStyle() const { return m_pClassStyle; }

 private:
  LPCWSTR m_lpszTag = nullptr;
  LPCWSTR m_lpszClassName = nullptr;
  CKTMarkupType* m_pNext = nullptr;
  BOOL m_bPropertiesRegistered = FALSE;
  BOOL m_bStatic = FALSE;
  KTMARKUPCREATEPROC m_pfnCreate = nullptr;
  KTMARKUPBASETYPEPROC m_pfnBaseType = nullptr;
  KTMARKUPREGISTERPROC m_pfnRegister = nullptr;
  CKTMarkupObject* m_pClassStyle = nullptr;
  // The base type, asked of the callback once (type tests climb it often).
  mutable CKTMarkupType* m_pBaseType = nullptr;
  mutable bool m_bBaseTypeKnown = false;
  // The chain of base types from the root down to this type, made at the
  // first type test: a type derives from a base of depth d when its chain
  // holds that base at d, with no climb. A chain deeper than kChainMax is
  // climbed instead.
  static constexpr int kChainMax = 16;
  bool IsChainKept() const { return m_nDepth >= 0 && m_nDepth < kChainMax; }
  const CKTMarkupType* const* Chain(int* pDepth) const;
  BOOL IsDerivedFromSlowly(const CKTMarkupType* pBase) const;
  mutable const CKTMarkupType* m_chain[kChainMax] = {};
  mutable int m_nDepth = -1;
  volatile LONG m_nResourceKeys = 0;  // -1: not made yet; kChainMax: too deep to keep
};

// A holder of one reference; it releases what it holds when it goes.
template <class T = CKTMarkupObject>
class CKTMarkupAutoPtr {
 public:
  CKTMarkupAutoPtr() = default;
  // Takes over one reference.
  explicit CKTMarkupAutoPtr(T* p) : m_p(p) {}
  CKTMarkupAutoPtr(const CKTMarkupAutoPtr&) = delete;
  CKTMarkupAutoPtr& operator=(const CKTMarkupAutoPtr&) = delete;
  CKTMarkupAutoPtr(CKTMarkupAutoPtr&& other) noexcept : m_p(other.Detach()) {}
  CKTMarkupAutoPtr& operator=(CKTMarkupAutoPtr&& other) noexcept {
    if (this != &other) Set(other.Detach());
    return *this;
  }
  ~CKTMarkupAutoPtr() { Release(); }

  // Takes over one reference of p, releasing what was held.
  void Set(T* p) {
    T* pOld = m_p;
    m_p = p;
    if (pOld) pOld->Release();
  }
  // One more reference for the caller.
  T* AddRefGet() const {
    if (m_p) m_p->AddRef();
    return m_p;
  }
  void Release() { Set(nullptr); }
  // Hands the reference to the caller.
  T* Detach() { return std::exchange(m_p, nullptr); }

  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  operator T*() const { return m_p; }

 private:
  T* m_p = nullptr;
};
