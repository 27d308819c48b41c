// Compiled alone: file-local names it shares with another file of its folder.
// Loading of the costume catalogue and the lookups and removals by name.
#include "app/costume_tree.h"

#include <cstring>

#include "app/db_manager.h"

// Holds the catalogue as nested lists and fills it from the database in three passes, one per
// level. Follow decides whether a new read is due and leaves it to Load, which empties the tree,
// runs ReadLevels and empties it again on failure. The lookups and removals of all levels share
// two templates that scan a list from the front and compare exact bytes.
CCostumeTree* g_pCostumeTree = nullptr;

namespace {

bool Same(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) == 0; }

// The member pointer picks the name or number to compare, so one template serves every level.
// Among duplicates the first in list order wins.
template <typename T, typename Key>
T* FindIn(std::list<T>& items, const CString& key, Key T::*field) {
  for (T& item : items)
    if (Same(item.*field, key)) return &item;
  return nullptr;
}

template <typename T, typename Key>
void RemoveFrom(std::list<T>& items, const CString& key, Key T::*field) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (Same((*it).*field, key)) {
      // Erasing invalidates the iterator, so the loop must end here rather than advance it.
      items.erase(it);
      return;
    }
  }
}

}  // namespace

CostumeItem* CostumeArea::FindCostume(CString number) { return FindIn(costumes, number, &CostumeItem::strNumber); }

void CostumeArea::RemoveCostume(CString number) { RemoveFrom(costumes, number, &CostumeItem::strNumber); }

CostumeArea* CostumeCategory::FindArea(CString name) { return FindIn(areas, name, &CostumeArea::strName); }

void CostumeCategory::RemoveArea(CString name) { RemoveFrom(areas, name, &CostumeArea::strName); }

CostumeCategory* CCostumeTree::FindCategory(CString name) {
  return FindIn(m_categories, name, &CostumeCategory::strName);
}

void CCostumeTree::RemoveCategory(CString name) { RemoveFrom(m_categories, name, &CostumeCategory::strName); }

// Clearing comes first, so pointers into the old tree are dead even when the read then fails.
// Without a database the result is true with an empty tree.
bool CCostumeTree::Load() {
  m_categories.clear();
  m_bReadFailed = false;
  if (!g_pDb) return true;
  // Told before the first query: a look taken after the read could count a change made meanwhile
  // as already read.
  m_look.Reading(g_pDb);
  m_bReadFailed = !ReadLevels();
  if (m_bReadFailed) {
    m_categories.clear();
    m_look.Forget();
  }
  return !m_bReadFailed;
}

bool CCostumeTree::Follow() {
  // After a failed read the catalogue is loaded again without asking m_look.
  if (!m_bReadFailed && !m_look.Moved(g_pDb)) return true;
  return Load();
}

// Each result is walked to its end before the next Query on the same g_pDb. Two categories with
// three areas each take 1 + 2 + 6 = 9 queries.
bool CCostumeTree::ReadLevels() {
  // Level by level, each child query naming its parent's ID: a row whose
  // parent is not in the catalogue is never asked for.
  g_pDb->Query("SELECT * FROM 服装类别");
  if (!g_pDb->LastSucceeded()) return false;
  for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
    CostumeCategory& c = m_categories.emplace_back();
    c.nId = g_pDb->GetFieldInt("ID");
    g_pDb->GetFieldString("名称", &c.strName);
    g_pDb->MoveNext();
  }
  for (CostumeCategory& c : m_categories) {
    // Returning here keeps Query from running g_szSql after a failed format.
    if (!FormatSql("SELECT * FROM 服装区域 WHERE 所属类别=%d", c.nId)) return false;
    g_pDb->Query(g_szSql);
    if (!g_pDb->LastSucceeded()) return false;
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
      CostumeArea& a = c.areas.emplace_back();
      a.nId = g_pDb->GetFieldInt("ID");
      g_pDb->GetFieldString("名称", &a.strName);
      g_pDb->MoveNext();
    }
  }
  for (CostumeCategory& c : m_categories) {
    for (CostumeArea& a : c.areas) {
      if (!FormatSql("SELECT * FROM 服装 WHERE 所属区域=%d", a.nId)) return false;
      g_pDb->Query(g_szSql);
      if (!g_pDb->LastSucceeded()) return false;
      for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
        CostumeItem& item = a.costumes.emplace_back();
        item.nId = g_pDb->GetFieldInt("ID");
        // Keeps the low byte without a range check: 258 becomes 2, and 7 stays 7.
        item.nStyle = static_cast<BYTE>(g_pDb->GetFieldInt("服式") & 0xFF);
        g_pDb->GetFieldString("编号", &item.strNumber);
        g_pDb->MoveNext();
      }
    }
  }
  return true;
}
