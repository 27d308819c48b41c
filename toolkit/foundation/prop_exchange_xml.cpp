// Compiled alone: file-local names it shares with another file of its folder.
#include "toolkit/foundation/prop_exchange_xml.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/paths.h"
#include "toolkit/foundation/prop_exchange_text.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

_bstr_t Wide(LPCSTR text) {
  CKTAnsiToWide w(text ? text : "");
  return _bstr_t(static_cast<LPCWSTR>(w.Str()));
}

CString Narrow(BSTR text) {
  CKTWideToAnsi a(text ? static_cast<LPCWSTR>(text) : u"");
  return a.Str();
}

// File names go to the document in the file system's code page.
_variant_t PathVariant(LPCSTR path) {
  // The conversion reads the path's bytes as GBK, whatever the ANSI code page in use.
  std::u16string w = platform::GbkToUtf16(path);
  return _variant_t(w.c_str());
}

bool IsFile(LPCSTR lpszFileName) {
  DWORD attr = GetFileAttributesA(lpszFileName);
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// With a parent node the object works inside that node's document. Without one, the document is
// made later, by a load or by PrepareExchange.
CKTPropExchangeXMLNode::CKTPropExchangeXMLNode(BOOL bLoading, IXMLDOMNode* pParentNode, LPCSTR lpszSection)
    : m_pParentNode(pParentNode), m_strSectionName(lpszSection ? lpszSection : ""), m_strEncoding("UTF-8"),
      m_bCompactMode(TRUE) {
  m_bLoading = bLoading;
  if (pParentNode) {
    IXMLDOMDocument* pDoc = nullptr;
    if (SUCCEEDED(pParentNode->get_ownerDocument(&pDoc)) && pDoc) {
      // get_ownerDocument returns a reference already counted for the caller, so Attach takes it
      // over without adding another.
      m_pDocument.Attach(pDoc);
    } else {
      m_pDocument = pParentNode;  // the parent is the document itself
    }
  }
}

CKTPropExchangeXMLNode::~CKTPropExchangeXMLNode() = default;

BOOL CKTPropExchangeXMLNode::CreateDocument() {
  IUnknownPtr unk;
  if (FAILED(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unk))))
    return FALSE;
  OleRun(unk);
  IXMLDOMDocumentPtr doc(unk);
  if (!doc) return FALSE;
  // This has to be set before a load to affect it. It keeps whitespace-only text, such as a value
  // made of blanks, which the parser would otherwise drop.
  doc->put_preserveWhiteSpace(VARIANT_TRUE);
  m_pDocument = doc;
  return TRUE;
}

BOOL CKTPropExchangeXMLNode::PrepareExchange() {
  if (m_bPrepared) return m_pDocument && m_pParentNode && m_pSectionNode;
  // Set before the work is done, because PX_Bool below comes back here through ExchangeProperty
  // and must not start over.
  m_bPrepared = TRUE;
  if (!m_pDocument) {
    // A child section depends on its parent's document and does not make one of its own.
    if (m_bIsSection || !CreateDocument()) return FALSE;
    m_pParentNode = m_pDocument;
  }
  if (!m_pParentNode) return FALSE;
  _bstr_t name = Wide(m_strSectionName);
  IXMLDOMNodePtr node;
  // The section name serves as an XPath query here and as an element name below, so it has to be
  // valid as both.
  if (FAILED(m_pParentNode->selectSingleNode(name, &node))) node.Attach(nullptr);
  if (!node) {
    IXMLDOMElementPtr element;
    // A missing element is added when loading too, so reading can leave empty sections in the
    // document in memory.
    if (FAILED(m_pDocument->createElement(name, &element)) || !element) return FALSE;
    if (FAILED(m_pParentNode->appendChild(element, &node))) return FALSE;
  }
  m_pSectionNode = node;
  // Child sections skip this and copy the mode in GetSection. The constructor turns compact mode
  // on, so the flag itself is first looked up as an attribute. A document without it loads as
  // FALSE, and later properties are then sought as child elements. Storing FALSE matches the
  // default and writes nothing.
  if (!m_bIsSection && m_pSectionNode) PX_Bool(this, "CompactMode", m_bCompactMode, FALSE);
  return m_pDocument && m_pParentNode && m_pSectionNode;
}

