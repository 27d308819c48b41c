// The faces a font list offers: what EnumFontFamiliesEx reports. The
// fixed-metric test face is listed for tests and left out for the program,
// which can still select it by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/tests/gdi_fixture.h"

namespace {

int CALLBACK CollectListedFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lp) {
  reinterpret_cast<std::vector<std::string>*>(lp)->push_back(lf->lfFaceName);
  return 1;
}

std::vector<std::string> ListedFontFaces() {
  std::vector<std::string> faces;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  HDC dc = CreateCompatibleDC(nullptr);
  EnumFontFamiliesExA(dc, &lf, CollectListedFace, reinterpret_cast<LPARAM>(&faces), 0);
  DeleteDC(dc);
  return faces;
}

bool ListHasFace(const std::vector<std::string>& faces, const char* face) {
  for (const auto& f : faces)
    if (f == face) return true;
  return false;
}

// The face a font made by that name actually draws with.
std::string FaceDrawnFor(const char* face) {
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  char name[LF_FACESIZE] = {};
  GetTextFaceA(dc, LF_FACESIZE, name);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  return name;
}

struct TestFaceListed {
  ~TestFaceListed() { platform::ListTestFace(true); }
};

TEST(FontList, TheProgramsListLeavesOutTheTestFaceButItStillDraws) {
  TestFaceListed restore;
  ASSERT_TRUE(ListHasFace(ListedFontFaces(), "TamsTest"));
  platform::ListTestFace(false);
  const std::vector<std::string> faces = ListedFontFaces();
  EXPECT_FALSE(ListHasFace(faces, "TamsTest"));
  EXPECT_TRUE(ListHasFace(faces, "宋体"));
  EXPECT_TRUE(ListHasFace(faces, "Marlett"));
  EXPECT_EQ(FaceDrawnFor("TamsTest"), "TamsTest");
  platform::ListTestFace(true);
  EXPECT_TRUE(ListHasFace(ListedFontFaces(), "TamsTest"));
}

}  // namespace
