/*
 * Holds a libxml2 document, tracks which nodes have outside objects and which are detached, and
 * turns nodes into text, names and serialised XML. A child replaced by SetNodeText goes through
 * Discard, which frees it at once or, if an object refers into it, leaves it in m_floating for the
 * destructor. Serialising walks the tree with Write, which takes names from NodeName and attribute
 * values from NodeText. FindPseudoAttribute serves both the encoding lookup and the removal of the
 * encoding from the string form.
 */
#include "platform/xml/xml_tree.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace platform::xml {

Tree::Tree(xmlDocPtr doc) : m_doc(doc ? doc : xmlNewDoc(BAD_CAST "1.0")) {}

Tree::~Tree() {
  // Floating nodes first: they point into the document.
  for (xmlNodePtr n : m_floating) {
    // An entry that has gained a parent goes with that parent's tree; freeing it here as well
    // would free it twice.
    if (n->parent == nullptr) xmlFreeNode(n);
  }
  xmlFreeDoc(m_doc);
}

IUnknown* Tree::FindObject(xmlNodePtr node) const {
  auto it = m_objects.find(node);
  return it == m_objects.end() ? nullptr : it->second;
}

// Stores the bare pointer and takes no reference, so the entry must be removed before the object
// dies, or FindObject would return a dangling pointer.
void Tree::AddObject(xmlNodePtr node, IUnknown* object) { m_objects[node] = object; }

void Tree::RemoveObject(xmlNodePtr node) { m_objects.erase(node); }

void Tree::Detach(xmlNodePtr node) {
  if (node->parent || node->prev || node->next) xmlUnlinkNode(node);
  node->parent = nullptr;
  m_floating.insert(node);
}

bool Tree::Referenced(xmlNodePtr node) const {
  if (m_objects.empty()) return false;
  std::vector<xmlNodePtr> stack{node};
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    if (m_objects.count(n)) return true;
    if (n->type == XML_ELEMENT_NODE) {
      for (xmlAttrPtr a = n->properties; a; a = a->next) stack.push_back(reinterpret_cast<xmlNodePtr>(a));
    }
    // Text under an attribute never gets an object, and the child of an entity reference is the
    // entity's declaration, which belongs to the DTD and not to this subtree.
    if (n->type != XML_ATTRIBUTE_NODE && n->type != XML_ENTITY_REF_NODE) {
      for (xmlNodePtr c = n->children; c; c = c->next) stack.push_back(c);
    }
  }
  return false;
}

void Tree::Discard(xmlNodePtr node) {
  Detach(node);
  if (!Referenced(node)) {
    // Detach has just listed the node as floating; the entry must go before the node is freed, or
    // the destructor would read freed memory.
    m_floating.erase(node);
    xmlFreeNode(node);
  }
}

// ref must be a child of parent other than node, and node must not contain parent; neither is
// checked here. node->doc stays as it is, so the node should already belong to this document.
void Tree::Link(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr ref) {
  Detach(node);
  m_floating.erase(node);
  // Attributes ignore ref and go to the end of the list. An existing one of the same name is not
  // looked for, so the caller has to remove it first.
  if (node->type == XML_ATTRIBUTE_NODE) {
    xmlAttrPtr a = reinterpret_cast<xmlAttrPtr>(node);
    a->parent = parent;
    a->next = nullptr;
    a->prev = nullptr;
    if (!parent->properties) {
      parent->properties = a;
    } else {
      xmlAttrPtr last = parent->properties;
      while (last->next) last = last->next;
      last->next = a;
      a->prev = last;
    }
    return;
  }
  node->parent = parent;
  if (ref) {
    node->next = ref;
    node->prev = ref->prev;
    if (ref->prev) {
      ref->prev->next = node;
    } else {
      // ref was the first child, so node becomes the head; parent->last still holds, since ref
      // follows.
      parent->children = node;
    }
    ref->prev = node;
  } else {
    node->next = nullptr;
    node->prev = parent->last;
    if (parent->last) {
      parent->last->next = node;
    } else {
      parent->children = node;
    }
    parent->last = node;
  }
}