// Finds the node holding a property: an attribute in compact mode, otherwise a child element. An
// empty name means the section element itself, whose text is then the value. The section must be
// prepared first, as a null section node gives null.
IXMLDOMNodePtr CKTPropExchangeXMLNode::GetProperty(LPCSTR pszPropName, BOOL bCreate) {
  if (!m_pSectionNode) return nullptr;
  if (!pszPropName || !*pszPropName) return m_pSectionNode;
  _bstr_t name = Wide(pszPropName);
  IXMLDOMNodePtr node;
  if (m_bCompactMode) {
    IXMLDOMNamedNodeMapPtr map;
    if (FAILED(m_pSectionNode->get_attributes(&map)) || !map) return nullptr;
    map->getNamedItem(name, &node);
    if (!node && bCreate) {
      IXMLDOMAttributePtr attr;
      if (SUCCEEDED(m_pDocument->createAttribute(name, &attr)) && attr) map->setNamedItem(attr, &node);
    }
  } else {
    if (FAILED(m_pSectionNode->selectSingleNode(name, &node))) node.Attach(nullptr);
    if (!node && bCreate) {
      IXMLDOMElementPtr element;
      if (SUCCEEDED(m_pDocument->createElement(name, &element)) && element)
        m_pSectionNode->appendChild(element, &node);
    }
  }
  return node;
}

BOOL CKTPropExchangeXMLNode::ExchangeProperty(LPCSTR pszPropName, WORD vtProp, void* pvProp, const void* pvDefault) {
  pvDefault = EffectiveDefault(pvDefault);
  if (m_bLoading) {
    IXMLDOMNodePtr node = PrepareExchange() ? GetProperty(pszPropName, FALSE) : IXMLDOMNodePtr();
    if (!node) return CopyValue(vtProp, pvProp, pvDefault);
    BSTR text = nullptr;
    node->get_text(&text);
    // Takes over the BSTR without copying it, so text stays valid for the uses below and is freed
    // on return.
    _bstr_t owned(text, false);
    // BSTR values skip the narrow conversion the other types go through, so characters outside the
    // ANSI code page survive. The caller owns the new string.
    if (vtProp == VT_BSTR) {
      CStringW w(text ? static_cast<LPCWSTR>(text) : u"");
      KTUnescapePropText(w);
      *static_cast<BSTR*>(pvProp) = SysAllocStringLen(w.GetString(), static_cast<UINT>(w.GetLength()));
      return TRUE;
    }
    return KTPropTextToValue(vtProp, Narrow(text), pvProp, pvDefault);
  }
  // Checked before PrepareExchange, so a value at its default does not cause the section's element
  // to be made.
  if (ValuesEqual(vtProp, pvProp, pvDefault)) return TRUE;
  if (!PrepareExchange()) return FALSE;
  IXMLDOMNodePtr node = GetProperty(pszPropName, TRUE);
  if (!node) return FALSE;
  if (vtProp == VT_BSTR) {
    CStringW w = KTEscapePropText(*static_cast<const BSTR*>(pvProp));
    return SUCCEEDED(node->put_text(_bstr_t(w.GetString())));
  }
  CString text;
  if (!KTPropValueToText(vtProp, pvProp, text)) return FALSE;
  return SUCCEEDED(node->put_text(Wide(text)));
}

CKTPropExchange* CKTPropExchangeXMLNode::GetSection(LPCSTR pszSection) {
  PrepareExchange();
  auto* pSection = new CKTPropExchangeXMLNode(m_bLoading, m_pSectionNode, pszSection);
  // The mode has to be handed down, since PrepareExchange exchanges it for the root alone.
  pSection->m_bCompactMode = m_bCompactMode;
  pSection->InitSection(this);
  return pSection;
}

void CKTPropExchangeXMLNode::ClearSection() {
  m_bSectionCleared = TRUE;
  // Preparing first finds the element to remove. Resetting m_bPrepared afterwards lets the next
  // exchange make a new one.
  PrepareExchange();
  if (m_pSectionNode && m_pParentNode) {
    m_pParentNode->removeChild(m_pSectionNode, nullptr);
    m_pSectionNode.Attach(nullptr);
    m_bPrepared = FALSE;
  }
}

CKTPropExchangeEnumerator* CKTPropExchangeXMLNode::GetEnumerator(LPCSTR lpszSection) {
  // A stored Count hands loading to the base class's enumerator; without one, the matching
  // elements themselves are listed.
  if (m_bLoading && HasProperty("Count")) return CKTPropExchange::GetEnumerator(lpszSection);
  return new CXMLEnumerator(this, lpszSection);
}

