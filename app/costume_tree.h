// The costume catalogue in memory: categories, their areas and the costumes
// of each area, mirroring 服装类别, 服装区域 and 服装 so that the costume
// manager can show and search it without asking the database. The manager
// writes each change to the database and applies it here in the same step;
// another program's changes are read when the manager opens (Follow).
#pragma once

#include <list>

#include "app/stored_copy_look.h"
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
  // Reads the catalogue of the database, level by level, in place of what
  // the tree held. A row whose parent is missing is left out. False when a
  // statement failed: the tree is then empty, never half read, and
  // ReadFailed says so until a read succeeds.
  bool Load();
  bool ReadFailed() const { return m_bReadFailed; }
  // Reads the catalogue again when another connection changed the file
  // since it was read (another program may have changed it) or the last
  // read failed, so that the manager lists, and a record picks, the
  // costumes as stored. False when that read failed. Pointers into the
  // tree are then no longer valid.
  bool Follow();
  CostumeCategory* FindCategory(CString name);
  // Frees the first category of that name with everything below it.
  void RemoveCategory(CString name);

  std::list<CostumeCategory> m_categories;

 private:
  bool ReadLevels();

  bool m_bReadFailed = false;
  StoredCopyLook m_look;
};

// The one tree, created and loaded by start-up, deleted at exit.
extern CCostumeTree* g_pCostumeTree;
