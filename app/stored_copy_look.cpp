// The look at the file behind the catalogues' following of the other desk.
#include "app/stored_copy_look.h"

#include "app/db_manager.h"

void StoredCopyLook::Reading(CDbManager* db) {
  m_nManager = db ? db->Serial() : 0;
  m_bKnown = db && db->OthersVersion(&m_nVersion);
}

bool StoredCopyLook::Moved(CDbManager* db) const {
  if (!db || db->Serial() != m_nManager) return false;
  long long now = 0;
  if (!m_bKnown || !db->OthersVersion(&now)) return true;
  return now != m_nVersion;
}
