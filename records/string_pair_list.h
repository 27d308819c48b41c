// A small set of text pairs keyed by the first text: the cards whose points
// a change makes stale (card number, level name), collected so that each
// card is recomputed once. Newest pair first.
#pragma once

#include "platform/base/cstring.h"

struct StringPairNode {
  CString strKey;
  CString strValue;
  StringPairNode* pNext = nullptr;
};

class StringPairList {
 public:
  StringPairList() = default;
  ~StringPairList() { Clear(); }
  StringPairList(const StringPairList&) = delete;
  StringPairList& operator=(const StringPairList&) = delete;

  // Puts the pair at the head unless a pair with the same key (byte for
  // byte) is there already.
  void Add(const CString& key, const CString& value);
  // The first pair with that key, or null.
  StringPairNode* Find(const CString& key) const;
  // Frees every pair.
  void Clear();

  StringPairNode* m_pHead = nullptr;
  int m_nCount = 0;
};
