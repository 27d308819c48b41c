// The keyboard shortcuts of one command-bars manager: a list of
// accelerators (a command with one key, or a sequence of two keys), a
// snapshot of the defaults, the texts of shortcuts for menus and tooltips
// ("Ctrl+Shift+A", "Ctrl+K, C"), and the choice of the shortcut a control
// shows. The shared mnemonic helpers live here too.
//
// shortcut_manager_internal.h maps the files.
#pragma once

#include "platform/afx/afx_win.h"

class CKTCommandBars;
class CKTPropExchange;
class CKTShortcutManager;

// The bits of a key's fVirt beside FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL and
// FALT: the Windows key, shown in texts and not tested when translating.
#define KT_FWINKEY 0x20

// One key of an accelerator: a virtual key with FVIRTKEY, else a character.
// A key code of 0 is no key.
struct KT_SHORTCUTMANAGER_KEY {
  BYTE fVirt;
  WORD key;
};

// An accelerator as the saved form has it: 12 bytes.
struct KT_SHORTCUTMANAGER_ACCEL {
  int cmd;
  KT_SHORTCUTMANAGER_KEY key[2];  // key[1] empty for one-key shortcuts
};
static_assert(sizeof(KT_SHORTCUTMANAGER_KEY) == 4, "a key keeps the ACCEL fields' alignment");
static_assert(sizeof(KT_SHORTCUTMANAGER_ACCEL) == 12, "the saved accelerator is 12 bytes");
static_assert(sizeof(ACCEL) == 6, "the platform's accelerator is 6 bytes");

class CKTShortcutManagerAccel : public CCmdTarget, public KT_SHORTCUTMANAGER_ACCEL {
 public:
  // From the platform's accelerator: the command zero-extended, its key
  // first, no second key.
  explicit CKTShortcutManagerAccel(const ACCEL& accel);
  explicit CKTShortcutManagerAccel(const KT_SHORTCUTMANAGER_ACCEL& accel);
  CKTShortcutManagerAccel(const CKTShortcutManagerAccel& accel);
  CKTShortcutManagerAccel& operator=(const CKTShortcutManagerAccel&) = delete;

  const KT_SHORTCUTMANAGER_ACCEL& Entry() const { return *this; }

  CKTShortcutManager* m_pManager = nullptr;  // set when the accelerator joins a list
};

// A list of accelerators, each held by one reference.
class CKTShortcutManagerAccelList {
 public:
  explicit CKTShortcutManagerAccelList(CKTShortcutManager* pManager) : m_pManager(pManager) {}
  ~CKTShortcutManagerAccelList() { RemoveAll(); }
  CKTShortcutManagerAccelList(const CKTShortcutManagerAccelList&) = delete;
  CKTShortcutManagerAccelList& operator=(const CKTShortcutManagerAccelList&) = delete;

  void RemoveAll();
  void RemoveAt(int nIndex);
  // Appends a new accelerator bound to the list's manager.
  CKTShortcutManagerAccel* Add(const KT_SHORTCUTMANAGER_ACCEL& accel);
  // Empties the list, then adds each entry.
  void SetAccelerators(const ACCEL* pAccels, int nCount);
  void SetAccelerators(const KT_SHORTCUTMANAGER_ACCEL* pAccels, int nCount);
  // Empties the list, then adds the table's entries (none for a null or
  // empty table).
  void SetAccelerators(HACCEL hAccel);
  // Empties the list, then adds a copy of each of the other's entries.
  void CopyAccelerators(const CKTShortcutManagerAccelList* pList);
  // The entries as a new array the caller frees with delete[]; null when
  // the list is empty.
  KT_SHORTCUTMANAGER_ACCEL* Export(int& nCount) const;

  int GetCount() const { return static_cast<int>(m_arrAccels.GetSize()); }
  // Null outside 0..count-1.
  CKTShortcutManagerAccel* GetAt(int nIndex) const;
  CKTShortcutManager* GetManager() const { return m_pManager; }

 private:
  CArray<CKTShortcutManagerAccel*, CKTShortcutManagerAccel*> m_arrAccels;
  CKTShortcutManager* m_pManager;
};

class CKTShortcutManager : public CCmdTarget {
 public:
  class CKeyHelper;
  class CKeyAssign;

  // An empty list, no defaults, and the key-name map filled from the
  // built-in table.
  explicit CKTShortcutManager(CKTCommandBars* pCommandBars);
  ~CKTShortcutManager() override;
  CKTShortcutManager(const CKTShortcutManager&) = delete;
  CKTShortcutManager& operator=(const CKTShortcutManager&) = delete;

