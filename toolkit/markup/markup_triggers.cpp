// Applying styles to an element and keeping its trigger values: the style
// found by type, the full evaluation after building, and the update after
// each property change (deactivate the triggers the change ends, collect
// the ones it starts, store their setters' values, report what changed).
//
// Order of trigger values: the triggers appended last win. A style's
// triggers are appended from its last to its first, after those of the
// style it is based on, so a style's first trigger wins over its later ones
// and a derived style's triggers over its base's. A trigger already active
// is not appended twice.
//
// A trigger's setters may change properties that trigger again; updates
// nested deeper than kMaxTriggerDepth on one element are dropped, so that
// triggers that set each other's property cannot recurse without end.
#include <vector>

#include "toolkit/markup/markup_input_element.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_styles.h"

namespace {

constexpr int kMaxTriggerDepth = 16;
// BasedOn chains longer than this are not followed further.
constexpr int kMaxBasedOnDepth = 32;

bool ValuesEqual(const CKTMarkupObject* pTriggerValue, const CKTMarkupObject* pValue) {
  return pTriggerValue && pTriggerValue->IsEqual(pValue);
}

}  // namespace

// Properties with their trigger values before the update, each recorded
// once and held while the record lives.
struct CKTMarkupInputElement::TriggerChanges {
  struct Record {
    CKTMarkupDependencyProperty* pProperty;
    CKTMarkupObject* pOldValue;
  };
  std::vector<Record> records;

  void Note(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOldValue) {
    for (const Record& record : records)
      if (record.pProperty == pProperty) return;
    if (pOldValue) pOldValue->AddRef();
    records.push_back({pProperty, pOldValue});
  }
  ~TriggerChanges() {
    for (Record& record : records)
      if (record.pOldValue) record.pOldValue->Release();
  }
};

void CKTMarkupInputElement::ApplyStyle() {
  if (!m_pStyle) {
    CKTMarkupStyle* pStyle = MarkupDynamicCast<CKTMarkupStyle>(FindResource(GetType()));
    if (pStyle) {
      pStyle->Seal();
      SetStyleInForce(pStyle);
    }
  }
  if (!m_pStyle) return;
  UpdateTriggers(nullptr, nullptr);
}

void CKTMarkupInputElement::UpdateTriggers(CKTMarkupDependencyProperty* pProperty,
                                           CKTMarkupObject* pNewValue) {
  if (m_nTriggerDepth >= kMaxTriggerDepth) return;
  ++m_nTriggerDepth;
  TriggerChanges changes;
  bool bChanged = pProperty && DeactivateTriggers(pProperty, pNewValue, changes);
  CKTMarkupStyle* pStyle =
      m_pStyle ? m_pStyle : MarkupDynamicCast<CKTMarkupStyle>(GetType()->GetDefaultStyle());
  if (pStyle && CollectTriggers(pStyle, pProperty, pNewValue)) bChanged = true;
  if (bChanged) StoreTriggerValues(changes);
  ReportTriggerChanges(changes);
  --m_nTriggerDepth;
}

bool CKTMarkupInputElement::DeactivateTriggers(CKTMarkupDependencyProperty* pProperty,
                                               CKTMarkupObject* pNewValue, TriggerChanges& changes) {
  if (!m_pActiveTriggers) return false;
  bool bRemoved = false;
  for (int i = m_pActiveTriggers->GetCount() - 1; i >= 0; --i) {
    CKTMarkupTrigger* pTrigger = MarkupDynamicCast<CKTMarkupTrigger>(m_pActiveTriggers->GetItem(i));
    if (!pTrigger || pTrigger->GetTriggerProperty() != pProperty) continue;
    if (ValuesEqual(pTrigger->GetTriggerValue(), pNewValue)) continue;
    if (CKTMarkupSetterColection* pSetters = pTrigger->GetSetters()) {
      for (int j = 0; j < pSetters->GetCount(); ++j) {
        CKTMarkupDependencyProperty* pSet;
        CKTMarkupObject* pValue;
        if (!pSetters->GetSetter(j, pSet, pValue)) continue;
        changes.Note(pSet, m_pTriggerValues ? m_pTriggerValues->GetStoredValue(pSet) : nullptr);
        if (m_pTriggerValues) m_pTriggerValues->SetStoredValue(pSet, nullptr);
      }
    }
    m_pActiveTriggers->RemoveAt(i);
    bRemoved = true;
  }
  return bRemoved;
}

