// Resource dictionaries and resource lookup, setters, triggers, styles with
// their build-time validation and sealing, and the default styles of types.
#include "toolkit/markup/markup_styles.h"

#include "toolkit/markup/markup_builder.h"
#include "toolkit/markup/markup_input_element.h"
#include "toolkit/markup/markup_internal.h"

namespace {

// Resources, setters, triggers and styles work together here: dictionaries hold keyed objects that
// lookups find by climbing logical parents, and a style turns its setters into one table of
// values. While markup is built, SetContentObject and SetPropertyObject send setters and triggers
// through Validate, which resolves names and converts values in place. Seal later copies the table
// of the BasedOn style and writes the style's own setters over it, and GetStyleValue answers from
// that table alone. Types count the dictionary entries keyed by them, so that a lookup for an
// unused type can stop early.
constexpr WCHAR kSetterIncomplete[] = u"Must specify both Property and Value for Setter.";

}  // namespace

CKTMarkupDependencyProperty* CKTMarkupSetter::m_pPropertyProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupSetter::m_pValueProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTrigger::m_pSettersProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupStyle::m_pResourcesProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupStyle::m_pTargetTypeProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupStyle::m_pBasedOnProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupStyle::m_pTriggersProperty = nullptr;

// ---- Dictionaries

CKTMarkupResourceDictionary::~CKTMarkupResourceDictionary() {
  // Swapping the entries out first leaves m_entries empty while the releases below run, so a
  // lookup reached from one of them finds nothing instead of a half-released entry.
  std::vector<Entry> entries;
  entries.swap(m_entries);
  // Takes back the count that SetContentObject added for each type key. This has to precede the
  // releases, since releasing a key may destroy the type.
  for (Entry& entry : entries)
    if (CKTMarkupType* pType = MarkupDynamicCast<CKTMarkupType>(entry.pKey)) pType->NoteResourceKey(-1);
  for (Entry& entry : entries) {
    // The value may have lost or changed its parent since it was added (Seal clears a style's), so
    // only a link that still points here is cut.
    if (entry.pValue->GetLogicalParent() == this) entry.pValue->SetLogicalParent(nullptr);
    entry.pValue->Release();
    entry.pKey->Release();
  }
}

CKTMarkupObject* CKTMarkupResourceDictionary::Lookup(const CKTMarkupObject* pKey) const {
  if (!pKey) return nullptr;
  // Comparing hashes first spares most IsEqual calls. It also means that two keys which are equal
  // must return the same hash code, or the entry is not found.
  const UINT_PTR nHash = pKey->GetHashCode();
  for (const Entry& entry : m_entries)
    if (entry.pKey->GetHashCode() == nHash && entry.pKey->IsEqual(pKey)) return entry.pValue;
  return nullptr;
}

void CKTMarkupResourceDictionary::SetContentObject(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pItem) {
  if (!pItem) return;
  // An explicit Key wins over TargetType: a style that has both is stored under the Key alone and
  // is not found by its type.
  CKTMarkupObject* pKey = pItem->GetValue(m_pKeyProperty);
  if (!pKey)
    if (CKTMarkupStyle* pStyle = MarkupDynamicCast<CKTMarkupStyle>(pItem)) pKey = pStyle->GetTargetType();
  if (!pKey)
    KTMarkupThrow(
        u"Objects added to Dictionary must have Key attribute or some other type of associated Key");
  // Tested before any reference is taken or parent set, so a duplicate leaves both the item and
  // the dictionary unchanged.
  if (Lookup(pKey)) KTMarkupThrow(u"Dictionary key is already used. Key attributes must be unique.");
  // Key and item are both borrowed here. The dictionary takes its own reference on each, which the
  // destructor gives back.
  pKey->AddRef();
  pItem->AddRef();
  pItem->SetLogicalParent(this);
  m_entries.push_back({pKey, pItem});
  // KTMarkupFindResource trusts this count: an entry with a type key added without it could be
  // skipped by the early return there.
  if (CKTMarkupType* pType = MarkupDynamicCast<CKTMarkupType>(pKey)) pType->NoteResourceKey(+1);
}

