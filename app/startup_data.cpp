#include "app/startup_data.h"

#include "app/db_manager.h"

std::list<CString> g_ScenicSpots;
bool g_bScenicSpotsReadFailed = false;
int g_nSmsInterval = 0;
HCURSOR g_hHandCursor = nullptr;

bool LoadScenicSpots() {
  g_ScenicSpots.clear();
  g_bScenicSpotsReadFailed = false;
  if (!g_pDb) return true;
  g_pDb->Query("SELECT * FROM 外景地");
  if (!g_pDb->LastSucceeded()) {
    g_bScenicSpotsReadFailed = true;
    return false;
  }
  for (int i = 0, spots = g_pDb->GetRecordCount(); i < spots; ++i) {
    CString name;
    g_pDb->GetFieldString("景点", &name);
    g_ScenicSpots.push_back(name);
    g_pDb->MoveNext();
  }
  return true;
}
