// The costume catalogue in memory: categories, their areas and the costumes
// of each area, mirroring 服装类别, 服装区域 and 服装 so that the costume
// manager can show and search it without asking the database. The manager
// writes each change to the database and applies it here in the same step.
#pragma once

#include <list>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// 服式 of a costume.
enum CostumeStyle : BYTE { kCostumeMale = 0, kCostumeFemale = 1, kCostumeUnisex = 2 };

struct CostumeItem {
  int nId = 0;
  CString strNumber;  // 编号
  BYTE nStyle = kCostumeMale;
};

struct CostumeArea {
  int nId = 0;
  CString strName;
  std::list<CostumeItem> costumes;  // in the order appended

  // The first costume of that number (exact bytes); null when none.
  CostumeItem* FindCostume(CString number);
  // Frees the first costume of that number; nothing when none.
  void RemoveCostume(CString number);
};

struct CostumeCategory {
  int nId = 0;
  CString strName;
  std::list<CostumeArea> areas;

  CostumeArea* FindArea(CString name);
  // Frees the first area of that name with its costumes.
  void RemoveArea(CString name);
};

// Pointers handed out stay valid until their element is removed.
class CCostumeTree {
 public:
  // Appends the catalogue of the database, level by level. A row whose
  // parent is missing is left out.
  bool Load();
  CostumeCategory* FindCategory(CString name);
  // Frees the first category of that name with everything below it.
  void RemoveCategory(CString name);

  std::list<CostumeCategory> m_categories;
};

// The one tree, created and loaded by start-up, deleted at exit.
extern CCostumeTree* g_pCostumeTree;