CKTMarkupObject* KTMarkupFindResource(CKTMarkupObject* pObject, const CKTMarkupObject* pKey) {
  if (!pObject || !pKey) return nullptr;
  // A type no dictionary holds as a key (every element's own type, asked
  // for its implicit style, mostly) is found nowhere: no walk.
  if (const CKTMarkupType* pType = MarkupDynamicCast<CKTMarkupType>(pKey); pType && !pType->IsResourceKey())
    return nullptr;
  if (CKTMarkupResourceDictionary* pDictionary = MarkupDynamicCast<CKTMarkupResourceDictionary>(pObject))
    return pDictionary->Lookup(pKey);
  // The nearest holder wins: with the same key in an element's Resources and in its parent's, the
  // element's object is returned and the parent is never asked.
  for (CKTMarkupObject* p = pObject; p; p = p->GetLogicalParent()) {
    auto lookIn = [pKey](CKTMarkupObject* pResources) {
      CKTMarkupResourceDictionary* pDictionary = MarkupDynamicCast<CKTMarkupResourceDictionary>(pResources);
      return pDictionary ? pDictionary->Lookup(pKey) : nullptr;
    };
    // The object's own Resources come before those of its style, so an element can override a
    // resource its style brings along.
    if (CKTMarkupObject* pHit = lookIn(p->GetValue(CKTMarkupStyle::m_pResourcesProperty))) return pHit;
    CKTMarkupStyle* pStyle = nullptr;
    if (CKTMarkupInputElement* pElement = MarkupDynamicCast<CKTMarkupInputElement>(p))
      pStyle = pElement->GetStyleInForce();
    if (pStyle)
      if (CKTMarkupObject* pHit = lookIn(pStyle->GetValue(CKTMarkupStyle::m_pResourcesProperty))) return pHit;
    // Tested last, so that a style's own Resources have been searched before the walk ends.
    // Whatever holds the style is not searched.
    if (MarkupDynamicCast<CKTMarkupStyle>(p)) break;
  }
  return nullptr;
}

// ---- Setters and triggers

CKTMarkupSetter::CKTMarkupSetter(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pValue) {
  // SetValue takes over the reference it is handed. The property is only borrowed from the caller
  // and needs one added, while pValue already arrives with one to give away.
  if (pProperty) pProperty->AddRef();
  SetValue(m_pPropertyProperty, pProperty);
  SetValue(m_pValueProperty, pValue);
}

void CKTMarkupSetter::RegisterProperties() {
  // Registered with the plain object type because Property holds a string from markup until
  // Validate replaces it with the dependency property. Value is just as open, since its type
  // depends on the property.
  m_pPropertyProperty =
      CKTMarkupDependencyProperty::Register(u"Property", CKTMarkupObject::StaticType(), StaticType());
  m_pValueProperty =
      CKTMarkupDependencyProperty::Register(u"Value", CKTMarkupObject::StaticType(), StaticType());
}

CKTMarkupSetterColection::CKTMarkupSetterColection() { SetItemType(CKTMarkupSetter::StaticType()); }

BOOL CKTMarkupSetterColection::GetSetter(int nIndex, CKTMarkupDependencyProperty*& pProperty,
                                         CKTMarkupObject*& pValue) const {
  // Both outputs are written in every case, as borrowed pointers or null. A Property that is still
  // an unresolved name fails the cast, so such a setter yields FALSE and Seal passes over it.
  const CKTMarkupSetter* pSetter = MarkupDynamicCast<CKTMarkupSetter>(GetLogicalChild(nIndex));
  pProperty =
      pSetter ? MarkupDynamicCast<CKTMarkupDependencyProperty>(pSetter->GetSetterProperty()) : nullptr;
  pValue = pSetter ? pSetter->GetSetterValue() : nullptr;
  return pProperty && pValue;
}

CKTMarkupTrigger::CKTMarkupTrigger(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pValue) {
  if (pProperty) pProperty->AddRef();
  // Stored under the setter's own property objects, which is what lets Validate treat a trigger
  // and a setter alike.
  SetValue(CKTMarkupSetter::m_pPropertyProperty, pProperty);
  SetValue(CKTMarkupSetter::m_pValueProperty, pValue);
}

void CKTMarkupTrigger::RegisterProperties() {
  // The setter's static pointers are null until its registration has run, and the next two lines
  // dereference them.
  CKTMarkupSetter::StaticType().EnsurePropertiesRegistered();
  CKTMarkupSetter::m_pPropertyProperty->AddOwner(StaticType());
  CKTMarkupSetter::m_pValueProperty->AddOwner(StaticType());
  m_pSettersProperty =
      CKTMarkupDependencyProperty::Register(u"Setters", CKTMarkupSetterColection::StaticType(), StaticType());
}

