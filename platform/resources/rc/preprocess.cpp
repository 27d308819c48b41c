/*
 * Turns a resource script into one flat list of tokens with includes read in and object-like
 * macros replaced. The constructor first runs the predefined macros, the registered ones and the
 * caller's own through the same directive code a script uses; Run then feeds the script to DoFile,
 * which goes line by line. A line is stripped of comments, then either handled by Directive or,
 * when the enclosing conditions hold, cut up by Lex and passed through Expand into out_. Includes
 * call DoFile again, so macros, conditions and the output are shared by the whole include tree,
 * while the code page is restored when each file ends. Errors are thrown with the file and line.
 */
#include "platform/resources/rc/preprocess.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/resources/rc/expr.h"

namespace rc {
namespace {

// What the platform's own headers would define for a script: languages,
// version-information flags and the common ids.
const char kBuiltins[] = R"(
#define RC_INVOKED 1
#define _WIN32 1
#define LANG_NEUTRAL 0x00
#define LANG_INVARIANT 0x7f
#define LANG_CHINESE 0x04
#define LANG_CHINESE_SIMPLIFIED 0x04
#define LANG_ENGLISH 0x09
#define LANG_GERMAN 0x07
#define LANG_FRENCH 0x0c
#define LANG_JAPANESE 0x11
#define LANG_KOREAN 0x12
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_CHINESE_TRADITIONAL 0x01
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
#define SUBLANG_CHINESE_HONGKONG 0x03
#define SUBLANG_CHINESE_SINGAPORE 0x04
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_ENGLISH_UK 0x02
#define VS_VERSION_INFO 1
#define VS_FFI_FILEFLAGSMASK 0x0000003FL
#define VS_FF_DEBUG 0x00000001L
#define VS_FF_PRERELEASE 0x00000002L
#define VS_FF_PATCHED 0x00000004L
#define VS_FF_PRIVATEBUILD 0x00000008L
#define VS_FF_INFOINFERRED 0x00000010L
#define VS_FF_SPECIALBUILD 0x00000020L
#define VOS_UNKNOWN 0x00000000L
#define VOS_NT 0x00040000L
#define VOS__WINDOWS32 0x00000004L
#define VOS_NT_WINDOWS32 0x00040004L
#define VFT_UNKNOWN 0x00000000L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L
#define VFT_DRV 0x00000003L
#define VFT_FONT 0x00000004L
#define VFT_STATIC_LIB 0x00000007L
#define VFT2_UNKNOWN 0x00000000L
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDC_STATIC (-1)
)";

// Headers of the platform's SDK and class library that scripts include for
// the constants above; when not found they are skipped.
bool IsSystemHeader(const std::string& name) {
  // Both slash styles count as separators, so "sdk\WinRes.h" and "sdk/winres.h" are both compared
  // as "winres.h".
  std::string base = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
  for (auto& c : base) c = (char)tolower((unsigned char)c);
  static const char* const kNames[] = {"windows.h",  "winres.h",   "winresrc.h", "afxres.h", "commctrl.h",
                                       "winver.h",   "verrsrc.h",  "winuser.h",  "dlgs.h",   "richedit.h",
                                       "prsht.h",    "winnt.h",    "ntverp.h",   "common.ver", "atlres.h"};
  for (const char* n : kNames)
    if (base == n) return true;
  // The class library's standard resource scripts (afxres.rc, afxprint.rc...).
  return base.size() > 3 && base.compare(0, 3, "afx") == 0;
}

// Decides by extension, in any case, whether an included file may add tokens to the script:
// "resource.h" gives only its directives, "extra.rc" its statements too. A path without a dot is
// not a header.
bool IsHeader(const std::string& path) {
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (auto& c : ext) c = (char)tolower((unsigned char)c);
  return ext == "h" || ext == "hh" || ext == "hpp" || ext == "hxx";
}

// "a/b.rc" gives "a", a bare "b.rc" gives ".", and "/b.rc" gives "/" rather than an empty string.
std::string DirOf(const std::string& path) {
  size_t s = path.find_last_of('/');
  return s == std::string::npos ? std::string(".") : path.substr(0, s == 0 ? 1 : s);
}

// A directory fails this test, so a folder that has the wanted name is not taken for the file.
bool IsFile(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// `rel` (forward slashes) under `dir`, each component matched without regard
// to case when the exact spelling does not exist.
std::string FindCaseless(const std::string& dir, const std::string& rel) {
  // The exact spelling is tried first, which spares the directory scans and makes it win over an
  // entry that differs only in case.
  std::string exact = dir.empty() ? rel : dir + "/" + rel;
  if (IsFile(exact)) return exact;
  // cur is the path matched so far. An empty cur stands for the root, so that adding "/" and the
  // next component gives "/usr" and not "//usr"; a relative name without a dir starts at ".".
  std::string cur = dir.empty() ? (rel.size() && rel[0] == '/' ? "" : ".") : dir;
  std::stringstream parts(rel);
  std::string part;
  bool first = true;
  while (std::getline(parts, part, '/')) {
    if (part.empty()) {
      if (first && rel[0] == '/') cur = "";
      first = false;
      continue;
    }
    first = false;
    std::string open = cur.empty() ? "/" : cur;
    std::string next = cur + "/" + part;
    struct stat st;
    // Only a component that does not exist as spelled costs a directory scan. The first entry that
    // matches without regard to case is used, so with both "App.ico" and "APP.ICO" present, a
    // request for "app.ico" takes whichever readdir lists first.
    if (stat(next.c_str(), &st) != 0) {
      DIR* d = opendir(open.c_str());
      if (!d) return "";
      std::string found;
      while (dirent* e = readdir(d))
        if (strcasecmp(e->d_name, part.c_str()) == 0) {
          found = e->d_name;
          break;
        }
      closedir(d);
      if (found.empty()) return "";
      next = cur + "/" + found;
    }
    cur = next;
  }
  // The walk checks only that each component exists, so the last one must still prove to be a
  // regular file.
  return IsFile(cur) ? cur : "";
}

// Removes comments from one line; `inBlock` carries an open /* */ across
// lines. Strings are left alone, double-byte characters stepped over whole.
std::string StripComments(const std::string& line, bool& inBlock, int codePage) {
  std::string out;
  // Unlike inBlock, the string state starts afresh on each line, because a string can't run over a
  // line end; Lex reports one that is left open.
  bool inString = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inBlock) {
      if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
        inBlock = false;
        ++i;
        out += ' ';
      }
      continue;
    }
    // In code page 936 the second byte of a character can be 0x5C, the backslash. Taken alone it
    // would look like an escape and hide the closing quote of the string.
    if (IsLeadByte((unsigned char)c, codePage) && i + 1 < line.size()) {
      out += c;
      out += line[++i];
      continue;
    }
    if (inString) {
      out += c;
      if (c == '\\' && i + 1 < line.size()) {
        out += line[++i];
      } else if (c == '"') {
        // A doubled quote stands for a quote inside the string, so it must not end it: in "a""//b"
        // the slashes are still text.
        if (i + 1 < line.size() && line[i + 1] == '"') {
          out += line[++i];
        } else {
          inString = false;
        }
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      out += c;
    } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      break;
    } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
      inBlock = true;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && isspace((unsigned char)s[a])) ++a;
  while (b > a && isspace((unsigned char)s[b - 1])) --b;
  return s.substr(a, b - a);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::vector<const char*>& ExtraBuiltins() {
  // Created on first use, so registration from static initialisers in other files works in
  // whatever order they run. It is never deleted, so it also stays valid during program exit.
  static auto* v = new std::vector<const char*>;
  return *v;
}

}  // namespace

