// The document object model's COM objects over the libxml2 tree. Every node
// object holds its tree and its document object, so a node may outlive the
// variable that held its document; loading replaces the document's tree,
// and node objects of the former tree keep that tree alive.
#include "platform/xml/xmldom.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/kernel/paths.h"
#include "platform/xml/xml_tree.h"

namespace platform::xml {
// How the objects recognise one another's nodes.
struct INodeAccess : IUnknown {
  // Called afresh on each use rather than cached, because a document's node changes when a load
  // replaces its tree.
  virtual xmlNodePtr XmlNode() = 0;
  virtual std::shared_ptr<Tree> TreeOf() = 0;

 protected:
  // Protected and non-virtual: objects end through their reference count, so nothing can delete
  // one through this interface.
  ~INodeAccess() = default;
};
}  // namespace platform::xml

DECLARE_UUIDOF(platform::xml::INodeAccess, "6F3C2A41-58D1-4E0B-9B7A-2C4D1E9A7F10");

namespace platform::xml {

using platform::com::ComObject;

namespace {

// The length is passed explicitly, so a zero character inside the text survives. The caller owns
// the returned string.
BSTR Bstr(const std::string& utf8) {
  std::u16string w = Utf8ToUtf16(utf8);
  return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// A null BSTR counts as the empty string, as COM callers expect. The length comes from the BSTR's
// own prefix, not from a terminator.
std::string Utf8(BSTR b) { return b ? Utf16ToUtf8(std::u16string_view(b, SysStringLen(b))) : std::string(); }

// Strings are taken as they are; other types go through COM's conversion, so a VT_I4 of 42 gives
// "42". When the conversion fails its error is returned and *out is left untouched.
HRESULT TextOfVariant(const VARIANT& v, std::string* out) {
  if (v.vt == VT_BSTR) {
    *out = Utf8(v.bstrVal);
    return S_OK;
  }
  VARIANT t;
  VariantInit(&t);
  HRESULT hr = VariantChangeType(&t, &v, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  *out = Utf8(t.bstrVal);
  // The converted string belongs to this function and is freed once *out holds its own copy.
  VariantClear(&t);
  return S_OK;
}

// The two enumerations agree for many values but not for all: libxml2's XML_DTD_NODE is 14 and
// must come out as 10, and XML_HTML_DOCUMENT_NODE is 13 and must come out as 9. Kinds without a
// counterpart give NODE_INVALID.
DOMNodeType TypeOf(xmlNodePtr n) {
  switch (n->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
  }
}

// libxml2 also hangs children on other kinds, such as the text nodes under an attribute. Those
// stay hidden from child navigation and cannot be inserted into, because callers test this first.
bool CanHoldChildren(xmlNodePtr n) {
  return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE;
}

// A snapshot of nodes; it holds their objects, so the nodes stay valid
// whatever happens to the tree meanwhile.
class NodeList : public ComObject<IXMLDOMNodeList> {
 public:
  explicit NodeList(std::vector<IXMLDOMNodePtr> nodes) : m_nodes(std::move(nodes)) {}
  TAMS_NO_TYPEINFO_DISPATCH
  STDMETHODIMP get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // The negative test must come before the cast, since -1 as a size_t would be a huge number.
    // Out of range is S_FALSE with a null item, not an error.
    if (index < 0 || static_cast<size_t>(index) >= m_nodes.size()) return S_FALSE;
    *item = m_nodes[index];
    (*item)->AddRef();
    return S_OK;
  }
  STDMETHODIMP get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    *length = static_cast<LONG>(m_nodes.size());
    return S_OK;
  }
  STDMETHODIMP nextNode(IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    if (m_next >= m_nodes.size()) return S_FALSE;
    // get_item receives the position before the increment: with two nodes the calls pass 0, then
    // 1, and the third stops at the test above without moving the cursor.
    return get_item(static_cast<LONG>(m_next++), item);
  }
  STDMETHODIMP reset() override {
    m_next = 0;
    return S_OK;
  }

 private:
  std::vector<IXMLDOMNodePtr> m_nodes;
  // Position of the node that nextNode hands out next; it equals the size once the list is used
  // up.
  size_t m_next = 0;
};

class Document;
HRESULT Wrap(Document* owner, const std::shared_ptr<Tree>& tree, xmlNodePtr n, REFIID iid, void** ppv);

// What every node object does, for any of the node interfaces I.
template <class I>
class NodeBase : public ComObject<I, INodeAccess> {
 public:
  TAMS_NO_TYPEINFO_DISPATCH

  xmlNodePtr XmlNode() override { return m_node; }
  std::shared_ptr<Tree> TreeOf() override { return m_tree; }