DWORD CKTPropExchangeXMLNode::CountExistingSections(LPCSTR lpszPrefix, DWORD nMax) {
  // Storing makes every enumerated element, so a count past them is damage;
  // loading would otherwise make those elements.
  DWORD n = 0;
  CString name;
  while (n < nMax) {
    name.Format("%s%i", lpszPrefix, static_cast<int>(n));
    // HasNode looks without creating the item, so with Item0 and Item1 present and nMax 5 the
    // answer is 2 and no Item2 appears.
    if (!HasNode(name)) break;
    ++n;
  }
  return n;
}

// Common last step of the loaders. Nodes held from the earlier content are no longer part of the
// document, so the parent is set to the document again and the section is looked up afresh on next
// use.
BOOL CKTPropExchangeXMLNode::TakeLoaded(VARIANT_BOOL bLoaded) {
  if (bLoaded != VARIANT_TRUE) return FALSE;
  m_pParentNode = m_pDocument;
  m_pSectionNode.Attach(nullptr);
  m_bPrepared = FALSE;
  return TRUE;
}

BOOL CKTPropExchangeXMLNode::LoadFromFile(LPCSTR lpszFileName) {
  if (!lpszFileName || !IsFile(lpszFileName)) return FALSE;
  if (!m_pDocument && !CreateDocument()) return FALSE;
  VARIANT_BOOL ok = VARIANT_FALSE;
  m_pDocument->load(PathVariant(lpszFileName), &ok);
  return TakeLoaded(ok);
}

BOOL CKTPropExchangeXMLNode::LoadFromEncodedText(const char* lpszText) {
  if (!lpszText) return FALSE;
  if (!m_pDocument && !CreateDocument()) return FALSE;
  ULONG n = static_cast<ULONG>(strlen(lpszText));
  // Handing over raw bytes instead of a string lets the parser apply the encoding named in the XML
  // declaration.
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, n);
  if (!psa) return FALSE;
  void* data = nullptr;
  if (n && SUCCEEDED(SafeArrayAccessData(psa, &data))) {
    memcpy(data, lpszText, n);
    SafeArrayUnaccessData(psa);
  }
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = psa;
  VARIANT_BOOL ok = VARIANT_FALSE;
  m_pDocument->load(v, &ok);
  // v still points at this array, so clearing v as well would free it twice.
  SafeArrayDestroy(psa);
  return TakeLoaded(ok);
}

BOOL CKTPropExchangeXMLNode::LoadFromEncodedText(LPCWSTR lpszText) {
  if (!lpszText) return FALSE;
  CKTWideToAnsi a(lpszText);
  return LoadFromEncodedText(static_cast<const char*>(a));
}

BOOL CKTPropExchangeXMLNode::LoadFromText(LPCWSTR lpszText) {
  if (!lpszText) return FALSE;
  if (!m_pDocument && !CreateDocument()) return FALSE;
  VARIANT_BOOL ok = VARIANT_FALSE;
  // loadXML takes text that is already UTF-16, so no byte decoding takes place here.
  m_pDocument->loadXML(_bstr_t(lpszText), &ok);
  return TakeLoaded(ok);
}

BOOL CKTPropExchangeXMLNode::LoadFromText(LPCSTR lpszText) {
  if (!lpszText) return FALSE;
  CKTAnsiToWide w(lpszText);
  return LoadFromText(static_cast<LPCWSTR>(w));
}

BOOL CKTPropExchangeXMLNode::LoadFromResource(HINSTANCE hInstance, LPCSTR lpszResourceName,
                                              LPCSTR lpszResourceType) {
  HRSRC hRes = FindResourceA(hInstance, lpszResourceName, lpszResourceType);
  if (!hRes) return FALSE;
  DWORD size = SizeofResource(hInstance, hRes);
  const char* data = static_cast<const char*>(LockResource(LoadResource(hInstance, hRes)));
  if (!data || size == 0) return FALSE;
  // Resource data need not end in a zero, and LoadFromEncodedText measures with strlen, so it
  // needs this terminated copy.
  std::string text(data, size);
  return LoadFromEncodedText(text.c_str());
}

