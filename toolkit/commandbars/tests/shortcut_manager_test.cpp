// The shortcut manager as the bars read it: the accelerator entries and
// their list, loading and the defaults, the key names (built-in and the
// keyboard driver's), the texts of keys and shortcuts with their
// priorities, the shortcut a control shows, and the mnemonic helpers.
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

using ShortcutManager = CommandBarsFixture;

// Builds one entry from one or two pairs of modifier bits and key. A caller that gives a single
// pair leaves key[1] at zero, which is the form of a one-key shortcut throughout these tests.
KT_SHORTCUTMANAGER_ACCEL Accel(int cmd, BYTE fVirt, WORD key, BYTE fVirt2 = 0, WORD key2 = 0) {
  KT_SHORTCUTMANAGER_ACCEL a{};
  a.cmd = cmd;
  a.key[0] = {fVirt, key};
  a.key[1] = {fVirt2, key2};
  return a;
}

// Short form for the tables below. An entry without this bit holds a character code instead of a
// virtual key, so Accel(1, FNOINVERT, 3) is control character 3 and reads "Ctrl+C".
constexpr BYTE V = FVIRTKEY;

TEST_F(ShortcutManager, ShortcutTextsAsATable) {
  CKTShortcutManager manager(nullptr);
  struct Row {
    const char* name;
    KT_SHORTCUTMANAGER_ACCEL accel;
    const char* text;            // with the manager's names
    const char* tableOnlyText;   // the first key with the built-in names only
    // Ctrl gives 3 whatever else is held, Alt without Ctrl gives 2, Shift alone 1, and none of
    // these three gives 4. The Windows key does not count: Win+E stays at 4 and Alt+Win+Space at
    // 2. FindDefaultAccelerator's choice between several shortcuts follows the same ranking.
    int priority;
  } rows[] = {
      {"Ctrl+Shift", Accel(1, V | FCONTROL | FSHIFT, 'A'), "Ctrl+Shift+A", "Ctrl+Shift+A", 3},
      {"all three", Accel(1, V | FCONTROL | FSHIFT | FALT, 'A'), "Ctrl+Shift+Alt+A", "Ctrl+Shift+Alt+A", 3},
      {"two keys", Accel(1, V | FCONTROL, 'K', V, 'C'), "Ctrl+K, C", "Ctrl+K", 3},
      {"Alt", Accel(1, V | FALT, VK_F4), "Alt+F4", "Alt+F4", 2},
      {"Shift", Accel(1, V | FSHIFT, VK_DELETE), "Shift+Del", "Shift+Del", 1},
      {"no modifier", Accel(1, V, VK_F5), "F5", "F5", 4},
      {"Windows key", Accel(1, V | KT_FWINKEY, 'E'), "Win+E", "Win+E", 4},
      {"Alt and Windows key", Accel(1, V | FALT | KT_FWINKEY, VK_SPACE), "Alt+Win+Space", "Alt+Win+Space", 2},
      {"control character, NOINVERT", Accel(1, FNOINVERT, 3), "Ctrl+C", "Ctrl+C", 4},
      {"control character, other bits", Accel(1, 0, 'x'), "x", "x", 4},
      {"no key: trailing + dropped", Accel(1, V | FCONTROL, 0), "Ctrl", "Ctrl", 3},
      {"character Escape is not written", Accel(1, FALT, VK_ESCAPE), "Alt+", "Alt+", 2},
      {"Ctrl+Break names itself", Accel(1, V | FCONTROL, VK_CANCEL), "Ctrl+Break", "Ctrl+Break", 3},
      {"a key no table names", Accel(1, V | FCONTROL, 0x92), "Ctrl+", "Ctrl+0x92", 3},
      {"a key only the driver names", Accel(1, V, VK_OEM_1), ";", "0xba", 4},
      {"second key empty text", Accel(1, V, 'A', 0, VK_TAB), "A", "A", 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int priority = 0;
    EXPECT_EQ(manager.Format(&r.accel, &priority), CString(r.text));
    EXPECT_EQ(priority, r.priority);
    // FALSE leaves the driver's names out, so a key missing from the table is written as its
    // hexadecimal code: VK_OEM_1 is "0xba" here but ";" from Format. FormatKey(0) covers the first
    // key alone, hence "Ctrl+K" for the row "Ctrl+K, C".
    CKTShortcutManager::CKeyHelper tableOnly(&r.accel, &manager, FALSE);
    EXPECT_EQ(tableOnly.FormatKey(0), CString(r.tableOnlyText));
  }
}

TEST_F(ShortcutManager, KeyNamesComeFromTheTableElseTheDriver) {
  CKTShortcutManager manager(nullptr);
  // Pins the size of the built-in table; adding or removing a name means changing this number too.
  EXPECT_EQ(CKTShortcutManager::GetBuiltInKeyNameCount(), 108);
  EXPECT_STREQ(manager.LookupKeyName('0'), "0");
  EXPECT_STREQ(manager.LookupKeyName('Z'), "Z");
  EXPECT_STREQ(manager.LookupKeyName(0x2D), "Ins");
  EXPECT_STREQ(manager.LookupKeyName(0xFE), "Oem Clear");
  // The raw lookup reports an unnamed key with null, while GetKeyName further down goes on to the
  // driver and ends with an empty text.
  EXPECT_EQ(manager.LookupKeyName(0xBA), nullptr);

  struct Row {
    WORD vk;
    // Swaps which source is asked first; the other remains the fallback. VK_CANCEL with TRUE still
    // reads "Ctrl+Break" because the driver has no name to offer.
    BOOL systemFirst;
    const char* name;
  } rows[] = {
      {VK_PRIOR, FALSE, "Page Up"},  {VK_PRIOR, TRUE, "Page up"},     // the driver's, capitalised
      {VK_INSERT, TRUE, "Insert"},    {VK_CONTROL, TRUE, "Ctrl"},
      {VK_NUMPAD1, TRUE, "Num 1"},    {VK_CANCEL, TRUE, "Ctrl+Break"},  // no driver name: the table's
      {VK_OEM_1, FALSE, ";"},         {0x92, FALSE, ""},               // neither names it
  };
  for (const Row& r : rows) {
    // Set again for each row because all rows share one manager.
    manager.m_bSystemKeyNamesFirst = r.systemFirst;
    EXPECT_EQ(manager.GetKeyName(r.vk), CString(r.name)) << r.vk << " " << r.systemFirst;
  }

  struct Case {
    const char* driver;
    const char* shown;
  } cases[] = {{"PAGE UP", "Page up"}, {"CTRL", "Ctrl"}, {"num 1", "Num 1"}, {"1", "1"},
               {"", ""},               {"数字 LOCK", "数字 Lock"}};
  // The name is changed in place: its first letter becomes upper case and later letters lower
  // case, so "PAGE UP" turns into "Page up", not "Page Up". Digits and double-byte characters pass
  // unchanged and do not use up the capital, as "数字 Lock" shows.
  for (const Case& c : cases) {
    CString name(c.driver);
    CKTShortcutManager::CapitaliseKeyName(name);
    EXPECT_EQ(name, CString(c.shown)) << c.driver;
  }
}

TEST_F(ShortcutManager, ListsKeepTheirEntriesFromEveryForm) {
  CKTShortcutManager manager(nullptr);
  CKTShortcutManagerAccelList list(&manager);
  // 0xFFFF is the largest command an ACCEL can hold. Widened with its sign it would become -1 and
  // no longer equal the command id.
  ACCEL accels[] = {{FVIRTKEY | FCONTROL, 'N', 0xE100}, {FVIRTKEY, VK_F5, 0xFFFF}};
  list.SetAccelerators(accels, 2);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(1)->cmd, 0xFFFF);  // zero-extended
  EXPECT_EQ(list.GetAt(0)->key[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(list.GetAt(0)->key[0].key, 'N');
  // An ACCEL has room for one key, so the second slot has to come out as zero.
  EXPECT_EQ(list.GetAt(0)->key[1].key, 0);
  EXPECT_EQ(list.GetAt(0)->m_pManager, &manager);
  // An index past the end gives null, so callers can probe without checking the count first.
  EXPECT_EQ(list.GetAt(2), nullptr);

  int count = 0;
  // The array belongs to the caller and is released with delete[]. The list built from it is read
  // after that release, so SetAccelerators has to copy the entries.
  KT_SHORTCUTMANAGER_ACCEL* exported = list.Export(count);
  ASSERT_EQ(count, 2);
  CKTShortcutManagerAccelList copy(&manager);
  copy.SetAccelerators(exported, count);
  delete[] exported;
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetAt(1)->key[0].key, VK_F5);

  HACCEL hAccel = ::CreateAcceleratorTable(accels, 2);
  // The handle form also copies: the table is destroyed before the list is counted.
  copy.SetAccelerators(hAccel);
  ::DestroyAcceleratorTable(hAccel);
  EXPECT_EQ(copy.GetCount(), 2);
  // The cast selects the HACCEL overload. A null handle empties the list instead of leaving the
  // old entries.
  copy.SetAccelerators(static_cast<HACCEL>(nullptr));
  EXPECT_EQ(copy.GetCount(), 0);
  // An empty list exports null and also sets count, still 2 from the earlier export, to 0.
  EXPECT_EQ(copy.Export(count), nullptr);
  EXPECT_EQ(count, 0);

  // Both removals act on the copy. Index 5 is out of range and ignored, so one entry remains, the
  // one that was second.
  copy.CopyAccelerators(&list);
  copy.RemoveAt(0);
  copy.RemoveAt(5);
  EXPECT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.GetAt(0)->cmd, 0xFFFF);
}

