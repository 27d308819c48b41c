// The VERSIONINFO statement: the fixed file information and the nested
// BLOCK/VALUE tree, written as the platform's version resource (each node a
// length, a value length, a type, a UTF-16 key and its value, 4-byte aligned).
#include <cstring>

#include "platform/resources/rc/parser.h"

namespace rc {
namespace {

// One BLOCK or VALUE, or the root above them. A BLOCK holds no value of its own, so its
// valueLength stays 0, and children are written in script order.
struct Node {
  std::u16string key;
  bool text = false;
  std::vector<uint8_t> value;
  uint16_t valueLength = 0;  // characters for text, bytes for binary
  std::vector<Node> children;
};

void Put16(std::vector<uint8_t>& d, uint16_t v) {
  d.push_back((uint8_t)(v & 0xFF));
  d.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back((uint8_t)(v >> (8 * i)));
}
// Pads by the size of the whole buffer, so alignment is relative to the buffer's start and not to
// the node's.
void Align(std::vector<uint8_t>& d) {
  while (d.size() % 4) d.push_back(0);
}

// Serialises a node at the end of `out` (which starts 4-aligned).
void Write(const Node& n, std::vector<uint8_t>& out, const Token& at, Parser& p) {
  // The length word is a placeholder until the children are written, because it covers them and
  // the padding before them. Padding after the node is not counted: the parent adds it before the
  // next child.
  size_t start = out.size();
  Put16(out, 0);
  Put16(out, n.valueLength);
  Put16(out, n.text ? 1 : 0);
  for (char16_t c : n.key) Put16(out, c);
  Put16(out, 0);
  // For the root, 6 header bytes and 16 key units with the terminator make 38, padded to 40. The
  // 52 bytes of fixed information then end at 92, already aligned for the first child.
  Align(out);
  out.insert(out.end(), n.value.begin(), n.value.end());
  for (const Node& c : n.children) {
    Align(out);
    Write(c, out, at, p);
  }
  size_t len = out.size() - start;
  if (len > 0xFFFF) p.Fail(at, "version information too large");
  out[start] = (uint8_t)(len & 0xFF);
  out[start + 1] = (uint8_t)(len >> 8);
}

// Reads from BEGIN to END into the parent's children, calling itself for a nested BLOCK. END is
// consumed here, so a nested call returns with the parser at the parent's next statement.
void Block(Parser& p, Node& parent) {
  p.ExpectBegin();
  while (!p.IsEnd()) {
    if (p.AtEnd()) p.Fail("END expected");
    const Token& t = p.Peek();
    if (p.IsKeyword("BLOCK")) {
      p.Next();
      Node n;
      n.key = p.StringValue();
      n.text = true;
      Block(p, n);
      parent.children.push_back(std::move(n));
    } else if (p.IsKeyword("VALUE")) {
      p.Next();
      Node n;
      n.key = p.StringValue();
      p.AcceptComma();
      // The first item settles the node's type and with it the unit of valueLength: characters
      // after a leading string, bytes after a leading number.
      bool first = true;
      while (!p.AtEnd() && !p.IsEnd() && !p.IsKeyword("VALUE") && !p.IsKeyword("BLOCK")) {
        if (p.IsString()) {
          std::u16string s = p.StringValue();
          if (first) n.text = true;
          for (char16_t c : s) Put16(n.value, c);
          Put16(n.value, 0);
          // The string "1.0" takes 8 bytes with its terminator and adds 4 in a text node, 8 in a
          // binary one. The sum can wrap at 16 bits only when the value exceeds 65535 bytes, and
          // Write then fails on the node's total length.
          n.valueLength = (uint16_t)(n.valueLength + (n.text ? s.size() + 1 : (s.size() + 1) * 2));
        } else {
          Value v = p.Expression();
          if (v.isLong) {
            Put32(n.value, (uint32_t)v.v);
            n.valueLength = (uint16_t)(n.valueLength + (n.text ? 2 : 4));
          } else {
            Put16(n.value, (uint16_t)v.v);
            n.valueLength = (uint16_t)(n.valueLength + (n.text ? 1 : 2));
          }
        }
        first = false;
        p.AcceptComma();
      }
      parent.children.push_back(std::move(n));
    } else {
      p.Fail(t, "BLOCK or VALUE expected in VERSIONINFO");
    }
  }
  p.Next();
}

void VersionInfo(Parser& p, const ResId& name, const Token& keyword) {
  // Statements overwrite slots 2 to 10 by index; the others keep these initial values, as does a
  // slot whose statement is absent.
  uint32_t fixed[13] = {0xFEEF04BD, 0x00010000, 0, 0, 0, 0, 0x3F, 0, 0x00040004, 1, 0, 0, 0};
  while (!p.AtEnd() && !p.IsBegin()) {
    const Token& t = p.Next();
    std::string kw = t.text;
    for (auto& c : kw) c = (char)toupper((unsigned char)c);
    if (kw == "FILEVERSION" || kw == "PRODUCTVERSION") {
      uint16_t parts[4] = {0, 0, 0, 0};
      // Parts left out stay 0: FILEVERSION 1,2 stores 0x00010002 in slot 2 and 0 in slot 3.
      for (int i = 0; i < 4; ++i) {
        parts[i] = p.Word();
        if (!p.AcceptComma()) break;
      }
      int at = kw == "FILEVERSION" ? 2 : 4;
      fixed[at] = ((uint32_t)parts[0] << 16) | parts[1];
      fixed[at + 1] = ((uint32_t)parts[2] << 16) | parts[3];
    } else if (kw == "FILEFLAGSMASK") {
      fixed[6] = (uint32_t)p.Expression().v;
    } else if (kw == "FILEFLAGS") {
      fixed[7] = (uint32_t)p.Expression().v;
    } else if (kw == "FILEOS") {
      fixed[8] = (uint32_t)p.Expression().v;
    } else if (kw == "FILETYPE") {
      fixed[9] = (uint32_t)p.Expression().v;
    } else if (kw == "FILESUBTYPE") {
      fixed[10] = (uint32_t)p.Expression().v;
    } else if (t.kind == Tok::Ident && (kw == "LANGUAGE" || kw == "VERSION" || kw == "CHARACTERISTICS")) {
      if (kw == "LANGUAGE") {
        uint16_t primary = p.Word();
        p.AcceptComma();
        uint16_t sub = p.Word();
        (void)primary;
        (void)sub;
      } else {
        p.Expression();
      }
    } else {
      p.Fail(t, "unknown VERSIONINFO statement '" + t.text + "'");
    }
  }
  Node root;
  root.key = u"VS_VERSION_INFO";
  for (uint32_t v : fixed) Put32(root.value, v);
  // The root is not a text node, so this counts bytes: 13 values of 4 bytes, 52.
  root.valueLength = (uint16_t)root.value.size();
  Block(p, root);
  std::vector<uint8_t> data;
  Write(root, data, keyword, p);
  p.AddResource(ResId::Id(kRtVersion), name, 0x30, std::move(data), keyword);
}

}  // namespace

RC_STATEMENT("VERSIONINFO", VersionInfo);

}  // namespace rc
