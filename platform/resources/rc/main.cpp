// tams_rc [-I dir]... [-D NAME[=value]]... [-c codepage] [-o out.res]
//         [--cpp out.cpp] [--depfile out.d] script.rc
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/resources/rc/rc.h"

namespace {

int Usage() {
  std::cerr << "usage: tams_rc [-I dir]... [-D NAME[=value]]... [-c 936|65001] [-o out.res] [--cpp out.cpp]\n"
               "               [--depfile out.d] script.rc\n";
  return 2;
}

// Written to a temporary name and renamed, so a failed run never leaves a
// half-written output that the build would take as up to date.
bool WriteFile(const std::string& path, const void* data, size_t size) {
  std::string tmp = path + ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the file is renamed.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), (std::streamsize)size);
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::string DepEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  rc::Options options;
  std::string script, resOut, cppOut, depOut;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the text joined to the option after skip characters, or else the next argument, moving
    // i past it: "-Iinc" and "-I inc" both give "inc". With nothing left it gives an empty string.
    auto value = [&](size_t skip) -> std::string {
      if (a.size() > skip) return a.substr(skip);
      if (i + 1 < argc) return argv[++i];
      return "";
    };
    if (a.rfind("-I", 0) == 0) {
      options.includeDirs.push_back(value(2));
    } else if (a.rfind("-D", 0) == 0) {
      std::string d = value(2);
      size_t eq = d.find('=');
      // Splits at the first '=', so A=b=c defines A as "b=c"; a name without '=' gets an empty
      // value.
      options.defines.emplace_back(d.substr(0, eq), eq == std::string::npos ? "" : d.substr(eq + 1));
    } else if (a == "-c") {
      options.defaultCodePage = std::atoi(value(2).c_str());
      // atoi gives 0 for text that is not a number, so that ends in the usage message too.
      if (options.defaultCodePage != 936 && options.defaultCodePage != 65001) return Usage();
    } else if (a == "-o") {
      resOut = value(2);
    } else if (a == "--cpp") {
      cppOut = value(5);
    } else if (a == "--depfile") {
      depOut = value(9);
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      if (!script.empty()) return Usage();
      script = a;
    }
  }
  if (script.empty() || (resOut.empty() && cppOut.empty())) return Usage();
  try {
    // The whole script is compiled before anything is written, so an error in it leaves earlier
    // outputs untouched.
    rc::Result r = rc::CompileFile(script, options);
    if (!resOut.empty() && !WriteFile(resOut, r.res.data(), r.res.size())) {
      std::cerr << resOut << ": error: cannot write\n";
      return 1;
    }
    if (!cppOut.empty()) {
      // Only the part after the last '/' is passed on: "ui/app.rc" gives "app.rc".
      std::string base = script.substr(script.find_last_of('/') == std::string::npos ? 0 : script.find_last_of('/') + 1);
      std::string cpp = rc::EmbedAsCpp(r.res, base);
      if (!WriteFile(cppOut, cpp.data(), cpp.size())) {
        std::cerr << cppOut << ": error: cannot write\n";
        return 1;
      }
    }
    if (!depOut.empty()) {
      // The rule has one target, the C++ file when both outputs are asked for.
      std::string target = !cppOut.empty() ? cppOut : resOut;
      std::string d = DepEscape(target) + ":";
      for (const auto& f : r.depends) d += " " + DepEscape(f);
      d += "\n";
      if (!WriteFile(depOut, d.data(), d.size())) {
        std::cerr << depOut << ": error: cannot write\n";
        return 1;
      }
    }
  } catch (const rc::Error& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
