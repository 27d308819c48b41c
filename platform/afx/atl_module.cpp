// The module object and its registry-script runner. A script is parsed
// whole before anything is written, so a broken script leaves the registry
// as it was.
#include "platform/afx/atl_module.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/base/crt.h"
#include "platform/kernel/interlocked.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/registry.h"
#include "platform/resources/resources.h"

namespace platform::atl {
namespace {

// None is the plain case: the key is created or opened when registering and removed with its tree
// when unregistering. Delete has no separate branch in Unregister, so such a key is removed there
// too.
enum class Modifier { None, NoRemove, ForceRemove, Delete };

struct Value {
  // ParseValue stores the letter in lower case, so SetValue can switch on it directly.
  char type = 's';       // s, d, b or m
  std::string text;      // after replacements
};

// One statement of a script block. The parser fills in value whenever isVal is set, which lets
// Register dereference it unchecked; only keys have children or a modifier.
struct Node {
  bool isVal = false;    // "val name = ..." inside a key
  Modifier modifier = Modifier::None;
  std::string name;
  std::optional<Value> value;  // the default value of a key, or the named value
  std::vector<Node> children;
};

struct Root {
  HKEY hkey;
  std::vector<Node> keys;
};

bool EqualsNoCase(const std::string& a, const char* b) {
  return _stricmp(a.c_str(), b) == 0;
}

// Splits the script into tokens: braces, '=', quoted texts (with their
// quotes dropped, '' folded) and bare words.
class Lexer {
 public:
  // Keeps a reference, not a copy, so the script must outlive the lexer.
  explicit Lexer(const std::string& s) : s_(s) {}
  struct Token {
    enum Kind { End, Open, Close, Equals, Word, Quoted, Bad } kind;
    std::string text;
  };
  // Each call moves pos_ past one token. At the end of the script it keeps returning End, so
  // callers may ask again. Zero bytes count as blanks, which lets a script end in zero padding.
  Token Next() {
    while (pos_ < s_.size() && (std::isspace(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '\0')) ++pos_;
    if (pos_ >= s_.size()) return {Token::End, {}};
    char c = s_[pos_];
    if (c == '{') return ++pos_, Token{Token::Open, "{"};
    if (c == '}') return ++pos_, Token{Token::Close, "}"};
    if (c == '=') return ++pos_, Token{Token::Equals, "="};
    // Braces, '=' and blanks lose their meaning inside quotes. 'it''s' is read as the one text
    // it's; a quote still open at the end of the script gives Bad, which the parser refuses
    // wherever it turns up.
    if (c == '\'') {
      std::string out;
      ++pos_;
      for (;;) {
        if (pos_ >= s_.size()) return {Token::Bad, {}};
        if (s_[pos_] == '\'') {
          if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
            out += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          return {Token::Quoted, out};
        }
        out += s_[pos_++];
      }
    }
    // The character here is not a blank, brace, '=' or quote, so the word has at least one
    // character and the lexer moves on. A word needs no blank after it: AppID{ gives AppID, then
    // the open brace.
    std::string out;
    while (pos_ < s_.size()) {
      char d = s_[pos_];
      if (std::isspace(static_cast<unsigned char>(d)) || d == '{' || d == '}' || d == '=' || d == '\'' || d == '\0')
        break;
      out += d;
      ++pos_;
    }
    return {Token::Word, out};
  }
  // The position is the lexer's only changing state, so putting it back undoes the read
  // completely.
  Token Peek() {
    size_t save = pos_;
    Token t = Next();
    pos_ = save;
    return t;
  }

 private:
  const std::string& s_;
  size_t pos_ = 0;
};

// Recursive descent over the lexer's tokens, building Root and Node trees without touching the
// registry. Both constructor arguments are held by reference and must live until Parse returns.
class Parser {
 public:
  Parser(const std::string& script, const std::vector<std::pair<std::string, std::string>>& repl)
      : lex_(script), repl_(repl) {}

