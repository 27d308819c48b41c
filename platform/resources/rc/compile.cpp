#include <cstdio>

#include "platform/resources/rc/parser.h"
#include "platform/resources/rc/rc.h"

namespace rc {
namespace {

void Put16(std::vector<uint8_t>& d, uint16_t v) {
  d.push_back((uint8_t)(v & 0xFF));
  d.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back((uint8_t)(v >> (8 * i)));
}
void Align(std::vector<uint8_t>& d) {
  while (d.size() % 4) d.push_back(0);
}
void PutId(std::vector<uint8_t>& d, const ResId& id) {
  if (id.isId) {
    Put16(d, 0xFFFF);
    Put16(d, id.id);
  } else {
    for (char16_t c : id.name) Put16(d, c);
    Put16(d, 0);
  }
}

// The standard .res layout: the empty record, then per resource a header
// (sizes, type, name, data version, flags, language, version,
// characteristics) and the data, each record 4-byte aligned.
std::vector<uint8_t> WriteRes(const std::vector<Resource>& resources) {
  std::vector<uint8_t> out;
  Put32(out, 0);
  Put32(out, 32);
  PutId(out, ResId::Id(0));
  PutId(out, ResId::Id(0));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (const Resource& r : resources) {
    std::vector<uint8_t> h;
    PutId(h, r.type);
    PutId(h, r.name);
    while ((h.size() + 8) % 4) h.push_back(0);
    Put32(h, 0);  // data version
    Put16(h, r.memoryFlags);
    Put16(h, r.language);
    Put32(h, 0);  // version
    Put32(h, 0);  // characteristics
    Put32(out, (uint32_t)r.data.size());
    Put32(out, (uint32_t)(h.size() + 8));
    out.insert(out.end(), h.begin(), h.end());
    out.insert(out.end(), r.data.begin(), r.data.end());
    Align(out);
  }
  return out;
}

Result Compile(const std::string& path, const std::string* text, const Options& options) {
  Preprocessor pp(options);
  std::vector<Token> tokens = pp.Run(path, text);
  Parser parser(std::move(tokens), pp);
  std::vector<Resource> resources = parser.Parse();
  return {WriteRes(resources), pp.Depends()};
}

}  // namespace

Result CompileFile(const std::string& path, const Options& options) { return Compile(path, nullptr, options); }

Result CompileText(const std::string& text, const std::string& path, const Options& options) {
  return Compile(path, &text, options);
}

std::string EmbedAsCpp(const std::vector<uint8_t>& res, const std::string& scriptName) {
  std::string out;
  out += "// Resources compiled from " + scriptName + " by tams_rc. Generated: do not edit.\n";
  out += "#include \"platform/kernel/modules.h\"\n\nnamespace {\n";
  out += "alignas(16) const unsigned char kResources[] = {\n";
  char buf[8];
  for (size_t i = 0; i < res.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%u,", (unsigned)res[i]);
    out += buf;
    if (i % 24 == 23) out += '\n';
  }
  out += "};\n";
  out += "[[maybe_unused]] const bool kRegistered =\n";
  out += "    ::platform::RegisterProgramResources(kResources, sizeof kResources);\n";
  out += "}  // namespace\n";
  return out;
}

}  // namespace rc