  STDMETHODIMP get_nodeName(BSTR* name) override {
    if (!name) return E_INVALIDARG;
    *name = Bstr(NodeName(XmlNode()));
    return S_OK;
  }
  STDMETHODIMP get_nodeType(DOMNodeType* type) override {
    if (!type) return E_INVALIDARG;
    *type = TypeOf(XmlNode());
    return S_OK;
  }
  STDMETHODIMP get_parentNode(IXMLDOMNode** parent) override {
    xmlNodePtr n = XmlNode();
    // libxml2 points an attribute's parent at its element, but in the DOM an attribute has no
    // parent, so null is answered instead.
    return Out(n->type == XML_ATTRIBUTE_NODE ? nullptr : n->parent, parent);
  }
  STDMETHODIMP get_childNodes(IXMLDOMNodeList** list) override;
  STDMETHODIMP get_firstChild(IXMLDOMNode** child) override { return Out(Children() ? XmlNode()->children : nullptr, child); }
  STDMETHODIMP get_lastChild(IXMLDOMNode** child) override { return Out(Children() ? XmlNode()->last : nullptr, child); }
  STDMETHODIMP get_previousSibling(IXMLDOMNode** sibling) override {
    xmlNodePtr n = XmlNode();
    // An attribute's prev and next link the element's attribute list, which the DOM does not
    // present as siblings.
    return Out(n->type == XML_ATTRIBUTE_NODE ? nullptr : n->prev, sibling);
  }
  STDMETHODIMP get_nextSibling(IXMLDOMNode** sibling) override {
    xmlNodePtr n = XmlNode();
    return Out(n->type == XML_ATTRIBUTE_NODE ? nullptr : n->next, sibling);
  }
  STDMETHODIMP get_attributes(IXMLDOMNamedNodeMap** map) override;
  STDMETHODIMP insertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** outNewChild) override {
    if (outNewChild) *outNewChild = nullptr;
    xmlNodePtr ref = nullptr;
    IUnknown* refUnk = nullptr;
    // VT_DISPATCH may be read through punkVal because both pointers share the union and IDispatch
    // derives from IUnknown.
    if (refChild.vt == VT_UNKNOWN || refChild.vt == VT_DISPATCH) refUnk = refChild.punkVal;
    else if (refChild.vt != VT_EMPTY && refChild.vt != VT_NULL && refChild.vt != VT_ERROR) return E_INVALIDARG;
    if (refUnk) {
      HRESULT hr = NodeOf(refUnk, &ref);
      if (FAILED(hr)) return hr;
      // The type test is needed as well as the parent test: an attribute of this element has the
      // same parent pointer but is not in the child list.
      if (ref->parent != XmlNode() || ref->type == XML_ATTRIBUTE_NODE) return E_INVALIDARG;
    }
    return Insert(newChild, ref, outNewChild);
  }
  STDMETHODIMP removeChild(IXMLDOMNode* childNode, IXMLDOMNode** oldChild) override {
    if (oldChild) *oldChild = nullptr;
    xmlNodePtr child = nullptr;
    HRESULT hr = NodeOf(childNode, &child);
    if (FAILED(hr)) return hr;
    if (child->parent != XmlNode() || child->type == XML_ATTRIBUTE_NODE) return E_INVALIDARG;
    // Detached rather than discarded, since the caller's object still refers to the node and may
    // insert it again elsewhere in this tree.
    TreeOf()->Detach(child);
    return oldChild ? Out(child, oldChild) : S_OK;
  }
  STDMETHODIMP appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) override {
    if (outNewChild) *outNewChild = nullptr;
    return Insert(newChild, nullptr, outNewChild);
  }
  STDMETHODIMP hasChildNodes(VARIANT_BOOL* has) override {
    if (!has) return E_INVALIDARG;
    *has = Children() && XmlNode()->children ? VARIANT_TRUE : VARIANT_FALSE;
    // "No children" is S_FALSE, which is still a success code, so callers must look at the value
    // or compare with S_OK.
    return *has ? S_OK : S_FALSE;
  }
  STDMETHODIMP get_ownerDocument(IXMLDOMDocument** document) override;
  STDMETHODIMP cloneNode(VARIANT_BOOL deep, IXMLDOMNode** cloneRoot) override {
    if (!cloneRoot) return E_INVALIDARG;
    *cloneRoot = nullptr;
    xmlNodePtr n = XmlNode();
    if (n->type == XML_DOCUMENT_NODE) return E_NOTIMPL;
    auto tree = TreeOf();
    // For libxml2, 1 copies attributes, namespaces and all descendants, while 2 copies attributes
    // and namespaces without the children.
    xmlNodePtr copy = xmlDocCopyNode(n, tree->doc(), deep ? 1 : 2);
    if (!copy) return E_OUTOFMEMORY;
    // The copy has no parent, so the tree must be told of it before an object is made for it; it
    // stays outside the document until it is inserted.
    tree->AddFloating(copy);
    return Wrap(m_owner, tree, copy, IID_IXMLDOMNode, reinterpret_cast<void**>(cloneRoot));
  }
  STDMETHODIMP get_text(BSTR* text) override {
    if (!text) return E_INVALIDARG;
    *text = Bstr(NodeText(XmlNode()));
    return S_OK;
  }
  STDMETHODIMP put_text(BSTR text) override {
    xmlNodePtr n = XmlNode();
    // Setting text on the document node would put text where only a document element may stand.
    if (n->type == XML_DOCUMENT_NODE) return E_FAIL;
    SetNodeText(*TreeOf(), n, Utf8(text));
    return S_OK;
  }
  STDMETHODIMP get_xml(BSTR* xml) override {
    if (!xml) return E_INVALIDARG;
    *xml = Bstr(SerializeNode(XmlNode(), false));
    return S_OK;
  }
  STDMETHODIMP selectNodes(BSTR query, IXMLDOMNodeList** list) override;
  STDMETHODIMP selectSingleNode(BSTR query, IXMLDOMNode** node) override {
    if (!node) return E_INVALIDARG;
    *node = nullptr;
    std::vector<xmlNodePtr> found;
    // With firstOnly the search result holds one node at most; an empty result becomes S_FALSE
    // with a null node in Out.
    HRESULT hr = Select(query, &found, true);
    if (FAILED(hr)) return hr;
    return Out(found.empty() ? nullptr : found[0], node);
  }

