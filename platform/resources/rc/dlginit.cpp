// The DLGINIT statement: the initial data of a dialog's controls, written as
// the script gives it (numbers as words, narrow strings as bytes in the
// program's code page) and checked to form whole records: control id, message,
// a 32-bit length, that many bytes, and a final 0 word.
#include "platform/resources/rc/parser.h"

namespace rc {
namespace {

constexpr uint16_t kRtDlgInit = 240;

void ParseDlgInit(Parser& p, const ResId& name, const Token& keyword) {
  uint16_t flags = p.MemoryOptions(0x30, true);
  const Token& at = p.IsBegin() ? p.Peek() : keyword;
  std::vector<uint8_t> d = p.DataBlock();
  auto word = [&](size_t pos) { return (uint32_t)(d[pos] | (d[pos + 1] << 8)); };
  size_t pos = 0;
  int record = 1;
  while (true) {
    if (d.size() - pos < 2) p.Fail(at, "DLGINIT must end with a 0 word");
    if (word(pos) == 0) {
      if (pos + 2 != d.size()) p.Fail(at, "DLGINIT has data after its final 0 word");
      break;
    }
    if (d.size() - pos < 8) p.Fail(at, "DLGINIT record " + std::to_string(record) + " is cut short");
    uint32_t length = word(pos + 4) | (word(pos + 6) << 16);
    if (d.size() - pos - 8 < length)
      p.Fail(at, "DLGINIT record " + std::to_string(record) + " claims " + std::to_string(length) +
                     " bytes but has " + std::to_string(d.size() - pos - 8));
    pos += 8 + length;
    ++record;
  }
  p.AddResource(ResId::Id(kRtDlgInit), name, flags, std::move(d), keyword);
}

}  // namespace

RC_STATEMENT("DLGINIT", ParseDlgInit);

}  // namespace rc
