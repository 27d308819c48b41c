// The XML document object model reached through COM: documents created by
// class id or programmatic identifier, their nodes, node lists and
// attribute maps. Texts cross the interfaces as UTF-16 BSTRs; the tree
// lives in libxml2. Nodes answer the same object for the same node while it
// is referenced, so identity comparisons work.
#pragma once

#include "platform/com/com.h"

enum DOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12
};

struct IXMLDOMNode;
struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMDocument;
struct IXMLDOMElement;
struct IXMLDOMAttribute;
struct IXMLDOMProcessingInstruction;

struct IXMLDOMNode : IDispatch {
  STDMETHOD(get_nodeName)(BSTR* name) = 0;
  STDMETHOD(get_nodeType)(DOMNodeType* type) = 0;
  STDMETHOD(get_parentNode)(IXMLDOMNode** parent) = 0;
  STDMETHOD(get_childNodes)(IXMLDOMNodeList** childList) = 0;
  STDMETHOD(get_firstChild)(IXMLDOMNode** firstChild) = 0;
  STDMETHOD(get_lastChild)(IXMLDOMNode** lastChild) = 0;
  STDMETHOD(get_previousSibling)(IXMLDOMNode** previousSibling) = 0;
  STDMETHOD(get_nextSibling)(IXMLDOMNode** nextSibling) = 0;
  // Null (S_FALSE) for nodes other than elements.
  STDMETHOD(get_attributes)(IXMLDOMNamedNodeMap** attributeMap) = 0;
  // refChild empty, null or a null object appends.
  STDMETHOD(insertBefore)(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** outNewChild) = 0;
  STDMETHOD(removeChild)(IXMLDOMNode* childNode, IXMLDOMNode** oldChild) = 0;
  STDMETHOD(appendChild)(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) = 0;
  STDMETHOD(hasChildNodes)(VARIANT_BOOL* hasChild) = 0;
  STDMETHOD(get_ownerDocument)(IXMLDOMDocument** document) = 0;
  // A shallow clone of an element keeps its attributes, not its children.
  STDMETHOD(cloneNode)(VARIANT_BOOL deep, IXMLDOMNode** cloneRoot) = 0;
  STDMETHOD(get_text)(BSTR* text) = 0;
  STDMETHOD(put_text)(BSTR text) = 0;
  STDMETHOD(get_xml)(BSTR* xmlString) = 0;
  // XPath relative to this node. selectSingleNode answers S_FALSE and null
  // when nothing matches.
  STDMETHOD(selectNodes)(BSTR queryString, IXMLDOMNodeList** resultList) = 0;
  STDMETHOD(selectSingleNode)(BSTR queryString, IXMLDOMNode** resultNode) = 0;

 protected:
  ~IXMLDOMNode() = default;
};

struct IXMLDOMNodeList : IDispatch {
  STDMETHOD(get_item)(LONG index, IXMLDOMNode** listItem) = 0;
  STDMETHOD(get_length)(LONG* listLength) = 0;
  STDMETHOD(nextNode)(IXMLDOMNode** nextItem) = 0;
  STDMETHOD(reset)() = 0;

 protected:
  ~IXMLDOMNodeList() = default;
};

struct IXMLDOMNamedNodeMap : IDispatch {
  STDMETHOD(getNamedItem)(BSTR name, IXMLDOMNode** namedItem) = 0;
  // Sets an attribute node on the element, replacing one of the same name.
  STDMETHOD(setNamedItem)(IXMLDOMNode* newItem, IXMLDOMNode** nameItem) = 0;
  STDMETHOD(removeNamedItem)(BSTR name, IXMLDOMNode** namedItem) = 0;
  STDMETHOD(get_item)(LONG index, IXMLDOMNode** listItem) = 0;
  STDMETHOD(get_length)(LONG* listLength) = 0;

 protected:
  ~IXMLDOMNamedNodeMap() = default;
};

struct IXMLDOMElement : IXMLDOMNode {
  STDMETHOD(get_tagName)(BSTR* tagName) = 0;
  // VT_BSTR, or VT_NULL (S_FALSE) when the attribute is absent.
  STDMETHOD(getAttribute)(BSTR name, VARIANT* value) = 0;
  STDMETHOD(setAttribute)(BSTR name, VARIANT value) = 0;
  STDMETHOD(removeAttribute)(BSTR name) = 0;

 protected:
  ~IXMLDOMElement() = default;
};

struct IXMLDOMAttribute : IXMLDOMNode {
  STDMETHOD(get_name)(BSTR* attributeName) = 0;
  STDMETHOD(get_value)(VARIANT* attributeValue) = 0;
  STDMETHOD(put_value)(VARIANT attributeValue) = 0;

 protected:
  ~IXMLDOMAttribute() = default;
};