 protected:
  NodeBase(Document* owner, std::shared_ptr<Tree> tree, xmlNodePtr node);
  ~NodeBase() override;

  bool QueryOther(REFIID riid, void** ppv) override {
    if (riid == IID_IXMLDOMNode) {
      *ppv = static_cast<IXMLDOMNode*>(static_cast<I*>(this));
      return true;
    }
    return false;
  }
  bool Children() { return CanHoldChildren(XmlNode()); }
  // The common way to return a node: no node gives S_FALSE and null, otherwise Wrap finds or makes
  // the object. The interface asked for follows from the type of the out pointer, so an
  // IXMLDOMElement** queries for IXMLDOMElement.
  template <class Q>
  HRESULT Out(xmlNodePtr n, Q** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!n) return S_FALSE;
    return Wrap(m_owner, TreeOf(), n, uuidof<Q>(), reinterpret_cast<void**>(out));
  }
  // The node behind another object of this tree.
  HRESULT NodeOf(IUnknown* unk, xmlNodePtr* out) {
    if (!unk) return E_INVALIDARG;
    INodeAccess* access = nullptr;
    if (FAILED(unk->QueryInterface(uuidof<INodeAccess>(), reinterpret_cast<void**>(&access)))) return E_INVALIDARG;
    xmlNodePtr n = access->XmlNode();
    // Trees are compared, not document objects. After a load the document has a new tree, so nodes
    // created before it no longer match and are refused.
    bool same = access->TreeOf() == TreeOf();
    // The raw node stays usable after this release because the caller still holds the object
    // passed in.
    access->Release();
    if (!same) return E_INVALIDARG;  // nodes do not move between documents
    *out = n;
    return S_OK;
  }
  // Shared by insertBefore and appendChild; a null ref means at the end. All tests come before
  // Link, so a refused insertion leaves the tree as it was.
  HRESULT Insert(IXMLDOMNode* newChild, xmlNodePtr ref, IXMLDOMNode** out) {
    xmlNodePtr parent = XmlNode();
    if (!Children()) return E_FAIL;
    xmlNodePtr n = nullptr;
    HRESULT hr = NodeOf(newChild, &n);
    if (FAILED(hr)) return hr;
    if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE) return E_FAIL;
    // Putting a node before itself changes nothing. It must end here, because linking would take
    // ref out of its place first.
    if (n == ref) return out ? Out(n, out) : S_OK;
    // Climbs from the new parent to the top. For a/b/c, inserting a into c visits c, b and a, and
    // fails at a; inserting c into a visits a and the document, and passes.
    for (xmlNodePtr a = parent; a; a = a->parent) {
      if (a == n) return E_FAIL;  // a node cannot go inside itself
    }
    if (parent->type == XML_DOCUMENT_NODE) {
      if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) return E_FAIL;
      if (n->type == XML_ELEMENT_NODE) {
        for (xmlNodePtr c = parent->children; c; c = c->next) {
          // The test c != n lets the existing document element be moved, for example to before a
          // comment, while a second element is refused.
          if (c->type == XML_ELEMENT_NODE && c != n) return E_FAIL;  // one document element
        }
      }
    }
    TreeOf()->Link(parent, n, ref);
    return out ? Out(n, out) : S_OK;
  }
  HRESULT Select(BSTR query, std::vector<xmlNodePtr>* found, bool firstOnly);
  // Turns raw nodes into a list that holds a counted object for each. If one cannot be made, the
  // smart pointers release those already collected.
  HRESULT MakeList(const std::vector<xmlNodePtr>& nodes, IXMLDOMNodeList** list) {
    std::vector<IXMLDOMNodePtr> objects;
    objects.reserve(nodes.size());
    for (xmlNodePtr n : nodes) {
      IXMLDOMNode* p = nullptr;
      HRESULT hr = Wrap(m_owner, TreeOf(), n, IID_IXMLDOMNode, reinterpret_cast<void**>(&p));
      if (FAILED(hr)) return hr;
      // False means the smart pointer takes over the reference Wrap returned; adding another would
      // leak the object.
      objects.emplace_back(p, false);
    }
    *list = new NodeList(std::move(objects));
    return S_OK;
  }

  // A counted reference, though kept as a plain pointer. A Document points at itself here without
  // a count, or it could never be released.
  Document* m_owner;
  // The tree the node was made in. It stays the same when the document loads another, which is
  // what keeps the node valid.
  std::shared_ptr<Tree> m_tree;
  // Null in a Document, which finds its node through its tree. Code in NodeBase must therefore
  // call XmlNode() and not read this field.
  xmlNodePtr m_node;
};