  // Succeeds only if the script ends between root blocks. On failure, out may already hold the
  // roots read before the error, so the caller must discard it.
  bool Parse(std::vector<Root>* out) {
    for (;;) {
      auto t = lex_.Next();
      if (t.kind == Lexer::Token::End) return true;
      if (t.kind != Lexer::Token::Word) return false;
      HKEY root = RootOf(t.text);
      if (!root) return false;
      if (lex_.Next().kind != Lexer::Token::Open) return false;
      Root r{root, {}};
      if (!ParseBody(&r.keys, false)) return false;
      out->push_back(std::move(r));
    }
  }

 private:
  static HKEY RootOf(const std::string& w) {
    if (EqualsNoCase(w, "HKCR") || EqualsNoCase(w, "HKEY_CLASSES_ROOT")) return HKEY_CLASSES_ROOT;
    if (EqualsNoCase(w, "HKCU") || EqualsNoCase(w, "HKEY_CURRENT_USER")) return HKEY_CURRENT_USER;
    if (EqualsNoCase(w, "HKLM") || EqualsNoCase(w, "HKEY_LOCAL_MACHINE")) return HKEY_LOCAL_MACHINE;
    if (EqualsNoCase(w, "HKU") || EqualsNoCase(w, "HKEY_USERS")) return HKEY_USERS;
    if (EqualsNoCase(w, "HKCC") || EqualsNoCase(w, "HKEY_CURRENT_CONFIG")) return HKEY_CURRENT_CONFIG;
    return nullptr;
  }

  // Reads statements up to the closing brace of the block just opened.
  bool ParseBody(std::vector<Node>* out, bool valuesAllowed) {
    // Running out of script inside a block yields End, which is neither Close nor a name, so an
    // unclosed brace fails the whole parse.
    for (;;) {
      auto t = lex_.Next();
      if (t.kind == Lexer::Token::Close) return true;
      if (t.kind != Lexer::Token::Word && t.kind != Lexer::Token::Quoted) return false;
      Node n;
      // Only the bare word is a keyword; a quoted 'val' names a key. The same holds for the
      // modifiers below.
      if (t.kind == Lexer::Token::Word && EqualsNoCase(t.text, "val")) {
        // Parse passes false for the block of a root, so named values cannot sit directly under
        // HKCR and its like; nested blocks pass true.
        if (!valuesAllowed) return false;
        auto name = lex_.Next();
        if (name.kind != Lexer::Token::Word && name.kind != Lexer::Token::Quoted) return false;
        n.isVal = true;
        if (!Replace(name.text, &n.name)) return false;
        if (lex_.Next().kind != Lexer::Token::Equals) return false;
        Value v;
        if (!ParseValue(&v)) return false;
        n.value = v;
        out->push_back(std::move(n));
        continue;
      }
      if (t.kind == Lexer::Token::Word) {
        if (EqualsNoCase(t.text, "NoRemove")) n.modifier = Modifier::NoRemove;
        else if (EqualsNoCase(t.text, "ForceRemove")) n.modifier = Modifier::ForceRemove;
        else if (EqualsNoCase(t.text, "Delete")) n.modifier = Modifier::Delete;
        if (n.modifier != Modifier::None) {
          // The token after a modifier is always taken as the key's name, so NoRemove val means a
          // key called val.
          t = lex_.Next();
          if (t.kind != Lexer::Token::Word && t.kind != Lexer::Token::Quoted) return false;
        }
      }
      // Replacements can leave a name empty, so the check comes after them. No empty key name can
      // then reach the calls that create keys or delete trees.
      if (!Replace(t.text, &n.name) || n.name.empty()) return false;
      // The value, if there is one, must come before the block. An '=' after the closing brace
      // would be read as the next statement and fail.
      if (lex_.Peek().kind == Lexer::Token::Equals) {
        lex_.Next();
        Value v;
        if (!ParseValue(&v)) return false;
        n.value = v;
      }
      if (lex_.Peek().kind == Lexer::Token::Open) {
        lex_.Next();
        if (!ParseBody(&n.children, true)) return false;
      }
      out->push_back(std::move(n));
    }
  }

