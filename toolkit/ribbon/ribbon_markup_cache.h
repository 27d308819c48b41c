// The parsed markup trees of the ribbon system theme, kept by their text so
// that a repaint renders the trees the previous one parsed. A text parses
// once while it stays in the cache; one that does not parse is kept as
// "nothing to draw" so that it is not tried again. System colours are taken
// at parsing, so the owner clears the cache whenever its colours change.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/afx/afx_win.h"

class CKTMarkupContext;
class CKTMarkupUIElement;

class CKTRibbonMarkupCache {
 public:
  // Texts past this many are not worth keeping: the quick-access shape is
  // formatted for each size, so a long resize would otherwise grow the cache
  // without end. Reaching it empties the cache.
  static constexpr size_t kMaxEntries = 64;

  explicit CKTRibbonMarkupCache(CKTMarkupContext* pContext) : m_pContext(pContext) {}
  ~CKTRibbonMarkupCache() { Clear(); }
  CKTRibbonMarkupCache(const CKTRibbonMarkupCache&) = delete;
  CKTRibbonMarkupCache& operator=(const CKTRibbonMarkupCache&) = delete;

  // The tree of the text, parsed on first asking; null for a text that does
  // not parse. The tree stays the cache's.
  CKTMarkupUIElement* Lookup(LPCSTR lpszText);
  // Releases every kept tree.
  void Clear();

  size_t GetCount() const { return m_trees.size(); }
  // How many texts were parsed since the cache was made.
  int GetParseCount() const { return m_nParses; }

 private:
  CKTMarkupContext* m_pContext;  // not owned
  std::unordered_map<std::string, CKTMarkupUIElement*> m_trees;
  int m_nParses = 0;
};