// Only the pointer is kept, so the text must live as long as preprocessors are created; a string
// literal does. The text is seen only by a Preprocessor constructed after this call.
bool RegisterBuiltinDefines(const char* text) {
  ExtraBuiltins().push_back(text);
  return true;
}

Preprocessor::Preprocessor(const Options& options) : options_(options) {
  // Must come before the first DoFile, since Lex uses the code page even for the bodies of the
  // built-in macros.
  codePage_ = options.defaultCodePage;
  DoFile("<built-in>", kBuiltins, true);
  for (const char* text : ExtraBuiltins()) DoFile("<built-in>", text, true);
  for (const auto& d : options.defines) {
    // A define without a value becomes 1, so a bare DEBUG can be tested with "#if DEBUG". These
    // come last, and a later #define replaces an earlier one, so the caller can override a
    // built-in.
    std::string line = "#define " + d.first + " " + (d.second.empty() ? "1" : d.second);
    Directive(line, "<command line>", 0, true);
  }
}

// When text is given, path is not opened; it still serves for error messages, the dependency list
// and as the base of relative includes. The tokens are moved out, so the result can be fetched
// once per object.
std::vector<Token> Preprocessor::Run(const std::string& path, const std::string* text) {
  std::string content;
  if (text) {
    content = *text;
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path, 0, "cannot open the script");
    std::stringstream ss;
    ss << in.rdbuf();
    content = ss.str();
  }
  depends_.push_back(path);
  DoFile(path, content, false);
  if (!conds_.empty()) throw Error(path, 0, "#if without #endif");
  return std::move(out_);
}