  // ---- Virtual operations, in this order after the command target's own.
  // Chooses the shortcut text a control of the command shows: the caller's
  // text when one accelerator of the command gives exactly that text, else
  // the text of highest priority (no modifier, then Ctrl, Alt, Shift); no
  // accelerator empties the text (FALSE). With both lists empty the site
  // frame's own accelerator table is searched; with defaults but an empty
  // list, or without a frame site, the text stays as it is (FALSE).
  virtual BOOL FindDefaultAccelerator(UINT nCmd, CString& strShortcut);
  // The text of both keys; *pPriority the priority of the first key: 3 with
  // Ctrl, else 2 with Alt, else 1 with Shift, else 4.
  virtual CString Format(const KT_SHORTCUTMANAGER_ACCEL* pAccel, int* pPriority = nullptr);
  // A key's name: the built-in table's, else the keyboard driver's; the
  // other way round with system key names first.
  virtual CString GetKeyName(WORD vk);
  // FALSE only for a plain Esc while it is not allowed.
  virtual BOOL IsValidShortcut(const KT_SHORTCUTMANAGER_ACCEL* pAccel);
  // Two places a derived manager may fill; nothing here calls them.
  virtual BOOL OnExtension1(LPVOID pArgument);
  virtual LPVOID OnExtension2(LPVOID pArgument);
  virtual void DoPropExchange(CKTPropExchange* pPX);
  virtual CKTShortcutManagerAccelList* GetAccelerators() const { return m_pAccelTable; }
  // The list becomes a copy of the defaults, when there are any.
  virtual void Reset();

  // ---- The list
  // Loads an accelerator resource from the resource instance into the list
  // and takes the snapshot of defaults. FALSE when there is no such
  // resource (the list is then empty).
  BOOL LoadAccelerators(UINT nIDResource);
  // The list from a table, and the snapshot.
  void SetAccelerators(HACCEL hAccel);
  void SetAccelerators(const ACCEL* pAccels, int nCount) { m_pAccelTable->SetAccelerators(pAccels, nCount); }
  void SetAccelerators(const KT_SHORTCUTMANAGER_ACCEL* pAccels, int nCount) {
    m_pAccelTable->SetAccelerators(pAccels, nCount);
  }
  // The defaults become a copy of the list (made on first use).
  void CreateDefaultsSnapshot();
  CKTShortcutManagerAccelList* GetDefaultAccelerators() const { return m_pDefaultAccelTable; }

  // ---- Translation (shortcut_manager_keyboard.cpp)
  // A key message whose key is the first key of an accelerator (tried in
  // list order) becomes WM_COMMAND to the site; TRUE from a match on,
  // also when the key is swallowed (a disabled or minimised site, a held
  // capture while that counts, command 0, or a second key that matches
  // nothing). A two-key accelerator waits for the second key in a loop of
  // its own. Nothing is translated in customise mode or while disabled.
  BOOL TranslateAccelerator(MSG* pMsg);
  // FCONTROL, FALT and FSHIFT for the keys held now; AltGr counts as
  // neither Control nor Alt.
  static BYTE GetModifiers();
  // Whether a key message is the key with these modifiers.
  static BOOL KeyMatches(const KT_SHORTCUTMANAGER_KEY& key, BYTE fModifiers, UINT nMessage, WPARAM wParam);
  // Up (TRUE) or down one step of the count that switches translation off
  // while above 0 (print preview).
  void DisableShortcuts(BOOL bDisable);
  int GetDisableCount() const { return m_nDisableCount; }

  // ---- Texts into keys (shortcut_manager_parse.cpp)
  // "Ctrl+Shift+F5", "Ctrl+K, C" or "0x41A" into the keys of pAccel (its
  // command untouched). Modifier names match in case, key names in any
  // case. FALSE, and pAccel untouched, when either key does not parse.
  BOOL ParseShortcut(LPCTSTR lpszText, KT_SHORTCUTMANAGER_ACCEL* pAccel) const;
  // Appends the parsed shortcut for the command; FALSE when it does not
  // parse.
  BOOL AddShortcut(int nCmd, LPCTSTR lpszText);
  // The accelerator with the same one key (FNOINVERT aside) gets the
  // command; without one a new accelerator is appended.
  void SetShortcut(BYTE fVirt, WORD key, int nCmd);
  // The first accelerator of a command, or null.
  CKTShortcutManagerAccel* FindAccelerator(int nCmd) const;

  // ---- Saving and loading (shortcut_manager_persist.cpp). The profile
  // forms work only once there are defaults: the list as 12-byte entries
  // in "Accelerators" with "AcceleratorsVersion" 1; loading also reads
  // version 0's 6-byte entries, and leaves the list alone for a missing
  // value or another version.
  void SaveShortcuts(LPCTSTR lpszProfileName);
  void LoadShortcuts(LPCTSTR lpszProfileName);
  // The exchange over an archive.
  void Serialize(CArchive& ar) override;