std::string Utf8Of(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

namespace {
// Goes in document order and skips comments and processing instructions: the text "one", a comment
// and a child element holding "two" give "onetwo".
void CollectText(xmlNodePtr n, std::string& out) {
  for (xmlNodePtr c = n->children; c; c = c->next) {
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      out += Utf8Of(c->content);
    } else if (c->type == XML_ELEMENT_NODE) {
      CollectText(c, out);
    }
  }
}
}  // namespace

std::string NodeText(xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: {
      std::string out;
      CollectText(node, out);
      return out;
    }
    case XML_ATTRIBUTE_NODE: {
      xmlChar* v = xmlNodeGetContent(node);
      std::string out = Utf8Of(v);
      xmlFree(v);
      return out;
    }
    default:
      return Utf8Of(node->content);
  }
}

// Children of an element or fragment go through Discard, so those an object refers into live on as
// floating roots. A document node falls to the default case and is left unchanged.
void SetNodeText(Tree& tree, xmlNodePtr node, const std::string& utf8) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: {
      while (node->children) tree.Discard(node->children);
      if (!utf8.empty()) {
        xmlNodePtr t = xmlNewDocText(tree.doc(), X(utf8));
        tree.AddFloating(t);
        tree.Link(node, t, nullptr);
      }
      break;
    }
    case XML_ATTRIBUTE_NODE: {
      // The attribute's own text children are never handed out as objects.
      xmlFreeNodeList(node->children);
      // The old list is freed, so the pointers to it must be cleared; for empty text they stay
      // null, which reads back as an empty value.
      node->children = node->last = nullptr;
      if (!utf8.empty()) {
        xmlNodePtr t = xmlNewDocText(tree.doc(), X(utf8));
        t->parent = node;
        node->children = node->last = t;
      }
      break;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      // For these types the string is stored as it stands; for elements and attributes
      // xmlNodeSetContent would parse entity references, so they are handled above.
      xmlNodeSetContent(node, X(utf8));
      break;
    default:
      break;
  }
}

std::string NodeName(xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
      std::string name = Utf8Of(node->name);
      if (node->ns && node->ns->prefix) return Utf8Of(node->ns->prefix) + ":" + name;
      return name;
    }
    case XML_TEXT_NODE:
      return "#text";
    case XML_CDATA_SECTION_NODE:
      return "#cdata-section";
    case XML_COMMENT_NODE:
      return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
      return "#document";
    case XML_DOCUMENT_FRAG_NODE:
      return "#document-fragment";
    default:
      return Utf8Of(node->name);
  }
}

xmlNodePtr DeclarationOf(xmlDocPtr doc) {
  xmlNodePtr first = doc->children;
  if (first && first->type == XML_PI_NODE && Utf8Of(first->name) == "xml") return first;
  return nullptr;
}

namespace {
// Finds the pseudo-attribute `name="value"` in a declaration's text; npos
// when absent. begin/end span the whole pseudo-attribute.
bool FindPseudoAttribute(const std::string& text, const char* name, size_t* begin, size_t* end, std::string* value) {
  size_t pos = 0;
  const size_t n = strlen(name);
  while ((pos = text.find(name, pos)) != std::string::npos) {
    // The name has to start a word, so a match inside a longer name is passed over.
    if (pos > 0 && !isspace(static_cast<unsigned char>(text[pos - 1]))) {
      pos += n;
      continue;
    }
    size_t p = pos + n;
    while (p < text.size() && isspace(static_cast<unsigned char>(text[p]))) ++p;
    if (p >= text.size() || text[p] != '=') {
      pos += n;
      continue;
    }
    ++p;
    while (p < text.size() && isspace(static_cast<unsigned char>(text[p]))) ++p;
    if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return false;
    char q = text[p];
    // Looking for encoding in version="1.0" encoding="UTF-8", the match starts at 14 and the
    // quotes are at 23 and 29, so the range runs from 14 up to, but not including, 30.
    size_t close = text.find(q, p + 1);
    if (close == std::string::npos) return false;
    *begin = pos;
    *end = close + 1;
    *value = text.substr(p + 1, close - p - 1);
    return true;
  }
  return false;
}
}  // namespace