// Returns the path of an existing file, or an empty string when there is none. A quoted name is
// tried beside the including file first; then both forms try the include directories in order and
// at last the current directory.
std::string Preprocessor::Resolve(const std::string& name, const std::string& fromFile, bool angled) const {
  std::string rel;
  for (size_t i = 0; i < name.size(); ++i) {
    // Backslashes become slashes, and a doubled one, as written in an escaped string, counts once:
    // "res\\a.ico" and "res\a.ico" both give "res/a.ico".
    if (name[i] == '\\') {
      rel += '/';
      if (i + 1 < name.size() && name[i + 1] == '\\') ++i;
    } else {
      rel += name[i];
    }
  }
  if (rel.empty()) return "";
  // "." and ".." are collapsed by spelling, as the platform does, so a
  // folder named before ".." need not exist.
  {
    bool absolute = rel[0] == '/';
    std::vector<std::string> parts;
    std::stringstream ss(rel);
    std::string part;
    while (std::getline(ss, part, '/')) {
      if (part.empty() || part == ".") continue;
      // "a/../b.ico" becomes "b.ico", while a leading ".." has nothing to cancel and is kept, so
      // "../b.ico" still climbs out of the folder.
      if (part == ".." && !parts.empty() && parts.back() != "..") {
        parts.pop_back();
        continue;
      }
      parts.push_back(part);
    }
    rel = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) rel += (i ? "/" : "") + parts[i];
    // Names such as "." or "a/.." collapse to nothing and can't name a file.
    if (parts.empty()) return "";
  }
  if (rel[0] == '/') return FindCaseless("", rel);
  if (!angled) {
    std::string f = FindCaseless(DirOf(fromFile), rel);
    if (!f.empty()) return f;
  }
  for (const auto& dir : options_.includeDirs) {
    std::string f = FindCaseless(dir, rel);
    if (!f.empty()) return f;
  }
  return FindCaseless(".", rel);
}

