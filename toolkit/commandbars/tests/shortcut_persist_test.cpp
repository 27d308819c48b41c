// Shortcut texts parsed back into keys, adding by text and by keys, and the
// list's profile, exchange and archive forms with damaged stored lists.
#include <cstring>
#include <vector>

#include "toolkit/commandbars/tests/persist_fixture.h"
#include "platform/kernel/tests/registry_writes.h"

namespace cbtest {
namespace {

using ShortcutPersist = PersistFixture;

// Builds the expected entries by hand. The second pair defaults to zero, the same values
// ParseShortcut stores for a text with one key.
KT_SHORTCUTMANAGER_ACCEL Accel(int cmd, BYTE fVirt, WORD key, BYTE fVirt2 = 0, WORD key2 = 0) {
  KT_SHORTCUTMANAGER_ACCEL a{};
  a.cmd = cmd;
  a.key[0] = {fVirt, key};
  a.key[1] = {fVirt2, key2};
  return a;
}

// Key names are matched without regard to case, modifier names exactly: "f5" is accepted, "ctrl"
// is not. A hexadecimal code takes all its digits, so "0x41A" is one key, and a comma must be
// followed by a second key.
TEST_F(ShortcutPersist, TextsParseBackIntoKeys) {
  CKTShortcutManager manager(nullptr);
  struct Row {
    const char* text;
    BOOL ok;
    BYTE fVirt;
    WORD key;
    BYTE fVirt2;
    WORD key2;
  } rows[] = {
      {"Ctrl+Shift+f5", TRUE, FVIRTKEY | FCONTROL | FSHIFT, 0x74, 0, 0},
      {"ctrl+F5", FALSE, 0, 0, 0, 0},  // modifier names match in case
      {"0x41A", TRUE, FVIRTKEY, 0x41A, 0, 0},
      {"Ctrl+K, ", FALSE, 0, 0, 0, 0},
      {"Ctrl+K, C", TRUE, FVIRTKEY | FCONTROL, 'K', FVIRTKEY, 'C'},
      {"Alt+Page Down", TRUE, FVIRTKEY | FALT, VK_NEXT, 0, 0},
      {"", FALSE, 0, 0, 0, 0},
      {"0x", FALSE, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // The filler shows what the parser writes. On success both keys are overwritten, the second
    // with zeros for a one-key text, on failure the first key keeps 0x55, and the command is left
    // alone either way.
    KT_SHORTCUTMANAGER_ACCEL a = Accel(7, 0x55, 0x55, 0x55, 0x55);
    EXPECT_EQ(manager.ParseShortcut(r.text, &a), r.ok);
    EXPECT_EQ(a.cmd, 7);
    if (!r.ok) {
      EXPECT_EQ(a.key[0].key, 0x55);  // untouched
      continue;
    }
    EXPECT_EQ(a.key[0].fVirt, r.fVirt);
    EXPECT_EQ(a.key[0].key, r.key);
    EXPECT_EQ(a.key[1].fVirt, r.fVirt2);
    EXPECT_EQ(a.key[1].key, r.key2);
  }
  // Format and parse go round.
  for (const KT_SHORTCUTMANAGER_ACCEL& a :
       {Accel(1, FVIRTKEY | FCONTROL | FSHIFT | FALT, 'A'), Accel(2, FVIRTKEY | FCONTROL, 'K', FVIRTKEY, 'C'),
        Accel(3, FVIRTKEY, VK_F12), Accel(4, FVIRTKEY | FSHIFT, VK_DELETE)}) {
    CString text = manager.Format(&a);
    SCOPED_TRACE(text.GetString());
    KT_SHORTCUTMANAGER_ACCEL b{};
    ASSERT_TRUE(manager.ParseShortcut(text, &b));
    // Both slots are compared, since a one-key shortcut must come back with an empty second key.
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(a.key[k].fVirt, b.key[k].fVirt);
      EXPECT_EQ(a.key[k].key, b.key[k].key);
    }
  }
}

TEST_F(ShortcutPersist, AddingByTextAndByKeys) {
  CKTShortcutManager manager(nullptr);
  EXPECT_TRUE(manager.AddShortcut(10, "Ctrl+N"));
  // The whole rest of the text has to be a key name; a beginning that matches "N" is not enough. A
  // text that fails adds nothing.
  EXPECT_FALSE(manager.AddShortcut(11, "Ctrl+Nothing"));
  EXPECT_EQ(manager.GetAccelerators()->GetCount(), 1);
  // Same keys (FNOINVERT aside): the command changes; other keys append.
  manager.SetShortcut(FCONTROL | FNOINVERT, 'N', 12);
  // The call gave no FVIRTKEY, while the entry parsed from "Ctrl+N" carries it; they still count
  // as the same keys, and the entry changes in place from command 10 to 12.
  EXPECT_EQ(manager.GetAccelerators()->GetCount(), 1);
  EXPECT_EQ(manager.GetAccelerators()->GetAt(0)->cmd, 12);
  manager.SetShortcut(FALT, 'N', 13);
  EXPECT_EQ(manager.GetAccelerators()->GetCount(), 2);
  // The result points into the list and is no copy, so it is valid only as long as the entry is.
  EXPECT_EQ(manager.FindAccelerator(13), manager.GetAccelerators()->GetAt(1));
  EXPECT_EQ(manager.FindAccelerator(99), nullptr);
}

TEST_F(ShortcutPersist, TheProfileFormAndItsVersions) {
  UseProfile(true);
  CKTShortcutManager manager(nullptr);
  manager.AddShortcut(10, "Ctrl+K, C");
  manager.AddShortcut(11, "F5");
  // Without defaults nothing is written or read.
  manager.SaveShortcuts("S");
  EXPECT_TRUE(Section(true, "S").empty());
  manager.CreateDefaultsSnapshot();
  {
    storetest::RegistryWrites writes;
    manager.SaveShortcuts("S");
    // Data and version together must register as one counted write.
    EXPECT_EQ(writes.Count(), 1);
  }
  auto values = Section(true, "S");
  // Two entries of 12 bytes each. "Ctrl+K, C" is a single entry, as both its keys fit in one.
  EXPECT_EQ(values["Accelerators"], "<24 bytes>");
  EXPECT_EQ(values["AcceleratorsVersion"], "1");
  // Emptied first, so the two entries checked next can only come from the profile.
  manager.GetAccelerators()->RemoveAll();
  manager.LoadShortcuts("S");
  ASSERT_EQ(manager.GetAccelerators()->GetCount(), 2);
  EXPECT_EQ(manager.Format(manager.GetAccelerators()->GetAt(0)), CString("Ctrl+K, C"));

  // The version selects the entry size, 6 bytes for 0 and 12 for 1, and only whole entries are
  // read: the first row's 10 bytes hold one 6-byte entry, and 29 bytes hold two of 12. An unknown
  // version or missing data leaves the list alone.
  struct Row {
    const char* what;
    int version;  // -1: no version value
    std::vector<BYTE> bytes;
    int count;  // -1: the list stays as it was (2 entries)
  } rows[] = {
      {"version 0: packed 6-byte entries", 0, {FVIRTKEY, 0x74, 0, 0x20, 0x4E, FVIRTKEY | FCONTROL, 'A', 0, 1, 0}, 1},
      {"no version reads as 0", -1, {FVIRTKEY, 0x74, 0, 0x20, 0x4E, FVIRTKEY}, 1},
      {"another version", 2, {1, 2, 3, 4, 5, 6}, -1},
      {"12-byte entries and a trailing part", 1, std::vector<BYTE>(12 * 2 + 5, 1), 2},
      {"an empty value", 1, {}, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Brings back the two default entries, the state that the rows with -1 expect to find
    // unchanged.
    manager.Reset();
    ASSERT_EQ(manager.GetAccelerators()->GetCount(), 2);
    // A null entry name deletes the whole section, so neither the version nor the data of the
    // previous row remains.
    app->WriteProfileString("S", nullptr, nullptr);
    if (r.version >= 0) app->WriteProfileInt("S", "AcceleratorsVersion", r.version);
    std::vector<BYTE> bytes = r.bytes;
    // An empty row writes no value at all, so loading finds only the version.
    if (!bytes.empty()) app->WriteProfileBinary("S", "Accelerators", bytes.data(), static_cast<UINT>(bytes.size()));
    manager.LoadShortcuts("S");
    EXPECT_EQ(manager.GetAccelerators()->GetCount(), r.count < 0 ? 2 : r.count);
  }
  // The packed entry: F5 for command 0x4E20.
  manager.Reset();
  // The flags are byte 0, the key bytes 1 and 2, the command bytes 3 and 4, low byte first: 0x20,
  // 0x4E reads as 0x4E20. The byte added next fills the entry up to 6.
  std::vector<BYTE> one = {FVIRTKEY, 0x74, 0, 0x20, 0x4E};
  one.push_back(0);
  app->WriteProfileString("S", nullptr, nullptr);
  app->WriteProfileInt("S", "AcceleratorsVersion", 0);
  app->WriteProfileBinary("S", "Accelerators", one.data(), 6);
  manager.LoadShortcuts("S");
  ASSERT_EQ(manager.GetAccelerators()->GetCount(), 1);
  EXPECT_EQ(manager.GetAccelerators()->GetAt(0)->cmd, 0x4E20);
  EXPECT_EQ(manager.GetAccelerators()->GetAt(0)->key[0].key, 0x74);
}

// The exchange: the byte form over an archive, the text items over INI and
// XML, the old forms below schema 33, and blobs whose stored count lies.
TEST_F(ShortcutPersist, TheExchangeFormsAndTheSchemaBoundary) {
  CKTShortcutManager manager(nullptr);
  manager.AddShortcut(10, "Ctrl+K, C");
  manager.AddShortcut(11, "Shift+F5");

  CMemFile file;
  {
    // The inner scope closes the archive, which flushes its buffer into the file before anything
    // reads it back.
    CArchive ar(&file, CArchive::store);
    manager.Serialize(ar);
  }
  CKTShortcutManager loaded(nullptr);
  // This entry has to disappear: loading replaces the list and does not add to it.
  loaded.AddShortcut(99, "F1");
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
  }
  ASSERT_EQ(loaded.GetAccelerators()->GetCount(), 2);
  EXPECT_EQ(loaded.Format(loaded.GetAccelerators()->GetAt(0)), CString("Ctrl+K, C"));

  // INI: one "Shortcut" item per accelerator with its text.
  std::string ini = Path("keys.ini");
  {
    CKTPropExchangeIniFile px(FALSE, nullptr, "K");
    px.AssignFile(ini.c_str());
    manager.DoPropExchange(&px);
  }
  char buf[64];
  // Items are numbered from 0 in list order, so Shortcut1 is the second accelerator.
  GetPrivateProfileStringA("K\\Shortcut1", "Key", "", buf, sizeof(buf), ini.c_str());
  EXPECT_STREQ(buf, "Shift+F5");
  {
    CKTShortcutManager fromIni(nullptr);
    CKTPropExchangeIniFile px(TRUE, nullptr, "K");
    px.AssignFile(ini.c_str());
    fromIni.DoPropExchange(&px);
    ASSERT_EQ(fromIni.GetAccelerators()->GetCount(), 2);
    EXPECT_EQ(fromIni.GetAccelerators()->GetAt(1)->cmd, 11);
  }
  // Below schema 33 the INI items are "Accel" with "Id", "virt", "key".
  WritePrivateProfileStringA("Old", "Schema", "32", ini.c_str());
  WritePrivateProfileStringA("Old", "Count", "1", ini.c_str());
  WritePrivateProfileStringA("Old\\Accel0", "Id", "77", ini.c_str());
  // 9 is FVIRTKEY (1) plus FCONTROL (8), and key 65 is 'A', which is why the entry formats as
  // "Ctrl+A".
  WritePrivateProfileStringA("Old\\Accel0", "virt", "9", ini.c_str());
  WritePrivateProfileStringA("Old\\Accel0", "key", "65", ini.c_str());
  {
    CKTShortcutManager old(nullptr);
    CKTPropExchangeIniFile px(TRUE, nullptr, "Old");
    px.AssignFile(ini.c_str());
    old.DoPropExchange(&px);
    ASSERT_EQ(old.GetAccelerators()->GetCount(), 1);
    EXPECT_EQ(old.Format(old.GetAccelerators()->GetAt(0)), CString("Ctrl+A"));
  }

  // XML: the same text items.
  {
    CKTPropExchangeXMLNode out(FALSE, nullptr, "Shortcuts");
    manager.DoPropExchange(&out);
    std::string path = Path("keys.xml");
    ASSERT_EQ(out.SaveToFile(path.c_str()), S_OK);
    // A second node reads the saved file, so the check covers what reached the disk and not the
    // tree in memory.
    CKTPropExchangeXMLNode in(TRUE, nullptr, "Shortcuts");
    ASSERT_TRUE(in.LoadFromFile(path.c_str()));
    CKTShortcutManager fromXml(nullptr);
    fromXml.DoPropExchange(&in);
    ASSERT_EQ(fromXml.GetAccelerators()->GetCount(), 2);
    EXPECT_EQ(fromXml.Format(fromXml.GetAccelerators()->GetAt(1)), CString("Shift+F5"));
  }

  // Archives written by hand: schema, count and "Data" blob. The blob's
  // size decides how many entries are read.
  struct Row {
    const char* what;
    UINT schema;
    // The count written into the archive, which may disagree with the blob. It must not decide how
    // much is read: 1000 with a 24-byte blob still gives 2 entries, and so does 1.
    DWORD count;
    DWORD entryBytes;
    DWORD blobBytes;
    int expected;
  } rows[] = {
      {"schema 33, 12-byte entries", 33, 2, 12, 24, 2},
      {"schema 32, 6-byte entries", 32, 2, 6, 12, 2},
      {"a count larger than the blob", 33, 1000, 12, 24, 2},
      {"a trailing partial entry", 33, 3, 12, 30, 2},
      {"a count smaller than the blob", 33, 1, 12, 24, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    CMemFile mem;
    {
      CArchive ar(&mem, CArchive::store);
      CKTPropExchangeArchive px(ar);
      // Set before ExchangeSchema so that this number is what gets stored. An archive is read
      // strictly in sequence, so schema, count and blob have to be written in this order.
      px.m_nSchema = r.schema;
      px.ExchangeSchema();
      px.WriteCount(r.count);
      std::vector<BYTE> blob(r.blobBytes, 0);
      // Fills whole entries only. With 30 bytes the loop runs at 0 and 12 and stops at 24, because
      // 24 + 12 exceeds 30; the last 6 bytes stay zero.
      for (DWORD i = 0; i + r.entryBytes <= r.blobBytes; i += r.entryBytes) {
        // Flags and key sit at offsets 4 and 6 in the 12-byte form, but at 0 and 1 in the packed
        // 6-byte form. The command bytes stay zero.
        blob[i + (r.entryBytes == 12 ? 4 : 0)] = FVIRTKEY;
        blob[i + (r.entryBytes == 12 ? 6 : 1)] = 'A';
      }
      BYTE* p = blob.data();
      DWORD n = r.blobBytes;
      PX_Blob(&px, "Data", p, n);
    }
    mem.SeekToBegin();
    CArchive ar(&mem, CArchive::load);
    CKTPropExchangeArchive px(ar);
    CKTShortcutManager target(nullptr);
    target.DoPropExchange(&px);
    EXPECT_EQ(target.GetAccelerators()->GetCount(), r.expected);
  }
}

}  // namespace
}  // namespace cbtest
