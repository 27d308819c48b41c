// The accelerators, their list, and the manager's list and defaults.
#include <vector>

#include "toolkit/commandbars/shortcut_manager_internal.h"

namespace {

// The platform's 6-byte accelerator as a 12-byte entry: the command
// zero-extended, its key first, no second key.
KT_SHORTCUTMANAGER_ACCEL EntryOf(const ACCEL& accel) {
  KT_SHORTCUTMANAGER_ACCEL entry{};
  entry.cmd = accel.cmd;
  entry.key[0].fVirt = accel.fVirt;
  entry.key[0].key = accel.key;
  return entry;
}

}  // namespace

// ---- One accelerator

CKTShortcutManagerAccel::CKTShortcutManagerAccel(const ACCEL& accel) : KT_SHORTCUTMANAGER_ACCEL(EntryOf(accel)) {}

CKTShortcutManagerAccel::CKTShortcutManagerAccel(const KT_SHORTCUTMANAGER_ACCEL& accel)
    : KT_SHORTCUTMANAGER_ACCEL(accel) {}

// The copy starts with a fresh CCmdTarget base, so the source's reference count is not carried
// over; the entry and the manager pointer are.
CKTShortcutManagerAccel::CKTShortcutManagerAccel(const CKTShortcutManagerAccel& accel)
    : CCmdTarget(), KT_SHORTCUTMANAGER_ACCEL(accel.Entry()), m_pManager(accel.m_pManager) {}

// ---- The list

void CKTShortcutManagerAccelList::RemoveAll() {
  // The list gives up its own reference instead of deleting, so an accelerator that someone else
  // still holds survives.
  for (INT_PTR i = 0; i < m_arrAccels.GetSize(); ++i) m_arrAccels[i]->InternalRelease();
  m_arrAccels.RemoveAll();
}

// An index out of range is ignored. The pointer leaves the array before its release, so the array
// does not hold an object that may be gone.
void CKTShortcutManagerAccelList::RemoveAt(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  CKTShortcutManagerAccel* pAccel = m_arrAccels[nIndex];
  m_arrAccels.RemoveAt(nIndex);
  pAccel->InternalRelease();
}

// The reference from construction belongs to the list. The returned pointer is borrowed, and a
// caller that keeps it beyond the entry's removal must add a reference. Duplicates are not looked
// for.
CKTShortcutManagerAccel* CKTShortcutManagerAccelList::Add(const KT_SHORTCUTMANAGER_ACCEL& accel) {
  CKTShortcutManagerAccel* pAccel = new CKTShortcutManagerAccel(accel);
  pAccel->m_pManager = m_pManager;
  m_arrAccels.Add(pAccel);
  return pAccel;
}

void CKTShortcutManagerAccelList::SetAccelerators(const ACCEL* pAccels, int nCount) {
  RemoveAll();
  if (!pAccels) return;
  for (int i = 0; i < nCount; ++i) Add(EntryOf(pAccels[i]));
}

// The list is emptied before the source is read, so pAccels must not point into entries of this
// same list.
void CKTShortcutManagerAccelList::SetAccelerators(const KT_SHORTCUTMANAGER_ACCEL* pAccels, int nCount) {
  RemoveAll();
  if (!pAccels) return;
  for (int i = 0; i < nCount; ++i) Add(pAccels[i]);
}

void CKTShortcutManagerAccelList::SetAccelerators(HACCEL hAccel) {
  RemoveAll();
  if (!hAccel) return;
  // The first call, without a buffer, only returns the number of entries; the second fills the
  // buffer. The handle stays the caller's to destroy.
  int nCount = ::CopyAcceleratorTable(hAccel, nullptr, 0);
  if (nCount <= 0) return;
  std::vector<ACCEL> accels(static_cast<size_t>(nCount));
  nCount = ::CopyAcceleratorTable(hAccel, accels.data(), nCount);
  SetAccelerators(accels.data(), nCount);
}