void Preprocessor::DoFile(const std::string& path, const std::string& text, bool headerOnly) {
  int savedCodePage = codePage_;
  size_t start = 0;
  if (text.size() >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
      (unsigned char)text[2] == 0xBF) {
    // The UTF-8 byte order mark selects code page 65001 and is skipped, or it would reach the
    // lexer as part of the first line.
    codePage_ = 65001;
    start = 3;
  }
  // A file must close the conditions it opens and no others; the depth is compared again at the
  // end, so an #if can't reach across an include.
  size_t condDepth = conds_.size();
  bool inBlock = false;
  int lineNo = 0;
  std::string pending;  // a directive continued with a backslash
  int pendingLine = 0;
  // The bound is inclusive because start moves to size + 1 after the last piece. This way a final
  // line without a newline is still handled, and an empty text counts as one empty line.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string raw = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    start = nl == std::string::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = StripComments(raw, inBlock, codePage_);
    if (!pending.empty()) {
      pending += line;
    } else {
      std::string t = Trim(line);
      if (t.empty() || t[0] != '#') {
        if (!headerOnly && Active()) {
          // Each line is expanded as soon as it is read, so it sees the macros as they stand at
          // that point: a later #define or #undef does not change it. In header-only mode such
          // lines are dropped before they are lexed, so C declarations in a header cause no
          // errors.
          std::vector<Token> toks = Lex(line, path, lineNo);
          std::set<std::string> active;
          Expand(toks, out_, active, 0);
        }
        continue;
      }
      pending = t;
      // A continued directive is reported at the line where it starts, not where it ends.
      pendingLine = lineNo;
    }
    if (!pending.empty() && pending.back() == '\\') {
      pending.pop_back();
      continue;
    }
    std::string directive = pending;
    pending.clear();
    Directive(directive, path, pendingLine, headerOnly);
  }
  if (conds_.size() != condDepth) throw Error(path, lineNo, "#if without #endif at the end of the file");
  codePage_ = savedCodePage;
}

