/*
 * Writes small XML resource files, loads them through CKTResourceManagerXML and checks the
 * strings, language, menus and dialogs that come out. Menus and dialogs are checked as the binary
 * templates Windows reads, by walking the bytes field by field. The last case installs such a file
 * as the global manager and puts a plain one back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/foundation/xml_resource_manager.h"
#include "toolkit/foundation/tests/settings_fixture.h"

namespace {

class XmlResources : public settingstest::Fixture {
 protected:
  // The caller owns the result and deletes it. Each call writes the same res.xml again, so a test
  // deletes one manager before it makes the next.
  CKTResourceManagerXML* Make(const std::string& xml) {
    std::string path = Path("res.xml");
    filetest::WriteHostFile(path, xml);
    return new CKTResourceManagerXML(path.c_str());
  }
};

// Templates are little-endian: bytes 0x10, 0x08 give 0x0810. The shift binds tighter than the
// "or".
WORD Word(const std::vector<BYTE>& b, size_t at) { return static_cast<WORD>(b[at] | b[at + 1] << 8); }

TEST_F(XmlResources, StringsAndLanguage) {
  CKTResourceManagerXML* m = Make(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<resource LANGID=\"1031\" CompactMode=\"1\">\r\n"
      "\t<string id=\"100\"/>\r\n\t<string id=\"101\" value=\"Zeile\\nzwei\"/>\r\n</resource>\r\n");
  ASSERT_TRUE(m->IsValid());
  m->UpdateResourcesLangID();
  // LANGID is decimal in the file: 1031 is 0x0407. A file without it gives 0x0409.
  EXPECT_EQ(m->GetResourcesLangID(), 0x0407);
  CString text("unchanged");
  EXPECT_TRUE(m->LoadString(&text, 100));
  // A string entry with no value counts as found but leaves the caller's text as it was.
  EXPECT_STREQ(text, "unchanged");
  EXPECT_TRUE(m->LoadString(&text, 101));
  // The file holds a backslash and an "n" as two characters; loading turns them into one line
  // break.
  EXPECT_STREQ(text, "Zeile\nzwei");
  delete m;

  m = Make("<resource/>");
  m->UpdateResourcesLangID();
  EXPECT_EQ(m->GetResourcesLangID(), 0x0409);
  delete m;
  m = Make("<resource");
  EXPECT_FALSE(m->IsValid());
  delete m;
}

TEST_F(XmlResources, Menus) {
  CKTResourceManagerXML* m = Make(
      "<resource CompactMode=\"1\"><menu id=\"9977\">"
      "<menuitem caption=\"File\"><menuitem id=\"1\" caption=\"Open\"/><menuitem/><menuitem id=\"3\" caption=\"Quit\"/></menuitem>"
      "<menuitem id=\"77\" caption=\"Edit\"><menuitem id=\"4\" caption=\"a\"/><menuitem id=\"5\" caption=\"b\"/>"
      "<menuitem id=\"6\" caption=\"c\"/></menuitem></menu><menu id=\"2\"/></resource>");
  std::vector<BYTE> b;
  ASSERT_TRUE(m->CreateMenuTemplate(9977, b));
  // The first two words are the template header, version and offset, both 0, so the items start at
  // byte 4.
  EXPECT_EQ(Word(b, 0), 0);
  EXPECT_EQ(Word(b, 2), 0);
  // Walk the items: flags, id unless a popup, caption.
  size_t at = 4;
  std::vector<std::pair<WORD, WORD>> items;
  std::vector<std::u16string> captions;
  while (items.size() < 8) {
    WORD flags = Word(b, at);
    at += 2;
    WORD id = 0;
    // 0x10 marks a popup, and popups carry no id word. Reading one would shift the rest of the
    // walk, and the 77 in the file never reaches the template.
    if (!(flags & 0x10)) {
      id = Word(b, at);
      at += 2;
    }
    std::u16string caption;
    for (WORD c; (c = Word(b, at)) != 0; at += 2) caption += static_cast<char16_t>(c);
    at += 2;
    items.emplace_back(flags, id);
    captions.push_back(caption);
  }
  // One more word, 0x80, follows the last item and ends the template.
  EXPECT_EQ(Word(b, at), 0x80);
  EXPECT_EQ(at + 2, b.size());
  // 0x80 marks the last item of its level, so "Edit", a popup and the last at the top, has 0x10 +
  // 0x80 = 0x90. 0x800 is a separator.
  std::vector<std::pair<WORD, WORD>> expect = {{0x10, 0},   {0, 1}, {0x800, 0}, {0x80, 3},
                                               {0x90, 0},   {0, 4}, {0, 5},     {0x80, 6}};
  EXPECT_EQ(items, expect);
  EXPECT_EQ(captions[0], u"File");
  EXPECT_EQ(captions[7], u"c");
  EXPECT_FALSE(m->CreateMenuTemplate(2, b));  // no items
  EXPECT_FALSE(m->CreateMenuTemplate(3, b));
  delete m;
}

TEST_F(XmlResources, Dialogs) {
  CKTResourceManagerXML* m = Make(
      "<resource><dialog id=\"300\"><style>-2147483648</style><position>1, 2, 200, 100</position>"
      "<caption>Title</caption>"
      "<control><class>BUTTON</class><id>1</id><caption>OK</caption><position>5, 6, 50, 14</position></control>"
      "<control><resource>201</resource></control></dialog></resource>");
  const BYTE* t = static_cast<const BYTE*>(m->LoadDialogTemplate(300));
  ASSERT_NE(t, nullptr);
  // The same pointer comes back because the manager keeps the built template, so callers do not
  // free it.
  EXPECT_EQ(m->LoadDialogTemplate(300), t);  // built once
  auto w = [&](size_t at) { return static_cast<WORD>(t[at] | t[at + 1] << 8); };
  auto d = [&](size_t at) { return static_cast<DWORD>(w(at) | w(at + 2) << 16); };
  // Version 1 followed by 0xFFFF marks an extended dialog template, whose field offsets the checks
  // below use.
  EXPECT_EQ(w(0), 1);
  EXPECT_EQ(w(2), 0xFFFF);
  EXPECT_EQ(d(4), 0u);               // help id
  // The file's -2147483648 is 0x80000000 as an unsigned number; 0x40 is DS_SETFONT, which
  // announces the font fields after the caption.
  EXPECT_EQ(d(12), 0x80000040u);     // style with the font flag
  EXPECT_EQ(w(16), 2);               // controls
  EXPECT_EQ(w(18), 1);
  EXPECT_EQ(w(24), 100);
  EXPECT_EQ(w(26), 0);               // no menu
  EXPECT_EQ(w(28), 0);               // default class
  size_t at = 30;
  std::u16string caption;
  for (; w(at); at += 2) caption += static_cast<char16_t>(w(at));
  at += 2;
  EXPECT_EQ(caption, u"Title");
  EXPECT_EQ(w(at), 8);  // default point size
  // Skips the point size, the weight, and one byte each for italic and character set: 2 + 2 + 1 +
  // 1.
  at += 6;
  std::u16string face;
  for (; w(at); at += 2) face += static_cast<char16_t>(w(at));
  at += 2;
  EXPECT_EQ(face, u"MS Sans Serif");
  // Each control starts on a 4-byte boundary, counted from the start of the template.
  at = (at + 3) & ~size_t(3);
  EXPECT_EQ(d(at + 8), 1342308352u);  // default style
  EXPECT_EQ(d(at + 20), 1u);
  // The fixed part of a control takes 24 bytes, the id being its last four; class, caption and
  // creation data follow.
  size_t p = at + 24;
  std::u16string cls;
  for (; w(p); p += 2) cls += static_cast<char16_t>(w(p));
  EXPECT_EQ(cls, u"BUTTON");
  p += 2;
  EXPECT_EQ(w(p), 'O');
  // Steps over "OK" and its terminator, three words.
  p += 6;
  EXPECT_EQ(w(p), 0);  // no creation data
  // Steps over the creation-data word and rounds up to the next control: from 90 it would go to
  // 92.
  p = (p + 2 + 3) & ~size_t(3);
  EXPECT_EQ(d(p + 20), 0xFFFFFFFFu);  // id -1
  p += 24;
  for (; w(p); p += 2) {}
  p += 2;
  // 0xFFFF in place of a caption says that the next word is a resource number.
  EXPECT_EQ(w(p), 0xFFFF);
  EXPECT_EQ(w(p + 2), 201);
  EXPECT_EQ(m->LoadDialogTemplate(301), nullptr);  // not in the file nor the program
  delete m;
}

TEST_F(XmlResources, ResourceFileChoosesTheManager) {
  CKTResourceManager::SetResourceFile(Path("missing.xml").c_str());
  EXPECT_EQ(GetResourceManager()->GetResourcesLangID(), 0x0409);
  std::string path = Path("de.xml");
  filetest::WriteHostFile(path, "<resource LANGID=\"1031\" CompactMode=\"1\"><string id=\"5\" value=\"Hallo\"/></resource>");
  CKTResourceManager::SetResourceFile(path.c_str());
  EXPECT_EQ(GetResourceManager()->GetResourcesLangID(), 0x0407);
  EXPECT_STREQ(GetResourceManager()->LoadString(5), "Hallo");
  BOOL error = FALSE;
  GetResourceManager()->LoadString(9199, &error);
  EXPECT_TRUE(error);
  // The global manager outlives the case, so one without the German file takes its place for the
  // tests that follow.
  CKTResourceManager::SetGlobalResourceManager(new CKTResourceManager);
  // An unknown language id gets the 0x0409 entry instead of null.
  EXPECT_EQ(FindLanguageInfo(0x1234)->language, 0x0409);
  // The trailing space is part of the expected name.
  EXPECT_STREQ(FindLanguageInfo(0x0422)->displayName, "Ukrainian ");
}

}  // namespace
