// The behaviour switches of all bars of one manager: menus, icons, tips,
// animation, keyboard cues, and the hidden and used command sets. The
// manager owns the options, and they point back at it. The fields keep the
// names under which the options' exchange saves them.
#pragma once

#include "platform/afx/afx_win.h"

class CKTCommandBars;
class CKTPropExchange;

class CKTCommandBarsOptions : public CCmdTarget {
 public:
  // A set of command ids (each mapped to 1).
  typedef CMap<UINT, UINT, BOOL, BOOL> CCommandSet;

  // The keyboard-cues modes of KeyboardCuesShow.
  enum KeyboardCuesMode { cuesAlways = 0, cuesNever = 1, cuesFollowSystem = 2 };

  explicit CKTCommandBarsOptions(CKTCommandBars* pCommandBars = nullptr) : pCommandBars(pCommandBars) {}

  // Stores the mode and sets the manager's cue state: visible unless the
  // mode is "never", not automatic; with "follow the system" and the
  // system's cues off (SPI_GETKEYBOARDCUES), automatic and hidden until Alt
  // is pressed or a bar is used by keyboard.
  void SetKeyboardCuesMode(int nMode);

  // The options' exchange, schema-gated, every value written (defaults
  // too). With bUserOptionsOnly it stops after "Schema", the five menu and
  // tip switches, "UsedCommands" and "Animation" (what the profile keeps);
  // otherwise the toolbar switches, icon sizes, hidden commands, the paint
  // manager's icon switches and the keyboard cues follow.
  void DoPropExchange(CKTPropExchange* pPX, BOOL bUserOptionsOnly);
  // The full exchange over an archive.
  void Serialize(CArchive& ar) override;
  // A set as one value where the back end stores bytes, else as a section
  // of "Count" and "Item%i". Saved only when not empty or when the back end
  // writes every value. FALSE when a stored set is damaged: the set then
  // keeps what it had.
  static BOOL ExchangeCommandSet(CKTPropExchange* pPX, LPCSTR lpszName, CCommandSet& set);

  BOOL AlwaysShowFullMenus = TRUE;   // popups show every item, also the rarely used
  BOOL ShowFullAfterDelay = TRUE;    // a popup with hidden items expands after a hover delay
  BOOL ToolBarScreenTips = TRUE;     // toolbar controls show tooltips
  BOOL ToolBarAccelTips = FALSE;     // the tooltips carry the shortcut text
  BOOL LargeIcons = FALSE;
  BOOL SyncFloatingBars = TRUE;      // floating toolbars follow the frame's activation
  BOOL ShowExpandButtonAlways = TRUE;
  BOOL DblClickFloat = FALSE;        // a double click floats a docked toolbar
  BOOL ShowTextBelowIcons = FALSE;   // for bars whose own setting is 2
  BOOL AltDragCustomization = TRUE;  // Alt+drag moves controls outside customise mode
  BOOL AutoHideUnusedPopups = TRUE;  // a popup control whose items are all hidden is hidden
  BOOL bDirty = FALSE;               // an option, a hidden command or a customisation changed
  BOOL bShowPopupBarToolTips = FALSE;
  int bContextMenuShortcuts = 0;     // 0: context menus show no automatic shortcut texts
  int Animation = 0;                 // 0 system, 1 random, 2 unfold, 3 slide, 4 fade, 5 none
  BOOL bAutoUpdateShortcuts = TRUE;  // controls show the shortcut manager's texts
  // 2: no Alt+key mnemonics; bit 0: bars besides the menu bar answer them
  // and the search wraps across bars; bit 2: only explicit "&" mnemonics.
  int KeyboardCuesUse = 1;
  BOOL bShowStatusText = TRUE;       // a selected control's description goes to the status bar
  CSize IconsSize = CSize(0, 0);     // (0, 0): the default size
  CSize LargeIconsSize = CSize(0, 0);
  CSize PopupIconsSize = CSize(0, 0);
  BOOL bNumPadMnemonics = FALSE;     // the keypad digits may act as mnemonics
  BOOL bUseSystemSaveBitsStyle = TRUE;
  BOOL bDisableCommandIfNoHandler = TRUE;
  BOOL bWrapLargePopups = FALSE;
  CCommandSet HiddenCommands;        // hidden in popups until used
  CCommandSet UsedCommands;          // hidden commands the user has run
  BOOL bShowKeyboardTips = FALSE;
  CKTCommandBars* pCommandBars;
  int KeyboardCuesShow = cuesAlways;  // KeyboardCuesMode
};