TEST_F(ShortcutManager, LoadingAcceleratorsTakesTheDefaultsSnapshot) {
  CKTShortcutManager manager(nullptr);
  EXPECT_EQ(manager.GetDefaultAccelerators(), nullptr);
  // No such resource: the load fails but still takes a snapshot of the empty list. A non-null
  // defaults pointer therefore does not prove that a load succeeded.
  EXPECT_FALSE(manager.LoadAccelerators(599));
  EXPECT_EQ(manager.GetAccelerators()->GetCount(), 0);
  ASSERT_NE(manager.GetDefaultAccelerators(), nullptr);

  EXPECT_TRUE(manager.LoadAccelerators(kShortcutResource));
  ASSERT_EQ(manager.GetAccelerators()->GetCount(), 2);
  EXPECT_EQ(manager.GetDefaultAccelerators()->GetCount(), 2);
  EXPECT_EQ(manager.Format(manager.GetAccelerators()->GetAt(0)), CString("Ctrl+Shift+K"));

  // Changes to the list leave the defaults; Reset brings them back.
  manager.GetAccelerators()->RemoveAt(0);
  EXPECT_EQ(manager.GetDefaultAccelerators()->GetCount(), 2);
  manager.Reset();
  EXPECT_EQ(manager.GetAccelerators()->GetCount(), 2);
  manager.GetAccelerators()->RemoveAll();
  // The snapshot replaces the earlier defaults even when the list is empty; the result is an empty
  // list, not null.
  manager.CreateDefaultsSnapshot();
  EXPECT_EQ(manager.GetDefaultAccelerators()->GetCount(), 0);

  // A table sets the list and the defaults alike.
  ACCEL accels[] = {{FVIRTKEY | FALT, 'X', 40030}};
  HACCEL hAccel = ::CreateAcceleratorTable(accels, 1);
  manager.SetAccelerators(hAccel);
  ::DestroyAcceleratorTable(hAccel);
  EXPECT_EQ(manager.GetAccelerators()->GetCount(), 1);
  EXPECT_EQ(manager.GetDefaultAccelerators()->GetCount(), 1);
  EXPECT_EQ(manager.Format(manager.GetDefaultAccelerators()->GetAt(0)), CString("Alt+X"));

  // Translation is not built: nothing is translated.
  manager.LoadAccelerators(kShortcutResource);
  MSG msg{nullptr, WM_KEYDOWN, VK_F5, 0};
  EXPECT_FALSE(manager.TranslateAccelerator(&msg));

  // Disabling is counted, not switched: two TRUE and one FALSE leave 1, so every TRUE needs its
  // own FALSE.
  manager.DisableShortcuts(TRUE);
  manager.DisableShortcuts(TRUE);
  manager.DisableShortcuts(FALSE);
  EXPECT_EQ(manager.GetDisableCount(), 1);

  // Plain Esc is no shortcut unless allowed.
  KT_SHORTCUTMANAGER_ACCEL esc = Accel(1, V, VK_ESCAPE), ctrlEsc = Accel(1, V | FCONTROL, VK_ESCAPE);
  EXPECT_FALSE(manager.IsValidShortcut(&esc));
  EXPECT_TRUE(manager.IsValidShortcut(&ctrlEsc));
  manager.m_bAllowPlainEscape = TRUE;
  EXPECT_TRUE(manager.IsValidShortcut(&esc));
}