  bool ParseValue(Value* v) {
    auto type = lex_.Next();
    // The type must be a single bare letter, in either case; a quoted 's' is refused.
    if (type.kind != Lexer::Token::Word || type.text.size() != 1) return false;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(type.text[0])));
    if (c != 's' && c != 'd' && c != 'b' && c != 'm') return false;
    auto data = lex_.Next();
    if (data.kind != Lexer::Token::Quoted && data.kind != Lexer::Token::Word) return false;
    v->type = c;
    return Replace(data.text, &v->text);
  }

  // %NAME% replacements; %% is one percent sign. An unknown name fails.
  bool Replace(const std::string& in, std::string* out) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
      if (in[i] != '%') {
        *out += in[i];
        continue;
      }
      // Each percent sign is paired with the next one. In a%X%b, i is 1 and end is 3, so the key
      // is X and the scan resumes at b. A sign without a partner fails.
      size_t end = in.find('%', i + 1);
      if (end == std::string::npos) return false;
      std::string key = in.substr(i + 1, end - i - 1);
      i = end;
      if (key.empty()) {
        *out += '%';
        continue;
      }
      bool found = false;
      for (auto& [k, v] : repl_)
        if (EqualsNoCase(k, key.c_str())) {
          *out += v;
          found = true;
          break;
        }
      // Tried only after the caller's list, so an entry named MODULE there wins. The null module
      // handle asks for the path of the running program, not of m_hInst.
      if (!found && EqualsNoCase(key, "MODULE")) {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        *out += path;
        found = true;
      }
      if (!found) return false;
    }
    return true;
  }

  Lexer lex_;
  const std::vector<std::pair<std::string, std::string>>& repl_;
};

HRESULT FromStatus(LSTATUS s) { return s == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(s)); }

// Two digits make one byte, in either case: 0aFF gives 10 and 255. An odd length or any other
// character fails, and empty text gives no bytes. On failure, out may hold the bytes converted so
// far.
bool HexBytes(const std::string& text, std::vector<BYTE>* out) {
  if (text.size() % 2) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    int hi = hex(text[i]), lo = hex(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<BYTE>(hi * 16 + lo));
  }
  return true;
}

HRESULT SetValue(HKEY key, const char* name, const Value& v) {
  switch (v.type) {
    case 'd': {
      // Base 0 lets the prefix choose the number system: 16 and 0x10 both give 16, while 010 is
      // octal and gives 8. Text that does not start with a number gives 0.
      DWORD n = static_cast<DWORD>(std::strtoul(v.text.c_str(), nullptr, 0));
      return FromStatus(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n));
    }
    case 'b': {
      std::vector<BYTE> bytes;
      if (!HexBytes(v.text, &bytes)) return E_FAIL;
      return FromStatus(RegSetValueExA(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())));
    }
    case 'm': {
      // Texts separated by the two characters "\0", ending in two zeros.
      std::string multi;
      size_t start = 0;
      for (;;) {
        // For the four characters a\0b the separator is found at 1 and the next text starts at 3.
        // The result is a, zero, b, zero and the closing zero, five bytes in all.
        size_t sep = v.text.find("\\0", start);
        multi += v.text.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
        multi += '\0';
        if (sep == std::string::npos) break;
        start = sep + 2;
      }
      multi += '\0';
      return FromStatus(RegSetValueExA(key, name, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi.data()),
                                       static_cast<DWORD>(multi.size())));
    }
    default:
      // The stored size counts the ending zero, so abc is written as four bytes.
      return FromStatus(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.text.c_str()),
                                       static_cast<DWORD>(v.text.size() + 1)));
  }
}

