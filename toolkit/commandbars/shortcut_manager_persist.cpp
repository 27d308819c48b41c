// The list in the profile ("Accelerators", "AcceleratorsVersion"), in a
// settings exchange and in a class-library archive. A stored list is
// outside data: its entries are counted from the bytes there are, never
// from a stored count alone.
#include <cstring>
#include <memory>
#include <vector>

#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/shortcut_manager_internal.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "platform/kernel/registry.h"

namespace {

// The profile's format versions: 6-byte ACCEL entries, then 12-byte ones.
constexpr int kVersionAccel = 0;
constexpr int kVersionEntries = 1;
// The exchange's schema from which entries are 12 bytes and items carry
// the shortcut's text.
constexpr UINT kSchemaShortcutText = 33;
// The packed sizes of the two stored entry forms.
constexpr DWORD kAccelBytes = 6;
constexpr DWORD kEntryBytes = sizeof(KT_SHORTCUTMANAGER_ACCEL);

struct FreeDeleter {
  void operator()(BYTE* p) const { free(p); }
};
using BlobPtr = std::unique_ptr<BYTE, FreeDeleter>;

// One 12-byte entry with a zero alignment byte in each key.
void PackEntry(const KT_SHORTCUTMANAGER_ACCEL& accel, BYTE* p) {
  memset(p, 0, kEntryBytes);
  memcpy(p, &accel.cmd, sizeof(int));
  for (int k = 0; k < 2; ++k) {
    p[4 + 4 * k] = accel.key[k].fVirt;
    memcpy(p + 6 + 4 * k, &accel.key[k].key, sizeof(WORD));
  }
}

KT_SHORTCUTMANAGER_ACCEL UnpackEntry(const BYTE* p) {
  KT_SHORTCUTMANAGER_ACCEL accel{};
  memcpy(&accel.cmd, p, sizeof(int));
  for (int k = 0; k < 2; ++k) {
    accel.key[k].fVirt = p[4 + 4 * k];
    memcpy(&accel.key[k].key, p + 6 + 4 * k, sizeof(WORD));
  }
  return accel;
}

// The packed 6-byte form: fVirt, key, command, without gaps.
ACCEL UnpackAccel(const BYTE* p) {
  ACCEL accel{};
  accel.fVirt = p[0];
  memcpy(&accel.key, p + 1, sizeof(WORD));
  memcpy(&accel.cmd, p + 3, sizeof(WORD));
  return accel;
}

std::vector<BYTE> PackList(const CKTShortcutManagerAccelList* pList) {
  std::vector<BYTE> bytes(static_cast<size_t>(pList->GetCount()) * kEntryBytes);
  for (int i = 0; i < pList->GetCount(); ++i) PackEntry(pList->GetAt(i)->Entry(), bytes.data() + i * kEntryBytes);
  return bytes;
}

// Fills the list from stored bytes of one entry form; a trailing part of
// an entry is ignored.
void UnpackList(CKTShortcutManagerAccelList* pList, const BYTE* pData, DWORD nBytes, DWORD nEntryBytes) {
  pList->RemoveAll();
  const DWORD nCount = nBytes / nEntryBytes;
  for (DWORD i = 0; i < nCount; ++i) {
    const BYTE* p = pData + i * nEntryBytes;
    if (nEntryBytes == kEntryBytes)
      pList->Add(UnpackEntry(p));
    else
      pList->Add(CKTShortcutManagerAccel(UnpackAccel(p)).Entry());
  }
}

// The enumerated item forms of a back end that stores no bytes.
void LoadItems(CKTShortcutManager* pManager, CKTPropExchange* pPX, BOOL bTextForm) {
  CKTShortcutManagerAccelList* pList = pManager->GetAccelerators();
  std::unique_ptr<CKTPropExchangeEnumerator> pEnum(pPX->GetEnumerator(bTextForm ? "Shortcut" : "Accel"));
  POSITION pos = pEnum->GetPosition(0);
  if (pEnum->GetCount() > kKTMaxStoredItems) return;
  while (pos) {
    KTSectionPtr pItemHolder(pEnum->GetNext(pos));
    CKTPropExchange* pItem = pItemHolder.get();
    if (!pItem) break;
    if (bTextForm) {
      LONG nId = 0;
      CString strKey;
      PX_Long(pItem, "Id", nId, 0);
      PX_String(pItem, "Key", strKey, "");
      KT_SHORTCUTMANAGER_ACCEL accel{};
      if (pManager->ParseShortcut(strKey, &accel)) {
        accel.cmd = static_cast<int>(nId);
        pList->Add(accel);
      }
    } else {
      USHORT nId = 0, nKey = 0;
      BYTE nVirt = 0;
      PX_UShort(pItem, "Id", nId, 0);
      PX_Byte(pItem, "virt", nVirt, 0);
      PX_UShort(pItem, "key", nKey, 0);
      ACCEL accel{nVirt, nKey, nId};
      pList->Add(CKTShortcutManagerAccel(accel).Entry());
    }
  }
}

void SaveItems(CKTShortcutManager* pManager, CKTPropExchange* pPX) {
  CKTShortcutManagerAccelList* pList = pManager->GetAccelerators();
  std::unique_ptr<CKTPropExchangeEnumerator> pEnum(pPX->GetEnumerator("Shortcut"));
  POSITION pos = pEnum->GetPosition(static_cast<DWORD>(pList->GetCount()));
  for (int i = 0; pos && i < pList->GetCount(); ++i) {
    KTSectionPtr pItemHolder(pEnum->GetNext(pos));
    CKTPropExchange* pItem = pItemHolder.get();
    if (!pItem) break;
    const KT_SHORTCUTMANAGER_ACCEL& accel = pList->GetAt(i)->Entry();
    LONG nId = accel.cmd;
    CString strKey = pManager->Format(&accel);
    PX_Long(pItem, "Id", nId, 0);
    PX_String(pItem, "Key", strKey, "");
  }
}

}  // namespace

