// What the catalogue editors share: the one-line name input, row adds and
// single statements, and the re-read of the lists whose read failed.
#include "records/catalogue_writes.h"

#include "app/package_store.h"
#include "app/page_globals.h"
#include "app/startup_data.h"
#include "controls/dlg_input.h"
#include "platform/data/sqlquote.h"
#include "records/staff_lists.h"

bool AskName(CWnd* owner, const char* title, const char* prompt, const char* okText, CString* name,
             const CString& initial) {
  dlg_input input(owner);
  input.m_request.strTitle = title;
  input.m_request.strText[0] = prompt;
  input.m_request.strText[2] = okText;
  input.m_request.strValue[0] = initial;
  if (input.DoModal() != IDOK) return false;
  *name = input.m_request.strText[0];
  return true;
}

bool AddNewRow(const char* selectTop, int n, int* id) {
  *id = 0;
  if (!g_pDb) return false;
  g_pDb->Query(selectTop);
  if (!g_pDb->LastSucceeded()) return false;
  g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, n);
  return NewRowStored(id);
}

bool ExecuteWithId(const char* format, int id) {
  if (!g_pDb || !FormatSql(format, id)) return false;
  g_pDb->Execute(g_szSql);
  return g_pDb->LastSucceeded();
}

bool ReadNameTaken(const char* table, const char* column, const CString& name, const CString& scope, bool* taken) {
  if (!g_pDb) return false;
  const std::string quoted = platform::data::SqlQuote(name.GetString());
  if (!FormatSql("SELECT TOP 1 ID FROM %s WHERE %s=%s%s%s", table, column, quoted.c_str(),
                 scope.IsEmpty() ? "" : " AND ", scope.GetString()))
    return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  *taken = g_pDb->GetRecordCount() > 0;
  return true;
}

void RereadFailedPickLists() {
  RereadFailedStaffLists(g_pStaffLists, 0, kStaffListCount - 1);
  if (g_bScenicSpotsReadFailed) LoadScenicSpots();
  if (g_pPackageStore && g_pPackageStore->ReadFailed()) g_pPackageStore->Load();
}
