/*
 * Turns the preprocessed tokens of a script into a list of resources. Parse runs Statement until
 * the tokens end; Statement reads a name and a type, then hands over to the handler registered for
 * that type word or to UserResource. Handlers call back into the Parser to read options, strings,
 * numbers, files and data blocks, all moving the shared pos_, and finish with AddResource. Strings
 * are gathered per language and become resources only at the end of Parse. resLanguage_ is reset
 * for each statement, so options must be read before a resource is added.
 */
#include "platform/resources/rc/parser.h"

#include <strings.h>

#include <fstream>
#include <sstream>

namespace rc {
namespace {

std::map<std::string, StatementHandler>& Handlers() {
  // Built on the first call, so handlers can be registered during static initialisation whatever
  // the order of the source files. It is never freed.
  static auto* h = new std::map<std::string, StatementHandler>;
  return *h;
}

// Statements of the script language this compiler does not read yet. They
// are refused by name rather than taken for user-defined types.
bool IsReservedKeyword(const std::string& kw) {
  static const char* const kWords[] = {"DIALOG",  "DIALOGEX", "MENU",    "MENUEX",    "ACCELERATORS", "TOOLBAR",
                                       "DLGINIT", "POPUP",    "MENUITEM", "CONTROL",  "DESIGNINFO",   "GUIDELINES",
                                       "BEGIN",   "END",      "BLOCK",   "VALUE"};
  // The comparison is exact, so kw must already be in upper case.
  for (const char* w : kWords)
    if (kw == w) return true;
  return false;
}

std::string Upper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return s;
}

std::u16string Upper16(std::u16string s) {
  for (auto& c : s)
    if (c >= u'a' && c <= u'z') c = (char16_t)(c - u'a' + u'A');
  return s;
}

std::u16string Ascii16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Utf16ToUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600, written as F0 9F 98 80. The bound on i + 1 keeps a high surrogate at the very end
    // from reading past the string.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (c < 0x80) {
      out += (char)c;
    } else if (c < 0x800) {
      out += (char)(0xC0 | (c >> 6));
      out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += (char)(0xE0 | (c >> 12));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    } else {
      out += (char)(0xF0 | (c >> 18));
      out += (char)(0x80 | ((c >> 12) & 0x3F));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void TypedResource(Parser& p, const ResId& name, const Token& keyword);

}  // namespace

// Statement looks words up in upper case, so a keyword given in any other form would never match.
// Registering a keyword again replaces its handler.
bool RegisterStatement(const char* keyword, StatementHandler handler) {
  Handlers()[keyword] = handler;
  return true;
}

Parser::Parser(std::vector<Token> tokens, Preprocessor& pp) : t_(std::move(tokens)), pp_(pp) {}

// Throws at the end of the script, placing the error at the last token. Moving on changes only
// pos_, so a returned reference stays usable while more tokens are read.
const Token& Parser::Peek(size_t ahead) const {
  if (pos_ + ahead >= t_.size()) {
    if (t_.empty()) throw Error("", 0, "unexpected end of the script");
    const Token& last = t_.back();
    throw Error(last.file, last.line, "unexpected end of the script");
  }
  return t_[pos_ + ahead];
}

const Token& Parser::Next() {
  const Token& t = Peek();
  ++pos_;
  return t;
}

// Unlike Peek, this gives false past the end instead of throwing, so callers can test ahead
// freely. Only identifiers match; a quoted "BEGIN" is a string.
bool Parser::IsKeyword(const char* word, size_t ahead) const {
  return pos_ + ahead < t_.size() && t_[pos_ + ahead].kind == Tok::Ident &&
         strcasecmp(t_[pos_ + ahead].text.c_str(), word) == 0;
}

bool Parser::IsPunct(const char* p, size_t ahead) const {
  return pos_ + ahead < t_.size() && t_[pos_ + ahead].kind == Tok::Punct && t_[pos_ + ahead].text == p;
}

