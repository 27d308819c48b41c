// BITMAP, ICON and CURSOR statements: image files turned into the resource
// forms the platform loads (a DIB without its file header; one RT_ICON or
// RT_CURSOR per image plus a group directory naming them by id).
#include <cstring>

#include "platform/resources/rc/parser.h"

namespace rc {
namespace {

uint16_t Rd16(const std::vector<uint8_t>& d, size_t o) { return (uint16_t)(d[o] | (d[o + 1] << 8)); }
uint32_t Rd32(const std::vector<uint8_t>& d, size_t o) {
  return (uint32_t)d[o] | ((uint32_t)d[o + 1] << 8) | ((uint32_t)d[o + 2] << 16) | ((uint32_t)d[o + 3] << 24);
}
void Put16(std::vector<uint8_t>& d, uint16_t v) {
  d.push_back((uint8_t)(v & 0xFF));
  d.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back((uint8_t)(v >> (8 * i)));
}

void Bitmap(Parser& p, const ResId& name, const Token& keyword) {
  uint16_t flags = p.MemoryOptions(0x1030, false);
  std::string path;
  std::vector<uint8_t> file = p.FileArgument(&path);
  // The resource is the file without its 14-byte file header.
  if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M') p.Fail(keyword, "'" + path + "' is not a bitmap file");
  std::vector<uint8_t> dib(file.begin() + 14, file.end());
  p.AddResource(ResId::Id(kRtBitmap), name, flags, std::move(dib), keyword);
}

// Icon and cursor files share one layout: a 6-byte directory header and
// 16-byte entries pointing at the images.
void IconOrCursor(Parser& p, const ResId& name, const Token& keyword, bool cursor) {
  uint16_t flags = p.MemoryOptions(0x1030, false);
  std::string path;
  std::vector<uint8_t> file = p.FileArgument(&path);
  const char* what = cursor ? "cursor" : "icon";
  if (file.size() < 6 || Rd16(file, 0) != 0 || Rd16(file, 2) != (cursor ? 2 : 1))
    p.Fail(keyword, "'" + path + "' is not an " + std::string(what) + " file");
  uint16_t count = Rd16(file, 4);
  if (count == 0 || file.size() < 6 + (size_t)count * 16) p.Fail(keyword, "'" + path + "' has a damaged directory");
  std::vector<uint8_t> group;
  Put16(group, 0);
  Put16(group, cursor ? 2 : 1);
  Put16(group, count);
  for (uint16_t i = 0; i < count; ++i) {
    size_t e = 6 + (size_t)i * 16;
    uint8_t width = file[e], height = file[e + 1], colors = file[e + 2];
    uint16_t planes = Rd16(file, e + 4), bits = Rd16(file, e + 6);
    uint32_t size = Rd32(file, e + 8), offset = Rd32(file, e + 12);
    if (offset > file.size() || size > file.size() - offset || size < 4)
      p.Fail(keyword, "'" + path + "' has an image outside the file");
    std::vector<uint8_t> image;
    bool isDib = size >= 40 && Rd32(file, offset) == 40;
    if (cursor) {
      // The hot spot (the file's planes and bit-count fields) leads the image.
      Put16(image, planes);
      Put16(image, bits);
    }
    image.insert(image.end(), file.begin() + offset, file.begin() + offset + size);
    uint16_t id = p.NextImageId();
    p.AddResource(ResId::Id(cursor ? kRtCursor : kRtIcon), ResId::Id(id), 0x1010, image, keyword);
    uint16_t dibPlanes = isDib ? Rd16(file, offset + 12) : 1;
    uint16_t dibBits = isDib ? Rd16(file, offset + 14) : 32;
    if (cursor) {
      Put16(group, width);
      Put16(group, (uint16_t)(height * 2));  // the image holds the colour and the mask halves
      Put16(group, dibPlanes);
      Put16(group, dibBits);
    } else {
      group.push_back(width);
      group.push_back(height);
      group.push_back(colors);
      group.push_back(0);
      Put16(group, planes ? planes : dibPlanes);
      Put16(group, bits ? bits : dibBits);
    }
    Put32(group, (uint32_t)image.size());
    Put16(group, id);
  }
  p.AddResource(ResId::Id(cursor ? kRtGroupCursor : kRtGroupIcon), name, flags, std::move(group), keyword);
}

void Icon(Parser& p, const ResId& name, const Token& keyword) { IconOrCursor(p, name, keyword, false); }
void Cursor(Parser& p, const ResId& name, const Token& keyword) { IconOrCursor(p, name, keyword, true); }

}  // namespace

RC_STATEMENT("BITMAP", Bitmap);
RC_STATEMENT("ICON", Icon);
RC_STATEMENT("CURSOR", Cursor);

}  // namespace rc
