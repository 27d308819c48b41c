// The libxml2 tree behind a document object and the rules that keep node
// objects safe: a node detached from the tree, or created and not yet
// inserted, is kept as a floating root until the tree ends, unless nothing
// refers to it; nodes are linked by hand so that libxml2 never merges or
// frees a node an object still holds.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/base/wintypes.h"

struct IUnknown;

namespace platform::xml {

class Tree {
 public:
  // Takes ownership of doc (a new empty one when null).
  explicit Tree(xmlDocPtr doc = nullptr);
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  xmlDocPtr doc() const { return m_doc; }
  xmlNodePtr root() const { return reinterpret_cast<xmlNodePtr>(m_doc); }

  // The object that stands for a node, while one exists.
  IUnknown* FindObject(xmlNodePtr node) const;
  void AddObject(xmlNodePtr node, IUnknown* object);
  void RemoveObject(xmlNodePtr node);

  // A node made by the document and not yet in the tree.
  void AddFloating(xmlNodePtr node) { m_floating.insert(node); }
  // Takes a node out of where it is (tree or floating parent); it becomes a
  // floating root.
  void Detach(xmlNodePtr node);
  // Detaches a node and frees it at once unless an object refers to it or
  // to one of its descendants.
  void Discard(xmlNodePtr node);
  // Links a node (detached first) as a child of parent, before ref or last
  // when ref is null. Attributes go to the element's attribute list.
  void Link(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr ref);
  bool Owns(xmlNodePtr node) const { return node && node->doc == m_doc; }

 private:
  bool Referenced(xmlNodePtr node) const;

  xmlDocPtr m_doc;
  std::set<xmlNodePtr> m_floating;
  std::unordered_map<xmlNodePtr, IUnknown*> m_objects;
};

// Text helpers over libxml2's UTF-8 strings.
std::string Utf8Of(const xmlChar* s);
const xmlChar* X(const std::string& s);
// The node's text: its own content, or for elements and documents the text
// of all descendant text and CDATA nodes.
std::string NodeText(xmlNodePtr node);
// Replaces the children by one text node (none for empty text).
void SetNodeText(Tree& tree, xmlNodePtr node, const std::string& utf8);
// The qualified name (prefix:name) or the DOM's "#text"-style names.
std::string NodeName(xmlNodePtr node);

// Serialisation (UTF-8). The document form ends each top-level node with
// CR LF; in the string form the declaration's encoding is left out, since
// the string is no longer in it.
std::string SerializeNode(xmlNodePtr node, bool forSave);

// The document's declaration node ("xml" processing instruction), if any,
// and the encoding it names ("" when none).
xmlNodePtr DeclarationOf(xmlDocPtr doc);
std::string DeclaredEncoding(xmlDocPtr doc);

// Parses bytes (encoding from the BOM and declaration) or UTF-8 text whose
// own declaration is ignored for decoding. Null when it does not parse.
xmlDocPtr ParseBytes(const BYTE* data, size_t size, bool preserveWhiteSpace);
xmlDocPtr ParseUtf8Text(const std::string& utf8, bool preserveWhiteSpace);

// The document's bytes in its declared encoding; false for an encoding the
// system cannot write.
bool EncodeDocument(xmlDocPtr doc, std::string* bytes);

}  // namespace platform::xml
