// The faces a font list offers: what EnumFontFamiliesEx reports. The
// fixed-metric test face is listed for tests and left out for the program,
// which can still select it by name; faces whose codes draw pictures come
// in the symbol character set, which a list of faces to write with leaves
// out.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/tests/type1_font.h"

namespace {

int CALLBACK CollectListedFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lp) {
  reinterpret_cast<std::vector<std::string>*>(lp)->push_back(lf->lfFaceName);
  return 1;
}

// Every face of every character set, as a font list asks for them.
void EnumerateAllFaces(FONTENUMPROCA proc, LPARAM lp) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  HDC dc = CreateCompatibleDC(nullptr);
  EnumFontFamiliesExA(dc, &lf, proc, lp, 0);
  DeleteDC(dc);
}

std::vector<std::string> ListedFontFaces() {
  std::vector<std::string> faces;
  EnumerateAllFaces(CollectListedFace, reinterpret_cast<LPARAM>(&faces));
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

int CALLBACK CollectFaceCharset(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD, LPARAM lp) {
  auto* charsets = reinterpret_cast<std::map<std::string, std::pair<int, int>>*>(lp);
  (*charsets)[lf->lfFaceName] = {lf->lfCharSet, tm->tmCharSet};
  return 1;
}

// Each listed face's character set, as its LOGFONT and its TEXTMETRIC give it.
std::map<std::string, std::pair<int, int>> ListedCharsets() {
  std::map<std::string, std::pair<int, int>> charsets;
  EnumerateAllFaces(CollectFaceCharset, reinterpret_cast<LPARAM>(&charsets));
  return charsets;
}

// Fonts added to the process's font set for one test, as files of a
// temporary folder, and taken out again at its end.
class AddedFonts {
 public:
  AddedFonts() {
    char tmpl[] = "/tmp/tams_fonts_XXXXXX";
    if (mkdtemp(tmpl)) dir_ = tmpl;
  }
  ~AddedFonts() {
    FcConfigAppFontClear(nullptr);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool Add(const std::string& file, const std::string& text) {
    const std::string path = dir_ + "/" + file;
    std::ofstream(path) << text;
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
  }

 private:
  std::string dir_;
};

// The dingbat and mathematical-symbol families map the Latin codes to
// pictures (a pointing hand for 'A'), yet claim them: only their own
// encoding tells them apart. Two such fonts, written for the test, the one
// with the standard encoding of letters and the other with an encoding of
// its own, stand for families the tests' fonts have not got.
TEST(FontList, FacesOfPicturesComeInTheSymbolCharacterSet) {
  AddedFonts added;
  ASSERT_TRUE(added.Add("pictures.pfa", type1font::Font("Tams Pictures", true)));
  ASSERT_TRUE(added.Add("letters.pfa", type1font::Font("Tams Letters", false)));
  const struct {
    const char* face;
    int charset;
  } rows[] = {
      {"Marlett", SYMBOL_CHARSET},        // the platform's own
      {"Tams Pictures", SYMBOL_CHARSET},  // an encoding of its own
      {"宋体", GB2312_CHARSET},
      {"TamsTest", GB2312_CHARSET},
      {"Tams Letters", ANSI_CHARSET},  // the standard encoding
      {"WenQuanYi Micro Hei", ANSI_CHARSET},
  };
  const auto charsets = ListedCharsets();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.face);
    auto it = charsets.find(row.face);
    ASSERT_NE(it, charsets.end());
    EXPECT_EQ(it->second.first, row.charset);
    EXPECT_EQ(it->second.second, row.charset);
  }
}

// The tests' fonts are those cmake/test_fonts.conf names, whatever else
// the machine has installed: a list of the faces there are holds those the
// machine has of them and the platform's own, and nothing more.
TEST(FontList, TestsSeeTheFacesOfTheirOwnFontSetOnly) {
  const std::set<std::string> named = {"WenQuanYi Micro Hei",
                                       "WenQuanYi Micro Hei Mono",
                                       "DejaVu Sans",
                                       "DejaVu Sans Mono",
                                       "DejaVu Serif",
                                       "宋体",
                                       "Marlett",
                                       "TamsTest"};
  const std::vector<std::string> listed = ListedFontFaces();
  for (const std::string& face : listed) EXPECT_TRUE(named.count(face)) << face << " is listed";
  EXPECT_TRUE(ListHasFace(listed, "WenQuanYi Micro Hei"));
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
