#include "app/startup_data.h"

std::list<CString> g_ScenicSpots;
int g_nSmsInterval = 0;
HCURSOR g_hHandCursor = nullptr;
