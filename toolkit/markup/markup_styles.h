// Styles, triggers and resources. A resource dictionary holds keyed objects
// in an element's (or a style's) Resources; lookups walk up the logical
// tree. A style is a list of setters for a target type, optionally based on
// another style, with property triggers that apply further setters while a
// property of the element has a given value. An element's style values rank
// below its local values and above the defaults; elements without a Style
// of their own take the style keyed by their type from the resources in
// scope. Applying styles to an element and updating its triggers are the
// input element's (markup_triggers.cpp).
#pragma once

#include <vector>

#include "toolkit/markup/markup_values.h"

class CKTMarkupSetterColection;
class CKTMarkupTriggerCollection;

class CKTMarkupResourceDictionary : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupResourceDictionary)
 public:
  ~CKTMarkupResourceDictionary() override;

  // A child of a Resources element: added under its Key (a style without
  // one under its TargetType). A build error without a key or for a key
  // that is there already.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pItem) override;
  // Borrowed; keys match by hash code and IsEqual.
  CKTMarkupObject* Lookup(const CKTMarkupObject* pKey) const;
  int GetCount() const { return (int)m_entries.size(); }

 private:
  struct Entry {
    CKTMarkupObject* pKey;    // referenced
    CKTMarkupObject* pValue;  // referenced; the dictionary is its parent
  };
  std::vector<Entry> m_entries;
};

// The resource of the key seen from the object: a dictionary answers
// directly; otherwise the object and then each logical ancestor is asked in
// its Resources and its style's own Resources (not the BasedOn chain), a
// style ending the walk. Borrowed, or null.
CKTMarkupObject* KTMarkupFindResource(CKTMarkupObject* pObject, const CKTMarkupObject* pKey);

class CKTMarkupSetter : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupSetter)
 public:
  CKTMarkupSetter() = default;
  // Takes a reference on the property and over the value's.
  CKTMarkupSetter(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pValue);

  // A dependency property once validated (a name before).
  CKTMarkupObject* GetSetterProperty() const { return GetValue(m_pPropertyProperty); }
  CKTMarkupObject* GetSetterValue() const { return GetValue(m_pValueProperty); }

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pPropertyProperty;
  static CKTMarkupDependencyProperty* m_pValueProperty;
};

class CKTMarkupSetterColection : public CKTMarkupCollection {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupSetterColection)
 public:
  CKTMarkupSetterColection();
  // The property (once validated) and value of the setter at the index;
  // FALSE when it has not both.
  BOOL GetSetter(int nIndex, CKTMarkupDependencyProperty*& pProperty, CKTMarkupObject*& pValue) const;
};

class CKTMarkupTrigger : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupTrigger)
 public:
  CKTMarkupTrigger() = default;
  // Takes a reference on the property and over the value's.
  CKTMarkupTrigger(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pValue);

  CKTMarkupDependencyProperty* GetTriggerProperty() const;
  CKTMarkupObject* GetTriggerValue() const { return GetValue(CKTMarkupSetter::m_pValueProperty); }
  CKTMarkupSetterColection* GetSetters() const;
  // Appends a setter, making the collection on first need.
  void AddSetter(CKTMarkupSetter* pSetter);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pSettersProperty;
};

class CKTMarkupTriggerCollection : public CKTMarkupCollection {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupTriggerCollection)
 public:
  CKTMarkupTriggerCollection();
};

// The triggers in force on an element; it is not their parent.
class CKTMarkupActiveTriggerCollection : public CKTMarkupTriggerCollection {
 public:
  CKTMarkupActiveTriggerCollection() { SetParentSetting(FALSE); }
};

class CKTMarkupStyle : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupStyle)
 public:
  CKTMarkupStyle();
  ~CKTMarkupStyle() override;

  // Setters are validated against TargetType and appended; other content
  // is a build error.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  // Triggers are validated before they are stored.
  void SetPropertyObject(CKTMarkupBuilder* pBuilder, CKTMarkupDependencyProperty* pProperty,
                         CKTMarkupObject* pValue) override;

  // Appends a setter made in code (no validation).
  void AddSetter(CKTMarkupSetter* pSetter);
  // Builds the sealed values once: BasedOn's first, then the own setters in
  // order, later ones replacing earlier ones. Detaches the style from its
  // parent, since a sealed style may be shared.
  void Seal();
  BOOL IsSealed() const { return m_bSealed; }
  // The sealed value of the property, or null (always for an unsealed style).
  CKTMarkupObject* GetStyleValue(const CKTMarkupDependencyProperty* pProperty) const;

  CKTMarkupSetterColection* GetSetters() const { return m_pSetters; }
  CKTMarkupStyle* GetBasedOn() const;
  CKTMarkupTriggerCollection* GetTriggers() const;
  CKTMarkupType* GetTargetType() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pResourcesProperty;
  static CKTMarkupDependencyProperty* m_pTargetTypeProperty;
  static CKTMarkupDependencyProperty* m_pBasedOnProperty;
  static CKTMarkupDependencyProperty* m_pTriggersProperty;

 private:
  // A setter, or a trigger (same Property and Value), checked against the
  // target type: the property name resolved, the value converted.
  void Validate(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pSetter);

  CKTMarkupSetterColection* m_pSetters;
  BOOL m_bSealed = FALSE;
  BOOL m_bSealing = FALSE;
  CKTMarkupProperties* m_pSealedValues = nullptr;
};