bool CKTMarkupInputElement::CollectTriggers(CKTMarkupStyle* pStyle, CKTMarkupDependencyProperty* pProperty,
                                            CKTMarkupObject* pValue) {
  // The BasedOn chain first, outermost base first.
  std::vector<CKTMarkupStyle*> chain;
  for (CKTMarkupStyle* p = pStyle; p && (int)chain.size() < kMaxBasedOnDepth; p = p->GetBasedOn())
    chain.push_back(p);
  bool bAppended = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    CKTMarkupTriggerCollection* pTriggers = (*it)->GetTriggers();
    if (!pTriggers) continue;
    for (int i = pTriggers->GetCount() - 1; i >= 0; --i) {
      CKTMarkupTrigger* pTrigger = MarkupDynamicCast<CKTMarkupTrigger>(pTriggers->GetItem(i));
      CKTMarkupDependencyProperty* pOn = pTrigger ? pTrigger->GetTriggerProperty() : nullptr;
      if (!pOn || (pProperty && pOn != pProperty)) continue;
      const CKTMarkupObject* pCurrent = pProperty ? pValue : GetValue(pOn);
      if (!ValuesEqual(pTrigger->GetTriggerValue(), pCurrent)) continue;
      if (!m_pActiveTriggers) m_pActiveTriggers = new CKTMarkupActiveTriggerCollection;
      if (m_pActiveTriggers->IndexOf(pTrigger) >= 0) continue;
      m_pActiveTriggers->Add(pTrigger);
      bAppended = true;
    }
  }
  return bAppended;
}

void CKTMarkupInputElement::StoreTriggerValues(TriggerChanges& changes) {
  if (!m_pActiveTriggers) return;
  for (int i = 0; i < m_pActiveTriggers->GetCount(); ++i) {
    CKTMarkupTrigger* pTrigger = MarkupDynamicCast<CKTMarkupTrigger>(m_pActiveTriggers->GetItem(i));
    CKTMarkupSetterColection* pSetters = pTrigger ? pTrigger->GetSetters() : nullptr;
    if (!pSetters) continue;
    for (int j = 0; j < pSetters->GetCount(); ++j) {
      CKTMarkupDependencyProperty* pSet;
      CKTMarkupObject* pValue;
      if (!pSetters->GetSetter(j, pSet, pValue)) continue;
      CKTMarkupObject* pCurrent = m_pTriggerValues ? m_pTriggerValues->GetStoredValue(pSet) : nullptr;
      if (pValue->IsEqual(pCurrent)) continue;
      changes.Note(pSet, pCurrent);
      if (!m_pTriggerValues) m_pTriggerValues = new CKTMarkupProperties(nullptr);
      pValue->AddRef();
      m_pTriggerValues->SetStoredValue(pSet, pValue);
    }
  }
}

void CKTMarkupInputElement::ReportTriggerChanges(TriggerChanges& changes) {
  for (const TriggerChanges::Record& record : changes.records) {
    CKTMarkupAutoPtr<> newValue(m_pTriggerValues ? m_pTriggerValues->GetStoredValue(record.pProperty)
                                                 : nullptr);
    if (newValue) newValue->AddRef();
    if (!record.pOldValue && !newValue) continue;
    OnPropertyChanged(record.pProperty, record.pOldValue, newValue);
    if (record.pProperty->HasFlag(KT_MARKUP_INHERITS))
      NotifyInheritedChange(record.pProperty, record.pOldValue, newValue);
  }
}
