// The TOOLBAR statement: the class library's toolbar resource (version 1,
// button width and height, the count, then each command id with 0 for a
// separator).
#include "platform/resources/rc/bytes.h"
#include "platform/resources/rc/parser.h"

namespace rc {
namespace {

using namespace bytes;

constexpr uint16_t kRtToolBar = 241;

void ParseToolBar(Parser& p, const ResId& name, const Token& keyword) {
  uint16_t flags = p.MemoryOptions(0x30, false);
  uint16_t cx = p.Word();
  if (!p.AcceptComma()) p.Fail("',' expected");
  uint16_t cy = p.Word();
  p.MemoryOptions(0, true);
  p.ExpectBegin();
  std::vector<uint16_t> ids;
  while (!p.IsEnd()) {
    if (p.AtEnd()) p.Fail(keyword, "END of TOOLBAR missing");
    if (p.IsKeyword("BUTTON")) {
      p.Next();
      ids.push_back(p.Word());
    } else if (p.IsKeyword("SEPARATOR")) {
      p.Next();
      ids.push_back(0);
    } else {
      p.Fail(p.Peek(), "BUTTON or SEPARATOR expected, found '" + p.Peek().text + "'");
    }
    if (ids.size() > 0xFFFF) p.Fail("too many toolbar items");
  }
  p.Next();
  std::vector<uint8_t> d;
  Put16(d, 1);
  Put16(d, cx);
  Put16(d, cy);
  Put16(d, (uint16_t)ids.size());
  for (uint16_t id : ids) Put16(d, id);
  p.AddResource(ResId::Id(kRtToolBar), name, flags, std::move(d), keyword);
}

}  // namespace

RC_STATEMENT("TOOLBAR", ParseToolBar);

}  // namespace rc
