// The preprocessor subset resource scripts use: comments, #define/#undef of
// object-like macros, #include (a ".h" header contributes only its
// directives), #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma code_page.
// Its output is the script's token stream with macros expanded.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/resources/rc/rc.h"
#include "platform/resources/rc/tokens.h"

namespace rc {

// Adds #define lines that every script sees before its own text, as the
// platform's headers would provide them (window styles, virtual keys...).
// Safe from static initialisers; returns true so it can initialise a static.
bool RegisterBuiltinDefines(const char* text);

class Preprocessor {
 public:
  explicit Preprocessor(const Options& options);

  // `text` null: read the file. Throws rc::Error.
  std::vector<Token> Run(const std::string& path, const std::string* text);

  const std::vector<std::string>& Depends() const { return depends_; }

  // Resolves a file named in the script (backslashes allowed) against the
  // including file's folder, the include folders and the current folder,
  // matching names without regard to case. Empty when not found.
  std::string Resolve(const std::string& name, const std::string& fromFile, bool angled) const;
  void AddDepend(const std::string& path) { depends_.push_back(path); }

 private:
  struct Macro {
    std::vector<Token> body;
    bool function = false;  // recorded, never expanded
  };
  struct Cond {
    bool active;       // this branch is being read
    bool taken;        // some branch of this #if was taken
    bool parentActive;
    bool seenElse;
  };

  void DoFile(const std::string& path, const std::string& text, bool headerOnly);
  void Directive(const std::string& line, const std::string& file, int lineNo, bool headerOnly);
  std::vector<Token> Lex(const std::string& line, const std::string& file, int lineNo, size_t startCol = 0);
  void Expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& active, int depth);
  bool Active() const { return conds_.empty() || conds_.back().active; }
  bool EvalIf(const std::string& rest, const std::string& file, int lineNo);

  Options options_;
  std::map<std::string, Macro> macros_;
  std::vector<Cond> conds_;
  std::vector<Token> out_;
  std::vector<std::string> depends_;
  std::set<std::string> onceFiles_;
  int codePage_ = 936;
  int nextLineId_ = 1;
  int includeDepth_ = 0;
};

}  // namespace rc