bool Parser::AcceptPunct(const char* p) {
  if (!IsPunct(p)) return false;
  ++pos_;
  return true;
}

void Parser::ExpectBegin() {
  // Peek would throw its own message at the end of the script, so the last token is used there to
  // keep this one.
  if (!IsBegin()) Fail(AtEnd() ? t_.back() : Peek(), "BEGIN expected");
  ++pos_;
}

void Parser::ExpectEnd() {
  if (!IsEnd()) Fail(AtEnd() ? t_.back() : Peek(), "END expected");
  ++pos_;
}

void Parser::Fail(const Token& at, const std::string& message) const { throw Error(at.file, at.line, message); }

void Parser::Fail(const std::string& message) const {
  if (t_.empty()) throw Error("", 0, message);
  Fail(AtEnd() ? t_.back() : t_[pos_], message);
}

Value Parser::Expression() {
  if (AtEnd()) Fail("expression expected");
  // ParseExpression moves pos_ itself; false makes an unknown identifier an error rather than 0.
  return ParseExpression(t_, pos_, false);
}

uint16_t Parser::Word() {
  const Token& at = Peek();
  Value v = Expression();
  // Accepts both signed and unsigned 16-bit values: -1 becomes 0xFFFF and 65535 stays as it is,
  // while 65536 fails.
  if (v.v < -32768 || v.v > 0xFFFF) Fail(at, "value " + std::to_string(v.v) + " does not fit in 16 bits");
  return (uint16_t)v.v;
}

// Names are stored in upper case, so AddResource finds duplicates whatever the case of their ASCII
// letters: main_menu and MAIN_MENU are the same name. Anything that is neither an identifier nor a
// string must be a 16-bit number.
ResId Parser::NameOrId() {
  const Token& t = Peek();
  if (t.kind == Tok::Ident) {
    ++pos_;
    return {false, 0, Upper16(Ascii16(t.text))};
  }
  if (IsString()) return {false, 0, Upper16(StringValue())};
  if (!StartsExpression(t_, pos_)) Fail(t, "unknown statement '" + t.text + "'");
  return ResId::Id(Word());
}

// Joins neighbouring string tokens into one text, so "ab" L"c" gives abc. Each narrow piece is
// decoded with the code page of its own token, as that may differ between pieces.
std::u16string Parser::StringValue() {
  if (!IsString()) Fail(AtEnd() ? t_.back() : Peek(), "string expected");
  std::u16string out;
  while (IsString()) {
    const Token& t = Next();
    if (t.kind == Tok::WString) {
      out += t.wide;
    } else {
      std::u16string u;
      if (!ToUtf16(t.text, t.codePage, u))
        Fail(t, "string is not valid in code page " + std::to_string(t.codePage));
      out += u;
    }
  }
  return out;
}

// Starts from the caller's default flags and applies the options in the order written, so a later
// one overrides an earlier one: 0x1030 with FIXED PRELOAD becomes 0x1020, then 0x1060. With
// optional set, it also accepts LANGUAGE, VERSION and CHARACTERISTICS; the last two are read and
// dropped.
uint16_t Parser::MemoryOptions(uint16_t flags, bool optional) {
  while (!AtEnd()) {
    if (IsKeyword("PRELOAD")) flags |= 0x40;
    else if (IsKeyword("LOADONCALL")) flags &= ~0x40;
    else if (IsKeyword("MOVEABLE")) flags |= 0x10;
    else if (IsKeyword("FIXED")) flags &= ~0x10;
    else if (IsKeyword("PURE") || IsKeyword("SHARED")) flags |= 0x20;
    else if (IsKeyword("IMPURE") || IsKeyword("NONSHARED")) flags &= ~0x20;
    else if (IsKeyword("DISCARDABLE")) flags |= 0x1000;
    else if (optional && IsKeyword("LANGUAGE")) {
      ++pos_;
      uint16_t primary = Word();
      AcceptComma();
      uint16_t sub = Word();
      // Affects only the current statement, as Statement resets resLanguage_. LANGUAGE 4, 2 gives
      // (2 << 10) | 4 = 0x0804.
      resLanguage_ = (uint16_t)((sub << 10) | primary);
      continue;
    } else if (optional && (IsKeyword("VERSION") || IsKeyword("CHARACTERISTICS"))) {
      ++pos_;
      Expression();
      // Expression has already moved past the value, so the shared step at the end of the loop
      // must be skipped.
      continue;
    } else {
      break;
    }
    ++pos_;
  }
  return flags;
}