struct IXMLDOMProcessingInstruction : IXMLDOMNode {
  STDMETHOD(get_target)(BSTR* name) = 0;
  STDMETHOD(get_data)(BSTR* value) = 0;
  STDMETHOD(put_data)(BSTR value) = 0;

 protected:
  ~IXMLDOMProcessingInstruction() = default;
};

struct IXMLDOMDocument : IXMLDOMNode {
  STDMETHOD(get_documentElement)(IXMLDOMElement** element) = 0;
  STDMETHOD(createElement)(BSTR tagName, IXMLDOMElement** element) = 0;
  STDMETHOD(createTextNode)(BSTR data, IXMLDOMNode** text) = 0;
  STDMETHOD(createAttribute)(BSTR name, IXMLDOMAttribute** attribute) = 0;
  STDMETHOD(createProcessingInstruction)(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) = 0;
  // Source: a path (VT_BSTR), bytes (VT_ARRAY | VT_UI1) or a stream
  // (VT_UNKNOWN / VT_DISPATCH). S_FALSE and FALSE when it does not parse;
  // the document is then empty.
  STDMETHOD(load)(VARIANT xmlSource, VARIANT_BOOL* isSuccessful) = 0;
  STDMETHOD(loadXML)(BSTR bstrXML, VARIANT_BOOL* isSuccessful) = 0;
  // Destination: a path (VT_BSTR) or a stream (VT_UNKNOWN / VT_DISPATCH);
  // written in the encoding the XML declaration names (UTF-8 without one).
  STDMETHOD(save)(VARIANT destination) = 0;
  STDMETHOD(get_preserveWhiteSpace)(VARIANT_BOOL* isPreserving) = 0;
  STDMETHOD(put_preserveWhiteSpace)(VARIANT_BOOL isPreserving) = 0;

 protected:
  ~IXMLDOMDocument() = default;
};

DECLARE_UUIDOF(IXMLDOMNode, "2933BF80-7B36-11D2-B20E-00C04F983E60");
DECLARE_UUIDOF(IXMLDOMDocument, "2933BF81-7B36-11D2-B20E-00C04F983E60");
DECLARE_UUIDOF(IXMLDOMNodeList, "2933BF82-7B36-11D2-B20E-00C04F983E60");
DECLARE_UUIDOF(IXMLDOMNamedNodeMap, "2933BF83-7B36-11D2-B20E-00C04F983E60");
DECLARE_UUIDOF(IXMLDOMAttribute, "2933BF85-7B36-11D2-B20E-00C04F983E60");
DECLARE_UUIDOF(IXMLDOMElement, "2933BF86-7B36-11D2-B20E-00C04F983E60");
DECLARE_UUIDOF(IXMLDOMProcessingInstruction, "2933BF89-7B36-11D2-B20E-00C04F983E60");

inline constexpr IID IID_IXMLDOMNode = uuidof<IXMLDOMNode>();
inline constexpr IID IID_IXMLDOMDocument = uuidof<IXMLDOMDocument>();
inline constexpr IID IID_IXMLDOMNodeList = uuidof<IXMLDOMNodeList>();
inline constexpr IID IID_IXMLDOMNamedNodeMap = uuidof<IXMLDOMNamedNodeMap>();
inline constexpr IID IID_IXMLDOMAttribute = uuidof<IXMLDOMAttribute>();
inline constexpr IID IID_IXMLDOMElement = uuidof<IXMLDOMElement>();
inline constexpr IID IID_IXMLDOMProcessingInstruction = uuidof<IXMLDOMProcessingInstruction>();

// "MSXML.DOMDocument" and "Msxml2.DOMDocument": the same document class.
inline constexpr CLSID CLSID_DOMDocument = platform::com::ParseGuid("2933BF90-7B36-11D2-B20E-00C04F983E60");
inline constexpr CLSID CLSID_DOMDocument26 = platform::com::ParseGuid("F6D90F11-9C73-11D3-B32E-00C04F990BB4");

_COM_SMARTPTR_TYPEDEF(IXMLDOMNode, IID_IXMLDOMNode);
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument, IID_IXMLDOMDocument);
_COM_SMARTPTR_TYPEDEF(IXMLDOMNodeList, IID_IXMLDOMNodeList);
_COM_SMARTPTR_TYPEDEF(IXMLDOMNamedNodeMap, IID_IXMLDOMNamedNodeMap);
_COM_SMARTPTR_TYPEDEF(IXMLDOMAttribute, IID_IXMLDOMAttribute);
_COM_SMARTPTR_TYPEDEF(IXMLDOMElement, IID_IXMLDOMElement);
_COM_SMARTPTR_TYPEDEF(IXMLDOMProcessingInstruction, IID_IXMLDOMProcessingInstruction);