void CKTPropExchangeXMLNode::EnsureDeclaration() {
  if (!m_pDocument) return;
  IXMLDOMNodePtr first;
  // This picks the first top-level node of whatever kind. A declaration bears the name "xml", so a
  // loaded document keeps its own, and m_strEncoding applies when there is none.
  if (FAILED(m_pDocument->selectSingleNode(_bstr_t(u"/node()"), &first))) first.Attach(nullptr);
  if (first) {
    BSTR name = nullptr;
    first->get_nodeName(&name);
    _bstr_t owned(name, false);
    if (owned == u"xml") return;
  }
  CString data;
  data.Format("version=\"1.0\" encoding=\"%s\"", m_strEncoding.GetString());
  IXMLDOMProcessingInstructionPtr pi;
  if (FAILED(m_pDocument->createProcessingInstruction(_bstr_t(u"xml"), Wide(data), &pi)) || !pi) return;
  VARIANT ref;
  VariantInit(&ref);
  // The declaration must precede everything else, so the current first node is the reference. For
  // an empty document the variant stays empty and insertBefore appends. ref holds no count of its
  // own, which works because first outlives the call.
  if (first) {
    ref.vt = VT_UNKNOWN;
    ref.punkVal = first;
  }
  m_pDocument->insertBefore(pi, ref, nullptr);
}

HRESULT CKTPropExchangeXMLNode::SaveToFile(LPCSTR lpszFileName, BOOL bFormatted) {
  if (!PrepareExchange()) return E_FAIL;
  EnsureDeclaration();
  HRESULT hr = m_pDocument->save(PathVariant(lpszFileName));
  if (FAILED(hr)) return hr;
  // Indentation is applied to the written file, so the document in memory gains no extra
  // whitespace.
  if (bFormatted) FormatFile(lpszFileName);
  return S_OK;
}

CString CKTPropExchangeXMLNode::GetXML(BOOL bFormatted) {
  if (!PrepareExchange()) return CString();
  // A child section yields its own element, the root the whole document.
  IXMLDOMNodePtr node = m_bIsSection ? m_pSectionNode : IXMLDOMNodePtr(m_pDocument);
  BSTR xml = nullptr;
  node->get_xml(&xml);
  _bstr_t owned(xml, false);
  CString text = Narrow(xml);
  return bFormatted ? FormatXML(text) : text;
}

CString CKTPropExchangeXMLNode::GetEncodedXML(BOOL bFormatted) {
  if (m_bIsSection || !PrepareExchange()) return CString();
  EnsureDeclaration();
  IStreamPtr stream;
  // TRUE ties the memory block to the stream's lifetime, so the text has to be copied out before
  // the stream is released.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return CString();
  if (FAILED(m_pDocument->save(_variant_t(static_cast<IUnknown*>(stream))))) return CString();
  HGLOBAL hGlobal = nullptr;
  GetHGlobalFromStream(stream, &hGlobal);
  // The length comes from the stream, because the memory block behind it can be larger than the
  // data written.
  STATSTG st{};
  stream->Stat(&st, STATFLAG_NONAME);
  const char* data = static_cast<const char*>(GlobalLock(hGlobal));
  if (!data) return CString();
  int n = static_cast<int>(st.cbSize.QuadPart);
  // Cuts up to two trailing bytes below 14, which covers a CR LF pair (13 and 10): 102 bytes
  // ending in one become 100.
  for (int i = 0; i < 2 && n > 0 && static_cast<unsigned char>(data[n - 1]) < 14; ++i) --n;
  CString text(data, n);
  GlobalUnlock(hGlobal);
  return bFormatted ? FormatXML(text) : text;
}

CString CKTPropExchangeXMLNode::GetSectionName() {
  if (!PrepareExchange()) return CString();
  BSTR name = nullptr;
  m_pSectionNode->get_nodeName(&name);
  _bstr_t owned(name, false);
  return Narrow(name);
}

BOOL CKTPropExchangeXMLNode::HasProperty(LPCSTR pszPropName) {
  return PrepareExchange() && GetProperty(pszPropName, FALSE) != nullptr;
}

BOOL CKTPropExchangeXMLNode::HasNode(LPCSTR lpszXPath) {
  if (!PrepareExchange()) return FALSE;
  IXMLDOMNodePtr node;
  if (FAILED(m_pSectionNode->selectSingleNode(Wide(lpszXPath), &node))) return FALSE;
  return node != nullptr;
}