// Reads the whole file and records it as a dependency once it could be opened. An unquoted name is
// cut from the raw source line, because the tokens no longer show how a path was spelled; options
// must therefore be read before this call.
std::vector<uint8_t> Parser::FileArgument(std::string* pathOut) {
  if (AtEnd()) Fail("file name expected");
  const Token& first = Peek();
  std::string name;
  if (IsString()) {
    std::u16string u = StringValue();
    name = Utf16ToUtf8(u);
  } else {
    // An unquoted file name: the rest of the line.
    std::string rest = first.lineText ? first.lineText->substr(first.col) : first.text;
    size_t a = 0, b = rest.size();
    while (a < b && isspace((unsigned char)rest[a])) ++a;
    while (b > a && isspace((unsigned char)rest[b - 1])) --b;
    name = rest.substr(a, b - a);
    // Raw line text is still in the script's code page, while a quoted name arrives here as UTF-8.
    // Bytes that do not decode are used unchanged.
    if (first.codePage == 936) {
      std::u16string u;
      if (ToUtf16(name, 936, u)) name = Utf16ToUtf8(u);
    }
    // The name came from the line text, so the tokens made from that same line must be passed over
    // as well.
    int line = first.lineId;
    while (!AtEnd() && Peek().lineId == line) ++pos_;
  }
  std::string path = pp_.Resolve(name, first.file, false);
  if (path.empty()) Fail(first, "cannot find file '" + name + "'");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(first, "cannot read file '" + path + "'");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  pp_.AddDepend(path);
  if (pathOut) *pathOut = path;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Collects raw bytes up to END, with commas optional. Strings get no terminating zero or length; a
// script that needs one must write it.
std::vector<uint8_t> Parser::DataBlock() {
  ExpectBegin();
  std::vector<uint8_t> out;
  while (!IsEnd()) {
    if (AtEnd()) Fail("END expected");
    const Token& t = Peek();
    if (t.kind == Tok::WString) {
      ++pos_;
      for (char16_t c : t.wide) {
        out.push_back((uint8_t)(c & 0xFF));
        out.push_back((uint8_t)(c >> 8));
      }
    } else if (t.kind == Tok::String) {
      ++pos_;
      // Narrow strings are stored in the program's code page.
      std::string bytes = t.text;
      // Text already in code page 936 keeps its exact bytes. Other text goes through UTF-16 to
      // GBK, and characters GBK lacks become '?'.
      if (t.codePage != 936) {
        std::u16string u;
        if (!ToUtf16(t.text, t.codePage, u)) Fail(t, "string is not valid in code page " + std::to_string(t.codePage));
        bytes = ToGbk(u);
      }
      out.insert(out.end(), bytes.begin(), bytes.end());
    } else {
      Value v = Expression();
      // Numbers are little-endian, 2 bytes or 4 with an L: 0x1234 gives 34 12 and 1L gives 01 00
      // 00 00. Higher bits are dropped.
      int n = v.isLong ? 4 : 2;
      for (int i = 0; i < n; ++i) out.push_back((uint8_t)((uint64_t)v.v >> (8 * i)));
    }
    AcceptComma();
  }
  ++pos_;
  return out;
}

// A resource is identified by type, name and language together, so the same name may appear again
// in another language. The language comes from resLanguage_, not from an argument.
void Parser::AddResource(const ResId& type, const ResId& name, uint16_t memoryFlags, std::vector<uint8_t> data,
                         const Token& at) {
  for (const auto& r : resources_)
    if (r.type == type && r.name == name && r.language == resLanguage_) {
      std::string n = name.isId ? std::to_string(name.id) : Utf16ToUtf8(name.name);
      Fail(at, "duplicate resource '" + n + "'");
    }
  resources_.push_back({type, name, resLanguage_, memoryFlags, std::move(data)});
}

void Parser::AddString(uint16_t id, std::u16string text, const Token& at) {
  auto& table = strings_[resLanguage_];
  // emplace leaves an existing entry alone and reports it, so a repeated id in one language fails
  // even across separate STRINGTABLE statements.
  if (!table.emplace(id, std::move(text)).second) Fail(at, "duplicate string id " + std::to_string(id));
}

// Strings wait until every statement is read, because ids from different tables can fall into one
// block. The result is moved out of resources_, so call this once per parser.
std::vector<Resource> Parser::Parse() {
  while (!AtEnd()) Statement();
  // String tables: blocks of 16 counted strings, block id / 16 + 1.
  for (const auto& [lang, table] : strings_) {
    std::map<uint16_t, std::vector<const std::pair<const uint16_t, std::u16string>*>> blocks;
    // Id 33 goes to block (33 >> 4) + 1 = 3, slot 33 & 15 = 1. The pointers refer to entries of
    // the table, which does not change here.
    for (const auto& e : table) blocks[(uint16_t)((e.first >> 4) + 1)].push_back(&e);
    for (const auto& [block, entries] : blocks) {
      std::u16string slots[16];
      for (const auto* e : entries) slots[e->first & 15] = e->second;
      std::vector<uint8_t> data;
      // All 16 slots are written, as a string is found by its position; an unused one is just a
      // zero length.
      for (const auto& s : slots) {
        data.push_back((uint8_t)(s.size() & 0xFF));
        data.push_back((uint8_t)(s.size() >> 8));
        for (char16_t c : s) {
          data.push_back((uint8_t)(c & 0xFF));
          data.push_back((uint8_t)(c >> 8));
        }
      }
      // Added directly with the table's own language, since AddResource would use the one left by
      // the last statement.
      resources_.push_back({ResId::Id(kRtString), ResId::Id(block), lang, 0x1030, std::move(data)});
    }
  }
  return std::move(resources_);
}

void Parser::Statement() {
  // Each statement starts from the script's current language; a LANGUAGE option inside it changes
  // only this copy.
  resLanguage_ = language_;
  const Token& first = Peek();
  if (IsKeyword("LANGUAGE")) {
    ++pos_;
    uint16_t primary = Word();
    AcceptComma();
    uint16_t sub = Word();
    // Stays in force for all later statements, unlike the option read by MemoryOptions.
    language_ = (uint16_t)((sub << 10) | primary);
    return;
  }
  if (IsKeyword("STRINGTABLE")) {
    StringTable();
    return;
  }
  if (IsKeyword("VERSION") || IsKeyword("CHARACTERISTICS")) {
    ++pos_;
    Expression();
    return;
  }
  if (first.kind == Tok::Ident && IsReservedKeyword(Upper(first.text)))
    Fail(first, "unexpected '" + first.text + "'");
  if (first.kind != Tok::Ident && !IsString() && !StartsExpression(t_, pos_))
    Fail(first, "unknown statement starting with '" + first.text + "'");
  ResId name = NameOrId();
  if (AtEnd()) Fail(first, "unknown statement '" + first.text + "'");
  const Token& typeTok = Peek();
  if (typeTok.kind == Tok::Ident) {
    std::string kw = Upper(typeTok.text);
    auto it = Handlers().find(kw);
    // Handlers are tried before the reserved list, so a listed word such as MENU is parsed when a
    // handler is registered for it.
    if (it != Handlers().end()) {
      ++pos_;
      // The handler starts just after its keyword and must consume the rest of its statement, as
      // the next one begins wherever pos_ is left.
      it->second(*this, name, typeTok);
      return;
    }
    if (IsReservedKeyword(kw)) Fail(typeTok, "unsupported statement " + kw);
    ++pos_;
    UserResource(name, {false, 0, Ascii16(kw)});
    return;
  }
  if (typeTok.kind == Tok::String || typeTok.kind == Tok::WString) {
    UserResource(name, {false, 0, Upper16(StringValue())});
    return;
  }
  if (StartsExpression(t_, pos_)) {
    UserResource(name, ResId::Id(Word()));
    return;
  }
  Fail(first, "unknown statement '" + first.text + " " + typeTok.text + "'");
}

void Parser::StringTable() {
  const Token& kw = Next();
  // The flags returned are not used, since Parse gives string blocks a fixed 0x1030. The call
  // passes over the options and takes up a LANGUAGE, which must happen before AddString.
  MemoryOptions(0x1030, true);
  ExpectBegin();
  while (!IsEnd()) {
    if (AtEnd()) Fail(kw, "END of STRINGTABLE missing");
    const Token& at = Peek();
    uint16_t id = Word();
    AcceptComma();
    AddString(id, StringValue(), at);
  }
  ++pos_;
}

void Parser::UserResource(const ResId& name, const ResId& type) {
  // Relies on the caller having just consumed the type, so the token before pos_ belongs to it.
  const Token& typeTok = t_[pos_ - 1];
  uint16_t flags = MemoryOptions(0x30, true);
  if (IsBegin()) {
    AddResource(type, name, flags, DataBlock(), typeTok);
    return;
  }
  // A file argument: a string, or an unquoted path on the same line.
  bool file = IsString();
  // An unquoted path counts only on the type's own line and with a '.', '/' or '\' in the rest of
  // it. "1 DATA a.bin" is read as a file, while "1 DATA abc" is reported as an unknown statement.
  if (!file && !AtEnd() && Peek().lineId == typeTok.lineId && Peek().lineText) {
    std::string rest = Peek().lineText->substr(Peek().col);
    file = rest.find_first_of("./\\") != std::string::npos;
  }
  if (!file) {
    std::string n = name.isId ? std::to_string(name.id) : Utf16ToUtf8(name.name);
    Fail(typeTok, "unknown statement '" + n + " " + typeTok.text + "'");
  }
  AddResource(type, name, flags, FileArgument(), typeTok);
}

namespace {

// Types that are an id with raw data from a file or an inline block.
void TypedResource(Parser& p, const ResId& name, const Token& keyword) {
  static const std::map<std::string, uint16_t> kIds = {
      {"RCDATA", kRtRcData}, {"HTML", kRtHtml},         {"FONT", kRtFont},         {"MESSAGETABLE", kRtMessageTable},
      {"ANICURSOR", kRtAniCursor}, {"ANIICON", kRtAniIcon}, {"PLUGPLAY", kRtPlugPlay}, {"VXD", kRtVxd}};
  // at throws for a word missing from kIds, so each keyword registered for this handler below
  // needs an entry there.
  ResId type = ResId::Id(kIds.at(Upper(keyword.text)));
  uint16_t flags = p.MemoryOptions(type.id == kRtRcData ? 0x30 : 0x1030, true);
  std::vector<uint8_t> data = p.IsBegin() ? p.DataBlock() : p.FileArgument();
  p.AddResource(type, name, flags, std::move(data), keyword);
}

}  // namespace

RC_STATEMENT("RCDATA", TypedResource);
RC_STATEMENT("HTML", TypedResource);
RC_STATEMENT("FONT", TypedResource);
RC_STATEMENT("MESSAGETABLE", TypedResource);
RC_STATEMENT("ANICURSOR", TypedResource);
RC_STATEMENT("ANIICON", TypedResource);
RC_STATEMENT("PLUGPLAY", TypedResource);
RC_STATEMENT("VXD", TypedResource);

}  // namespace rc