void CKTShortcutManager::SaveShortcuts(LPCTSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  if (!m_pDefaultAccelTable || !pApp) return;
  std::vector<BYTE> bytes = PackList(m_pAccelTable);
  platform::RegistryWriteBatch batch;
  pApp->WriteProfileBinary(lpszProfileName, "Accelerators", bytes.data(), static_cast<UINT>(bytes.size()));
  pApp->WriteProfileInt(lpszProfileName, "AcceleratorsVersion", kVersionEntries);
}

void CKTShortcutManager::LoadShortcuts(LPCTSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  if (!m_pDefaultAccelTable || !pApp) return;
  const int nVersion = static_cast<int>(pApp->GetProfileInt(lpszProfileName, "AcceleratorsVersion", kVersionAccel));
  if (nVersion != kVersionAccel && nVersion != kVersionEntries) return;
  LPBYTE pData = nullptr;
  UINT nBytes = 0;
  if (!pApp->GetProfileBinary(lpszProfileName, "Accelerators", &pData, &nBytes)) {
    delete[] pData;
    return;
  }
  UnpackList(m_pAccelTable, pData, nBytes, nVersion == kVersionEntries ? kEntryBytes : kAccelBytes);
  delete[] pData;
}

void CKTShortcutManager::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  pPX->ExchangeSchema();
  if (!pPX->IsLoading()) {
    if (!pPX->CanStoreBinary()) {
      SaveItems(this, pPX);
      return;
    }
    std::vector<BYTE> bytes = PackList(m_pAccelTable);
    DWORD nCount = static_cast<DWORD>(m_pAccelTable->GetCount());
    pPX->WriteCount(nCount);
    BYTE* pData = bytes.data();
    DWORD nBytes = static_cast<DWORD>(bytes.size());
    PX_Blob(pPX, "Data", pData, nBytes);
    return;
  }
  m_pAccelTable->RemoveAll();
  const BOOL bTextForm = pPX->GetSchema() >= kSchemaShortcutText;
  if (!pPX->CanStoreBinary()) {
    LoadItems(this, pPX, bTextForm);
    return;
  }
  // The stored count only says how many entries the writer meant; the
  // blob's own size decides how many are read.
  pPX->ReadCount();
  BYTE* pRaw = nullptr;
  DWORD nBytes = 0;
  if (!PX_Blob(pPX, "Data", pRaw, nBytes)) {
    free(pRaw);
    return;
  }
  BlobPtr pData(pRaw);
  UnpackList(m_pAccelTable, pData.get(), nBytes, bTextForm ? kEntryBytes : kAccelBytes);
}

void CKTShortcutManager::Serialize(CArchive& ar) {
  CKTPropExchangeArchive px(ar);
  DoPropExchange(&px);
}
