// The skin schema: construction, the class map, the fallback chain of a
// look-up and the typed look-ups on it.
#include "toolkit/skin/skin_schema.h"

#include <cassert>
#include <cstring>
#include <new>

#include "platform/com/hresult.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_reader.h"
#include "toolkit/skin/skin_schema_internal.h"
#include "toolkit/skin/skin_vocabulary.h"

using namespace skin_schema;

// The reader may be null: the schema then has no manager, and its typed colour look-ups skip the
// filters. The metrics come last because they are handed this, and by then the manager and both
// class codes are set. The scheme text is not read here; ReadProperties does that later.
CKTSkinManagerSchema::CKTSkinManagerSchema(CKTSkinManagerResourceFile* reader)
    : m_pResourceFile(reader) {
  if (m_pResourceFile) {
    m_pResourceFile->InternalAddRef();
    m_pManager = m_pResourceFile->GetManager();
  }
  m_nGlobalsCode = GetClassCode("GLOBALS");
  m_nWindowCode = GetClassCode("WINDOW");
  // The name table and the class constants must agree, as the drawing code compares class codes
  // with the constants directly. The check is gone in builds that define NDEBUG.
  assert(m_nGlobalsCode == ktSkinClassGlobals && m_nWindowCode == ktSkinClassWindow);
  m_pMetrics.reset(new CKTSkinManagerMetrics(this));
}

// The classes and the metrics were both given a pointer to this schema, so they go while its
// members still exist. The reader is released last, matching the reference taken in the
// constructor; the manager was only borrowed and is left alone.
CKTSkinManagerSchema::~CKTSkinManagerSchema() {
  RemoveAllProperties();
  m_mapClasses.clear();
  m_pMetrics.reset();
  if (m_pResourceFile) m_pResourceFile->InternalRelease();
}

// Packs the four codes into one number, the state highest and the property in the low
// kPropertyBits. Part and class must stay below kCodeRange and the property below 1 <<
// kPropertyBits, or two different values would share a key. With property 0 the result is the base
// of a whole section, to which a property id can be added.
UINT CKTSkinManagerSchema::MakeKey(int classCode, int part, int state, int propertyId) {
  return ((((UINT)state * kCodeRange) + (UINT)part) * kCodeRange + (UINT)classCode) * (1u << kPropertyBits) +
         (UINT)propertyId;
}

const CKTSkinManagerSchemaProperty* CKTSkinManagerSchema::Lookup(int classCode, int part, int state,
                                                                  int propertyId) const {
  // One exact key, no fallback. The map keeps ownership, so the pointer is good only until that
  // value is replaced or removed.
  auto it = m_mapProperties.find(MakeKey(classCode, part, state, propertyId));
  return it == m_mapProperties.end() ? nullptr : it->second.get();
}

// State, then part, then class, then GLOBALS: the first value found.
const CKTSkinManagerSchemaProperty* CKTSkinManagerSchema::GetProperty(int classCode, int part, int state,
                                                                       int propertyId) const {
  // For part 3 in state 2 the order is (3, 2), (3, 0), (0, 2), (0, 0), then GLOBALS at (0, 0). A
  // part's stateless value therefore wins over the class's value for the state.
  const CKTSkinManagerSchemaProperty* p = nullptr;
  if (state != 0 && (p = Lookup(classCode, part, state, propertyId))) return p;
  if ((p = Lookup(classCode, part, 0, propertyId))) return p;
  // With part 0 these two keys are the ones just asked above.
  if (part != 0) {
    if (state != 0 && (p = Lookup(classCode, 0, state, propertyId))) return p;
    if ((p = Lookup(classCode, 0, 0, propertyId))) return p;
  }
  return Lookup(m_nGlobalsCode, 0, 0, propertyId);
}

// The kind is checked only on the value the chain stops at. A state value of another kind gives
// E_INVALIDARG even when the class holds one of the right kind further down. The out pointer is
// written only on S_OK.
HRESULT CKTSkinManagerSchema::FindTyped(int classCode, int part, int state, int propertyId, int kind,
                                        const CKTSkinManagerSchemaProperty** found) const {
  const CKTSkinManagerSchemaProperty* p = GetProperty(classCode, part, state, propertyId);
  if (!p) return E_FAIL;
  if (p->m_nKind != kind) return E_INVALIDARG;
  *found = p;
  return S_OK;
}

// On failure the caller's string is untouched, so a default can be put in it beforehand; the other
// typed look-ups keep to the same rule.
HRESULT CKTSkinManagerSchema::GetStringProperty(int classCode, int part, int state, int propertyId,
                                                CString& value) const {
  const CKTSkinManagerSchemaProperty* p = nullptr;
  HRESULT hr = FindTyped(classCode, part, state, propertyId, ktSkinValueText, &p);
  if (hr == S_OK) value = p->m_value.text ? p->m_value.text : "";
  return hr;
}

HRESULT CKTSkinManagerSchema::GetIntProperty(int classCode, int part, int state, int propertyId, int& value) const {
  const CKTSkinManagerSchemaProperty* p = nullptr;
  HRESULT hr = FindTyped(classCode, part, state, propertyId, ktSkinValueInt, &p);
  if (hr == S_OK) value = p->m_value.number;
  return hr;
}