CKTMarkupDependencyProperty* CKTMarkupTrigger::GetTriggerProperty() const {
  return MarkupDynamicCast<CKTMarkupDependencyProperty>(GetValue(CKTMarkupSetter::m_pPropertyProperty));
}

CKTMarkupSetterColection* CKTMarkupTrigger::GetSetters() const {
  return MarkupDynamicCast<CKTMarkupSetterColection>(GetValue(m_pSettersProperty));
}

void CKTMarkupTrigger::AddSetter(CKTMarkupSetter* pSetter) {
  // The new collection's reference goes to SetValue, so the pointer is read back through
  // GetSetters rather than kept here.
  if (!GetSetters()) SetValue(m_pSettersProperty, new CKTMarkupSetterColection);
  if (CKTMarkupSetterColection* pSetters = GetSetters()) pSetters->Add(pSetter);
}

CKTMarkupTriggerCollection::CKTMarkupTriggerCollection() { SetItemType(CKTMarkupTrigger::StaticType()); }

// ---- Styles

CKTMarkupStyle::CKTMarkupStyle() : m_pSetters(new CKTMarkupSetterColection) {
  m_pSetters->SetLogicalParent(this);
}

CKTMarkupStyle::~CKTMarkupStyle() {
  // The link is cut before the release because another holder may keep the collection alive after
  // the style is gone.
  m_pSetters->SetLogicalParent(nullptr);
  m_pSetters->Release();
  if (m_pSealedValues) m_pSealedValues->Release();
}

void CKTMarkupStyle::RegisterProperties() {
  m_pResourcesProperty = CKTMarkupDependencyProperty::Register(
      u"Resources", CKTMarkupResourceDictionary::StaticType(), StaticType());
  m_pTargetTypeProperty =
      CKTMarkupDependencyProperty::Register(u"TargetType", CKTMarkupType::StaticType(), StaticType());
  m_pBasedOnProperty = CKTMarkupDependencyProperty::Register(u"BasedOn", StaticType(), StaticType());
  m_pTriggersProperty = CKTMarkupDependencyProperty::Register(
      u"Triggers", CKTMarkupTriggerCollection::StaticType(), StaticType());
}

CKTMarkupStyle* CKTMarkupStyle::GetBasedOn() const {
  return MarkupDynamicCast<CKTMarkupStyle>(GetValue(m_pBasedOnProperty));
}

CKTMarkupTriggerCollection* CKTMarkupStyle::GetTriggers() const {
  return MarkupDynamicCast<CKTMarkupTriggerCollection>(GetValue(m_pTriggersProperty));
}

CKTMarkupType* CKTMarkupStyle::GetTargetType() const {
  return MarkupDynamicCast<CKTMarkupType>(GetValue(m_pTargetTypeProperty));
}

void CKTMarkupStyle::Validate(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pSetter) {
  // Works on the object in place. For a text block style, Property "TextWrapping" given as a
  // string becomes the dependency property, and a string Value, not being a CKTMarkupEnum, is
  // replaced by what ConvertValue makes of it.
  CKTMarkupObject* pProperty = pSetter->GetValue(CKTMarkupSetter::m_pPropertyProperty);
  if (!pProperty) KTMarkupThrow(kSetterIncomplete);
  CKTMarkupDependencyProperty* pResolved = MarkupDynamicCast<CKTMarkupDependencyProperty>(pProperty);
  if (!pResolved) {
    const CKTMarkupString* pName = MarkupDynamicCast<CKTMarkupString>(pProperty);
    if (!pName) KTMarkupThrow(kSetterIncomplete);
    // TargetType is read at this moment, so it has to be set before setters or triggers arrive; a
    // later change does not resolve names again. Without a builder a name cannot be resolved and
    // is an error.
    pResolved = pBuilder ? pBuilder->ResolvePropertyName(GetTargetType(), pName->GetText()) : nullptr;
    if (!pResolved) KTMarkupThrow(u"Cannot find the Style Property '%ls'", pName->GetText());
    pResolved->AddRef();
    pSetter->SetValue(CKTMarkupSetter::m_pPropertyProperty, pResolved);
  }
  CKTMarkupObject* pValue = pSetter->GetValue(CKTMarkupSetter::m_pValueProperty);
  if (!pValue) KTMarkupThrow(kSetterIncomplete);
  // Needs the resolved property from above, whose value type decides whether to convert. Without a
  // builder a value of another kind stays as it is.
  if (!pValue->IsKindOf(pResolved->GetValueType()) && pBuilder)
    pSetter->SetValue(CKTMarkupSetter::m_pValueProperty, pBuilder->ConvertValue(pResolved, pValue));
}