CKTPropExchange* CKTPropExchangeXMLNode::CreateSection(LPCSTR lpszSection) {
  if (!lpszSection || !PrepareExchange()) return nullptr;
  IXMLDOMElementPtr element;
  if (FAILED(m_pDocument->createElement(Wide(lpszSection), &element)) || !element) return nullptr;
  IXMLDOMNodePtr node;
  if (FAILED(m_pSectionNode->appendChild(element, &node))) return nullptr;
  auto* pSection = static_cast<CKTPropExchangeXMLNode*>(GetSection(lpszSection));
  // Binding the new node directly matters when the name repeats: PrepareExchange would select the
  // first element of that name instead.
  pSection->m_pSectionNode = node;
  pSection->m_bPrepared = TRUE;
  return pSection;
}

BOOL CKTPropExchangeXMLNode::AppendSection(CKTPropExchangeXMLNode* pNode) {
  if (!pNode || !PrepareExchange() || !pNode->PrepareExchange()) return FALSE;
  // appendChild moves a node that already sits in a tree, so pNode's element leaves its former
  // place.
  return SUCCEEDED(m_pSectionNode->appendChild(pNode->m_pSectionNode, nullptr));
}

CKTPropExchange* CKTPropExchangeXMLNode::CloneSection() {
  if (!PrepareExchange()) return nullptr;
  IXMLDOMNodePtr copy;
  // VARIANT_FALSE copies the element with its attributes but without its children. The copy
  // belongs to no parent until it is added, for example by AppendSection.
  if (FAILED(m_pSectionNode->cloneNode(VARIANT_FALSE, &copy)) || !copy) return nullptr;
  auto* pSection = static_cast<CKTPropExchangeXMLNode*>(GetSection(m_strSectionName));
  pSection->m_pSectionNode = copy;
  pSection->m_bPrepared = TRUE;
  return pSection;
}

// Adds line breaks and tabs in one pass, with indent holding the tabs for the next opening tag. An
// element a holding an element b with the text x comes out as three lines: a's opening tag, b
// complete after one tab, and a's closing tag.
CString CKTPropExchangeXMLNode::FormatXML(LPCSTR lpszXML) {
  std::string s(lpszXML ? lpszXML : "");
  if (s.empty()) return CString();
  std::string out(1, s[0]);
  std::string indent = "\t";
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    char next = i + 1 < s.size() ? s[i + 1] : 0;
    if (c == '<' && next != '/') {
      out += "\r\n" + indent;
      indent += '\t';
    } else if (c == '/' && next == '>') {
      if (!indent.empty()) indent.pop_back();
    } else if (c == '<' && next == '/') {
      if (!indent.empty()) indent.pop_back();
      // A closing tag gets its own line when it follows another tag. After text it stays where it
      // is, as a break there would become part of the value.
      if (s[i - 1] == '>') out += "\r\n" + indent;
    }
    out += c;
  }
  return CString(out.data(), static_cast<int>(out.size()));
}

// Unlike FormatXML, this also drops tabs and line breaks already standing before a tag, so
// formatting the same file again does not pile up blank lines.
void CKTPropExchangeXMLNode::FormatFile(LPCSTR lpszFileName) {
  std::string path = platform::HostPath(lpszFileName);
  if (path.empty()) return;
  std::string s;
  {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) s.append(buf, n);
    fclose(f);
  }
  if (s.size() <= 2) return;
  // Removes a closing CR LF, which is put back after the loop.
  if (s[s.size() - 2] == '\r') s.resize(s.size() - 2);
  auto isSpace = [](char c) { return c == '\t' || c == '\n' || c == '\r'; };
  std::string out;
  // Text from start up to the current tag has not been copied to out yet.
  size_t start = 0;
  // The loop passes over the file's first tag, and depth 1 accounts for it. If that is a
  // declaration, its end brings depth to 0 and the root element gets no tab; otherwise the root's
  // children get one.
  int depth = 1;
  auto newline = [&](int tabs) {
    out += "\r\n";
    for (int t = 0; t < tabs; ++t) out += '\t';
  };
  for (size_t i = 2; i < s.size(); ++i) {
    char c = s[i];
    char next = i + 1 < s.size() ? s[i + 1] : 0;
    if (c == '<' && next != '/') {
      size_t end = i;
      while (end > start && isSpace(s[end - 1])) --end;
      out.append(s, start, end - start);
      newline(depth);
      start = i;
      ++depth;
    } else if ((c == '/' || c == '?') && next == '>') {
      --depth;
    } else if (c == '<' && next == '/') {
      --depth;
      size_t end = i;
      while (end > start && isSpace(s[end - 1])) --end;
      // When text precedes the closing tag, start does not move, so the text is copied later with
      // its own line breaks intact.
      if (end > start && s[end - 1] == '>') {
        out.append(s, start, end - start);
        newline(depth);
        start = i;
      }
    }
  }
  out.append(s, start, std::string::npos);
  out += "\r\n";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(out.data(), 1, out.size(), f);
  fclose(f);
}

