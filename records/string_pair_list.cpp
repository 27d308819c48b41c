/*
 * Chains pairs the list owns; Add asks Find first, so a repeated key keeps its first value.
 */
#include "records/string_pair_list.h"

#include <cstring>

void StringPairList::Add(const CString& key, const CString& value) {
  if (Find(key)) return;
  auto* node = new StringPairNode;
  node->strKey = key;
  node->strValue = value;
  node->pNext = m_pHead;
  m_pHead = node;
  ++m_nCount;
}

StringPairNode* StringPairList::Find(const CString& key) const {
  // Lengths are compared first, so memcmp never reads past the shorter key.
  for (StringPairNode* node = m_pHead; node; node = node->pNext)
    if (node->strKey.GetLength() == key.GetLength() &&
        std::memcmp(node->strKey.GetString(), key.GetString(), static_cast<size_t>(key.GetLength())) == 0)
      return node;
  return nullptr;
}

void StringPairList::Clear() {
  while (m_pHead) {
    // Saved before the delete frees the node.
    StringPairNode* next = m_pHead->pNext;
    delete m_pHead;
    m_pHead = next;
  }
  m_nCount = 0;
}