// Walks the tree depth first, writing a key's default value before its children. The first failing
// write ends the walk, and its error passes up through every level.
HRESULT Register(HKEY parent, const std::vector<Node>& nodes) {
  for (const Node& n : nodes) {
    if (n.isVal) {
      HRESULT hr = SetValue(parent, n.name.c_str(), *n.value);
      if (FAILED(hr)) return hr;
      continue;
    }
    if (n.modifier == Modifier::Delete) {
      // The result is ignored because the key may well not exist. The value and children the
      // script gives such a key are not used.
      RegDeleteTreeA(parent, n.name.c_str());
      continue;
    }
    if (n.modifier == Modifier::ForceRemove) RegDeleteTreeA(parent, n.name.c_str());
    HKEY key = nullptr;
    // Opens the key if it already exists, so without ForceRemove the values and subkeys the script
    // does not name are kept.
    LSTATUS s = RegCreateKeyExA(parent, n.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr);
    if (s != ERROR_SUCCESS) return FromStatus(s);
    HRESULT hr = S_OK;
    if (n.value) hr = SetValue(key, nullptr, *n.value);
    if (SUCCEEDED(hr)) hr = Register(key, n.children);
    // Closed before hr is checked, so a failure further down does not leak the handle.
    RegCloseKey(key);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Removing: a key without NoRemove goes with its whole tree; inside a
// NoRemove key only what the script names goes. What is missing already
// is not an error.
HRESULT Unregister(HKEY parent, const std::vector<Node>& nodes) {
  for (const Node& n : nodes) {
    if (n.isVal) {
      RegDeleteValueA(parent, n.name.c_str());
      continue;
    }
    // Keys shared with other programs depend on this test: without NoRemove on AppID in the
    // header's example, unregistering would delete everything under HKCR\AppID.
    if (n.modifier != Modifier::NoRemove) {
      LSTATUS s = RegDeleteTreeA(parent, n.name.c_str());
      if (s != ERROR_SUCCESS && s != ERROR_FILE_NOT_FOUND) return FromStatus(s);
      continue;
    }
    HKEY key = nullptr;
    // A key that cannot be opened is skipped and the walk goes on with its siblings. The default
    // value of a NoRemove key is left in place.
    if (RegOpenKeyExA(parent, n.name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) continue;
    HRESULT hr = Unregister(key, n.children);
    RegCloseKey(key);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

HRESULT RunRegistryScript(const std::string& script, bool registering,
                          const std::vector<std::pair<std::string, std::string>>& replacements) {
  std::vector<Root> roots;
  if (!Parser(script, replacements).Parse(&roots)) return E_FAIL;
  for (const Root& r : roots) {
    // The root handles are predefined keys, so they are not closed. The first root that fails ends
    // the run, and the roots after it are not touched.
    HRESULT hr = registering ? Register(r.hkey, r.keys) : Unregister(r.hkey, r.keys);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace platform::atl

namespace ATL {

// The map is kept by pointer and later written to, so it must stay valid and writable until Term.
// A null plibid leaves m_libid unchanged.
HRESULT CComModule::Init(_ATL_OBJMAP_ENTRY* p, HINSTANCE h, const GUID* plibid) {
  m_pObjMap = p;
  m_hInst = m_hInstResource = m_hInstTypeLib = h;
  if (plibid) m_libid = *plibid;
  m_nLockCnt = 0;
  return S_OK;
}

void CComModule::Term() {
  // Must come before the map is cleared: RevokeClassObjects does nothing without a map, and the
  // class objects would stay registered with their references held.
  RevokeClassObjects();
  m_pObjMap = nullptr;
}

HRESULT CComModule::RegisterClassObjects(DWORD dwClsContext, DWORD dwFlags) {
  if (!m_pObjMap) return S_OK;
  for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e->pclsid; ++e) {
    // Entries that already have a class object are skipped, so a second call does not register
    // them twice.
    if (!e->pfnGetClassObject || e->pCF) continue;
    IUnknown* cf = nullptr;
    HRESULT hr = e->pfnGetClassObject(IID_IUnknown, reinterpret_cast<LPVOID*>(&cf));
    if (FAILED(hr)) return hr;
    hr = CoRegisterClassObject(*e->pclsid, cf, dwClsContext, dwFlags, &e->dwRegister);
    if (FAILED(hr)) {
      cf->Release();
      return hr;
    }
    // Set only after registration succeeds, so a non-null pCF means that dwRegister is valid and
    // that the map owns one reference. RevokeClassObjects relies on both.
    e->pCF = cf;
  }
  return S_OK;
}

HRESULT CComModule::RevokeClassObjects() {
  if (!m_pObjMap) return S_OK;
  HRESULT result = S_OK;
  for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e->pclsid; ++e) {
    if (!e->pCF) continue;
    HRESULT hr = CoRevokeClassObject(e->dwRegister);
    // One failure does not stop the loop; the other entries are still revoked and released, and
    // the last error is returned. Clearing pCF makes a repeated call harmless and allows
    // registering again.
    if (FAILED(hr)) result = hr;
    e->pCF->Release();
    e->pCF = nullptr;
    e->dwRegister = 0;
  }
  return result;
}

HRESULT CComModule::UpdateRegistryFromResource(UINT nResID, BOOL bRegister, _ATL_REGMAP_ENTRY* pMapEntries) {
  return UpdateRegistryFromResource(MAKEINTRESOURCEA(nResID), bRegister, pMapEntries);
}

HRESULT CComModule::UpdateRegistryFromResource(LPCSTR lpszRes, BOOL bRegister, _ATL_REGMAP_ENTRY* pMapEntries) {
  HRSRC res = FindResourceA(m_hInstResource, lpszRes, "REGISTRY");
  if (!res) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
  HGLOBAL data = LoadResource(m_hInstResource, res);
  const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
  if (!bytes) return E_FAIL;
  // The length comes from the resource, since its text need not end in a zero.
  std::string script(bytes, SizeofResource(m_hInstResource, res));
  std::vector<std::pair<std::string, std::string>> repl;
  for (_ATL_REGMAP_ENTRY* e = pMapEntries; e && e->szKey; ++e) repl.emplace_back(e->szKey, e->szData ? e->szData : "");
  return platform::atl::RunRegistryScript(script, bRegister != FALSE, repl);
}

HRESULT CComModule::RegisterServer(BOOL, const CLSID* pCLSID) {
  if (!m_pObjMap) return S_OK;
  for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e->pclsid; ++e) {
    // A class id that matches no entry is not an error; the loop ends and S_OK is returned.
    if (pCLSID && !IsEqualGUID(*pCLSID, *e->pclsid)) continue;
    if (!e->pfnUpdateRegistry) continue;
    HRESULT hr = e->pfnUpdateRegistry(TRUE);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT CComModule::UnregisterServer(BOOL, const CLSID* pCLSID) {
  if (!m_pObjMap) return S_OK;
  for (_ATL_OBJMAP_ENTRY* e = m_pObjMap; e->pclsid; ++e) {
    if (pCLSID && !IsEqualGUID(*pCLSID, *e->pclsid)) continue;
    // The result is dropped, unlike in RegisterServer, so that one class that fails does not keep
    // the rest registered.
    if (e->pfnUpdateRegistry) e->pfnUpdateRegistry(FALSE);
  }
  return S_OK;
}

// Both return the new count, so the caller that gets 0 from Unlock released the last lock. The
// module itself takes no action at zero.
LONG CComModule::Lock() { return InterlockedIncrement(&m_nLockCnt); }
LONG CComModule::Unlock() { return InterlockedDecrement(&m_nLockCnt); }

}  // namespace ATL
