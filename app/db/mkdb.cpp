// Build tool: makes an encrypted database file from a schema script.
//   tams_mkdb <script.jet.sql> <output file>
// The file is written beside the output and renamed into place only when
// every statement ran, so a failed build never leaves a half-made template.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/db/jet_script.h"
#include "app/db_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tams_mkdb <script> <output>\n");
    return 2;
  }
  std::string script = argv[1];
  std::string output = argv[2];
  std::string temp = output + ".tmp";
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  std::string error;
  if (!tams::dbscript::CreateFromScript(script, temp, kDbPassword, &error)) {
    std::fprintf(stderr, "tams_mkdb: %s: %s\n", script.c_str(), error.c_str());
    std::filesystem::remove(temp, ec);
    return 1;
  }
  // The lock file every connection takes is of no use beside the template.
  std::filesystem::remove(temp + ".lock", ec);
  std::filesystem::rename(temp, output, ec);
  if (ec) {
    std::fprintf(stderr, "tams_mkdb: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
    std::filesystem::remove(temp, ec);
    return 1;
  }
  return 0;
}
