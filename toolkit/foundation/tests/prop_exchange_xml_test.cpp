/*
 * Checks the XML form of the exchange, in which a section is an element and a value is either an
 * attribute (compact mode) or a child element. Tests store into memory and compare the result with
 * exact text, or load text or files and read the values. Compact mode is marked on the root by
 * CompactMode="1", and a loading exchange takes its form from there. Sections handed out are
 * released by the caller, and enumerators are deleted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/foundation/prop_exchange_xml.h"
#include "toolkit/foundation/tests/settings_fixture.h"

namespace {

using PropExchangeXml = settingstest::Fixture;

void StoreLayout(CKTPropExchangeXMLNode& px) {
  CKTPropExchange* layout = px.GetSection("Layout");
  int width = 100;
  PX_Int(layout, "Width", width, 0);
  // The line break and the final backslash need escaping, which both expected texts show. The
  // caller still frees the string after the call.
  BSTR text = SysAllocString(u"one\ntwo\\");
  PX_Bstr(layout, "Text", text, u"");
  SysFreeString(text);
  layout->InternalRelease();
}

TEST_F(PropExchangeXml, CompactAndElementForms) {
  CKTPropExchangeXMLNode compact(FALSE, nullptr, "DockingPaneLayouts");
  StoreLayout(compact);
  EXPECT_STREQ(compact.GetXML(),
               "<DockingPaneLayouts CompactMode=\"1\"><Layout Width=\"100\" Text=\"one\\ntwo\\\\\"/>"
               "</DockingPaneLayouts>\r\n");

  CKTPropExchangeXMLNode element(FALSE, nullptr, "DockingPaneLayouts");
  // Switched off before storing, so the values become child elements and the root carries no
  // CompactMode mark.
  element.SetCompactMode(FALSE);
  StoreLayout(element);
  EXPECT_STREQ(element.GetXML(),
               "<DockingPaneLayouts><Layout><Width>100</Width><Text>one\\ntwo\\\\</Text></Layout>"
               "</DockingPaneLayouts>\r\n");

  for (CKTPropExchangeXMLNode* stored : {&compact, &element}) {
    std::string path = Path("layout.xml");
    ASSERT_EQ(stored->SaveToFile(path.c_str(), FALSE), S_OK);
    // A fresh exchange is told nothing about the form; it must find it in the file, as
    // IsCompactMode confirms below.
    CKTPropExchangeXMLNode px(TRUE, nullptr, "DockingPaneLayouts");
    ASSERT_TRUE(px.LoadFromFile(path.c_str()));
    CKTPropExchange* layout = px.GetSection("Layout");
    int width = 0;
    BSTR text = nullptr;
    EXPECT_TRUE(PX_Int(layout, "Width", width, 0));
    EXPECT_TRUE(PX_Bstr(layout, "Text", text, u""));
    EXPECT_EQ(width, 100);
    EXPECT_EQ(std::u16string(text), u"one\ntwo\\");
    SysFreeString(text);
    layout->InternalRelease();
    EXPECT_EQ(px.IsCompactMode(), stored == &compact);
    // An absent section is made in memory and gives defaults.
    CKTPropExchange* none = px.GetSection("Absent");
    int v = 1;
    EXPECT_TRUE(PX_Int(none, "V", v, 5));
    EXPECT_EQ(v, 5);
    none->InternalRelease();
  }
}

TEST_F(PropExchangeXml, DeclarationAndFormattedSave) {
  CKTPropExchangeXMLNode px(FALSE, nullptr, "A");
  CKTPropExchange* b = px.GetSection("B");
  CKTPropExchange* c = b->GetSection("C");
  int x = 1;
  PX_Int(c, "x", x, 0);
  c->InternalRelease();
  b->InternalRelease();
  std::string path = Path("formatted.xml");
  ASSERT_EQ(px.SaveToFile(path.c_str(), TRUE), S_OK);
  EXPECT_EQ(filetest::ReadHostFile(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<A CompactMode=\"1\">\r\n\t<B>\r\n\t\t<C x=\"1\"/>\r\n\t</B>\r\n</A>\r\n");
  // The encoded text has the declaration but neither the indentation nor the final line break of
  // the formatted file.
  EXPECT_STREQ(px.GetEncodedXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                   "<A CompactMode=\"1\"><B><C x=\"1\"/></B></A>");
  // An element holding text stays on one line, because added line breaks would become part of its
  // text.
  EXPECT_STREQ(CKTPropExchangeXMLNode::FormatXML("<A><B/><C>t</C></A>"),
               "<A>\r\n\t<B/>\r\n\t<C>t</C>\r\n</A>");
}

TEST_F(PropExchangeXml, EnumeratorsAndClearSection) {
  CKTPropExchangeXMLNode px(TRUE, nullptr, "R");
  // There is no Count here, so the Items are found by name, and Other between them is skipped.
  ASSERT_TRUE(px.LoadFromText("<R CompactMode=\"1\"><Item n=\"1\"/><Other/><Item n=\"2\"/><Item n=\"3\"/></R>"));
  std::vector<int> seen;
  CKTPropExchangeEnumerator* e = px.GetEnumerator("Item");
  POSITION pos = e->GetPosition();
  EXPECT_EQ(e->GetCount(), 3u);
  while (pos) {
    CKTPropExchange* item = e->GetNext(pos);
    int n = 0;
    PX_Int(item, "n", n, 0);
    seen.push_back(n);
    item->InternalRelease();
  }
  delete e;
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // An empty name matches child elements of any name: three Items and Other.
  e = px.GetEnumerator("");
  pos = e->GetPosition();
  int all = 0;
  while (pos) {
    e->GetNext(pos)->InternalRelease();
    ++all;
  }
  delete e;
  EXPECT_EQ(all, 4);

  // A damaged count makes no elements.
  ASSERT_TRUE(px.LoadFromText("<R CompactMode=\"1\" Count=\"2000000000\"><Bar0 v=\"1\"/></R>"));
  e = px.GetEnumerator("Bar");
  pos = e->GetPosition();
  int visited = 0;
  while (pos) {
    e->GetNext(pos)->InternalRelease();
    ++visited;
  }
  delete e;
  // The walk ends after Bar0, the only numbered element there is, whatever Count claims.
  EXPECT_EQ(visited, 1);

  CKTPropExchangeXMLNode store(FALSE, nullptr, "R");
  CKTPropExchange* first = store.GetSection("First");
  int v = 1;
  PX_Int(first, "v", v, 0);
  CKTPropExchange* second = store.GetSection("Second");
  PX_Int(second, "v", v, 0);
  // Clearing takes First out of the document, but the exchange stays usable: the next value puts
  // the element back, now after Second and without v.
  first->ClearSection();
  PX_Int(first, "w", v, 0);
  first->InternalRelease();
  second->InternalRelease();
  EXPECT_STREQ(store.GetXML(), "<R CompactMode=\"1\"><Second v=\"1\"/><First w=\"1\"/></R>\r\n");
}

TEST_F(PropExchangeXml, EncodedTextSectionsAndClones) {
  CKTPropExchangeXMLNode px(TRUE, nullptr, "resource");
  ASSERT_TRUE(px.LoadFromEncodedText("<?xml version=\"1.0\" encoding=\"gb2312\"?><resource CompactMode=\"1\"><s v=\"中文\"/></resource>"));
  CKTPropExchange* s = px.GetSection("s");
  CString text;
  PX_String(s, "v", text);
  s->InternalRelease();
  EXPECT_STREQ(text, "中文");
  EXPECT_FALSE(px.LoadFromText("<broken>"));
  EXPECT_FALSE(px.LoadFromFile(Path("missing.xml").c_str()));

  CKTPropExchangeXMLNode store(FALSE, nullptr, "R");
  // Two calls with the same name make two elements; made gets no value and appears as an empty
  // Item.
  CKTPropExchange* made = store.CreateSection("Item");
  CKTPropExchange* made2 = store.CreateSection("Item");
  int n = 2;
  PX_Int(made2, "n", n, 0);
  // The clone stands apart from the document until AppendSection adds it as the third Item. The
  // caller still releases its own reference afterwards.
  CKTPropExchange* clone = static_cast<CKTPropExchangeXMLNode*>(made2)->CloneSection();
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(store.AppendSection(static_cast<CKTPropExchangeXMLNode*>(clone)));
  EXPECT_STREQ(store.GetXML(), "<R CompactMode=\"1\"><Item/><Item n=\"2\"/><Item n=\"2\"/></R>\r\n");
  EXPECT_STREQ(static_cast<CKTPropExchangeXMLNode*>(made2)->GetXML(), "<Item n=\"2\"/>");
  // HasNode takes a path with a condition on an attribute, not just a name.
  EXPECT_TRUE(store.HasNode("Item[@n = \"2\"]"));
  clone->InternalRelease();
  made->InternalRelease();
  made2->InternalRelease();
}

}  // namespace