// ---- The shortcut a control shows

TEST_F(ShortcutManager, WithBothListsEmptyTheFramesOwnTableIsSearched) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  // The rows below read their shortcuts from this table, as nothing has been added to the manager.
  ASSERT_NE(frame->m_hAccelTable, nullptr);
  CKTShortcutManager* manager = frame->GetCommandBars()->GetShortcutManager();
  struct Row {
    UINT cmd;
    const char* before;
    const char* after;
    BOOL found;
  } rows[] = {
      {0xE100, "", "Ctrl+N", TRUE},
      {0xE101, "Ctrl+X", "Ctrl+O", TRUE},
      {0xE103, "", "Ctrl+S", TRUE},
      {0xE141, "Alt+F4", "", FALSE},  // no accelerator: the text goes
      {0xE12B, "Ctrl+Z", "", FALSE},
      {kDeleteCommand, "", "Del", TRUE},
  };
  for (const Row& r : rows) {
    CString text(r.before);
    // A command without an accelerator returns FALSE and also clears the caller's text: 0xE141
    // comes in with "Alt+F4" and leaves with "".
    EXPECT_EQ(manager->FindDefaultAccelerator(r.cmd, text), r.found) << r.cmd;
    EXPECT_EQ(text, CString(r.after)) << r.cmd;
  }

  // With defaults but an empty list the text stays.
  manager->CreateDefaultsSnapshot();
  CString text("Ctrl+Q");
  EXPECT_FALSE(manager->FindDefaultAccelerator(0xE100, text));
  EXPECT_EQ(text, CString("Ctrl+Q"));
}