// Stands for the kinds that have no interface of their own here, such as text, CDATA sections and
// comments.
class Node : public NodeBase<IXMLDOMNode> {
 public:
  Node(Document* owner, std::shared_ptr<Tree> tree, xmlNodePtr node) : NodeBase(owner, std::move(tree), node) {}
};

class Element : public NodeBase<IXMLDOMElement> {
 public:
  Element(Document* owner, std::shared_ptr<Tree> tree, xmlNodePtr node) : NodeBase(owner, std::move(tree), node) {}
  STDMETHODIMP get_tagName(BSTR* name) override { return get_nodeName(name); }
  // An attribute that is present but empty gives an empty string and S_OK, which tells it apart
  // from an absent one.
  STDMETHODIMP getAttribute(BSTR name, VARIANT* value) override {
    if (!value) return E_INVALIDARG;
    VariantInit(value);
    xmlNodePtr a = Find(Utf8(name));
    if (!a) {
      value->vt = VT_NULL;
      return S_FALSE;
    }
    value->vt = VT_BSTR;
    value->bstrVal = Bstr(NodeText(a));
    return S_OK;
  }
  STDMETHODIMP setAttribute(BSTR name, VARIANT value) override {
    std::string n = Utf8(name), text;
    // The value is converted before anything is looked up or created, so a value with no text form
    // leaves the element unchanged.
    HRESULT hr = TextOfVariant(value, &text);
    if (FAILED(hr)) return hr;
    xmlNodePtr a = Find(n);
    if (!a) {
      // Zero allows no surrounding spaces, so "" and "a b" are refused. Only new names are tested,
      // as one that was found already exists.
      if (xmlValidateName(X(n), 0) != 0) return E_FAIL;
      // Created without a value; SetNodeText below writes it for new and existing attributes
      // alike.
      a = reinterpret_cast<xmlNodePtr>(xmlNewDocProp(m_tree->doc(), X(n), nullptr));
      if (!a) return E_OUTOFMEMORY;
      // A new attribute passes through the same floating state as one from createAttribute, and
      // Link then places it on the element.
      m_tree->AddFloating(a);
      m_tree->Link(m_node, a, nullptr);
    }
    SetNodeText(*m_tree, a, text);
    return S_OK;
  }
  STDMETHODIMP removeAttribute(BSTR name) override {
    xmlNodePtr a = Find(Utf8(name));
    // Removing an absent attribute succeeds. Discard is used because, unlike in removeNamedItem,
    // the attribute is not handed back.
    if (a) m_tree->Discard(a);
    return S_OK;
  }

 private:
  // Compares with the name NodeName gives, the one get_nodeName reports, so a name read from a
  // node finds it again. The match is exact, including case.
  xmlNodePtr Find(const std::string& name) {
    for (xmlAttrPtr a = m_node->properties; a; a = a->next) {
      if (NodeName(reinterpret_cast<xmlNodePtr>(a)) == name) return reinterpret_cast<xmlNodePtr>(a);
    }
    return nullptr;
  }
};

class Attribute : public NodeBase<IXMLDOMAttribute> {
 public:
  Attribute(Document* owner, std::shared_ptr<Tree> tree, xmlNodePtr node) : NodeBase(owner, std::move(tree), node) {}
  STDMETHODIMP get_name(BSTR* name) override { return get_nodeName(name); }
  STDMETHODIMP get_value(VARIANT* value) override {
    if (!value) return E_INVALIDARG;
    VariantInit(value);
    value->vt = VT_BSTR;
    value->bstrVal = Bstr(NodeText(m_node));
    return S_OK;
  }
  STDMETHODIMP put_value(VARIANT value) override {
    std::string text;
    // Converted first, so a failure keeps the old value.
    HRESULT hr = TextOfVariant(value, &text);
    if (FAILED(hr)) return hr;
    SetNodeText(*m_tree, m_node, text);
    return S_OK;
  }
};

