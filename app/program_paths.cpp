#include "app/program_paths.h"

#include <mutex>
#include <string>

#include "platform/base/mbcs.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/paths.h"

namespace {

std::mutex& OverrideLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
CString& Override() {
  static CString* s = new CString;
  return *s;
}

}  // namespace

CString ProgramFolder() {
  {
    std::lock_guard<std::mutex> g(OverrideLock());
    if (!Override().IsEmpty()) return Override();
  }
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  // The last backslash that is a character of its own, not the second byte
  // of a double-byte character.
  const unsigned char* last = _mbsrchr(reinterpret_cast<const unsigned char*>(path), '\\');
  return last && last != reinterpret_cast<const unsigned char*>(path)
             ? CString(path, static_cast<int>(last - reinterpret_cast<const unsigned char*>(path)))
             : CString();
}

CString ProgramPath(const char* relative) {
  CString out = ProgramFolder();
  out += '\\';
  out += relative;
  return out;
}

void SetProgramFolderForTesting(const char* folder) {
  std::lock_guard<std::mutex> g(OverrideLock());
  std::string text = folder ? folder : "";
  // A Linux path (UTF-8) is taken into the program's Windows form.
  if (!text.empty() && text[0] == '/') text = platform::WindowsPath(text);
  Override() = text.c_str();
  while (Override().GetLength() > 1 && Override().Right(1) == "\\") Override().Delete(Override().GetLength() - 1);
}