  // ---- Key names
  // The keyboard driver's name of a key, lower case with its first letter
  // upper case ("Page up"); empty for Ctrl+Break.
  CString GetKeyNameFromDriver(WORD vk);
  // Makes a driver's key name lower case with the first letter upper case.
  static void CapitaliseKeyName(CString& strName);
  // The built-in table's name of a key, or null.
  static LPCTSTR FindBuiltInKeyName(WORD vk);
  // The number of entries of the built-in table.
  static int GetBuiltInKeyNameCount();
  // The name of a key in the manager's map, or null.
  LPCTSTR LookupKeyName(WORD vk) const;

  CKTCommandBars* GetCommandBars() const { return m_pCommandBars; }

  BOOL m_bAllowPlainEscape = FALSE;    // a plain Esc may be a shortcut
  BOOL m_bSystemKeyNamesFirst = FALSE;  // the driver's key names before the table's
  BOOL m_bTwoKeyCapture = TRUE;         // key-capture edits take two-key sequences
  BOOL m_bIgnoreWhileCaptured = TRUE;   // a shortcut key while the mouse is captured is swallowed

 private:
  // The accelerators to choose a control's text from: the list, or, with
  // the list empty and no defaults, the frame site's table copied into
  // frameList; null when the caller's text is to stay.
  const CKTShortcutManagerAccelList* GetAcceleratorsToShow(CKTShortcutManagerAccelList& frameList) const;
  // The loop of a two-key sequence: the second key's command, 0 for none
  // (a quit message on the way is posted again).
  int WaitForSecondKey(CWnd* pSite, const KT_SHORTCUTMANAGER_KEY& first);
  // One key's text without the ", " of a sequence.
  BOOL ParseKey(CString strText, KT_SHORTCUTMANAGER_KEY& key) const;

  int m_nDisableCount = 0;
  CKTShortcutManagerAccelList* m_pAccelTable;                  // owned
  CKTShortcutManagerAccelList* m_pDefaultAccelTable = nullptr;  // owned; null until the first snapshot
  CKTCommandBars* m_pCommandBars;                              // not owned
  CMap<WORD, WORD, CString, LPCTSTR>* m_pKeyNames;              // owned
};

// Writes the keys of an accelerator as text.
class CKTShortcutManager::CKeyHelper {
 public:
  // With bUseManagerNames the names come from the manager's GetKeyName;
  // without, from the built-in table, a key missing there written "0x%x".
  CKeyHelper(const KT_SHORTCUTMANAGER_ACCEL* pAccel, CKTShortcutManager* pManager, BOOL bUseManagerNames = TRUE)
      : m_pAccel(pAccel), m_pManager(pManager), m_bUseManagerNames(bUseManagerNames) {}
  virtual ~CKeyHelper() = default;

  // One key (0 first, 1 second): the modifiers Ctrl, Shift, Alt and Win,
  // each followed by "+", then the key.
  CString FormatKey(int nKey = 0) const;

 private:
  CString GetName(WORD vk) const;
  void AddName(CString& strText, WORD vk) const;

  const KT_SHORTCUTMANAGER_ACCEL* m_pAccel;
  CKTShortcutManager* m_pManager;
  BOOL m_bUseManagerNames;
};

// The edit box in which a user presses a new shortcut's keys: two keys in
// sequence with two-key capture (Backspace takes back the last), else one
// key with the modifiers shown live while they are held. A key the manager
// refuses (a plain Esc) clears the entry.
class CKTShortcutManager::CKeyAssign : public CEdit {
 public:
  explicit CKeyAssign(CKTShortcutManager* pManager);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Copies the accelerator in, counts its keys and shows its text.
  void SetAccel(const KT_SHORTCUTMANAGER_ACCEL& accel);
  const KT_SHORTCUTMANAGER_ACCEL& GetAccel() const { return m_accel.Entry(); }
  // No command, no keys, no text.
  void ResetKey();
  int GetKeyCount() const { return m_nKeyDefined; }
  BOOL IsKeyDefined() const { return m_nKeyDefined > 0; }
  void SetModifiersOnly(BOOL bModifiersOnly) { m_bModifiersOnly = bModifiersOnly; }
  void SetTwoKeyCapture(BOOL bTwoKeys) { m_bTwoKeyCapture = bTwoKeys; }

 private:
  void ShowText();
  BOOL OnTwoKeyMessage(MSG* pMsg);
  BOOL OnOneKeyMessage(MSG* pMsg);

  CKTShortcutManagerAccel m_accel;
  CKeyHelper m_helper;
  CKTShortcutManager* m_pManager;
  int m_nKeyDefined = 0;  // 0-2
  BOOL m_bModifiersOnly = FALSE;
  BOOL m_bTwoKeyCapture;
};

// The position of the mnemonic "&" in a caption (the first one not doubled;
// "&&" is a literal ampersand), or -1.
int GetMnemonicIndex(LPCTSTR lpszCaption);
// Whether a virtual key types a character in some installed keyboard
// layout, also with Shift; the keypad digits match their digits.
BOOL MatchMnemonicKey(TCHAR ch, UINT vk);