TEST_F(ShortcutManager, WithoutAFrameSiteTheTextStays) {
  MakeParent(true);
  CKTCommandBars* bars = new CKTCommandBars;
  // The site is a bare parent window, not a frame from MakeFrame, so there is no frame table to
  // fall back on.
  bars->SetSite(CWnd::FromHandle(parent));
  CString text("Ctrl+Q");
  EXPECT_FALSE(bars->GetShortcutManager()->FindDefaultAccelerator(0xE100, text));
  EXPECT_EQ(text, CString("Ctrl+Q"));
  // Nor without a site at all.
  CKTShortcutManager alone(nullptr);
  EXPECT_FALSE(alone.FindDefaultAccelerator(0xE100, text));
  EXPECT_EQ(text, CString("Ctrl+Q"));
  // The bars are reference counted; the reference from new is given up here instead of with
  // delete.
  bars->InternalRelease();
}

// Only entries of the requested command compete. If one of them formats to the text passed in,
// that text stays, even against a higher priority: "Shift+F5" (1) is kept over F5 (4). Otherwise
// the highest priority wins, and on a tie the earlier entry does.
TEST_F(ShortcutManager, TheCallersTextIsKeptElseNoModifierBeatsCtrlAltShift) {
  CKTShortcutManager manager(nullptr);
  struct Row {
    const char* name;
    std::vector<KT_SHORTCUTMANAGER_ACCEL> accels;
    const char* before;
    const char* after;
  } rows[] = {
      {"no modifier first", {Accel(7, V | FSHIFT, VK_F5), Accel(7, V | FCONTROL, VK_F5), Accel(7, V, VK_F5)}, "", "F5"},
      {"then Ctrl", {Accel(7, V | FSHIFT, VK_F5), Accel(7, V | FALT, VK_F5), Accel(7, V | FCONTROL, VK_F5)}, "",
       "Ctrl+F5"},
      {"then Alt", {Accel(7, V | FSHIFT, VK_F5), Accel(7, V | FALT, VK_F5)}, "", "Alt+F5"},
      {"then Shift", {Accel(7, V | FSHIFT, VK_F5)}, "", "Shift+F5"},
      {"equal priorities: the first", {Accel(7, V | FCONTROL, 'B'), Accel(7, V | FCONTROL, 'A')}, "", "Ctrl+B"},
      {"the caller's text when one gives it", {Accel(7, V, VK_F5), Accel(7, V | FSHIFT, VK_F5)}, "Shift+F5",
       "Shift+F5"},
      {"other commands do not count", {Accel(8, V, VK_F6), Accel(7, V | FALT, VK_F5)}, "F6", "Alt+F5"},
      {"none for the command", {Accel(8, V, VK_F6)}, "F6", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Replaces the whole list, so no row sees the entries of the one before.
    manager.SetAccelerators(r.accels.data(), static_cast<int>(r.accels.size()));
    CString text(r.before);
    // Found and a non-empty text go together here. With a filled list that lacks the command, the
    // old text is cleared, unlike the empty-list case above, where it stays.
    EXPECT_EQ(manager.FindDefaultAccelerator(7, text), *r.after != 0);
    EXPECT_EQ(text, CString(r.after));
  }
}

// ---- Mnemonics

TEST_F(ShortcutManager, TheMnemonicIsTheFirstUndoubledAmpersand) {
  struct Row {
    const char* caption;
    int index;
  } rows[] = {
      {"&File", 0},       {"F&ile", 1},        {"A&&B", -1},   {"A&&&B", 3}, {"&&", -1},
      {"abc&", 3},        {"", -1},            {"新建(&N)", 5}, {"a&&b&c", 4}, {"无助记符", -1},
  };
  for (const Row& r : rows) EXPECT_EQ(GetMnemonicIndex(r.caption), r.index) << r.caption;
  EXPECT_EQ(GetMnemonicIndex(nullptr), -1);
}

// Letters match in either case, and a digit matches its numeric pad key too. The '!' and ':' rows
// depend on the keyboard layout in use, since they ask what the key types with Shift.
TEST_F(ShortcutManager, AMnemonicMatchesTheKeysThatTypeIt) {
  struct Row {
    char ch;
    UINT vk;
    BOOL match;
  } rows[] = {
      {'f', 'F', TRUE},           {'F', 'F', TRUE},          {'g', 'F', FALSE},
      {'1', VK_NUMPAD1, TRUE},    {'2', VK_NUMPAD1, FALSE},   {'1', '1', TRUE},
      {'!', '1', TRUE},           // the layout's shifted character
      {';', VK_OEM_1, TRUE},      {':', VK_OEM_1, TRUE},      {'a', VK_F1, FALSE},  // F1 types nothing
      {'x', VK_RETURN, FALSE},
  };
  for (const Row& r : rows) EXPECT_EQ(MatchMnemonicKey(r.ch, r.vk), r.match) << r.ch << " " << r.vk;
}

}  // namespace
}  // namespace cbtest