void Preprocessor::Directive(const std::string& line, const std::string& file, int lineNo, bool headerOnly) {
  // Skips the '#', which the callers guarantee is the first character; spaces may follow it, as in
  // "#  define".
  size_t i = 1;
  while (i < line.size() && isspace((unsigned char)line[i])) ++i;
  size_t s = i;
  while (i < line.size() && (isalnum((unsigned char)line[i]) || line[i] == '_')) ++i;
  std::string name = line.substr(s, i - s);
  std::string rest = Trim(line.substr(i));

  if (name == "if" || name == "ifdef" || name == "ifndef") {
    // Under an inactive parent the condition is not evaluated, so an expression in a skipped block
    // can't raise an error. The entry is pushed all the same, so that its #endif closes this block
    // and not the parent.
    bool parent = Active();
    bool value = false;
    if (parent) {
      if (name == "if") {
        value = EvalIf(rest, file, lineNo);
      } else {
        std::string id = Trim(rest.substr(0, rest.find_first_of(" \t")));
        value = macros_.count(id) != 0;
        if (name == "ifndef") value = !value;
      }
    }
    conds_.push_back({parent && value, parent && value, parent, false});
    return;
  }
  if (name == "elif" || name == "else" || name == "endif") {
    if (conds_.empty()) throw Error(file, lineNo, "#" + name + " without #if");
    Cond& c = conds_.back();
    if (name == "endif") {
      conds_.pop_back();
      return;
    }
    if (c.seenElse) throw Error(file, lineNo, "#" + name + " after #else");
    if (name == "else") {
      c.seenElse = true;
      c.active = c.parentActive && !c.taken;
    } else {
      // At most one branch of a chain becomes active, because taken stays set once a branch was
      // chosen. For "#if 0, #elif 1, #else" the #elif sets it and the #else stays off. An #elif
      // after a chosen branch is not evaluated.
      c.active = c.parentActive && !c.taken && EvalIf(rest, file, lineNo);
    }
    c.taken = c.taken || c.active;
    return;
  }
  // The conditionals above must be followed even in skipped text to keep the nesting right. From
  // here on, directives in skipped text have no effect, not even unknown ones or #error.
  if (!Active()) return;

  if (name == "define") {
    size_t j = 0;
    while (j < rest.size() && (isalnum((unsigned char)rest[j]) || rest[j] == '_')) ++j;
    std::string id = rest.substr(0, j);
    if (id.empty()) throw Error(file, lineNo, "#define without a name");
    Macro m;
    // Only a '(' directly after the name makes a function-like macro: "F(x)" is one, "F (x)" has
    // the body "(x)". Its body is not stored; the name counts as defined for #ifdef, but Expand
    // leaves its uses as they are.
    if (j < rest.size() && rest[j] == '(') {
      m.function = true;
    } else {
      m.body = Lex(rest.substr(j), file, lineNo);
    }
    macros_[id] = std::move(m);
  } else if (name == "undef") {
    macros_.erase(Trim(rest));
  } else if (name == "include") {
    if (rest.size() < 2 || !((rest[0] == '"' && rest.find('"', 1) != std::string::npos) ||
                             (rest[0] == '<' && rest.find('>', 1) != std::string::npos)))
      throw Error(file, lineNo, "#include expects \"file\" or <file>");
    bool angled = rest[0] == '<';
    std::string target = rest.substr(1, rest.find(angled ? '>' : '"', 1) - 1);
    std::string found = Resolve(target, file, angled);
    if (found.empty()) {
      // The list of known headers is consulted only after the search fails, so a real windows.h in
      // an include directory is read.
      if (IsSystemHeader(target)) return;
      throw Error(file, lineNo, "cannot open include file '" + target + "'");
    }
    if (onceFiles_.count(found)) return;
    // Stops a file that includes itself without end; 64 levels are allowed and the 65th fails.
    if (++includeDepth_ > 64) throw Error(file, lineNo, "#include nested too deeply");
    std::ifstream in(found, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    depends_.push_back(found);
    // Header-only mode is inherited: a .rc file included from a .h also gives only its directives.
    DoFile(found, ss.str(), headerOnly || IsHeader(found));
    --includeDepth_;
  } else if (name == "pragma") {
    std::string p = rest;
    if (p.compare(0, 9, "code_page") == 0) {
      size_t a = p.find('('), b = p.find(')');
      if (a == std::string::npos || b == std::string::npos || b < a)
        throw Error(file, lineNo, "malformed #pragma code_page");
      std::string v = Trim(p.substr(a + 1, b - a - 1));
      if (strcasecmp(v.c_str(), "DEFAULT") == 0) {
        codePage_ = options_.defaultCodePage;
      } else if (v == "936" || v == "65001") {
        codePage_ = std::stoi(v);
      } else {
        throw Error(file, lineNo, "unsupported code page " + v + " (936 or 65001)");
      }
    } else if (p == "once") {
      // Keyed by the path the file was opened under, which is the same string Resolve returns for
      // a later #include that finds it the same way.
      onceFiles_.insert(file);
    }
  } else if (name == "error") {
    throw Error(file, lineNo, "#error " + rest);
  } else if (name == "line" || name.empty()) {
  } else {
    (void)headerOnly;
    throw Error(file, lineNo, "unknown directive #" + name);
  }
}

bool Preprocessor::EvalIf(const std::string& rest, const std::string& file, int lineNo) {
  std::vector<Token> raw = Lex(rest, file, lineNo);
  // "defined X" and "defined(X)" are answered before expansion.
  std::vector<Token> resolved;
  // This has to precede Expand: with "#define A 5", "defined(A)" would otherwise turn into
  // "defined(5)" and the name would be lost. Each test becomes a number token, 1 or 0.
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i].kind == Tok::Ident && raw[i].text == "defined") {
      size_t j = i + 1;
      bool paren = j < raw.size() && raw[j].kind == Tok::Punct && raw[j].text == "(";
      if (paren) ++j;
      if (j >= raw.size() || raw[j].kind != Tok::Ident) throw Error(file, lineNo, "defined without a name");
      Token t = raw[j];
      t.kind = Tok::Number;
      t.number = macros_.count(raw[j].text) ? 1 : 0;
      if (paren) {
        ++j;
        if (j >= raw.size() || raw[j].text != ")") throw Error(file, lineNo, "expected ')' after defined(");
      }
      resolved.push_back(t);
      i = j;
    } else {
      resolved.push_back(raw[i]);
    }
  }
  std::vector<Token> expanded;
  std::set<std::string> active;
  Expand(resolved, expanded, active, 0);
  if (expanded.empty()) throw Error(file, lineNo, "#if without an expression");
  size_t pos = 0;
  Value v = ParseExpression(expanded, pos, true);
  // The expression must use up all the tokens, so leftovers as in "#if 1 2" are an error rather
  // than ignored.
  if (pos != expanded.size()) throw Error(file, lineNo, "unexpected text after the #if expression");
  return v.v != 0;
}

