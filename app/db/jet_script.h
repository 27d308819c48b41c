// Runs a schema script in the application's SQL dialect through the storage
// engine: the build makes the template database with it, and tests build
// their own databases from the same scripts. Scripts are UTF-8; statements
// end with ';', and "--" starts a comment that runs to the end of the line.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/data/database.h"

namespace tams::dbscript {

// The statements of a script, without comments, trimmed, empty ones dropped.
// Quotes ('...', "...") and bracketed names ([...]) may hold ';' and "--".
inline std::vector<std::string> SplitStatements(std::string_view script) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    size_t b = cur.find_first_not_of(" \t\r\n");
    size_t e = cur.find_last_not_of(" \t\r\n");
    if (b != std::string::npos) out.push_back(cur.substr(b, e - b + 1));
    cur.clear();
  };
  char quote = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (quote) {
      cur += c;
      if (c == quote) quote = 0;  // a doubled quote closes and reopens: same text
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      cur += c;
    } else if (c == '[') {
      quote = ']';
      cur += c;
    } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      while (i < script.size() && script[i] != '\n') ++i;
      cur += '\n';
    } else if (c == ';') {
      flush();
    } else {
      cur += c;
    }
  }
  flush();
  return out;
}

// Runs every statement of a UTF-8 script; on failure `error` tells which
// statement and why (UTF-8).
inline bool RunScript(platform::data::Database& db, std::string_view utf8Script, std::string* error) {
  auto statements = SplitStatements(utf8Script);
  for (size_t i = 0; i < statements.size(); ++i) {
    platform::data::DbError err;
    if (!db.Execute(platform::Utf8ToGbk(statements[i]), nullptr, &err)) {
      if (error)
        *error = "statement " + std::to_string(i + 1) + " failed: " +
                 platform::GbkToUtf8(err.description) + "\n  " + statements[i];
      return false;
    }
  }
  return true;
}

inline bool ReadTextFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *text = ss.str();
  return true;
}

// Creates the encrypted database `file` (a new file) from the script file.
inline bool CreateFromScript(const std::string& scriptPath, const std::string& file,
                             std::string_view password, std::string* error) {
  std::string script;
  if (!ReadTextFile(scriptPath, &script)) {
    if (error) *error = "cannot read " + scriptPath;
    return false;
  }
  platform::data::DbError err;
  std::string gbkFile = platform::Utf8ToGbk(file);
  if (!platform::data::Database::Create(gbkFile, password, &err)) {
    if (error) *error = "cannot create " + file + ": " + platform::GbkToUtf8(err.description);
    return false;
  }
  auto db = platform::data::Database::Open(gbkFile, password, &err);
  if (!db) {
    if (error) *error = "cannot open " + file + ": " + platform::GbkToUtf8(err.description);
    return false;
  }
  return RunScript(*db, script, error);
}

}  // namespace tams::dbscript
