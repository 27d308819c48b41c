// The resource compiler: turns a resource script into the standard .res
// layout (and optionally a C++ source that embeds it in the program). Runs on
// the build host with nothing but the C++ library and iconv.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct Options {
  std::vector<std::string> includeDirs;
  std::vector<std::pair<std::string, std::string>> defines;  // -D NAME[=value]
  // Code page of script text until a #pragma code_page says otherwise (the
  // pinned system's ANSI code page); a UTF-8 byte-order mark means 65001.
  int defaultCodePage = 936;
};

// A script error: where and what, printed as "file(line): error: message".
class Error : public std::runtime_error {
 public:
  Error(std::string file, int line, const std::string& message)
      : std::runtime_error(file + "(" + std::to_string(line) + "): error: " + message),
        file_(std::move(file)),
        line_(line) {}
  const std::string& File() const { return file_; }
  int Line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

struct Result {
  std::vector<uint8_t> res;           // the .res image
  std::vector<std::string> depends;   // every file read, script first
};

// Compiles a script file. Throws rc::Error.
Result CompileFile(const std::string& path, const Options& options);
// Compiles script text as if read from `path` (relative names resolve
// against its folder).
Result CompileText(const std::string& text, const std::string& path, const Options& options);

// A C++ source whose static initialiser registers the bytes as the
// program's resources.
std::string EmbedAsCpp(const std::vector<uint8_t>& res, const std::string& scriptName);

}  // namespace rc
