// A font file is held in memory once, however many sizes and weights of its
// faces are in use: every mapping of a file counts in full in the program's
// resident memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/tests/gdi_fixture.h"

namespace {

// How many mappings of each font file the process holds.
std::map<std::string, int> FontFileMappings() {
  std::map<std::string, int> count;
  FILE* f = std::fopen("/proc/self/maps", "r");
  if (!f) return count;
  char line[1024];
  while (std::fgets(line, sizeof line, f)) {
    const char* path = std::strchr(line, '/');
    if (!path) continue;
    std::string p(path);
    while (!p.empty() && (p.back() == '\n' || p.back() == ' ')) p.pop_back();
    for (const char* ext : {".ttf", ".ttc", ".otf", ".otc"})
      if (p.size() > 4 && p.compare(p.size() - 4, 4, ext) == 0) ++count[p];
  }
  std::fclose(f);
  return count;
}

TEST(FontFileMapping, ManySizesAndWeightsShareOneMapping) {
  std::vector<HFONT> fonts;
  PixelSurface s(200, 40);
  for (const char* face : {"宋体", "System", "Tahoma"})
    for (int px : {9, 12, 13, 16, 20, 24, 36})
      for (int weight : {FW_NORMAL, FW_BOLD}) {
        HFONT font = CreateFontA(-px, 0, 0, 0, weight, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, face);
        ASSERT_NE(font, nullptr);
        fonts.push_back(font);
        HGDIOBJ old = SelectObject(s.dc, font);
        TextOutA(s.dc, 2, 2, "婚纱 Ab1", 8);
        SelectObject(s.dc, old);
      }
  const std::map<std::string, int> mappings = FontFileMappings();
  EXPECT_FALSE(mappings.empty()) << "no font file in use";
  for (const auto& [path, n] : mappings) EXPECT_EQ(n, 1) << path;
  for (HFONT font : fonts) DeleteObject(font);
}

}  // namespace