// Target and data are the node's name and text under other names, so both pairs of methods read
// and write the same content.
class ProcessingInstruction : public NodeBase<IXMLDOMProcessingInstruction> {
 public:
  ProcessingInstruction(Document* owner, std::shared_ptr<Tree> tree, xmlNodePtr node)
      : NodeBase(owner, std::move(tree), node) {}
  STDMETHODIMP get_target(BSTR* name) override { return get_nodeName(name); }
  STDMETHODIMP get_data(BSTR* value) override { return get_text(value); }
  STDMETHODIMP put_data(BSTR value) override { return put_text(value); }
};

// A live view, unlike NodeList: each call walks the element's attributes anew. Removing item 0
// makes the former item 1 the new item 0, so a loop that removes by index should run from the end.
class NamedNodeMap : public ComObject<IXMLDOMNamedNodeMap> {
 public:
  // elementObject, the element's own object, keeps the element alive.
  NamedNodeMap(Document* owner, std::shared_ptr<Tree> tree, xmlNodePtr element, IUnknown* elementObject);
  ~NamedNodeMap() override;
  TAMS_NO_TYPEINFO_DISPATCH
  STDMETHODIMP getNamedItem(BSTR name, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    xmlNodePtr a = Find(Utf8(name));
    if (!a) return S_FALSE;
    return Wrap(m_owner, m_tree, a, IID_IXMLDOMNode, reinterpret_cast<void**>(item));
  }
  STDMETHODIMP setNamedItem(IXMLDOMNode* newItem, IXMLDOMNode** item) override;
  STDMETHODIMP removeNamedItem(BSTR name, IXMLDOMNode** item) override {
    if (item) *item = nullptr;
    xmlNodePtr a = Find(Utf8(name));
    if (!a) return S_FALSE;
    // Detached and not discarded, because the attribute may be returned below and set on an
    // element again.
    m_tree->Detach(a);
    return item ? Wrap(m_owner, m_tree, a, IID_IXMLDOMNode, reinterpret_cast<void**>(item)) : S_OK;
  }
  STDMETHODIMP get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // A negative index matches no position, since i counts up from 0, and so ends in S_FALSE like
    // one past the end.
    LONG i = 0;
    for (xmlAttrPtr a = m_element->properties; a; a = a->next, ++i) {
      if (i == index) return Wrap(m_owner, m_tree, reinterpret_cast<xmlNodePtr>(a), IID_IXMLDOMNode,
                                  reinterpret_cast<void**>(item));
    }
    return S_FALSE;
  }
  STDMETHODIMP get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    LONG n = 0;
    for (xmlAttrPtr a = m_element->properties; a; a = a->next) ++n;
    *length = n;
    return S_OK;
  }

 private:
  xmlNodePtr Find(const std::string& name) {
    for (xmlAttrPtr a = m_element->properties; a; a = a->next) {
      if (NodeName(reinterpret_cast<xmlNodePtr>(a)) == name) return reinterpret_cast<xmlNodePtr>(a);
    }
    return nullptr;
  }

  // Not counted here: m_elementObject holds the element's object, and that object holds the
  // document.
  Document* m_owner;
  std::shared_ptr<Tree> m_tree;
  xmlNodePtr m_element;
  IUnknown* m_elementObject;
};

class Document : public NodeBase<IXMLDOMDocument> {
 public:
  // The base gets a null owner so that it neither counts a reference to the document itself nor
  // registers it in the tree. m_owner is set only afterwards, and from then on nodes can be
  // wrapped.
  Document() : NodeBase(nullptr, std::make_shared<Tree>(), nullptr) { m_owner = this; }

  // Read from the current tree on each call, so the document object follows a load without any
  // update.
  xmlNodePtr XmlNode() override { return m_tree->root(); }