void CKTShortcutManagerAccelList::CopyAccelerators(const CKTShortcutManagerAccelList* pList) {
  // Without this test, copying a list onto itself would empty it before it was read.
  if (pList == this) return;
  RemoveAll();
  if (!pList) return;
  for (int i = 0; i < pList->GetCount(); ++i) Add(pList->GetAt(i)->Entry());
}

// The caller owns the returned array and frees it with delete[]. An empty list gives null and a
// count of 0.
KT_SHORTCUTMANAGER_ACCEL* CKTShortcutManagerAccelList::Export(int& nCount) const {
  nCount = GetCount();
  if (nCount == 0) return nullptr;
  KT_SHORTCUTMANAGER_ACCEL* pAccels = new KT_SHORTCUTMANAGER_ACCEL[static_cast<size_t>(nCount)];
  for (int i = 0; i < nCount; ++i) pAccels[i] = GetAt(i)->Entry();
  return pAccels;
}

CKTShortcutManagerAccel* CKTShortcutManagerAccelList::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrAccels[nIndex] : nullptr;
}

// ---- The manager

CKTShortcutManager::CKTShortcutManager(CKTCommandBars* pCommandBars)
    : m_pAccelTable(new CKTShortcutManagerAccelList(this)),
      m_pCommandBars(pCommandBars),
      m_pKeyNames(new CMap<WORD, WORD, CString, LPCTSTR>) {
  KTFillBuiltInKeyNames(*m_pKeyNames);
}

CKTShortcutManager::~CKTShortcutManager() {
  delete m_pAccelTable;
  delete m_pDefaultAccelTable;
  delete m_pKeyNames;
}

// If the resource cannot be loaded, the list and the defaults both end up empty and the result is
// FALSE.
BOOL CKTShortcutManager::LoadAccelerators(UINT nIDResource) {
  m_pAccelTable->RemoveAll();
  HACCEL hAccel = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
  m_pAccelTable->SetAccelerators(hAccel);
  // The entries have been copied by now, so the table is no longer needed.
  if (hAccel) ::DestroyAcceleratorTable(hAccel);
  CreateDefaultsSnapshot();
  return hAccel != nullptr;
}

void CKTShortcutManager::SetAccelerators(HACCEL hAccel) {
  m_pAccelTable->SetAccelerators(hAccel);
  CreateDefaultsSnapshot();
}

// Copies the entries into accelerators of their own, so later changes to the active list leave the
// defaults alone.
void CKTShortcutManager::CreateDefaultsSnapshot() {
  if (!m_pDefaultAccelTable) m_pDefaultAccelTable = new CKTShortcutManagerAccelList(this);
  m_pDefaultAccelTable->CopyAccelerators(m_pAccelTable);
}

// Does nothing before the first snapshot. Otherwise it replaces the accelerator objects, so
// pointers taken from the active list earlier no longer belong to it.
void CKTShortcutManager::Reset() {
  if (m_pDefaultAccelTable) m_pAccelTable->CopyAccelerators(m_pDefaultAccelTable);
}

// A count, not a flag: two calls with TRUE need two with FALSE, so calls have to be paired.
void CKTShortcutManager::DisableShortcuts(BOOL bDisable) { m_nDisableCount += bDisable ? 1 : -1; }

// Rejects Escape as first key without Shift, Ctrl or Alt, unless plain Escape is allowed;
// Ctrl+Escape passes. The second key is not examined, and null counts as valid.
BOOL CKTShortcutManager::IsValidShortcut(const KT_SHORTCUTMANAGER_ACCEL* pAccel) {
  if (!pAccel || m_bAllowPlainEscape) return TRUE;
  const KT_SHORTCUTMANAGER_KEY& key = pAccel->key[0];
  return !(key.key == VK_ESCAPE && !(key.fVirt & (FSHIFT | FCONTROL | FALT)));
}

BOOL CKTShortcutManager::OnExtension1(LPVOID) { return FALSE; }
LPVOID CKTShortcutManager::OnExtension2(LPVOID) { return nullptr; }
