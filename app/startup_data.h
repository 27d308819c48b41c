// Shared data the initialisation thread reads from the settings table and
// the lookup tables before the first window opens; read-only for the rest
// of the run unless a settings dialog changes it.
#pragma once

#include <list>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// The option flags of dbset are g_bPrintReceipt and its neighbours of
// app/page_globals.h.
// The outdoor shooting locations (外景地.景点) in load order.
extern std::list<CString> g_ScenicSpots;
// The last read of 外景地 failed: g_ScenicSpots is empty, not what is stored.
extern bool g_bScenicSpotsReadFailed;
// Reads g_ScenicSpots from its table in place of what it held; false, with
// the list empty and g_bScenicSpotsReadFailed set, when the read failed.
bool LoadScenicSpots();
// Reads them again when the last read failed or another program may have
// changed them since (another connection changed the file), so that a
// dialog lists them as stored; false when that read failed.
bool FollowScenicSpots();
// Seconds between two SMS sends (dbset 短信发送速度).
extern int g_nSmsInterval;
// The hand cursor of the print preview.
extern HCURSOR g_hHandCursor;