void CKTMarkupStyle::SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) {
  CKTMarkupSetter* pSetter = MarkupDynamicCast<CKTMarkupSetter>(pContent);
  if (!pSetter) {
    KTMarkupThrow(u"Cannot add content to an object of type '%ls'", GetType()->GetClassName());
  }
  // Comes before Add, so a setter that fails never joins the collection.
  Validate(pBuilder, pSetter);
  m_pSetters->Add(pSetter);
}

void CKTMarkupStyle::SetPropertyObject(CKTMarkupBuilder* pBuilder, CKTMarkupDependencyProperty* pProperty,
                                       CKTMarkupObject* pValue) {
  // Triggers arrive as a whole collection, so this is where each trigger's condition and then its
  // nested setters are checked.
  if (pProperty == m_pTriggersProperty) {
    // Holds the passed reference while Validate may throw. Detach then hands it on to the base
    // method, which takes it over.
    CKTMarkupAutoPtr<> value(pValue);
    if (CKTMarkupTriggerCollection* pTriggers = MarkupDynamicCast<CKTMarkupTriggerCollection>(pValue)) {
      for (int i = 0; i < pTriggers->GetCount(); ++i) {
        CKTMarkupTrigger* pTrigger = MarkupDynamicCast<CKTMarkupTrigger>(pTriggers->GetItem(i));
        if (!pTrigger) continue;
        Validate(pBuilder, pTrigger);
        if (CKTMarkupSetterColection* pSetters = pTrigger->GetSetters())
          for (int j = 0; j < pSetters->GetCount(); ++j) Validate(pBuilder, pSetters->GetItem(j));
      }
    }
    pValue = value.Detach();
  }
  CKTMarkupObject::SetPropertyObject(pBuilder, pProperty, pValue);
}

// The setter must already carry a dependency property, not a name, and has to be added before Seal
// to reach the sealed values.
void CKTMarkupStyle::AddSetter(CKTMarkupSetter* pSetter) { m_pSetters->Add(pSetter); }

void CKTMarkupStyle::Seal() {
  // The m_bSealing test ends a BasedOn loop. If A is based on B and B on A, sealing A seals B,
  // whose call back to A returns at once; B finds no table in A yet and starts from an empty one.
  if (m_bSealed || m_bSealing) return;
  m_bSealing = TRUE;
  SetLogicalParent(nullptr);
  CKTMarkupStyle* pBasedOn = GetBasedOn();
  if (pBasedOn) pBasedOn->Seal();
  // A copy, so that own setters leave the base untouched: with a font size of 12 in the base and
  // 14 here, this table ends with 14 and the base keeps 12.
  if (!m_pSealedValues)
    m_pSealedValues = pBasedOn && pBasedOn->m_pSealedValues ? pBasedOn->m_pSealedValues->CopyValues()
                                                            : new CKTMarkupProperties(nullptr);
  for (int i = 0; i < m_pSetters->GetCount(); ++i) {
    CKTMarkupDependencyProperty* pProperty;
    CKTMarkupObject* pValue;
    if (!m_pSetters->GetSetter(i, pProperty, pValue)) continue;
    // The setter keeps its reference; the added one is for the table.
    pValue->AddRef();
    m_pSealedValues->SetStoredValue(pProperty, pValue);
  }
  m_bSealing = FALSE;
  // Set only once the table is complete, as GetStyleValue answers null until then.
  m_bSealed = TRUE;
}

CKTMarkupObject* CKTMarkupStyle::GetStyleValue(const CKTMarkupDependencyProperty* pProperty) const {
  return m_bSealed && m_pSealedValues ? m_pSealedValues->GetStoredValue(pProperty) : nullptr;
}

// ---- Default styles of types

void CKTMarkupType::SetDefaultStyle(CKTMarkupObject* pStyle) {
  // Null, or an object that is not a style, clears the default style.
  CKTMarkupStyle* pNew = MarkupDynamicCast<CKTMarkupStyle>(pStyle);
  if (pNew) {
    // Referenced before the old style is released below, so setting the same style again cannot
    // destroy it.
    pNew->AddRef();
    pNew->Seal();
  }
  // The member already holds the new style when the old one is released, so code run by that
  // release never sees a dead pointer.
  CKTMarkupObject* pOld = std::exchange(m_pClassStyle, pNew);
  if (pOld) pOld->Release();
}