  STDMETHODIMP get_documentElement(IXMLDOMElement** element) override {
    return Out(xmlDocGetRootElement(m_tree->doc()), element);
  }
  STDMETHODIMP createElement(BSTR tagName, IXMLDOMElement** element) override {
    if (!element) return E_INVALIDARG;
    *element = nullptr;
    std::string name = Utf8(tagName);
    // Colons are allowed in a name. The element is made without a namespace, and "x:y" is passed
    // on as one whole name.
    if (xmlValidateName(X(name), 0) != 0) return E_FAIL;
    return Made(xmlNewDocNode(m_tree->doc(), nullptr, X(name), nullptr), element);
  }
  STDMETHODIMP createTextNode(BSTR data, IXMLDOMNode** text) override {
    if (!text) return E_INVALIDARG;
    *text = nullptr;
    // The data is taken literally, so "a<b" is text and not markup. The temporary string lives
    // until the call ends, by which time libxml2 has copied it.
    return Made(xmlNewDocText(m_tree->doc(), X(Utf8(data))), text);
  }
  STDMETHODIMP createAttribute(BSTR name, IXMLDOMAttribute** attribute) override {
    if (!attribute) return E_INVALIDARG;
    *attribute = nullptr;
    std::string n = Utf8(name);
    if (xmlValidateName(X(n), 0) != 0) return E_FAIL;
    return Made(reinterpret_cast<xmlNodePtr>(xmlNewDocProp(m_tree->doc(), X(n), nullptr)), attribute);
  }
  STDMETHODIMP createProcessingInstruction(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) override {
    if (!pi) return E_INVALIDARG;
    *pi = nullptr;
    std::string t = Utf8(target), d = Utf8(data);
    if (xmlValidateName(X(t), 0) != 0) return E_FAIL;
    // Empty data is passed as null, giving an instruction with a target alone.
    return Made(xmlNewDocPI(m_tree->doc(), X(t), d.empty() ? nullptr : X(d)), pi);
  }
  STDMETHODIMP load(VARIANT source, VARIANT_BOOL* ok) override;
  STDMETHODIMP loadXML(BSTR text, VARIANT_BOOL* ok) override {
    if (ok) *ok = VARIANT_FALSE;
    // The text is already decoded, so it goes to the UTF-8 parser, while load hands raw bytes to
    // ParseBytes.
    return Take(ParseUtf8Text(Utf8(text), m_preserve), ok);
  }
  STDMETHODIMP save(VARIANT destination) override;
  STDMETHODIMP get_preserveWhiteSpace(VARIANT_BOOL* preserve) override {
    if (!preserve) return E_INVALIDARG;
    *preserve = m_preserve ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHODIMP put_preserveWhiteSpace(VARIANT_BOOL preserve) override {
    // Takes effect at the next load or loadXML; a tree already parsed is not changed.
    m_preserve = preserve != VARIANT_FALSE;
    return S_OK;
  }
  // Overrides the base, which would answer the document itself as its own owner.
  STDMETHODIMP get_ownerDocument(IXMLDOMDocument** document) override {
    if (!document) return E_INVALIDARG;
    *document = nullptr;
    return S_FALSE;
  }

  std::shared_ptr<Tree> TreeOf() override { return m_tree; }

 private:
  // The last step of the create methods: the new node is registered with the tree as floating,
  // then wrapped. It belongs to this document's tree but appears in the document only after an
  // insertion.
  template <class Q>
  HRESULT Made(xmlNodePtr n, Q** out) {
    if (!n) return E_OUTOFMEMORY;
    m_tree->AddFloating(n);
    return Out(n, out);
  }
  // Replaces the tree whether or not parsing succeeded. The former one lives on while a node
  // object shares it. Failure is S_FALSE, a success code, so callers must check ok or compare with
  // S_OK.
  HRESULT Take(xmlDocPtr doc, VARIANT_BOOL* ok) {
    // A failed load leaves an empty document, as a fresh one.
    m_tree = std::make_shared<Tree>(doc);
    if (ok) *ok = doc ? VARIANT_TRUE : VARIANT_FALSE;
    return doc ? S_OK : S_FALSE;
  }

  bool m_preserve = false;
};

template <class I>
NodeBase<I>::NodeBase(Document* owner, std::shared_ptr<Tree> tree, xmlNodePtr node)
    : m_owner(owner), m_tree(std::move(tree)), m_node(node) {
  // Null only while a Document is being built. Other nodes hold the document and register in the
  // tree, which is how Wrap finds this object again.
  if (m_owner) {
    m_owner->AddRef();
    m_tree->AddObject(m_node, static_cast<IUnknown*>(static_cast<I*>(this)));
  }
}

template <class I>
NodeBase<I>::~NodeBase() {
  // A Document holds no counted reference to itself and was not registered, so it has nothing to
  // undo.
  if (m_owner && m_owner != static_cast<void*>(this)) {
    // The order matters: the entry is removed while the tree is still held, and the document is
    // released last because that may destroy it.
    m_tree->RemoveObject(m_node);
    m_tree.reset();
    m_owner->Release();
  }
}

template <class I>
HRESULT NodeBase<I>::get_childNodes(IXMLDOMNodeList** list) {
  if (!list) return E_INVALIDARG;
  std::vector<xmlNodePtr> nodes;
  if (Children()) {
    for (xmlNodePtr c = XmlNode()->children; c; c = c->next) nodes.push_back(c);
  }
  return MakeList(nodes, list);
}

template <class I>
HRESULT NodeBase<I>::get_attributes(IXMLDOMNamedNodeMap** map) {
  if (!map) return E_INVALIDARG;
  *map = nullptr;
  if (XmlNode()->type != XML_ELEMENT_NODE) return S_FALSE;
  *map = new NamedNodeMap(m_owner, TreeOf(), XmlNode(), static_cast<IUnknown*>(static_cast<I*>(this)));
  return S_OK;
}

template <class I>
HRESULT NodeBase<I>::get_ownerDocument(IXMLDOMDocument** document) {
  if (!document) return E_INVALIDARG;
  *document = m_owner;
  // A node of a former tree still answers the document object it came from, although that object
  // now shows another tree.
  m_owner->AddRef();
  return S_OK;
}

template <class I>
HRESULT NodeBase<I>::Select(BSTR query, std::vector<xmlNodePtr>* found, bool firstOnly) {
  std::string expr = Utf8(query);
  if (expr.empty()) return E_INVALIDARG;
  auto tree = TreeOf();
  xmlXPathContextPtr ctx = xmlXPathNewContext(tree->doc());
  if (!ctx) return E_OUTOFMEMORY;
  // Relative paths start at this node, while a path beginning with "/" starts at the top of the
  // tree.
  ctx->node = XmlNode();
  // An empty handler keeps libxml2 from printing errors; a faulty expression shows up just as a
  // null result and E_FAIL.
  ctx->error = [](void*, xmlErrorPtr) {};
  xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expr), ctx);
  HRESULT hr = S_OK;
  if (!result) {
    hr = E_FAIL;
  } else if (result->type == XPATH_NODESET) {
    // An empty result may have no node set at all, so the pointer is tested before the loop. No
    // match is still S_OK.
    if (xmlNodeSetPtr set = result->nodesetval) {
      for (int i = 0; i < set->nodeNr; ++i) {
        xmlNodePtr n = set->nodeTab[i];
        // Namespace results are a different libxml2 structure behind the node pointer, without
        // parent or sibling fields, so they cannot be wrapped.
        if (!n || n->type == XML_NAMESPACE_DECL) continue;
        found->push_back(n);
        if (firstOnly) break;
      }
    }
  } else {
    hr = E_FAIL;  // the expression does not select nodes
  }
  // Frees the result and its set but not the tree's nodes, so the pointers in found remain valid.
  if (result) xmlXPathFreeObject(result);
  xmlXPathFreeContext(ctx);
  return hr;
}