// ---- Enumerator over elements

CKTPropExchangeXMLNode::CXMLEnumerator::CXMLEnumerator(CKTPropExchangeXMLNode* pContainer, LPCSTR lpszSection)
    : CKTPropExchangeEnumerator(pContainer, lpszSection) {}

CKTPropExchangeXMLNode::CXMLEnumerator::~CXMLEnumerator() = default;

// A position is the one-based number of the item GetNext will handle, which leaves null free to
// mean the end. When loading, this call also selects the node list that GetNext and GetCount work
// from.
POSITION CKTPropExchangeXMLNode::CXMLEnumerator::GetPosition(DWORD nCount, BOOL) {
  m_nCount = nCount;
  auto* pNode = static_cast<CKTPropExchangeXMLNode*>(m_pExchange);
  if (!pNode) return nullptr;
  if (!pNode->m_bLoading) return reinterpret_cast<POSITION>(1);
  if (!pNode->PrepareExchange()) return nullptr;
  _bstr_t query = m_strPrefix.IsEmpty() ? _bstr_t(u"*") : Wide(m_strPrefix);
  if (FAILED(pNode->m_pSectionNode->selectNodes(query, &m_pNodeList)) || !m_pNodeList) return nullptr;
  m_pNodeList->get_item(0, &m_pCurrentNode);
  return m_pCurrentNode ? reinterpret_cast<POSITION>(1) : nullptr;
}

CKTPropExchange* CKTPropExchangeXMLNode::CXMLEnumerator::GetNext(POSITION& pos) {
  auto* pNode = static_cast<CKTPropExchangeXMLNode*>(m_pExchange);
  auto* pSection = static_cast<CKTPropExchangeXMLNode*>(pNode->GetSection(m_strPrefix));
  UINT_PTR n = reinterpret_cast<UINT_PTR>(pos);
  if (pNode->m_bLoading) {
    pSection->m_pSectionNode = m_pCurrentNode;
    IXMLDOMNodePtr next;
    // The list counts from zero, so index n is the item after the current one. With two elements,
    // pos 1 handles item 0 and fetches item 1; pos 2 handles item 1, finds nothing at index 2 and
    // ends with null.
    if (m_pNodeList) m_pNodeList->get_item(static_cast<LONG>(n), &next);
    m_pCurrentNode = next;
    pos = next ? reinterpret_cast<POSITION>(n + 1) : nullptr;
  } else {
    IXMLDOMElementPtr element;
    IXMLDOMNodePtr node;
    if (pNode->m_pSectionNode && SUCCEEDED(pNode->m_pDocument->createElement(Wide(m_strPrefix), &element)) &&
        element)
      pNode->m_pSectionNode->appendChild(element, &node);
    pSection->m_pSectionNode = node;
    ++n;
    // With m_nCount 3 the positions run 1, 2, 3; the third call raises n to 4 and ends the walk.
    pos = n > m_nCount ? nullptr : reinterpret_cast<POSITION>(n);
  }
  // Marked as prepared so that PrepareExchange keeps the node bound above; a lookup by name would
  // give the first matching element for later items too.
  pSection->m_bPrepared = TRUE;
  return pSection;
}

DWORD CKTPropExchangeXMLNode::CXMLEnumerator::GetCount() {
  if (!static_cast<CKTPropExchangeXMLNode*>(m_pExchange)->m_bLoading) return m_nCount;
  // When loading, GetPosition must have run first; without its list this raises a COM error.
  if (!m_pNodeList) _com_issue_error(E_POINTER);
  LONG n = 0;
  m_pNodeList->get_length(&n);
  return static_cast<DWORD>(n);
}