void Preprocessor::Expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& active,
                          int depth) {
  for (const Token& t : in) {
    if (t.kind == Tok::Ident && depth < 64) {
      auto it = macros_.find(t.text);
      // The set holds the names being expanded, so a macro that leads back to itself stops there:
      // with A defined as B and B as A, a use of A gives the plain identifier A. Function-like
      // macros pass through unchanged.
      if (it != macros_.end() && !it->second.function && !active.count(t.text)) {
        active.insert(t.text);
        // A copy, because the positions are rewritten for this use while the stored macro must
        // stay as it is. The code page is not rewritten: a string in the body keeps the one in
        // force where it was defined.
        std::vector<Token> body = it->second.body;
        // The expansion takes the place of the name in the script.
        for (auto& b : body) {
          b.file = t.file;
          b.line = t.line;
          b.lineId = t.lineId;
          b.col = t.col;
          b.lineText = t.lineText;
        }
        Expand(body, out, active, depth + 1);
        // The name is free again once its body is done, so a second use on the same line is
        // expanded too.
        active.erase(t.text);
        continue;
      }
    }
    out.push_back(t);
  }
}

std::vector<Token> Preprocessor::Lex(const std::string& line, const std::string& file, int lineNo, size_t startCol) {
  std::vector<Token> toks;
  auto text = std::make_shared<const std::string>(line);
  // All tokens of one call share this id, and each call takes a new one. Together with col, the
  // byte offset, and lineText it ties a token to its source line.
  int lineId = nextLineId_++;
  size_t i = startCol;
  auto make = [&](Tok kind, size_t col) {
    Token t;
    t.kind = kind;
    t.file = file;
    t.line = lineNo;
    t.lineId = lineId;
    t.col = col;
    t.lineText = text;
    t.codePage = codePage_;
    return t;
  };
  while (i < line.size()) {
    unsigned char c = (unsigned char)line[i];
    if (isspace(c)) {
      ++i;
      continue;
    }
    size_t col = i;
    bool wide = (c == 'L' || c == 'l') && i + 1 < line.size() && line[i + 1] == '"';
    if (c == '"' || wide) {
      if (wide) ++i;
      ++i;
      Token t = make(wide ? Tok::WString : Tok::String, col);
      // Text of a wide string gathers here as bytes and is converted in whole runs, since one
      // character can take several bytes. A narrow string keeps its bytes unconverted in text.
      std::string run;  // literal bytes not yet converted (wide strings)
      auto flush = [&]() {
        if (!wide || run.empty()) return;
        std::u16string u;
        if (!ToUtf16(run, codePage_, u))
          throw Error(file, lineNo, "string is not valid in code page " + std::to_string(codePage_));
        t.wide += u;
        run.clear();
      };
      auto addUnit = [&](uint32_t v) {
        if (wide) {
          // The bytes before an escape must be converted first to keep the order: L"ab\x4E2D"
          // flushes "ab" and then adds the single unit 0x4E2D, which is not run through the code
          // page.
          flush();
          t.wide.push_back((char16_t)v);
        } else {
          t.text.push_back((char)(v & 0xFF));
        }
      };
      bool closed = false;
      while (i < line.size()) {
        unsigned char d = (unsigned char)line[i];
        if (IsLeadByte(d, codePage_) && i + 1 < line.size()) {
          (wide ? run : t.text).append(line, i, 2);
          i += 2;
          continue;
        }
        if (d == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {  // "" is a quote
            (wide ? run : t.text) += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        if (d == '\\' && i + 1 < line.size()) {
          char e = line[i + 1];
          i += 2;
          switch (e) {
            case 'n': addUnit('\n'); break;
            case 't': addUnit('\t'); break;
            case 'r': addUnit('\r'); break;
            case 'a': addUnit('\a'); break;
            case 'b': addUnit('\b'); break;
            case 'f': addUnit('\f'); break;
            case 'v': addUnit('\v'); break;
            case '\\': addUnit('\\'); break;
            case '"': addUnit('"'); break;
            case '\'': addUnit('\''); break;
            case 'x':
            case 'X': {
              uint32_t v = 0;
              int n = 0;
              while (i < line.size() && n < (wide ? 4 : 2) && HexDigit(line[i]) >= 0) v = v * 16 + HexDigit(line[i++]), ++n;
              if (n > 0) {
                addUnit(v);
              } else {
                (wide ? run : t.text) += '\\';
                (wide ? run : t.text) += e;
              }
              break;
            }
            default:
              if (e >= '0' && e <= '7') {
                uint32_t v = (uint32_t)(e - '0');
                int n = 1;
                while (i < line.size() && n < (wide ? 7 : 3) && line[i] >= '0' && line[i] <= '7')
                  v = v * 8 + (uint32_t)(line[i++] - '0'), ++n;
                addUnit(v);
              } else {
                // Unknown escapes keep the backslash, as the platform's
                // compiler does (file names like "res\x.bmp" stay intact).
                (wide ? run : t.text) += '\\';
                (wide ? run : t.text) += e;
              }
          }
          continue;
        }
        (wide ? run : t.text) += (char)d;
        ++i;
      }
      if (!closed) throw Error(file, lineNo, "unterminated string");
      flush();
      toks.push_back(std::move(t));
      continue;
    }
    if (isdigit(c)) {
      Token t = make(Tok::Number, col);
      // A leading zero does not mean octal: "010" is 10. The sum runs in 64 bits and only the low
      // 32 are kept, so 4294967297 becomes 1. A minus sign is a separate punctuation token.
      uint64_t v = 0;
      if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
        i += 2;
        while (i < line.size() && HexDigit(line[i]) >= 0) v = v * 16 + (uint64_t)HexDigit(line[i++]);
      } else {
        while (i < line.size() && isdigit((unsigned char)line[i])) v = v * 10 + (uint64_t)(line[i++] - '0');
      }
      while (i < line.size() && strchr("uUlL", line[i])) {
        if (line[i] == 'l' || line[i] == 'L') t.isLong = true;
        ++i;
      }
      // A letter or underscore right after the number is refused, so "12abc" is an error and not
      // the two tokens 12 and abc.
      if (i < line.size() && (isalnum((unsigned char)line[i]) || line[i] == '_'))
        throw Error(file, lineNo, "malformed number '" + line.substr(col, i + 1 - col) + "'");
      t.number = (uint32_t)v;
      t.text = line.substr(col, i - col);
      toks.push_back(std::move(t));
      continue;
    }
    if (isalpha(c) || c == '_') {
      Token t = make(Tok::Ident, col);
      while (i < line.size() && (isalnum((unsigned char)line[i]) || line[i] == '_')) ++i;
      t.text = line.substr(col, i - col);
      toks.push_back(std::move(t));
      continue;
    }
    static const char* const kTwo[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
    Token t = make(Tok::Punct, col);
    // Starts as the single character and grows if a two-character operator or a double-byte
    // character begins here, so ">=" is one token. No character is refused at this stage; whatever
    // fits nothing above becomes punctuation.
    t.text = std::string(1, (char)c);
    for (const char* two : kTwo)
      if (line.compare(i, 2, two) == 0) t.text = two;
    if (IsLeadByte(c, codePage_) && i + 1 < line.size()) t.text = line.substr(i, 2);
    i += t.text.size();
    toks.push_back(std::move(t));
  }
  return toks;
}

}  // namespace rc
