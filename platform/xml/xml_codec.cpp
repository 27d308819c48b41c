// Reading documents from bytes or text and writing them in their declared
// encoding. The parser keeps no declaration node, so the declaration as it
// was written is put back in front of the tree as an "xml" processing
// instruction, which is what callers look for and what saving writes.
#include <errno.h>
#include <iconv.h>
#include <libxml/parser.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/xml/xml_tree.h"

namespace platform::xml {

namespace {

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

// The declaration's text between "<?xml" and "?>", trimmed; false when the
// document does not start with a declaration. Looks at the first bytes in
// the encoding the byte-order mark or the first characters show.
bool DeclarationText(const BYTE* data, size_t size, std::string* text) {
  size_t start = 0;
  int unit = 1;
  bool bigEndian = false;
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    start = 3;
  } else if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    start = 2, unit = 2;
  } else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
    start = 2, unit = 2, bigEndian = true;
  } else if (size >= 2 && data[0] == '<' && data[1] == 0) {
    unit = 2;
  } else if (size >= 2 && data[0] == 0 && data[1] == '<') {
    unit = 2, bigEndian = true;
  }
  std::string head;
  for (size_t i = start; i + unit <= size && head.size() < 1024; i += unit) {
    unsigned c = unit == 1 ? data[i] : bigEndian ? (data[i] << 8 | data[i + 1]) : (data[i + 1] << 8 | data[i]);
    head += c < 0x80 ? static_cast<char>(c) : '?';
  }
  if (head.compare(0, 5, "<?xml") != 0 || head.size() < 6 || !isspace(static_cast<unsigned char>(head[5])))
    return false;
  size_t close = head.find("?>");
  if (close == std::string::npos) return false;
  std::string t = head.substr(5, close - 5);
  size_t b = t.find_first_not_of(" \t\r\n");
  size_t e = t.find_last_not_of(" \t\r\n");
  *text = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
  return true;
}

bool IsBlank(const xmlChar* s) {
  if (!s) return true;
  for (; *s; ++s) {
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  }
  return true;
}

void StripBlankText(xmlNodePtr n) {
  for (xmlNodePtr c = n->children; c;) {
    xmlNodePtr next = c->next;
    if (c->type == XML_TEXT_NODE && IsBlank(c->content)) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    } else if (c->type == XML_ELEMENT_NODE) {
      StripBlankText(c);
    }
    c = next;
  }
}

xmlDocPtr Finish(xmlDocPtr doc, bool hasDecl, const std::string& declText, bool preserveWhiteSpace) {
  if (!doc) return nullptr;
  if (!xmlDocGetRootElement(doc)) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  if (!preserveWhiteSpace) StripBlankText(reinterpret_cast<xmlNodePtr>(doc));
  if (hasDecl) {
    xmlNodePtr pi = xmlNewDocPI(doc, BAD_CAST "xml", declText.empty() ? nullptr : X(declText));
    if (pi) {
      xmlNodePtr first = doc->children;
      pi->parent = reinterpret_cast<xmlNodePtr>(doc);
      pi->next = first;
      if (first) {
        first->prev = pi;
      } else {
        doc->last = pi;
      }
      doc->children = pi;
    }
  }
  return doc;
}

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NODICT;

}  // namespace

xmlDocPtr ParseBytes(const BYTE* data, size_t size, bool preserveWhiteSpace) {
  InitOnce();
  if (!data || size == 0 || size > INT_MAX) return nullptr;
  std::string decl;
  bool hasDecl = DeclarationText(data, size, &decl);
  xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), nullptr, nullptr,
                                kParseOptions);
  return Finish(doc, hasDecl, decl, preserveWhiteSpace);
}

xmlDocPtr ParseUtf8Text(const std::string& utf8, bool preserveWhiteSpace) {
  InitOnce();
  if (utf8.empty() || utf8.size() > INT_MAX) return nullptr;
  std::string decl;
  bool hasDecl = DeclarationText(reinterpret_cast<const BYTE*>(utf8.data()), utf8.size(), &decl);
  xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                kParseOptions | XML_PARSE_IGNORE_ENC);
  return Finish(doc, hasDecl, decl, preserveWhiteSpace);
}

namespace {

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Converts UTF-8 to another encoding; a character the encoding cannot hold
// becomes a character reference, as a reader will restore it.
bool Convert(const std::string& utf8, const std::string& encoding, std::string* out) {
  iconv_t cd = iconv_open(encoding.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out->clear();
  char buf[4096];
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  bool ok = true;
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof(buf);
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out->append(buf, o - buf);
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno == EILSEQ) {
      // One UTF-8 sequence the target cannot hold.
      unsigned char c = static_cast<unsigned char>(*in);
      int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (static_cast<size_t>(len) > inLeft) len = static_cast<int>(inLeft);
      unsigned cp = len == 1 ? c : c & (0x3F >> (len - 1));
      for (int i = 1; i < len; ++i) cp = cp << 6 | (static_cast<unsigned char>(in[i]) & 0x3F);
      std::string ref = "&#" + std::to_string(cp) + ";";
      std::string conv;
      // The reference itself is ASCII; every encoding we write holds it.
      char* ri = ref.data();
      size_t riLeft = ref.size();
      char rb[64];
      char* ro = rb;
      size_t roLeft = sizeof(rb);
      iconv(cd, &ri, &riLeft, &ro, &roLeft);
      out->append(rb, ro - rb);
      in += len;
      inLeft -= len;
      continue;
    }
    ok = false;
    break;
  }
  if (ok) {
    char* o = buf;
    size_t oLeft = sizeof(buf);
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out->append(buf, o - buf);
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

bool EncodeDocument(xmlDocPtr doc, std::string* bytes) {
  std::string text = SerializeNode(reinterpret_cast<xmlNodePtr>(doc), true);
  std::string enc = DeclaredEncoding(doc);
  if (enc.empty() || SameName(enc, "UTF-8") || SameName(enc, "utf8")) {
    *bytes = std::move(text);
    return true;
  }
  if (SameName(enc, "UTF-16") || SameName(enc, "UCS-2") || SameName(enc, "unicode")) {
    std::string body;
    if (!Convert(text, "UTF-16LE", &body)) return false;
    *bytes = std::string("\xFF\xFE", 2) + body;
    return true;
  }
  return Convert(text, enc, bytes);
}

}  // namespace platform::xml
