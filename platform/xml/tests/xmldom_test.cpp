/*
 * Exercises the XML document object from the outside, through the COM interfaces its callers use:
 * creation, tree building, XPath selection, text and whitespace, moving and keeping nodes,
 * encoding on save, and bad input. The fixture gives every test a fresh document and its own
 * temporary directory, and its helpers turn BSTR results into UTF-8 strings. Serialised output is
 * compared whole, so the tests pin down escaping, line ends and the fate of the declared encoding.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/codepage.h"
#include "platform/xml/xmldom.h"

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Takes over b and frees it, so a caller may pass the same variable to the next getter but must
// not read it again. A null BSTR gives an empty string; the length comes from SysStringLen, not
// from a search for a terminator.
std::string Text(BSTR b) {
  std::string s = platform::Utf16ToUtf8(std::u16string_view(b ? b : u"", b ? SysStringLen(b) : 0));
  SysFreeString(b);
  return s;
}

class XmlDom : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(doc.CreateInstance(CLSID_DOMDocument), S_OK);
    char tmpl[] = "/tmp/tams-xml-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // The document has to be released while COM is still initialised, hence before CoUninitialize.
    // A test that has already dropped doc is unaffected.
    doc = nullptr;
    std::filesystem::remove_all(dir);
    CoUninitialize();
  }
  // Reports the out flag, not the HRESULT; ok starts false, so a call that never sets it counts as
  // a failed load.
  bool LoadXml(const char16_t* text) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    BSTR b = SysAllocString(text);
    doc->loadXML(b, &ok);
    SysFreeString(b);
    return ok == VARIANT_TRUE;
  }
  // Null stands for both no match and a failed query, which is why the malformed expression below
  // is tested on selectSingleNode directly.
  IXMLDOMNodePtr Select(IXMLDOMNode* from, const char16_t* xpath) {
    IXMLDOMNodePtr n;
    _bstr_t q(xpath);
    from->selectSingleNode(q, &n);
    return n;
  }
  std::string Xml(IXMLDOMNode* n) {
    BSTR b = nullptr;
    n->get_xml(&b);
    return Text(b);
  }

  IXMLDOMDocumentPtr doc;
  std::string dir;
};

TEST_F(XmlDom, CreatedByEitherProgIdAndClassId) {
  for (const char* progid : {"MSXML.DOMDocument", "Msxml2.DOMDocument"}) {
    IXMLDOMDocumentPtr d;
    EXPECT_EQ(d.CreateInstance(progid), S_OK) << progid;
  }
  IUnknownPtr unk;
  ASSERT_EQ(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unk)),
            S_OK);
  IXMLDOMNodePtr asNode(unk);
  EXPECT_TRUE(asNode != nullptr);
}

TEST_F(XmlDom, BuildsATreeAndWritesIt) {
  IXMLDOMProcessingInstructionPtr pi;
  ASSERT_EQ(doc->createProcessingInstruction(_bstr_t(u"xml"), _bstr_t(u"version=\"1.0\" encoding=\"UTF-8\""), &pi),
            S_OK);
  IXMLDOMElementPtr root, child;
  ASSERT_EQ(doc->createElement(_bstr_t(u"DockingPaneLayouts"), &root), S_OK);
  ASSERT_EQ(doc->appendChild(root, nullptr), S_OK);
  VARIANT first;
  first.vt = VT_UNKNOWN;
  first.punkVal = root;
  // The root is already in place, so the declaration is inserted with the root as reference node
  // to come out in front.
  ASSERT_EQ(doc->insertBefore(pi, first, nullptr), S_OK);
  ASSERT_EQ(doc->createElement(_bstr_t(u"Layout"), &child), S_OK);
  ASSERT_EQ(root->appendChild(child, nullptr), S_OK);

  IXMLDOMAttributePtr attr;
  ASSERT_EQ(doc->createAttribute(_bstr_t(u"Width"), &attr), S_OK);
  attr->put_text(_bstr_t(u"100"));
  IXMLDOMNamedNodeMapPtr map;
  ASSERT_EQ(child->get_attributes(&map), S_OK);
  ASSERT_EQ(map->setNamedItem(attr, nullptr), S_OK);
  ASSERT_EQ(root->setAttribute(_bstr_t(u"Note"), _variant_t(u"a<b & \"c\"")), S_OK);

  // The string form drops the encoding pseudo-attribute and the blank before it, leaving version
  // alone, and ends both top-level nodes with CR LF.
  EXPECT_EQ(Xml(doc), "<?xml version=\"1.0\"?>\r\n"
                      "<DockingPaneLayouts Note=\"a&lt;b &amp; &quot;c&quot;\"><Layout Width=\"100\"/>"
                      "</DockingPaneLayouts>\r\n");
  // The first node is the declaration, named "xml".
  IXMLDOMNodePtr decl = Select(doc, u"/node()");
  ASSERT_TRUE(decl != nullptr);
  BSTR name = nullptr;
  decl->get_nodeName(&name);
  EXPECT_EQ(Text(name), "xml");
}

TEST_F(XmlDom, SelectsByRelativePath) {
  ASSERT_TRUE(LoadXml(u"<resource><string id=\"100\" value=\"a\"/><string id=\"101\" value=\"b\"/><menu id=\"5\"/></resource>"));
  IXMLDOMElementPtr root;
  ASSERT_EQ(doc->get_documentElement(&root), S_OK);
  IXMLDOMNodePtr s = Select(root, u"string[@id = \"101\"]");
  ASSERT_TRUE(s != nullptr);
  IXMLDOMElementPtr e(s);
  _variant_t v;
  ASSERT_EQ(e->getAttribute(_bstr_t(u"value"), &v), S_OK);
  EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t(v))), "b");
  EXPECT_TRUE(Select(root, u"string[@id = \"7\"]") == nullptr);

  IXMLDOMNodeListPtr all;
  ASSERT_EQ(root->selectNodes(_bstr_t(u"*"), &all), S_OK);
  LONG n = 0;
  all->get_length(&n);
  EXPECT_EQ(n, 3);
  IXMLDOMNodeListPtr strings;
  root->selectNodes(_bstr_t(u"string"), &strings);
  strings->get_length(&n);
  EXPECT_EQ(n, 2);
  // The same node answers the same object.
  IXMLDOMNodePtr again;
  // Items count from zero, so item 1 is the string with id 101 that s already holds.
  strings->get_item(1, &again);
  EXPECT_TRUE(again == s);
  IXMLDOMNodePtr bad;
  EXPECT_TRUE(FAILED(root->selectSingleNode(_bstr_t(u"[[["), &bad)));
}

TEST_F(XmlDom, TextOfElementsAndWhitespace) {
  doc->put_preserveWhiteSpace(VARIANT_TRUE);
  ASSERT_TRUE(LoadXml(u"<a>\r\n\t<b>one</b>\r\n\t<c> two </c>\r\n</a>"));
  IXMLDOMElementPtr root;
  doc->get_documentElement(&root);
  IXMLDOMNodeListPtr kids;
  root->get_childNodes(&kids);
  LONG n = 0;
  kids->get_length(&n);
  // Elements b and c plus the blank text before, between and after them: 2 + 3 = 5.
  EXPECT_EQ(n, 5);  // whitespace kept

  // Blank text is dropped during parsing, so the same text is loaded again after the flag changes.
  doc->put_preserveWhiteSpace(VARIANT_FALSE);
  ASSERT_TRUE(LoadXml(u"<a>\r\n\t<b>one</b>\r\n\t<c> two </c>\r\n</a>"));
  doc->get_documentElement(&root);
  root->get_childNodes(&kids);
  kids->get_length(&n);
  EXPECT_EQ(n, 2);
  IXMLDOMNodePtr c = Select(root, u"c");
  BSTR t = nullptr;
  c->get_text(&t);
  EXPECT_EQ(Text(t), " two ");
  c->put_text(_bstr_t(u"x\ny"));
  c->get_text(&t);
  EXPECT_EQ(Text(t), "x\ny");
  EXPECT_EQ(Xml(c), "<c>x\ny</c>");
}

TEST_F(XmlDom, ChildrenMoveAndOutliveTheirTree) {
  ASSERT_TRUE(LoadXml(u"<a><b/><c/></a>"));
  IXMLDOMElementPtr root;
  doc->get_documentElement(&root);
  IXMLDOMNodePtr b = Select(root, u"b");
  IXMLDOMNodePtr c = Select(root, u"c");
  IXMLDOMNodePtr removed;
  ASSERT_EQ(root->removeChild(b, &removed), S_OK);
  EXPECT_EQ(Xml(root), "<a><c/></a>");
  ASSERT_EQ(c->appendChild(b, nullptr), S_OK);
  EXPECT_EQ(Xml(root), "<a><c><b/></c></a>");
  // c now contains b, so this would make c its own ancestor.
  EXPECT_TRUE(FAILED(b->appendChild(c, nullptr)));  // no cycles

  IXMLDOMNodePtr copy;
  ASSERT_EQ(c->cloneNode(VARIANT_FALSE, &copy), S_OK);
  EXPECT_EQ(Xml(copy), "<c/>");

  // Loading anew and dropping the document keep the old nodes usable.
  ASSERT_TRUE(LoadXml(u"<z/>"));
  doc = nullptr;
  // c and b come from the first tree, which outlives both the second load and the released
  // document.
  EXPECT_EQ(Xml(c), "<c><b/></c>");
  IXMLDOMDocumentPtr owner;
  ASSERT_EQ(c->get_ownerDocument(&owner), S_OK);
  EXPECT_TRUE(owner != nullptr);
}

TEST_F(XmlDom, ReplacingTextFreesNothingStillHeld) {
  ASSERT_TRUE(LoadXml(u"<a>one<b>two</b></a>"));
  IXMLDOMElementPtr root;
  doc->get_documentElement(&root);
  IXMLDOMNodeListPtr kids;
  root->get_childNodes(&kids);
  root->put_text(_bstr_t(u"new"));
  IXMLDOMNodePtr first;
  // The list was taken before put_text, and item 1 is first fetched after it, so the list still
  // has to reach the removed element.
  kids->get_item(1, &first);
  EXPECT_EQ(Xml(first), "<b>two</b>");
  EXPECT_EQ(Xml(root), "<a>new</a>");
}

TEST_F(XmlDom, SavesInTheDeclaredEncodingAndLoadsBack) {
  std::u16string text = u"<?xml version=\"1.0\" encoding=\"gb2312\"?><r v=\"" + platform::Utf8ToUtf16(U8(u8"中文")) + u"\"/>";
  ASSERT_TRUE(LoadXml(text.c_str()));
  std::string path = dir + "/out.xml";
  ASSERT_EQ(doc->save(_variant_t(path.c_str())), S_OK);
  std::ifstream f(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), {});
  // Each of the two characters takes two bytes in GB2312, D6 D0 and CE C4; unlike get_xml, saving
  // keeps the declared encoding.
  EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<r v=\"\xD6\xD0\xCE\xC4\"/>\r\n");

  IXMLDOMDocumentPtr other(CLSID_DOMDocument);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(other->load(_variant_t(path.c_str()), &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  IXMLDOMElementPtr r;
  other->get_documentElement(&r);
  _variant_t v;
  r->getAttribute(_bstr_t(u"v"), &v);
  EXPECT_EQ(platform::Utf16ToUtf8(v.bstrVal), U8(u8"中文"));

  // Bytes in memory and a stream work the same way.
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  void* data = nullptr;
  SafeArrayAccessData(psa, &data);
  memcpy(data, bytes.data(), bytes.size());
  SafeArrayUnaccessData(psa);
  VARIANT arr;
  arr.vt = VT_ARRAY | VT_UI1;
  arr.parray = psa;
  ASSERT_EQ(other->load(arr, &ok), S_OK);
  SafeArrayDestroy(psa);
  IStreamPtr stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ASSERT_EQ(other->save(_variant_t(static_cast<IUnknown*>(stream))), S_OK);
  STATSTG st{};
  stream->Stat(&st, STATFLAG_NONAME);
  // Only the length is compared: 41 bytes for the declaration line and 15 for the element line, 56
  // in all.
  EXPECT_EQ(st.cbSize.QuadPart, bytes.size());
}

TEST_F(XmlDom, BadInputLeavesAnEmptyDocument) {
  EXPECT_FALSE(LoadXml(u"<a><b></a>"));
  IXMLDOMElementPtr root;
  // S_FALSE passes SUCCEEDED, so the code is compared exactly.
  EXPECT_EQ(doc->get_documentElement(&root), S_FALSE);
  // ok starts true, so the check below proves that load cleared it.
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(doc->load(_variant_t((dir + "/missing.xml").c_str()), &ok), S_FALSE);
  EXPECT_EQ(ok, VARIANT_FALSE);
  IXMLDOMElementPtr e;
  EXPECT_TRUE(FAILED(doc->createElement(_bstr_t(u"string[@id = \"1\"]"), &e)));
}

}  // namespace
