// A shortcut's text back into keys, and adding shortcuts by text or keys.
#include <cstdio>

#include "platform/base/mbcs.h"
#include "toolkit/commandbars/shortcut_manager_internal.h"

namespace {

// The separator between the two keys of a sequence.
constexpr char kKeySeparator[] = ", ";
// A key written as a number: "0x" and at least two more characters.
constexpr int kMinNumberLength = 4;

// The modifiers a key's text may start with, in the order they are looked
// for.
struct ModifierName {
  WORD vk;
  BYTE fVirt;
};
constexpr ModifierName kModifierNames[] = {{VK_CONTROL, FCONTROL}, {VK_MENU, FALT}, {VK_SHIFT, FSHIFT}};

// FNOINVERT is masked out on both sides, so keys that differ only in that bit count as the same.
// FVIRTKEY still counts, which keeps a character code apart from a virtual key with the same
// number.
BOOL SameKeys(const KT_SHORTCUTMANAGER_KEY& a, const KT_SHORTCUTMANAGER_KEY& b) {
  return (a.fVirt & ~FNOINVERT) == (b.fVirt & ~FNOINVERT) && a.key == b.key;
}

}  // namespace

// Cuts each modifier name with its plus sign out of the text and takes the rest as the key: a name
// from the key table first, then a number. FALSE means no key was found, but the output has been
// overwritten by then.
BOOL CKTShortcutManager::ParseKey(CString strText, KT_SHORTCUTMANAGER_KEY& key) const {
  key.fVirt = FVIRTKEY;
  key.key = 0;
  for (const ModifierName& m : kModifierNames) {
    CString strName = FindBuiltInKeyName(m.vk);
    strName += "+";
    // The name is found at any position, so the order of the modifiers in the text does not
    // matter. This match is case-sensitive, unlike the key name's below.
    const int nAt = strText.Find(strName);
    if (nAt < 0) continue;
    strText.Delete(nAt, strName.GetLength());
    key.fVirt |= m.fVirt;
  }
  for (POSITION pos = m_pKeyNames->GetStartPosition(); pos;) {
    WORD vk = 0;
    CString strName;
    m_pKeyNames->GetNextAssoc(pos, vk, strName);
    if (_mbsicmp(reinterpret_cast<const unsigned char*>(strName.GetString()),
                 reinterpret_cast<const unsigned char*>(strText.GetString())) == 0) {
      key.key = vk;
      break;
    }
  }
  // Tried only when no name matched; "0x70" gives key 112. The length test comes first so that
  // both characters exist.
  if (key.key == 0 && strText.GetLength() >= kMinNumberLength && strText[0] == '0' && strText[1] == 'x') {
    unsigned short nCode = 0;
    if (sscanf(strText.GetString(), "0x%hx", &nCode) == 1) key.key = nCode;
  }
  return key.key != 0;
}

// The result is written only once every key has parsed, so a failure leaves it as it was. The
// command is left for the caller to set.
BOOL CKTShortcutManager::ParseShortcut(LPCTSTR lpszText, KT_SHORTCUTMANAGER_ACCEL* pAccel) const {
  if (!lpszText || !pAccel) return FALSE;
  CString strText(lpszText);
  const int nSeparator = strText.Find(kKeySeparator);
  if (nSeparator >= 0) {
    KT_SHORTCUTMANAGER_KEY first{}, second{};
    if (!ParseKey(strText.Left(nSeparator), first)) return FALSE;
    // The size of the separator includes its terminator, hence the minus 1: in "Ctrl+K, Ctrl+S" it
    // is found at 6 and the second key starts at 6 + 3 - 1 = 8.
    if (!ParseKey(strText.Mid(nSeparator + static_cast<int>(sizeof(kKeySeparator)) - 1), second)) return FALSE;
    pAccel->key[0] = first;
    pAccel->key[1] = second;
    return TRUE;
  }
  KT_SHORTCUTMANAGER_KEY first{};
  if (!ParseKey(strText, first)) return FALSE;
  pAccel->key[0] = first;
  pAccel->key[1] = KT_SHORTCUTMANAGER_KEY{};
  return TRUE;
}

// Appends without looking for an entry with the same keys, which SetShortcut does.
BOOL CKTShortcutManager::AddShortcut(int nCmd, LPCTSTR lpszText) {
  KT_SHORTCUTMANAGER_ACCEL accel{};
  if (!ParseShortcut(lpszText, &accel)) return FALSE;
  accel.cmd = nCmd;
  m_pAccelTable->Add(accel);
  return TRUE;
}

void CKTShortcutManager::SetShortcut(BYTE fVirt, WORD key, int nCmd) {
  KT_SHORTCUTMANAGER_ACCEL accel{};
  accel.cmd = nCmd;
  accel.key[0].fVirt = static_cast<BYTE>(fVirt | FVIRTKEY);
  accel.key[0].key = key;
  for (int i = 0; i < m_pAccelTable->GetCount(); ++i) {
    CKTShortcutManagerAccel* pAccel = m_pAccelTable->GetAt(i);
    // The new entry's second key is empty, so a two-key sequence that merely starts with this key
    // does not match and keeps its command.
    if (SameKeys(pAccel->key[0], accel.key[0]) && SameKeys(pAccel->key[1], accel.key[1])) {
      pAccel->cmd = nCmd;
      return;
    }
  }
  m_pAccelTable->Add(accel);
}

// With several shortcuts for one command, the first in list order is returned. The pointer refers
// to the list's own entry.
CKTShortcutManagerAccel* CKTShortcutManager::FindAccelerator(int nCmd) const {
  for (int i = 0; i < m_pAccelTable->GetCount(); ++i)
    if (m_pAccelTable->GetAt(i)->cmd == nCmd) return m_pAccelTable->GetAt(i);
  return nullptr;
}