std::string DeclaredEncoding(xmlDocPtr doc) {
  xmlNodePtr decl = DeclarationOf(doc);
  if (!decl) return std::string();
  size_t b, e;
  std::string value;
  if (!FindPseudoAttribute(Utf8Of(decl->content), "encoding", &b, &e, &value)) return std::string();
  return value;
}

namespace {

// Keeps the text intact through a reparse: a parser would turn a bare CR into LF, and tabs and
// newlines in an attribute into spaces, so these go out as character references.
void EscapeInto(std::string& out, const xmlChar* s, bool attribute) {
  if (!s) return;
  for (const xmlChar* p = s; *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += attribute ? ">" : "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      case '\r': out += "&#xD;"; break;
      case '\n': out += attribute ? "&#xA;" : "\n"; break;
      case '\t': out += attribute ? "&#x9;" : "\t"; break;
      default: out += static_cast<char>(*p);
    }
  }
}

void Write(std::string& out, xmlNodePtr n, bool forSave) {
  switch (n->type) {
    case XML_ELEMENT_NODE: {
      std::string name = NodeName(n);
      out += '<';
      out += name;
      // libxml2 keeps namespace declarations apart from the attributes, so they need their own
      // loop.
      for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
        out += ns->prefix ? " xmlns:" + Utf8Of(ns->prefix) : std::string(" xmlns");
        out += "=\"";
        EscapeInto(out, ns->href, true);
        out += '"';
      }
      for (xmlAttrPtr a = n->properties; a; a = a->next) {
        xmlNodePtr an = reinterpret_cast<xmlNodePtr>(a);
        out += ' ';
        out += NodeName(an);
        out += "=\"";
        std::string v = NodeText(an);
        EscapeInto(out, X(v), true);
        out += '"';
      }
      if (!n->children) {
        out += "/>";
        break;
      }
      out += '>';
      for (xmlNodePtr c = n->children; c; c = c->next) Write(out, c, forSave);
      out += "</";
      out += name;
      out += '>';
      break;
    }
    case XML_TEXT_NODE:
      EscapeInto(out, n->content, false);
      break;
    case XML_CDATA_SECTION_NODE:
      out += "<![CDATA[";
      out += Utf8Of(n->content);
      out += "]]>";
      break;
    case XML_COMMENT_NODE:
      out += "<!--";
      out += Utf8Of(n->content);
      out += "-->";
      break;
    case XML_PI_NODE: {
      std::string data = Utf8Of(n->content);
      if (!forSave && Utf8Of(n->name) == "xml" && n->parent && n->parent->type == XML_DOCUMENT_NODE) {
        size_t b, e;
        std::string value;
        if (FindPseudoAttribute(data, "encoding", &b, &e, &value)) {
          while (b > 0 && isspace(static_cast<unsigned char>(data[b - 1]))) --b;
          // With version="1.0" encoding="UTF-8", b has moved from 14 back to 13 over the blank, so
          // 17 characters go and version="1.0" remains.
          data.erase(b, e - b);
        }
      }
      out += "<?";
      out += Utf8Of(n->name);
      if (!data.empty()) {
        out += ' ';
        out += data;
      }
      out += "?>";
      break;
    }
    case XML_ENTITY_REF_NODE:
      out += '&';
      out += Utf8Of(n->name);
      out += ';';
      break;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
      for (xmlNodePtr c = n->children; c; c = c->next) {
        Write(out, c, forSave);
        out += "\r\n";
      }
      break;
    case XML_DOCUMENT_FRAG_NODE:
      for (xmlNodePtr c = n->children; c; c = c->next) Write(out, c, forSave);
      break;
    default: {
      xmlBufferPtr buf = xmlBufferCreate();
      if (buf) {
        xmlNodeDump(buf, n->doc, n, 0, 0);
        out.append(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
        xmlBufferFree(buf);
      }
      break;
    }
  }
}

}  // namespace

std::string SerializeNode(xmlNodePtr node, bool forSave) {
  std::string out;
  Write(out, node, forSave);
  return out;
}

}  // namespace platform::xml
