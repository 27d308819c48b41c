// A reader of workbook files for tests that owes nothing to the driver: it
// unzips the parts with minizip and walks them with libxml2's document
// tree, so that a test sees what another program opening the file would.
// Cells come as a map from their reference ("B3") to their UTF-8 text.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <minizip/unzip.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace workbookpeek {

inline bool ReadPart(const std::string& zipPath, const std::string& part, std::string* out) {
  out->clear();
  unzFile zip = unzOpen64(zipPath.c_str());
  if (!zip) return false;
  bool ok = unzLocateFile(zip, part.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK;
  if (ok) {
    char buf[8192];
    int n;
    while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0) out->append(buf, static_cast<size_t>(n));
    ok = n == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
  }
  unzClose(zip);
  return ok;
}

inline bool Named(const xmlNode* n, const char* name) {
  return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

inline std::string Prop(const xmlNode* n, const char* name) {
  for (const xmlAttr* a = n->properties; a; a = a->next)
    if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0 && a->children && a->children->content)
      return reinterpret_cast<const char*>(a->children->content);
  return {};
}

// Every element named `name` below `n`, in document order.
inline void Collect(const xmlNode* n, const char* name, std::vector<const xmlNode*>* out) {
  for (const xmlNode* c = n->children; c; c = c->next) {
    if (Named(c, name)) out->push_back(c);
    Collect(c, name, out);
  }
}

inline std::string Content(const xmlNode* n) {
  xmlChar* c = xmlNodeGetContent(n);
  std::string s = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return s;
}

class Document {
 public:
  explicit Document(const std::string& xml)
      : doc_(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET)) {}
  ~Document() {
    if (doc_) xmlFreeDoc(doc_);
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  const xmlNode* Root() const { return doc_ ? xmlDocGetRootElement(doc_) : nullptr; }
  std::vector<const xmlNode*> All(const char* name) const {
    std::vector<const xmlNode*> out;
    if (Root()) Collect(Root(), name, &out);
    return out;
  }

 private:
  xmlDocPtr doc_;
};

// The sheets' names in the workbook's order, each with its part.
inline std::vector<std::pair<std::string, std::string>> Sheets(const std::string& zipPath) {
  std::string book, rels;
  std::vector<std::pair<std::string, std::string>> out;
  if (!ReadPart(zipPath, "xl/workbook.xml", &book) || !ReadPart(zipPath, "xl/_rels/workbook.xml.rels", &rels))
    return out;
  Document relsDoc(rels), bookDoc(book);
  std::map<std::string, std::string> target;
  for (const xmlNode* r : relsDoc.All("Relationship")) target[Prop(r, "Id")] = "xl/" + Prop(r, "Target");
  for (const xmlNode* s : bookDoc.All("sheet")) out.emplace_back(Prop(s, "name"), target[Prop(s, "id")]);
  return out;
}

inline std::vector<std::string> SheetNames(const std::string& zipPath) {
  std::vector<std::string> names;
  for (const auto& s : Sheets(zipPath)) names.push_back(s.first);
  return names;
}

// The non-empty cells of the named sheet; empty when there is no such sheet.
inline std::map<std::string, std::string> SheetCells(const std::string& zipPath, const std::string& sheetName) {
  std::map<std::string, std::string> cells;
  std::string part;
  for (const auto& s : Sheets(zipPath))
    if (s.first == sheetName) part = s.second;
  std::string sheetXml, stringsXml;
  if (part.empty() || !ReadPart(zipPath, part, &sheetXml)) return cells;
  std::vector<std::string> shared;
  if (ReadPart(zipPath, "xl/sharedStrings.xml", &stringsXml)) {
    Document strings(stringsXml);
    for (const xmlNode* si : strings.All("si")) shared.push_back(Content(si));
  }
  Document sheet(sheetXml);
  for (const xmlNode* c : sheet.All("c")) {
    std::string type = Prop(c, "t"), text;
    std::vector<const xmlNode*> v;
    Collect(c, type == "inlineStr" ? "is" : "v", &v);
    if (v.empty()) continue;
    text = Content(v[0]);
    if (type == "s") text = shared.at(std::stoul(text));
    cells[Prop(c, "r")] = text;
  }
  return cells;
}

}  // namespace workbookpeek
