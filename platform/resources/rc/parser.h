// The statement parser of resource scripts. Top-level statements are
// LANGUAGE, STRINGTABLE and "name TYPE ..." resources; each resource type
// keyword has a handler in a table, so a new statement (a dialog, a menu)
// is one more handler registered with RC_STATEMENT in its own file:
//
//   static void ParseMenu(rc::Parser& p, const rc::ResId& name, const rc::Token& keyword);
//   RC_STATEMENT("MENU", ParseMenu);
//
// A handler reads its statement with the parser's token functions and
// finishes with AddResource.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/resources/rc/expr.h"
#include "platform/resources/rc/preprocess.h"
#include "platform/resources/rc/tokens.h"

namespace rc {

// A resource type or name: an integer id or an upper-case string.
struct ResId {
  bool isId = true;
  uint16_t id = 0;
  std::u16string name;
  static ResId Id(uint16_t v) { return {true, v, {}}; }
  bool operator==(const ResId& o) const { return isId == o.isId && (isId ? id == o.id : name == o.name); }
};

struct Resource {
  ResId type;
  ResId name;
  uint16_t language;
  uint16_t memoryFlags;
  std::vector<uint8_t> data;
};

// Predefined type ids.
enum : uint16_t {
  kRtCursor = 1, kRtBitmap = 2, kRtIcon = 3, kRtMenu = 4, kRtDialog = 5, kRtString = 6, kRtFont = 8,
  kRtRcData = 10, kRtMessageTable = 11, kRtGroupCursor = 12, kRtGroupIcon = 14, kRtVersion = 16,
  kRtDlgInclude = 17, kRtPlugPlay = 19, kRtVxd = 20, kRtAniCursor = 21, kRtAniIcon = 22, kRtHtml = 23,
  kRtManifest = 24
};

class Parser;
using StatementHandler = void (*)(Parser& parser, const ResId& name, const Token& keyword);

// Adds a handler for a resource type keyword (upper case). Safe from static
// initialisers; returns true so it can initialise a static.
bool RegisterStatement(const char* keyword, StatementHandler handler);

class Parser {
 public:
  Parser(std::vector<Token> tokens, Preprocessor& pp);

  // Parses the whole script; the resources come out in script order with
  // the string tables last.
  std::vector<Resource> Parse();

  // Token access.
  bool AtEnd() const { return pos_ >= t_.size(); }
  const Token& Peek(size_t ahead = 0) const;
  const Token& Next();
  bool IsKeyword(const char* word, size_t ahead = 0) const;  // an identifier, any case
  bool IsPunct(const char* p, size_t ahead = 0) const;
  bool AcceptPunct(const char* p);
  bool AcceptComma() { return AcceptPunct(","); }
  bool IsBegin() const { return IsKeyword("BEGIN") || IsPunct("{"); }
  bool IsEnd() const { return IsKeyword("END") || IsPunct("}"); }
  void ExpectBegin();
  void ExpectEnd();
  [[noreturn]] void Fail(const Token& at, const std::string& message) const;
  [[noreturn]] void Fail(const std::string& message) const;

  Value Expression();
  uint16_t Word();  // an expression that must fit in 16 bits
  // A resource name: an undefined identifier or a string is a string name,
  // anything else an integer expression.
  ResId NameOrId();
  // The text of one or more adjacent string tokens, in UTF-16.
  std::u16string StringValue();
  bool IsString() const { return !AtEnd() && (Peek().kind == Tok::String || Peek().kind == Tok::WString); }

  // Memory options (PRELOAD, DISCARDABLE...) and, when `optional` is set, the
  // optional statements LANGUAGE/VERSION/CHARACTERISTICS before a block.
  uint16_t MemoryOptions(uint16_t defaults, bool optional);
  // A file argument: a string or the rest of the line; resolved and read.
  std::vector<uint8_t> FileArgument(std::string* pathOut = nullptr);
  // An inline data block (numbers as 16-bit words or 32-bit with L,
  // strings as GBK bytes, L"..." as UTF-16), BEGIN ... END included.
  std::vector<uint8_t> DataBlock();

  uint16_t Language() const { return language_; }
  void SetLanguage(uint16_t lang) { language_ = lang; }
  // The language of the resource being parsed (a LANGUAGE optional
  // statement overrides the script's for one resource).
  uint16_t ResourceLanguage() const { return resLanguage_; }
  void AddResource(const ResId& type, const ResId& name, uint16_t memoryFlags, std::vector<uint8_t> data,
                   const Token& at);
  // Ids for the images of icons and cursors, counting up from 1.
  uint16_t NextImageId() { return nextImageId_++; }
  void AddString(uint16_t id, std::u16string text, const Token& at);

 private:
  void Statement();
  void StringTable();
  void UserResource(const ResId& name, const ResId& type);

  std::vector<Token> t_;
  size_t pos_ = 0;
  Preprocessor& pp_;
  uint16_t language_ = 0;
  uint16_t resLanguage_ = 0;
  uint16_t nextImageId_ = 1;
  std::vector<Resource> resources_;
  std::map<uint16_t, std::map<uint16_t, std::u16string>> strings_;  // language -> id -> text
};

}  // namespace rc

#define RC_STATEMENT_CAT2(a, b) a##b
#define RC_STATEMENT_CAT(a, b) RC_STATEMENT_CAT2(a, b)
#define RC_STATEMENT(keyword, handler) \
  [[maybe_unused]] static const bool RC_STATEMENT_CAT(rc_statement_, __COUNTER__) = ::rc::RegisterStatement(keyword, handler)
