// Shortcut texts: the key names (the built-in table, the keyboard driver's),
// the text of one key ("Ctrl+Shift+A") and of a shortcut ("Ctrl+K, C"), and
// the shortcut a control shows.
#include "toolkit/commandbars/command_bars.h"
#include "platform/base/mbcs.h"
#include "toolkit/commandbars/shortcut_manager_internal.h"

namespace {

// Turns stored keys into text and picks the text a control shows. Names come from a fixed table,
// copied into each manager's map by KTFillBuiltInKeyNames, or from the keyboard driver.
// FindDefaultAccelerator calls Format for each accelerator of the command; Format has a CKeyHelper
// write each key, and the helper asks the manager's GetKeyName for names. The map must be filled
// before names are looked up through the manager.
struct KeyName {
  WORD vk;
  LPCTSTR lpszName;
};

// The built-in names after the digits "0"-"9" and the letters "A"-"Z", in
// the order they enter the map.
constexpr KeyName kNamedKeys[] = {
    {0x01, "Left Button"}, {0x02, "Right Button"}, {0x03, "Ctrl+Break"}, {0x04, "Middle Button"},
    {0x08, "Backspace"},   {0x09, "Tab"},          {0x0C, "Clear"},      {0x0D, "Enter"},
    {0x10, "Shift"},       {0x11, "Ctrl"},         {0x12, "Alt"},        {0x13, "Pause"},
    {0x14, "Caps Lock"},   {0x1B, "Esc"},          {0x20, "Space"},      {0x21, "Page Up"},
    {0x22, "Page Down"},   {0x23, "End"},          {0x24, "Home"},       {0x25, "Left Arrow"},
    {0x26, "Up Arrow"},    {0x27, "Right Arrow"},  {0x28, "Down Arrow"}, {0x29, "Select"},
    {0x2A, "Print"},       {0x2B, "Execute"},      {0x2C, "Snapshot"},   {0x2D, "Ins"},
    {0x2E, "Del"},         {0x2F, "Help"},         {0x5B, "Win"},        {0x5C, "Win"},
    {0x5D, "Application"}, {0x6A, "Num *"},        {0x6B, "Num +"},      {0x6C, "Separator"},
    {0x6D, "Num -"},       {0x6E, "Num ."},        {0x6F, "Num /"},      {0x70, "F1"},
    {0x71, "F2"},          {0x72, "F3"},           {0x73, "F4"},         {0x74, "F5"},
    {0x75, "F6"},          {0x76, "F7"},           {0x77, "F8"},         {0x78, "F9"},
    {0x79, "F10"},         {0x7A, "F11"},          {0x7B, "F12"},        {0x60, "Num 0"},
    {0x61, "Num 1"},       {0x62, "Num 2"},        {0x63, "Num 3"},      {0x64, "Num 4"},
    {0x65, "Num 5"},       {0x66, "Num 6"},        {0x67, "Num 7"},      {0x68, "Num 8"},
    {0x69, "Num 9"},       {0x90, "Num Lock"},     {0x91, "Scrl Lock"},  {0xF6, "Attn"},
    {0xF7, "Crsel"},       {0xF8, "Exsel"},        {0xF9, "Ereof"},      {0xFA, "Play"},
    {0xFB, "Zoom"},        {0xFC, "No Name"},      {0xFD, "Pa1"},        {0xFE, "Oem Clear"},
};

// The digits and letters name themselves.
constexpr int kDigitCount = 10;
constexpr int kLetterCount = 26;

// The one-character names of the digits and letters.
LPCTSTR SelfName(WORD vk) {
  // Static storage, so the returned pointers stay valid for the whole run.
  static const char kNames[kDigitCount + kLetterCount][2] = {
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H",
      "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  if (vk >= '0' && vk <= '9') return kNames[vk - '0'];
  // The codes of these keys equal the upper-case characters: 'C' is 67, which gives index 10 + 2 =
  // 12. A lower-case 'a' (0x61) is the code of Num 1 and does not match here.
  if (vk >= 'A' && vk <= 'Z') return kNames[kDigitCount + vk - 'A'];
  return nullptr;
}

// The driver's name length limit.
constexpr int kMaxDriverName = 50;
// The scan-code form GetKeyNameText takes: the scan code in bits 16-23, the
// extended-key bit 24 for the navigation keys 0x21-0x2F.
constexpr LONG kExtendedKeyBit = 1 << 24;

// A character key of 1-26 with fVirt exactly FNOINVERT is Ctrl and a letter.
constexpr WORD kLastControlLetter = 26;
// Added to a control character it gives the letter: 3 + 64 = 67, 'C'.
constexpr WORD kControlLetterOffset = 64;

// Ranks by the strongest modifier, so Ctrl+Alt counts as Ctrl (3). The result is never 0, which
// lets FindDefaultAccelerator use 0 for nothing found.
int PriorityOf(BYTE fVirt) {
  if (fVirt & FCONTROL) return 3;
  if (fVirt & FALT) return 2;
  if (fVirt & FSHIFT) return 1;
  return 4;
}

}  // namespace

// SetAt replaces an entry with the same code, so filling a map twice does no harm.
void KTFillBuiltInKeyNames(CMap<WORD, WORD, CString, LPCTSTR>& mapNames) {
  for (WORD vk = '0'; vk <= '9'; ++vk) mapNames.SetAt(vk, SelfName(vk));
  for (WORD vk = 'A'; vk <= 'Z'; ++vk) mapNames.SetAt(vk, SelfName(vk));
  for (const KeyName& key : kNamedKeys) mapNames.SetAt(key.vk, key.lpszName);
}

// Must agree with what KTFillBuiltInKeyNames enters: 10 digits, 26 letters and 72 named keys give
// 108.
int CKTShortcutManager::GetBuiltInKeyNameCount() {
  return kDigitCount + kLetterCount + static_cast<int>(sizeof(kNamedKeys) / sizeof(kNamedKeys[0]));
}

LPCTSTR CKTShortcutManager::FindBuiltInKeyName(WORD vk) {
  if (LPCTSTR lpszName = SelfName(vk)) return lpszName;
  for (const KeyName& key : kNamedKeys)
    if (key.vk == vk) return key.lpszName;
  return nullptr;
}

// The pointer leads into the map's own string, so it holds only while that entry is unchanged.
LPCTSTR CKTShortcutManager::LookupKeyName(WORD vk) const {
  auto* pPair = m_pKeyNames->PLookup(vk);
  return pPair ? pPair->value.GetString() : nullptr;
}

// ---- Key names

void CKTShortcutManager::CapitaliseKeyName(CString& strName) {
  // Only ASCII letters change case: "PAGE UP" becomes "Page up", and "5 KEY" becomes "5 Key",
  // since a digit does not use up the capital.
  CString strOut;
  bool bCapitalised = false;
  for (int i = 0; i < strName.GetLength(); ++i) {
    char ch = strName[i];
    // A double-byte character is copied whole, because its second byte can have the value of an
    // ASCII letter and would be altered.
    if (::IsDBCSLeadByte(static_cast<BYTE>(ch)) && i + 1 < strName.GetLength()) {
      strOut += ch;
      strOut += strName[++i];
      continue;
    }
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (!bCapitalised && ch >= 'a' && ch <= 'z') {
      ch = static_cast<char>(ch - 'a' + 'A');
      bCapitalised = true;
    }
    strOut += ch;
  }
  strName = strOut;
}

CString CKTShortcutManager::GetKeyNameFromDriver(WORD vk) {
  if (vk == VK_CANCEL) return CString();
  UINT nScan = ::MapVirtualKeyExA(vk, MAPVK_VK_TO_VSC, ::GetKeyboardLayout(::GetCurrentThreadId()));
  LONG lParam = static_cast<LONG>(nScan << 16) + 1;
  // Without this bit the driver would name the keypad key that shares the scan code. Page Up with
  // scan code 0x49 gives 0x01490001.
  if (vk >= VK_PRIOR && vk <= VK_HELP) lParam |= kExtendedKeyBit;
  // Starts zeroed, so a key the driver has no name for gives an empty string.
  char szName[kMaxDriverName + 1] = {};
  ::GetKeyNameTextA(lParam, szName, kMaxDriverName);
  CString strName(szName);
  CapitaliseKeyName(strName);
  return strName;
}

// The table's name also serves as the fallback when the driver comes first but has no name.
CString CKTShortcutManager::GetKeyName(WORD vk) {
  LPCTSTR lpszTable = LookupKeyName(vk);
  if (m_bSystemKeyNamesFirst) {
    CString strName = GetKeyNameFromDriver(vk);
    return strName.IsEmpty() && lpszTable ? CString(lpszTable) : strName;
  }
  return lpszTable ? CString(lpszTable) : GetKeyNameFromDriver(vk);
}

// ---- Texts

CString CKTShortcutManager::CKeyHelper::GetName(WORD vk) const {
  // Goes through the virtual GetKeyName, so a derived manager's names reach the text.
  if (m_bUseManagerNames && m_pManager) return m_pManager->GetKeyName(vk);
  LPCTSTR lpszName = m_pManager ? m_pManager->LookupKeyName(vk) : FindBuiltInKeyName(vk);
  if (lpszName) return lpszName;
  CString strHex;
  // A key code 0xFF, which the table lacks, becomes "0xff".
  strHex.Format("0x%x", vk);
  return strHex;
}

void CKTShortcutManager::CKeyHelper::AddName(CString& strText, WORD vk) const {
  CString strName = GetName(vk);
  // A modifier without a name is left out together with its "+", so no stray "+" appears.
  if (!strName.IsEmpty()) strText += strName + "+";
}

// Handles a virtual key, a control character and a plain character differently. {FVIRTKEY |
// FCONTROL | FSHIFT, 'A'} gives "Ctrl+Shift+A"; an index other than 0 or 1 gives an empty text.
CString CKTShortcutManager::CKeyHelper::FormatKey(int nKey) const {
  CString strText;
  if (!m_pAccel || nKey < 0 || nKey > 1) return strText;
  const KT_SHORTCUTMANAGER_KEY& key = m_pAccel->key[nKey];
  // Ctrl+Break names itself whole.
  if (key.key != VK_CANCEL) {
    if (key.fVirt & FCONTROL) AddName(strText, VK_CONTROL);
    if (key.fVirt & FSHIFT) AddName(strText, VK_SHIFT);
    if (key.fVirt & FALT) AddName(strText, VK_MENU);
    if (key.fVirt & KT_FWINKEY) AddName(strText, VK_LWIN);
  }
  if (key.key == 0) {
    // No key: only the modifiers, without the last "+".
    if (strText.Right(1) == "+") strText.Delete(strText.GetLength() - 1);
  } else if (key.fVirt & FVIRTKEY) {
    // Virtual codes need a name, as their values are not characters: 0x74 is F5 but also the code
    // of 't'.
    strText += GetName(key.key);
  } else if (key.key >= 1 && key.key <= kLastControlLetter && key.fVirt == FNOINVERT) {
    // The stored key has no FCONTROL bit here, so "Ctrl+" has to be added by hand: character 1
    // becomes "Ctrl+A".
    AddName(strText, VK_CONTROL);
    // Adding 64 to a code of 1-26 lands on 'A'-'Z'.
    strText += static_cast<char>(key.key + kControlLetterOffset);
  } else if (key.key != VK_ESCAPE && key.key != VK_TAB) {
    strText += static_cast<char>(key.key);
  }
  return strText;
}

// For "Ctrl+K, C" the priority is 3, from Ctrl+K alone; the second key has no say. A null
// accelerator gives an empty text and priority 0.
CString CKTShortcutManager::Format(const KT_SHORTCUTMANAGER_ACCEL* pAccel, int* pPriority) {
  if (pPriority) *pPriority = pAccel ? PriorityOf(pAccel->key[0].fVirt) : 0;
  if (!pAccel) return CString();
  CKeyHelper helper(pAccel, this);
  CString strText = helper.FormatKey(0);
  if (pAccel->key[1].key != 0) {
    CString strSecond = helper.FormatKey(1);
    // The separator is added only with a text after it, so the result never ends in ", ".
    if (!strSecond.IsEmpty()) strText += ", " + strSecond;
  }
  return strText;
}

// ---- The shortcut a control shows

const CKTShortcutManagerAccelList* CKTShortcutManager::GetAcceleratorsToShow(
    CKTShortcutManagerAccelList& frameList) const {
  if (m_pAccelTable->GetCount() > 0) return m_pAccelTable;
  if (m_pDefaultAccelTable) return nullptr;
  // The program's case: the bars have no list of their own, the frame has
  // its accelerator table.
  CWnd* pSite = m_pCommandBars ? m_pCommandBars->GetSite() : nullptr;
  // The check must precede the cast below, which does not test the type itself.
  if (!pSite || !pSite->IsFrameWnd()) return nullptr;
  HACCEL hAccel = static_cast<CFrameWnd*>(pSite)->m_hAccelTable;
  if (!hAccel) return nullptr;
  frameList.SetAccelerators(hAccel);
  // The result points at the caller's list, so that list must outlive its use.
  return &frameList;
}

BOOL CKTShortcutManager::FindDefaultAccelerator(UINT nCmd, CString& strShortcut) {
  // Declared here so that a list filled from the frame's table lives until the search ends.
  CKTShortcutManagerAccelList frameList(this);
  const CKTShortcutManagerAccelList* pList = GetAcceleratorsToShow(frameList);
  if (!pList) return FALSE;
  CString strBest;
  int nBestPriority = 0;
  for (int i = 0; i < pList->GetCount(); ++i) {
    const CKTShortcutManagerAccel* pAccel = pList->GetAt(i);
    if (static_cast<UINT>(pAccel->cmd) != nCmd) continue;
    int nPriority = 0;
    CString strText = Format(pAccel, &nPriority);
    // An exact match ends the search at once, whatever its priority, and leaves the caller's text
    // alone.
    if (strText == strShortcut) return TRUE;
    // Only a higher priority replaces the best, so the earlier of two equals wins. With Ctrl+R (3)
    // and F5 (4), F5 is chosen.
    if (nPriority > nBestPriority) {
      strBest = strText;
      nBestPriority = nPriority;
    }
  }
  if (nBestPriority == 0) {
    strShortcut.Empty();
    return FALSE;
  }
  strShortcut = strBest;
  return TRUE;
}
