// The ribbon system theme's parsed markup trees, kept by their text.
#include "toolkit/ribbon/ribbon_markup_cache.h"

#include "toolkit/markup/markup_api.h"

CKTMarkupUIElement* CKTRibbonMarkupCache::Lookup(LPCSTR lpszText) {
  if (!lpszText || !m_pContext) return nullptr;
  auto it = m_trees.find(lpszText);
  if (it != m_trees.end()) return it->second;
  // Emptying comes before the parse, so the tree returned below survives it. Trees handed out by
  // earlier calls are released here, so callers must not keep one across another Lookup.
  if (m_trees.size() >= kMaxEntries) Clear();
  ++m_nParses;
  CKTMarkupUIElement* pElement = KTMarkupParseText(m_pContext, lpszText);
  m_trees.emplace(lpszText, pElement);
  return pElement;
}

void CKTRibbonMarkupCache::Clear() {
  for (auto& entry : m_trees) KTMarkupReleaseElement(&entry.second);
  m_trees.clear();
}