template <class I>
HRESULT NodeBase<I>::selectNodes(BSTR query, IXMLDOMNodeList** list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  std::vector<xmlNodePtr> found;
  HRESULT hr = Select(query, &found, false);
  if (FAILED(hr)) return hr;
  return MakeList(found, list);
}

NamedNodeMap::NamedNodeMap(Document* owner, std::shared_ptr<Tree> tree, xmlNodePtr element, IUnknown* elementObject)
    : m_owner(owner), m_tree(std::move(tree)), m_element(element), m_elementObject(elementObject) {
  m_elementObject->AddRef();
}

NamedNodeMap::~NamedNodeMap() { m_elementObject->Release(); }

HRESULT NamedNodeMap::setNamedItem(IXMLDOMNode* newItem, IXMLDOMNode** item) {
  if (item) *item = nullptr;
  if (!newItem) return E_INVALIDARG;
  INodeAccess* access = nullptr;
  if (FAILED(newItem->QueryInterface(uuidof<INodeAccess>(), reinterpret_cast<void**>(&access)))) return E_INVALIDARG;
  xmlNodePtr a = access->XmlNode();
  bool same = access->TreeOf() == m_tree;
  access->Release();
  // Trees are compared as in NodeOf; both the attribute and the element must come from the same
  // one.
  if (!same || a->type != XML_ATTRIBUTE_NODE) return E_INVALIDARG;
  if (a->parent && a->parent != m_element) return E_FAIL;  // still in use by another element
  // An attribute already on this element is left where it is, and the call succeeds.
  if (a->parent != m_element) {
    // The old attribute goes before the new one is linked, so a name occurs once: setting id="2"
    // on an element with id="1" leaves id="2" alone.
    if (xmlNodePtr old = Find(NodeName(a))) m_tree->Discard(old);
    m_tree->Link(m_element, a, nullptr);
  }
  // The item returned is the attribute just set, not the one it replaced.
  return item ? Wrap(m_owner, m_tree, a, IID_IXMLDOMNode, reinterpret_cast<void**>(item)) : S_OK;
}

