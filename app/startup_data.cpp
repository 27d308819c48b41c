/*
 * Fills g_ScenicSpots and decides when to fill it again: LoadScenicSpots notes the database file's
 * state before its query, and FollowScenicSpots compares the file with that note.
 */
#include "app/startup_data.h"

#include "app/db_manager.h"
#include "app/stored_copy_look.h"

std::list<CString> g_ScenicSpots;
bool g_bScenicSpotsReadFailed = false;
int g_nSmsInterval = 0;
HCURSOR g_hHandCursor = nullptr;

namespace {

// The file as it was when the spots were read.
StoredCopyLook g_scenicSpotsLook;

}  // namespace

bool LoadScenicSpots() {
  g_ScenicSpots.clear();
  g_bScenicSpotsReadFailed = false;
  if (!g_pDb) return true;
  g_scenicSpotsLook.Reading(g_pDb);
  g_pDb->Query("SELECT * FROM 外景地");
  if (!g_pDb->LastSucceeded()) {
    g_bScenicSpotsReadFailed = true;
    g_scenicSpotsLook.Forget();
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

bool FollowScenicSpots() {
  // A failed read is retried even if the file has not moved; without a database, a good list stays
  // as it is.
  if (!g_bScenicSpotsReadFailed && !g_scenicSpotsLook.Moved(g_pDb)) return true;
  return LoadScenicSpots();
}