HRESULT CKTSkinManagerSchema::GetBoolProperty(int classCode, int part, int state, int propertyId,
                                              BOOL& value) const {
  const CKTSkinManagerSchemaProperty* p = nullptr;
  HRESULT hr = FindTyped(classCode, part, state, propertyId, ktSkinValueBool, &p);
  if (hr == S_OK) value = p->m_value.number;
  return hr;
}

HRESULT CKTSkinManagerSchema::GetColorProperty(int classCode, int part, int state, int propertyId,
                                               COLORREF& value) const {
  const CKTSkinManagerSchemaProperty* p = nullptr;
  HRESULT hr = FindTyped(classCode, part, state, propertyId, ktSkinValueColor, &p);
  if (hr != S_OK) return hr;
  value = (COLORREF)p->m_value.number;
  // The filter works on the caller's copy. The stored colour stays as it was read, so the filters
  // in force at the time of each call decide the answer.
  if (m_pManager) m_pManager->ApplyColorFilter(value);
  return S_OK;
}

HRESULT CKTSkinManagerSchema::GetRectProperty(int classCode, int part, int state, int propertyId,
                                              RECT& value) const {
  const CKTSkinManagerSchemaProperty* p = nullptr;
  HRESULT hr = FindTyped(classCode, part, state, propertyId, ktSkinValueRect, &p);
  if (hr == S_OK) value = p->m_value.rect;
  return hr;
}

HRESULT CKTSkinManagerSchema::GetEnumProperty(int classCode, int part, int state, int propertyId, int& value) const {
  const CKTSkinManagerSchemaProperty* p = nullptr;
  HRESULT hr = FindTyped(classCode, part, state, propertyId, ktSkinValueEnum, &p);
  if (hr == S_OK) value = p->m_value.number;
  return hr;
}

HRESULT CKTSkinManagerSchema::GetFontProperty(int classCode, int part, int state, int propertyId,
                                              LOGFONT& value) const {
  const CKTSkinManagerSchemaProperty* p = nullptr;
  HRESULT hr = FindTyped(classCode, part, state, propertyId, ktSkinValueFont, &p);
  // The LOGFONT is copied out, so it outlives the property. A value with a null font pointer
  // leaves the caller's structure as it was passed in.
  if (hr == S_OK && p->m_value.font) value = *p->m_value.font;
  return hr;
}

HRESULT CKTSkinManagerSchema::GetPositionProperty(int classCode, int part, int state, int propertyId,
                                                  POINT& value) const {
  const CKTSkinManagerSchemaProperty* p = nullptr;
  HRESULT hr = FindTyped(classCode, part, state, propertyId, ktSkinValuePosition, &p);
  if (hr == S_OK) value = p->m_value.position;
  return hr;
}

COLORREF CKTSkinManagerSchema::GetMetricsColor(int index) const {
  // The pointer is still null while the metrics' own constructor runs, so a call from there gets
  // 0.
  return m_pMetrics ? m_pMetrics->GetColor(index) : 0;
}

CKTSkinManagerClass* CKTSkinManagerSchema::GetSkinClass(LPCTSTR className) {
  if (!className) return nullptr;
  CString name = className;
  // The map is keyed by the upper-case name, so "Button" and "BUTTON" share one object and one set
  // of caches.
  name.MakeUpper();
  auto it = m_mapClasses.find(name);
  if (it != m_mapClasses.end()) return it->second.get();
  const int code = GetClassCode(name);
  // Unknown names are not remembered; each new request asks the name table again.
  if (code == 0) return nullptr;
  std::unique_ptr<CKTSkinManagerClass> created(new (std::nothrow) CKTSkinManagerClass(this, name, code));
  if (!created) return nullptr;
  // Taken before the move, which leaves created empty. The object itself stays where it is as the
  // map grows, so callers may keep the pointer.
  CKTSkinManagerClass* result = created.get();
  m_mapClasses.emplace(name, std::move(created));
  return result;
}

BOOL CKTSkinManagerSchema::OwnsClass(const CKTSkinManagerClass* skinClass) const {
  if (!skinClass) return FALSE;
  // Compares addresses and never follows skinClass, so the question can be put about a pointer
  // whose object may already be gone.
  for (const auto& entry : m_mapClasses)
    if (entry.second.get() == skinClass) return TRUE;
  return FALSE;
}

void CKTSkinManagerSchema::ResetClassCaches() {
  // Only the caches are emptied; the objects stay, and pointers from GetSkinClass remain valid.
  for (auto& entry : m_mapClasses) entry.second->ResetCaches();
}

void CKTSkinManagerSchema::RefreshMetrics() {
  if (m_pMetrics) m_pMetrics->RefreshMetrics();
  // The regions were worked out for borders measured with the old metrics, so they are dropped and
  // built again on demand.
  m_arrFrameRegions.clear();
}

COLORREF CKTSkinManagerSchema::GetScrollBarSizeBoxColor() const { return GetMetricsColor(COLOR_3DFACE); }