HRESULT Document::load(VARIANT source, VARIANT_BOOL* ok) {
  if (ok) *ok = VARIANT_FALSE;
  const VARIANT* src = &source;
  // Script callers may pass a variable by reference; one level is followed.
  if (src->vt == (VT_BYREF | VT_VARIANT) && src->pvarVal) src = src->pvarVal;
  std::string bytes;
  if (src->vt == VT_BSTR) {
    std::string path = platform::HostPath(static_cast<LPCWSTR>(src->bstrVal ? src->bstrVal : u""));
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    // A file that cannot be opened counts as a failed load: the document becomes empty and the
    // result is S_FALSE. An unsupported source gives E_INVALIDARG instead and keeps the present
    // tree.
    if (!f) return Take(nullptr, ok);
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) bytes.append(buf, n);
    // fread returns 0 both at the end and on an error. Asking here keeps a partly read file from
    // being parsed.
    bool failed = ferror(f) != 0;
    fclose(f);
    if (failed) return Take(nullptr, ok);
  } else if (src->vt == (VT_ARRAY | VT_UI1) && src->parray) {
    SAFEARRAY* psa = src->parray;
    // The starting bounds describe an empty array, so no bytes are read if the bounds cannot be
    // fetched.
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(psa, 1, &lo);
    SafeArrayGetUBound(psa, 1, &hi);
    void* data = nullptr;
    if (hi >= lo && SUCCEEDED(SafeArrayAccessData(psa, &data))) {
      // Both bounds are inclusive: 0 to 9 and 1 to 10 are each 10 bytes. The bytes are copied
      // before the array is unlocked.
      bytes.assign(static_cast<const char*>(data), static_cast<size_t>(hi - lo + 1));
      SafeArrayUnaccessData(psa);
    }
  } else if ((src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) && src->punkVal) {
    IStream* stream = nullptr;
    if (FAILED(src->punkVal->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream)))) return E_INVALIDARG;
    char buf[65536];
    ULONG n = 0;
    while (SUCCEEDED(stream->Read(buf, sizeof(buf), &n)) && n > 0) bytes.append(buf, n);
    stream->Release();
  } else {
    return E_INVALIDARG;
  }
  return Take(ParseBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), m_preserve), ok);
}

HRESULT Document::save(VARIANT destination) {
  const VARIANT* dst = &destination;
  if (dst->vt == (VT_BYREF | VT_VARIANT) && dst->pvarVal) dst = dst->pvarVal;
  std::string bytes;
  // The whole document is encoded in memory before the destination is opened, so an encoding
  // failure does not truncate an existing file.
  if (!EncodeDocument(m_tree->doc(), &bytes)) return E_FAIL;
  if (dst->vt == VT_BSTR) {
    std::string path = platform::HostPath(static_cast<LPCWSTR>(dst->bstrVal ? dst->bstrVal : u""));
    if (path.empty()) return E_INVALIDARG;
    // Binary mode keeps the encoded bytes exact, with no newline translation.
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return E_ACCESSDENIED;
    bool okWrite = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write. Its result counts too, because
    // buffered data may fail to reach the disk only then.
    okWrite = fclose(f) == 0 && okWrite;
    return okWrite ? S_OK : E_FAIL;
  }
  if ((dst->vt == VT_UNKNOWN || dst->vt == VT_DISPATCH) && dst->punkVal) {
    IStream* stream = nullptr;
    if (FAILED(dst->punkVal->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream)))) return E_INVALIDARG;
    ULONG written = 0;
    HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    stream->Release();
    if (FAILED(hr)) return hr;
    // A stream may accept fewer bytes and still report success, so the count is compared as well.
    return written == bytes.size() ? S_OK : E_FAIL;
  }
  return E_INVALIDARG;
}

// The single place where nodes become objects. It returns a counted reference, the same object for
// a node as long as one is registered.
HRESULT Wrap(Document* owner, const std::shared_ptr<Tree>& tree, xmlNodePtr n, REFIID iid, void** ppv) {
  *ppv = nullptr;
  if (!n) return S_FALSE;
  // The document node has no object of its own kind in the tree's register; the owner stands for
  // it.
  if (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE) return owner->QueryInterface(iid, ppv);
  if (IUnknown* existing = tree->FindObject(n)) return existing->QueryInterface(iid, ppv);
  IUnknown* made;
  // The casts name one interface because IUnknown is reachable by two paths. Each constructor
  // registers its object in the tree.
  switch (n->type) {
    case XML_ELEMENT_NODE: made = static_cast<IXMLDOMElement*>(new Element(owner, tree, n)); break;
    case XML_ATTRIBUTE_NODE: made = static_cast<IXMLDOMAttribute*>(new Attribute(owner, tree, n)); break;
    case XML_PI_NODE:
      made = static_cast<IXMLDOMProcessingInstruction*>(new ProcessingInstruction(owner, tree, n));
      break;
    default: made = static_cast<IXMLDOMNode*>(new Node(owner, tree, n)); break;
  }
  // The new object starts with a reference of its own. Once the caller's has been added it is
  // dropped, so if the interface is not supported the object is destroyed here and leaves the
  // register.
  HRESULT hr = made->QueryInterface(iid, ppv);
  made->Release();
  return hr;
}

HRESULT CreateDocument(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  Document* doc = new Document;
  HRESULT hr = doc->QueryInterface(riid, ppv);
  // Drops the creation reference; a refused interface thus frees the document again.
  doc->Release();
  return hr;
}

// Initialising this constant registers both class ids with the same factory, without a call from
// elsewhere. Its value is not read, hence the attribute.
[[maybe_unused]] const bool registered = [] {
  platform::com::RegisterClassFactory(CLSID_DOMDocument, "MSXML.DOMDocument", CreateDocument);
  platform::com::RegisterClassFactory(CLSID_DOMDocument26, "Msxml2.DOMDocument", CreateDocument);
  return true;
}();

}  // namespace

}  // namespace platform::xml
