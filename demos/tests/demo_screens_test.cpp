// The demonstrations' pictures, taken as a person would take them: the
// program is started with a demo's switches, --headless and --screenshot,
// and the PNG files it writes are read back. With TAMS_SCREENSHOT_DIR set
// they are written there to be looked at; otherwise into a folder of the
// test's own that is removed afterwards.
//
// The Office 2007 package the program loads for themes 5 and 6 gives every
// symbol an ink of its own (no other picture of the package has that
// colour), so a symbol's pixels on the screen are found by that colour; the
// demo's toolbar pictures are found whole, pixel for pixel.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/color_contrast.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

extern char** environ;

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;

// An image as 0xRRGGBB pixels, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool Empty() const { return pixels.empty(); }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // Pixels of colour c inside [x0, x1) x [y0, y1) (the whole picture by
  // default).
  int Count(uint32_t c, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    if (x1 < 0) x1 = width;
    if (y1 < 0) y1 = height;
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) n += At(x, y) == c;
    return n;
  }
  // The box around every pixel of colour c; empty when there is none.
  void Bounds(uint32_t c, int* pLeft, int* pTop, int* pRight, int* pBottom) const {
    *pLeft = width, *pTop = height, *pRight = -1, *pBottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) == c) {
          *pLeft = std::min(*pLeft, x), *pTop = std::min(*pTop, y);
          *pRight = std::max(*pRight, x), *pBottom = std::max(*pBottom, y);
        }
  }
};

// A 24-bit bitmap file (the package's and the demo art's).
Picture ReadBitmap(const std::string& path) {
  Picture p;
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 54) return p;
  auto u32 = [&b](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
  const uint32_t offset = u32(10);
  const int w = int(u32(18)), h = int(u32(22));
  if (w <= 0 || h <= 0 || (b[28] | b[29] << 8) != 24) return p;
  const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
  if (offset + stride * size_t(h) > b.size()) return p;
  p.width = w, p.height = h;
  p.pixels.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = b.data() + offset + stride * size_t(h - 1 - y);
    for (int x = 0; x < w; ++x)
      p.pixels[size_t(y) * size_t(w) + size_t(x)] = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
  }
  return p;
}

// A PNG the program wrote.
Picture ReadScreen(const std::string& path) {
  Picture p;
  HBITMAP hBitmap = platform::LoadPngBitmap(path.c_str());
  if (!hBitmap) return p;
  DIBSECTION ds{};
  if (::GetObject(hBitmap, sizeof(ds), &ds) == sizeof(ds) && ds.dsBm.bmBits && ds.dsBm.bmBitsPixel == 32) {
    p.width = ds.dsBm.bmWidth, p.height = std::abs(ds.dsBm.bmHeight);
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    const auto* bits = static_cast<const uint8_t*>(ds.dsBm.bmBits);
    for (size_t i = 0; i < p.pixels.size(); ++i)
      p.pixels[i] = uint32_t(bits[4 * i + 2]) << 16 | uint32_t(bits[4 * i + 1]) << 8 | bits[4 * i];
  }
  ::DeleteObject(hBitmap);
  return p;
}

// Frame n of `frames` of a package image.
Picture PackageFrame(const char* pszName, int n, int frames) {
  std::string file = pszName;
  for (char& c : file) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const Picture whole = ReadBitmap(std::string(TAMS_OFFICE2007_PACKAGE) + "/" + file + ".bmp");
  Picture p;
  if (whole.Empty() || whole.height % frames) return p;
  p.width = whole.width, p.height = whole.height / frames;
  p.pixels.assign(whole.pixels.begin() + size_t(n) * size_t(p.height) * size_t(p.width),
                  whole.pixels.begin() + size_t(n + 1) * size_t(p.height) * size_t(p.width));
  return p;
}
// A symbol's ink: the colour of the frame's middle pixel, which every
// symbol of the package passes through.
uint32_t Ink(const char* pszName, int n, int frames) {
  const Picture p = PackageFrame(pszName, n, frames);
  return p.Empty() ? 0xFFFFFFFF : p.At(p.width / 2, p.height / 2);
}

// Cell n of size x size of one of the demo's toolbar strips.
Picture DemoArt(const char* pszFile, int n, int size) {
  const Picture strip = ReadBitmap(std::string(TAMS_DEMOS_FOLDER) + "/" + pszFile);
  Picture p;
  if (strip.Empty() || strip.width < (n + 1) * size) return p;
  p.width = p.height = size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) p.pixels.push_back(strip.At(n * size + x, y));
  return p;
}
// Whether every opaque pixel of `art` is on the screen, in its colour, at
// one place.
bool Shows(const Picture& screen, const Picture& art) {
  if (art.Empty()) return false;
  int ax = -1, ay = -1;
  for (int y = 0; y < art.height && ax < 0; ++y)
    for (int x = 0; x < art.width && ax < 0; ++x)
      if (art.At(x, y) != kMagenta) ax = x, ay = y;
  for (int y = 0; y + art.height <= screen.height; ++y) {
    for (int x = 0; x + art.width <= screen.width; ++x) {
      if (screen.At(x + ax, y + ay) != art.At(ax, ay)) continue;
      bool all = true;
      for (int v = 0; v < art.height && all; ++v)
        for (int u = 0; u < art.width && all; ++u)
          all = art.At(u, v) == kMagenta || screen.At(x + u, y + v) == art.At(u, v);
      if (all) return true;
    }
  }
  return false;
}

// A colour of the package's INI text ("key = r g b"); 0xFFFFFFFF when
// missing.
uint32_t PackageColor(const char* pszKey) {
  std::ifstream f(std::string(TAMS_OFFICE2007_PACKAGE) + "/office2007blue.ini");
  std::string line;
  const std::string prefix = std::string(pszKey) + " = ";
  while (std::getline(f, line)) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    int r = 0, g = 0, b = 0;
    if (std::sscanf(line.c_str() + prefix.size(), "%d %d %d", &r, &g, &b) == 3) return uint32_t(r << 16 | g << 8 | b);
  }
  return 0xFFFFFFFF;
}

class DemoScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* dir = std::getenv("TAMS_SCREENSHOT_DIR");
    if (dir && *dir) {
      s_folder = dir;
      s_bKeep = true;
    } else {
      char tmpl[] = "/tmp/tams_demo_screens_XXXXXX";
      if (mkdtemp(tmpl)) s_folder = tmpl;
    }
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!s_bKeep && !s_folder.empty()) std::filesystem::remove_all(s_folder, ec);
  }

  // Runs the program with a demo's switches and --screenshot <name>.png;
  // its exit status.
  static int Run(std::vector<std::string> args, const std::string& name) {
    args.insert(args.begin(), "--headless");
    args.insert(args.begin(), TAMS_PROGRAM);
    args.push_back("--screenshot");
    args.push_back(Path(name));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, TAMS_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Path(const std::string& name) { return s_folder + "/" + name; }
  static Picture Screen(const std::string& name) { return ReadScreen(Path(name)); }

  static std::string s_folder;
  static bool s_bKeep;
};
std::string DemoScreens::s_folder;
bool DemoScreens::s_bKeep = false;

}  // namespace

namespace {

// The caption buttons' glyph images by button, at the three sizes.
const char* const kCaptionGlyphs[][3] = {
    {"FRAMECAPTIONCLOSE13", "FRAMECAPTIONCLOSE17", "FRAMECAPTIONCLOSE23"},
    {"FRAMECAPTIONMINIMIZE13", "FRAMECAPTIONMINIMIZE17", "FRAMECAPTIONMINIMIZE23"},
    {"FRAMECAPTIONMAXIMIZE13", "FRAMECAPTIONMAXIMIZE17", "FRAMECAPTIONMAXIMIZE23"},
    {"FRAMECAPTIONRESTORE13", "FRAMECAPTIONRESTORE17", "FRAMECAPTIONRESTORE23"},
};
enum { kClose, kMinimize, kMaximize, kRestore };
enum { kNormal, kHot, kPressed, kInactive };
constexpr int kCaptionStates = 5;

// The most pixels of one caption glyph in state n on the screen, as a
// share of the glyph's own ink pixels (1: the whole symbol is there).
double CaptionGlyphShown(const Picture& screen, int nButton, int nState) {
  double best = 0;
  for (const char* pszName : kCaptionGlyphs[nButton]) {
    const Picture glyph = PackageFrame(pszName, nState, kCaptionStates);
    if (glyph.Empty()) continue;
    const uint32_t ink = glyph.At(glyph.width / 2, glyph.height / 2);
    const int nOwn = glyph.Count(ink);
    if (nOwn > 0) best = std::max(best, double(screen.Count(ink)) / nOwn);
  }
  return best;
}

// The ink of the caption glyph of a button in state n that the screen
// shows (of whichever size the button took); 0xFFFFFFFF when none shows.
uint32_t CaptionGlyphInk(const Picture& screen, int nButton, int nState) {
  for (const char* pszName : kCaptionGlyphs[nButton]) {
    const Picture glyph = PackageFrame(pszName, nState, kCaptionStates);
    if (glyph.Empty()) continue;
    const uint32_t ink = glyph.At(glyph.width / 2, glyph.height / 2);
    if (screen.Count(ink) > 0) return ink;
  }
  return 0xFFFFFFFF;
}

// The colour most pixels of [x0, x1) x [y0, y1) have.
uint32_t MostCommon(const Picture& p, int x0, int y0, int x1, int y1) {
  std::map<uint32_t, int> counts;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) ++counts[p.At(x, y)];
  uint32_t most = 0;
  int nMost = 0;
  for (const auto& [c, n] : counts)
    if (n > nMost) most = c, nMost = n;
  return most;
}

// Whether a glyph of colour `ink` stands on one face: every other pixel of
// the box around it, a margin wider, is of one colour give or take a few
// steps per channel (the package gives neighbouring pictures of one face
// colours a step apart), so that no edge of the frame's pictures runs
// through the button.
std::vector<std::vector<int>> Blobs(const Picture& p, uint32_t c);
// The box of the largest patch of colour c (a pixel of text elsewhere may
// share it), as {left, top, right, bottom} inclusive; empty when none.
std::vector<int> LargestBlob(const Picture& p, uint32_t c) {
  std::vector<int> largest;
  for (const std::vector<int>& box : Blobs(p, c))
    if (largest.empty() || (box[2] - box[0]) * (box[3] - box[1]) > (largest[2] - largest[0]) * (largest[3] - largest[1]))
      largest = box;
  return largest;
}

bool OnOneFace(const Picture& screen, uint32_t ink, int nMargin) {
  constexpr int kCloseEnough = 8;
  const std::vector<int> glyph = LargestBlob(screen, ink);
  if (glyph.empty()) return false;
  const int l = glyph[0], t = glyph[1], r = glyph[2], b = glyph[3];
  std::set<uint32_t> around;
  for (int y = std::max(0, t - nMargin); y <= std::min(screen.height - 1, b + nMargin); ++y)
    for (int x = std::max(0, l - nMargin); x <= std::min(screen.width - 1, r + nMargin); ++x)
      if (screen.At(x, y) != ink) around.insert(screen.At(x, y));
  for (uint32_t a : around)
    for (uint32_t c : around)
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((c >> shift) & 0xFF)) > kCloseEnough) return false;
  return !around.empty();
}

TEST_F(DemoScreens, RibbonTheme6DrawsItsFrameTabsAndPictures) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6", "--frame"}, "ribbon6.png"), 0);
  const Picture home = Screen("ribbon6.png");
  ASSERT_FALSE(home.Empty());

  // The caption buttons, each with its whole symbol (the close button's
  // cross not cut by the frame's edge).
  for (int nButton = 0; nButton < 3; ++nButton) {
    double shown = 0;
    for (int nState = 0; nState < kCaptionStates; ++nState) shown = std::max(shown, CaptionGlyphShown(home, nButton, nState));
    EXPECT_GE(shown, 1.0) << "caption button " << nButton;
  }
  EXPECT_TRUE(OnOneFace(home, CaptionGlyphInk(home, kClose, kNormal), 2)) << "the close button inside the frame";

  // 开始: the pictures of its commands, drawn enabled (in their own
  // colours), 粘贴 large; 字体's dialog launcher with its symbol.
  EXPECT_TRUE(Shows(home, DemoArt("ribbon_demo_large.bmp", 0, 32))) << "粘贴";
  EXPECT_TRUE(Shows(home, DemoArt("ribbon_demo_clipboard.bmp", 1, 16))) << "剪切";
  EXPECT_TRUE(Shows(home, DemoArt("ribbon_demo_paragraph.bmp", 0, 16))) << "项目符号";
  EXPECT_TRUE(Shows(home, DemoArt("ribbon_demo_editing.bmp", 0, 16))) << "查找";
  EXPECT_GE(home.Count(Ink("RIBBONOPTIONBUTTON", 0, 4)), 10);
  // The 样式 gallery's buttons: up (nothing above: disabled), down, and
  // the one that opens every style; the quick-access toolbar's customise
  // button.
  EXPECT_GE(home.Count(Ink("CONTROLGALLERYUP", 4, 5)), 5) << "gallery up";
  EXPECT_GE(home.Count(Ink("CONTROLGALLERYDOWN", 0, 5)), 5) << "gallery down";
  EXPECT_GE(home.Count(Ink("CONTROLGALLERYPOPUP", 0, 5)), 5) << "gallery popup";
  EXPECT_GE(home.Count(Ink("RIBBONQUICKACCESSBUTTON", 0, 5)), 5) << "customise quick access";
  // The font combos' drop-down arrows: triangles, not dots.
  EXPECT_GE(home.Count(Ink("TOOLBARBUTTONDROPDOWNGLYPH", 0, 4)), 2 * 9);

  // 插入 with its groups: large 表格 and 图片, 形状's drop-down arrow.
  const Picture insert = Screen("ribbon6-insert.png");
  ASSERT_FALSE(insert.Empty());
  EXPECT_TRUE(Shows(insert, DemoArt("ribbon_demo_large.bmp", 2, 32))) << "表格";
  EXPECT_TRUE(Shows(insert, DemoArt("ribbon_demo_large.bmp", 3, 32))) << "图片";
  EXPECT_TRUE(Shows(insert, DemoArt("ribbon_demo_illustrations.bmp", 3, 16))) << "图表";
  EXPECT_GE(insert.Count(Ink("TOOLBARBUTTONDROPDOWNGLYPH", 0, 4)), 9);

  // 视图: its check boxes, two of them ticked.
  const Picture view = Screen("ribbon6-view.png");
  ASSERT_FALSE(view.Empty());
  EXPECT_TRUE(Shows(view, DemoArt("ribbon_demo_large.bmp", 5, 32))) << "页面视图";
  const Picture ticked = PackageFrame("TOOLBARBUTTONCHECKBOX", 4, 12);
  const uint32_t tick = ticked.At(6, 6);
  EXPECT_GE(view.Count(tick), 2 * (ticked.Count(tick) - 4 * 12)) << "two ticks";

  // 排列 (a tab of the picture tools): its pictures and radio buttons, one
  // with its dot.
  const Picture arrange = Screen("ribbon6-arrange.png");
  ASSERT_FALSE(arrange.Empty());
  EXPECT_TRUE(Shows(arrange, DemoArt("ribbon_demo_large.bmp", 12, 32))) << "置于顶层";
  EXPECT_GE(arrange.Count(Ink("TOOLBARBUTTONRADIOBUTTON", 4, 8)), 20) << "a ring with its dot";
}

TEST_F(DemoScreens, RibbonTheme5DrawsItsSymbols) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "5", "--frame"}, "ribbon5.png"), 0);
  const Picture home = Screen("ribbon5.png");
  ASSERT_FALSE(home.Empty());
  for (int nButton = 0; nButton < 3; ++nButton) EXPECT_GE(CaptionGlyphShown(home, nButton, kNormal), 1.0) << nButton;
  EXPECT_TRUE(OnOneFace(home, CaptionGlyphInk(home, kClose, kNormal), 2)) << "the close button inside the frame";
  // Each symbol's ink in the frame that 开始 shows it in, and how many
  // pixels of it at least (this theme draws the combos' arrows itself).
  const struct {
    const char* image;
    int frame, frames, pixels;
  } kSymbols[] = {
      {"RIBBONOPTIONBUTTON", 0, 4, 10},  // 字体's dialog launcher
      {"CONTROLGALLERYUP", 4, 5, 5},     // nothing above the first row
      {"CONTROLGALLERYDOWN", 0, 5, 5},
      {"CONTROLGALLERYPOPUP", 0, 5, 5},
      {"RIBBONQUICKACCESSBUTTON", 0, 5, 5},
  };
  for (const auto& c : kSymbols) EXPECT_GE(home.Count(Ink(c.image, c.frame, c.frames)), c.pixels) << c.image;
}

// The boxes of connected pixels of colour c (4-neighbours), as
// {left, top, right, bottom} inclusive.
std::vector<std::vector<int>> Blobs(const Picture& p, uint32_t c) {
  std::vector<std::vector<int>> blobs;
  std::vector<char> seen(p.pixels.size(), 0);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const size_t i = size_t(y) * size_t(p.width) + size_t(x);
      if (seen[i] || p.pixels[i] != c) continue;
      std::vector<int> box = {x, y, x, y};
      std::vector<std::pair<int, int>> stack = {{x, y}};
      seen[i] = 1;
      while (!stack.empty()) {
        auto [u, v] = stack.back();
        stack.pop_back();
        box[0] = std::min(box[0], u), box[1] = std::min(box[1], v);
        box[2] = std::max(box[2], u), box[3] = std::max(box[3], v);
        const int du[] = {1, -1, 0, 0}, dv[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          const int nu = u + du[k], nv = v + dv[k];
          if (nu < 0 || nv < 0 || nu >= p.width || nv >= p.height) continue;
          const size_t j = size_t(nv) * size_t(p.width) + size_t(nu);
          if (!seen[j] && p.pixels[j] == c) {
            seen[j] = 1;
            stack.push_back({nu, nv});
          }
        }
      }
      blobs.push_back(box);
    }
  }
  return blobs;
}

// Dark pixels (text) inside a box.
int DarkPixels(const Picture& p, const std::vector<int>& box) {
  int n = 0;
  for (int y = box[1]; y <= box[3]; ++y)
    for (int x = box[0]; x <= box[2]; ++x) {
      const uint32_t c = p.At(x, y);
      n += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 110;
    }
  return n;
}

TEST_F(DemoScreens, RibbonKeyTipsOfTheHomeTabShowTheirKeys) {
  // Alt, then H: a tip over every control of 开始, each with its keys.
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6", "--show", "keytips-home"}, "ribbon6-keytips-home.png"), 0);
  const Picture screen = Screen("ribbon6-keytips-home.png");
  ASSERT_FALSE(screen.Empty());
  // A tip's face is the middle of the tooltip frame picture.
  const uint32_t face = Ink("TOOLTIPFRAME", 0, 1);
  int nTips = 0, nBlank = 0, nBottom = 0;
  for (const std::vector<int>& box : Blobs(screen, face)) {
    if (box[2] - box[0] < 4 || box[3] - box[1] < 4) continue;
    ++nTips;
    nBlank += DarkPixels(screen, box) < 3;
    nBottom = std::max(nBottom, box[3]);
  }
  EXPECT_GE(nTips, 20);
  EXPECT_EQ(nBlank, 0);
  // No tip lower than the groups' caption row allows: a tip of a control
  // in the caption strip hangs at most a tip's height below the groups.
  EXPECT_LT(nBottom, 210);
}

// 字体's two boxes show a face and a size: each field, on the theme's
// field colour, holds the dark pixels of its text.
TEST_F(DemoScreens, RibbonFontBoxesShowAFaceAndASize) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6"}, "ribbon6-fonts.png"), 0);
  const Picture screen = Screen("ribbon6-fonts.png");
  ASSERT_FALSE(screen.Empty());
  const uint32_t field = PackageColor("ControlEditNormal");
  ASSERT_NE(field, 0xFFFFFFFFu);
  int nFields = 0, nWithText = 0;
  for (const std::vector<int>& box : Blobs(screen, field)) {
    if (box[2] - box[0] < 25 || box[3] - box[1] < 12) continue;
    ++nFields;
    nWithText += DarkPixels(screen, box) >= 8;
  }
  EXPECT_EQ(nFields, 2) << "the font name and size fields";
  EXPECT_EQ(nWithText, nFields) << "each with its text";
}

// The quick-access toolbar's customise menu marks its checked commands
// with ticks: each mark's ink covers well under half of its box, never the
// whole of it as a filled square would.
TEST_F(DemoScreens, RibbonQuickAccessMenuMarksCheckedItemsWithTicks) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6"}, "ribbon6-marks.png"), 0);
  const Picture menu = Screen("ribbon6-marks-quickaccess.png");
  ASSERT_FALSE(menu.Empty());
  const uint32_t ink = Ink("MENUCHECKEDITEMMARK", 0, 4);
  int nMarks = 0;
  for (const std::vector<int>& box : Blobs(menu, ink)) {
    const int w = box[2] - box[0] + 1, h = box[3] - box[1] + 1;
    if (w < 4 || h < 4) continue;
    ++nMarks;
    EXPECT_LT(menu.Count(ink, box[0], box[1], box[2] + 1, box[3] + 1) * 2, w * h) << "a tick, not a block";
  }
  EXPECT_GE(nMarks, 3) << "the checked commands' marks";
}

// The tabs demo's label "拖动我": its black frame, 100 x 24, as {left, top,
// right, bottom} inclusive; empty when no such frame shows whole.
std::vector<int> TabsDemoLabel(const Picture& p) {
  constexpr uint32_t kFrame = 0x000000;
  constexpr int kWidth = 100, kHeight = 24;
  for (int y = 0; y + kHeight <= p.height; ++y)
    for (int x = 0; x + kWidth <= p.width; ++x) {
      if (p.At(x, y) != kFrame) continue;
      const int r = x + kWidth - 1, b = y + kHeight - 1;
      if (p.Count(kFrame, x, y, r + 1, y + 1) == kWidth && p.Count(kFrame, x, b, r + 1, b + 1) == kWidth &&
          p.Count(kFrame, x, y, x + 1, b + 1) == kHeight && p.Count(kFrame, r, y, r + 1, b + 1) == kHeight)
        return {x, y, r, b};
    }
  return {};
}

// The label stands clear of every tab control: around it, in its rows and a
// strip's width to either side, only the window's face shows (a control
// under or beside it would bring its lines or its tabs there).
void ExpectTabsDemoLabelClear(const Picture& p, const std::string& file) {
  constexpr uint32_t kFace = 0xD4D0C8;
  constexpr int kAround = 8, kBeside = 140;
  const std::vector<int> label = TabsDemoLabel(p);
  ASSERT_FALSE(label.empty()) << file << ": the label's frame, whole";
  const int l = label[0] - kBeside, t = label[1] - kAround, r = label[2] + 1 + kBeside, b = label[3] + 1 + kAround;
  const int nLabel = (label[2] - label[0] + 1) * (label[3] - label[1] + 1);
  const int nFaceInLabel = p.Count(kFace, label[0], label[1], label[2] + 1, label[3] + 1);
  EXPECT_EQ(p.Count(kFace, l, t, r, b) - nFaceInLabel, (r - l) * (b - t) - nLabel)
      << file << ": other pixels than the face beside the label at " << label[0] << "," << label[1];
}

// The tabs demo's first tab carries a picture of a customer's card (its
// edge and face), no longer the red placeholder square; the label below
// the row of strips stands clear of them.
TEST_F(DemoScreens, TabsFirstTabShowsACardIcon) {
  ASSERT_EQ(Run({"--tabs-demo"}, "tabs.png"), 0);
  const Picture screen = Screen("tabs.png");
  ASSERT_FALSE(screen.Empty());
  EXPECT_EQ(screen.Count(0xC81E28), 0) << "the placeholder's red";
  EXPECT_GE(screen.Count(0x3B619C), 2 * 16 + 2 * 10) << "the card's edge";
  EXPECT_GE(screen.Count(0xEEF3FA), 20) << "the card's face";
  ExpectTabsDemoLabelClear(screen, "tabs.png");
}

// With the big control's tabs at its left its control grows taller and the
// row of strips moves down: the label moves down with them, clear of the
// strips.
TEST_F(DemoScreens, TabsAtTheSideKeepTheLabelClearOfTheStrips) {
  ASSERT_EQ(Run({"--tabs-demo", "--appearance", "3", "--position", "1"}, "tabs-side.png"), 0);
  const Picture screen = Screen("tabs-side.png");
  ASSERT_FALSE(screen.Empty());
  ExpectTabsDemoLabelClear(screen, "tabs-side.png");
}

// The backstage's print page: its edits sunken (a shadow row over a dark
// shadow row along their top), not flat single lines, and each line of
// text inside sits with at most a pixel or two more below it than above.
TEST_F(DemoScreens, RibbonBackstageEditsAreSunkenAndHoldTheirTextInTheMiddle) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6", "--backstage"}, "ribbon6-stage.png"), 0);
  const Picture page = Screen("ribbon6-stage-backstage-print.png");
  ASSERT_FALSE(page.Empty());
  constexpr uint32_t kShadow = 0x808080, kDarkShadow = 0x404040, kWhite = 0xFFFFFF;
  int nEdits = 0;
  for (int y = 0; y + 1 < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      // The left end of a sunken top edge at least 40 pixels long: a shadow
      // row over a dark shadow row.
      auto sunken = [&](int xx) { return page.At(xx, y) == kShadow && page.At(xx, y + 1) == kDarkShadow; };
      if (!sunken(x) || (x > 0 && sunken(x - 1))) continue;
      int n = 0;
      while (x + n < page.width && sunken(x + n)) ++n;
      // A field lies below it (a button's bottom edge has its face above).
      if (n < 40 || y == 0 || page.At(x + 4, y - 1) == 0xD4D0C8 || page.At(x + 4, y + 2) != kWhite) continue;
      ++nEdits;
      // The field inside: rows of white from y + 2 down to the bottom edge;
      // the text's rows among them.
      int nBottom = y + 2, nInkTop = -1, nInkBottom = -1;
      while (nBottom < page.height && page.At(x + 4, nBottom) != 0xD4D0C8) ++nBottom;
      for (int yy = y + 2; yy < nBottom; ++yy)
        for (int xx = x + 2; xx < x + n - 2; ++xx)
          if (page.At(xx, yy) != kWhite) {
            if (nInkTop < 0) nInkTop = yy;
            nInkBottom = yy;
          }
      ASSERT_GE(nInkTop, 0) << "the edit's text";
      const int nAbove = nInkTop - (y + 2), nBelow = nBottom - 1 - nInkBottom;
      EXPECT_LE(std::abs(nBelow - nAbove), 2)
          << "text rows " << nInkTop << ".." << nInkBottom << " in " << y + 2 << ".." << nBottom - 1;
    }
  }
  EXPECT_EQ(nEdits, 2) << "the printer and copies edits";
}

TEST_F(DemoScreens, RibbonCollapsedGroupShowsItsPopup) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6", "--show", "collapsed"}, "ribbon6-collapsed.png"), 0);
  const Picture screen = Screen("ribbon6-collapsed.png");
  ASSERT_FALSE(screen.Empty());
  // The narrowed frame collapses 段落: its pictures are only in its popup.
  EXPECT_TRUE(Shows(screen, DemoArt("ribbon_demo_paragraph.bmp", 0, 16))) << "项目符号";
  EXPECT_TRUE(Shows(screen, DemoArt("ribbon_demo_paragraph.bmp", 7, 16))) << "两端对齐";
}

TEST_F(DemoScreens, CommandBarsTheme6DrawsItsGlyphsAndKeepsTheTextClear) {
  ASSERT_EQ(Run({"--commandbars-demo", "--theme", "6"}, "commandbars6.png"), 0);
  const Picture screen = Screen("commandbars6.png");
  ASSERT_FALSE(screen.Empty());
  // Drop-down arrows as triangles (the combos', the split buttons').
  EXPECT_GE(screen.Count(Ink("TOOLBARBUTTONDROPDOWNGLYPH", 0, 4)), 2 * 9);
  // The controls toolbar's check box (a box) and radio button (a ring),
  // no longer alike.
  const uint32_t box = Ink("TOOLBARBUTTONCHECKBOX", 0, 12);
  const Picture ring = PackageFrame("TOOLBARBUTTONRADIOBUTTON", 0, 8);
  EXPECT_GE(screen.Count(PackageFrame("TOOLBARBUTTONCHECKBOX", 0, 12).At(0, 6)), 12);
  EXPECT_GE(screen.Count(ring.At(0, 6)), 5);
  EXPECT_GE(screen.Count(box), 1);
  // The 图库 gallery's scroll bar: its up and down arrows (frames 0-3 and
  // 4-7 of the glyph strip, light or dark).
  for (int nFirst : {0, 4}) {
    int n = 0;
    for (const char* pszStrip : {"CONTROLGALLERYSCROLLARROWGLYPHS", "CONTROLGALLERYSCROLLARROWGLYPHSDARK"})
      for (int f = nFirst; f < nFirst + 4; ++f) n += screen.Count(Ink(pszStrip, f, 16));
    EXPECT_GE(n, 5) << (nFirst ? "down" : "up");
  }
}

// The 搜索 combo, focused with its list open: its field on the theme's
// light face for a selected field (as near white as the package's colour
// says, never a saturated colour), edged in the highlight's border.
TEST_F(DemoScreens, CommandBarsTheme6FocusedFieldIsLightAndEdged) {
  ASSERT_EQ(Run({"--commandbars-demo", "--theme", "6"}, "commandbars6-field.png"), 0);
  const Picture screen = Screen("commandbars6-field-combo.png");
  ASSERT_FALSE(screen.Empty());
  const uint32_t face = PackageColor("ControlEditSelected"), edge = PackageColor("HighlightSelectedBorder");
  ASSERT_NE(face, 0xFFFFFFFFu);
  for (int shift : {16, 8, 0})
    EXPECT_GE(int((face >> shift) & 0xFF), 0xE0) << "the selected field's face is light";
  const std::vector<int> field = LargestBlob(screen, face);
  ASSERT_FALSE(field.empty());
  EXPECT_GE(field[2] - field[0], 60) << "the field's width";
  EXPECT_GE(field[3] - field[1], 12) << "the field's height";
  const int y = (field[1] + field[3]) / 2;
  EXPECT_EQ(screen.At(field[0] - 1, y), edge) << "the field's left edge";
  EXPECT_EQ(screen.At((field[0] + field[2]) / 2, field[1] - 1), edge) << "the field's top edge";
}

TEST_F(DemoScreens, CommandBarsFrameHookDrawsEveryCaptionButtonStateAndAReadableTitle) {
  ASSERT_EQ(Run({"--commandbars-demo", "--theme", "5", "--frame-hook"}, "commandbars5.png"), 0);
  // Each picture of the frame's script, a button and its state there: the
  // whole symbol is on the screen in that state's ink.
  const struct {
    const char* file;
    int button;
    int state;
  } kCases[] = {
      {"commandbars5.png", kClose, kNormal},
      {"commandbars5.png", kMinimize, kNormal},
      {"commandbars5.png", kMaximize, kNormal},
      {"commandbars5-frame-hot.png", kMaximize, kHot},
      {"commandbars5-frame-hot.png", kClose, kNormal},
      {"commandbars5-frame-pressed.png", kClose, kPressed},
      {"commandbars5-frame-inactive.png", kClose, kInactive},
      {"commandbars5-frame-inactive.png", kMinimize, kInactive},
      {"commandbars5-frame-inactive.png", kMaximize, kInactive},
      {"commandbars5-frame-maximized.png", kRestore, kNormal},
      {"commandbars5-frame-resized.png", kClose, kNormal},
  };
  for (const auto& c : kCases) {
    const Picture screen = Screen(c.file);
    ASSERT_FALSE(screen.Empty()) << c.file;
    EXPECT_GE(CaptionGlyphShown(screen, c.button, c.state), 1.0) << c.file << " button " << c.button;
  }
  // The close button lies inside the frame: its cross on the caption's
  // face alone, not across the edge of the frame's corner.
  const Picture normal = Screen("commandbars5.png");
  EXPECT_TRUE(OnOneFace(normal, CaptionGlyphInk(normal, kClose, kNormal), 2));
  const Picture inactive = Screen("commandbars5-frame-inactive.png");
  EXPECT_TRUE(OnOneFace(inactive, CaptionGlyphInk(inactive, kClose, kInactive), 2));
  // The title reads on the caption, active and inactive: each of its inks
  // at least 4.5:1 on the face around it.
  const struct {
    const char* file;
    const char* ink;
  } kTitles[] = {
      {"commandbars5.png", "CaptionTextActive"},
      {"commandbars5.png", "CaptionTextActiveTitle"},
      {"commandbars5-frame-inactive.png", "CaptionTextInActive"},
  };
  for (const auto& t : kTitles) {
    const Picture screen = Screen(t.file);
    const uint32_t ink = PackageColor(t.ink);
    ASSERT_NE(ink, 0xFFFFFFFFu) << t.ink;
    int l = 0, top = 0, r = 0, b = 0;
    screen.Bounds(ink, &l, &top, &r, &b);
    ASSERT_GE(screen.Count(ink), 10) << t.file << ": no text in " << t.ink;
    const uint32_t face = MostCommon(screen, l, top, r + 1, b + 1);
    const auto ref = [](uint32_t c) { return RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF); };
    EXPECT_GE(platform::ContrastRatio(ref(ink), ref(face)), platform::kReadableContrast)
        << t.file << ": " << t.ink << " " << std::hex << ink << " on " << face;
  }
}

// The Blobs of a colour taller than a few pixels: a frame drawn in it.
std::vector<std::vector<int>> Frames(const Picture& p, uint32_t c) {
  std::vector<std::vector<int>> frames;
  for (const std::vector<int>& box : Blobs(p, c))
    if (box[2] - box[0] >= 8 && box[3] - box[1] >= 8) frames.push_back(box);
  return frames;
}

TEST_F(DemoScreens, CommandBarsTheme5KeepsTheControlsToolbarOneRowHigh) {
  ASSERT_EQ(Run({"--commandbars-demo", "--theme", "5"}, "commandbars5-bars.png"), 0);
  const Picture screen = Screen("commandbars5-bars.png");
  ASSERT_FALSE(screen.Empty());
  // The controls toolbar's gallery: one row of items, framed, no taller
  // than the toolbar's buttons (the 图库 toolbar's gallery is the taller
  // one).
  const std::vector<std::vector<int>> frames = Frames(screen, PackageColor("ControlGalleryNormal"));
  ASSERT_GE(frames.size(), 1u);
  int nShortest = 1000;
  for (const std::vector<int>& box : frames) nShortest = std::min(nShortest, box[3] - box[1] + 1);
  EXPECT_LE(nShortest, 24);
}

// Lines (rows, or columns with bVertical) holding a run of at least nRun
// pixels that alternate between a colour and its inverse: a halftone drawn
// inverted over the screen, as drag outlines are.
int InvertedHalftoneLines(const Picture& p, bool bVertical, int nRun) {
  const int nLines = bVertical ? p.width : p.height, nLength = bVertical ? p.height : p.width;
  int n = 0;
  for (int i = 0; i < nLines; ++i) {
    int run = 1, best = 1;
    for (int j = 1; j < nLength; ++j) {
      const uint32_t a = bVertical ? p.At(i, j - 1) : p.At(j - 1, i);
      const uint32_t b = bVertical ? p.At(i, j) : p.At(j, i);
      run = (a ^ b) == 0xFFFFFF ? run + 1 : 1;
      best = std::max(best, run);
    }
    n += best >= nRun;
  }
  return n;
}

TEST_F(DemoScreens, DockingDragPictureShowsTheOutline) {
  ASSERT_EQ(Run({"--docking-demo"}, "docking.png"), 0);
  // Before the drag, no outline; while the output pane is dragged, its
  // outline: a frame of four halftone lines on each side.
  EXPECT_EQ(InvertedHalftoneLines(Screen("docking.png"), false, 40), 0);
  const Picture drag = Screen("docking-drag.png");
  ASSERT_FALSE(drag.Empty());
  EXPECT_GE(InvertedHalftoneLines(drag, false, 40), 2 * 4) << "top and bottom";
  EXPECT_GE(InvertedHalftoneLines(drag, true, 40), 2 * 4) << "left and right";
}

TEST_F(DemoScreens, RibbonBackstagePagesLieOnTheViewsFaceBesideTheColumn) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6", "--backstage"}, "backstage6.png"), 0);
  const Picture print = Screen("backstage6-backstage-print.png");
  ASSERT_FALSE(print.Empty());
  // The left column: its picture's face, from just below the top border.
  const uint32_t column = Ink("BACKSTAGEMENUBACKGROUND", 0, 1);
  const std::vector<int> columnBox = LargestBlob(print, column);
  ASSERT_FALSE(columnBox.empty()) << "no column";
  const int cl = columnBox[0], ct = columnBox[1], cr = columnBox[2], cb = columnBox[3];
  // 保存, the first row, inside the column: the column's face begins right
  // under the view's top border, and the row's text lies on it.
  EXPECT_EQ(DarkPixels(print, {cl + 8, ct - 1, cl + 8, ct - 1}), 1) << "the column's face starts lower";
  int yFirstInk = -1;
  for (int y = ct; y < cb && yFirstInk < 0; ++y)
    if (DarkPixels(print, {cl + 8, y, cr - 8, y}) > 0) yFirstInk = y;
  ASSERT_GE(yFirstInk, ct + 2) << "保存 not on the column";
  EXPECT_EQ(print.Count(column, cl + 8, ct, cr - 7, yFirstInk), (cr - 15 - cl) * (yFirstInk - ct));
  // The page beside the column is on the view's white face, not grey: but
  // for its fields and button, white as far as the column is tall.
  constexpr int kPageWidth = 400;
  EXPECT_GE(print.Count(0xFFFFFF, cr + 1, ct, cr + 1 + kPageWidth, cb + 1), kPageWidth * (cb - ct + 1) * 9 / 10);
  // The copies field holds its number: text inside the smaller of the two
  // framed fields.
  std::vector<int> copies;
  for (const std::vector<int>& box : Blobs(print, 0x000000))
    if (box[0] > cr && box[2] - box[0] >= 20 && box[3] - box[1] >= 12 && (copies.empty() || box[2] - box[0] < copies[2] - copies[0]))
      copies = box;
  ASSERT_FALSE(copies.empty());
  EXPECT_GE(DarkPixels(print, {copies[0] + 2, copies[1] + 2, copies[2] - 2, copies[3] - 2}), 3) << "copies empty";
}

TEST_F(DemoScreens, RibbonWheelSwitchTakesTheTooltipAway) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6", "--show", "wheel"}, "ribbon6-wheel.png"), 0);
  // The tooltip's face: the system's info colour.
  constexpr uint32_t kTooltipFace = 0xFFFFE1;
  const Picture tip = Screen("ribbon6-wheel-tip.png");
  ASSERT_FALSE(tip.Empty());
  EXPECT_GE(tip.Count(kTooltipFace), 100) << "no tooltip over 粘贴";
  // After one notch of the wheel: 插入 selected, the tooltip gone though
  // the mouse has not moved.
  const Picture after = Screen("ribbon6-wheel.png");
  ASSERT_FALSE(after.Empty());
  EXPECT_EQ(after.Count(kTooltipFace), 0);
  EXPECT_TRUE(Shows(after, DemoArt("ribbon_demo_large.bmp", 2, 32))) << "表格 of 插入";
}

}  // namespace

namespace {

// The floating 编辑 toolbar stands on the view, below every bar docked at
// the top: the message bar's frame, drawn round its message in its own
// colour, shows whole.
TEST_F(DemoScreens, CommandBarsFloatingToolBarLeavesTheMessageBarWhole) {
  ASSERT_EQ(Run({"--commandbars-demo", "--bars", "--theme", "5"}, "commandbars5-messagebar.png"), 0);
  const Picture screen = Screen("commandbars5-messagebar.png");
  ASSERT_FALSE(screen.Empty());
  const uint32_t frame = PackageColor("MessageBarFrame");
  int l = 0, t = 0, r = 0, b = 0;
  screen.Bounds(frame, &l, &t, &r, &b);
  ASSERT_GT(r - l, 100) << "no message bar";
  ASSERT_GT(b - t, 8);
  // Each side of the message's frame, whole: nothing lies over it.
  EXPECT_EQ(screen.Count(frame, l, t, r + 1, t + 1), r - l + 1) << "top edge";
  EXPECT_EQ(screen.Count(frame, l, b, r + 1, b + 1), r - l + 1) << "bottom edge";
  EXPECT_EQ(screen.Count(frame, r, t, r + 1, b + 1), b - t + 1) << "right edge";
}

}  // namespace

namespace {

// The round system button: its picture's face lies in a disc (the corners
// of the face's box are not the face) round the program's icon, which
// covers the disc's middle.
TEST_F(DemoScreens, RibbonSystemButtonIsRoundWithTheProgramsIcon) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6"}, "ribbon6-system-button.png"), 0);
  const Picture screen = Screen("ribbon6-system-button.png");
  ASSERT_FALSE(screen.Empty());
  const uint32_t face = Ink("FRAMESYSTEMBUTTON", 0, 3);
  const std::vector<int> box = LargestBlob(screen, face);
  ASSERT_FALSE(box.empty()) << "no system button";
  const int l = box[0], t = box[1], r = box[2], b = box[3];
  EXPECT_GE(r - l, 30);
  EXPECT_NE(screen.At(l, t), face);
  EXPECT_NE(screen.At(r, t), face);
  EXPECT_NE(screen.At(l, b), face);
  EXPECT_NE(screen.At(r, b), face);
  // The icon over the middle: not the face, and not one flat colour.
  std::set<uint32_t> iconColours;
  for (int y = (t + b) / 2 - 6; y <= (t + b) / 2 + 6; ++y)
    for (int x = (l + r) / 2 - 6; x <= (l + r) / 2 + 6; ++x) iconColours.insert(screen.At(x, y));
  EXPECT_EQ(iconColours.count(face), 0u);
  EXPECT_GE(iconColours.size(), 3u);
}

// The backstage's active tab ends in a wedge of the page's face pointing
// into the tab, not in a box.
TEST_F(DemoScreens, RibbonBackstageActiveTabEndsInAWedge) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6", "--backstage"}, "backstage6-wedge.png"), 0);
  const Picture screen = Screen("backstage6-wedge-backstage.png");
  ASSERT_FALSE(screen.Empty());
  const uint32_t wedge = Ink("BACKSTAGEMENUPAGEGLYPH", 0, 1);
  const std::vector<int> box = LargestBlob(screen, wedge);
  ASSERT_FALSE(box.empty()) << "no active tab's glyph";
  const int l = box[0], t = box[1], r = box[2], b = box[3];
  ASSERT_GE(b - t, 8);
  // Its point at the left middle, its base along the right.
  EXPECT_EQ(screen.At(l, (t + b) / 2), wedge);
  EXPECT_NE(screen.At(l, t), wedge);
  EXPECT_NE(screen.At(l, b), wedge);
  EXPECT_EQ(screen.At(r, t), wedge);
  EXPECT_EQ(screen.At(r, b), wedge);
}

// The 图库 toolbar's gallery: every package shows its own picture on a
// light face, and the first group shows whole with no part of the next
// group's heading under it.
TEST_F(DemoScreens, CommandBarsGalleryItemsShowPicturesAndTheirGroupWhole) {
  ASSERT_EQ(Run({"--commandbars-demo", "--theme", "5"}, "commandbars5-gallery-items.png"), 0);
  const Picture screen = Screen("commandbars5-gallery-items.png");
  ASSERT_FALSE(screen.Empty());
  // The first group's eight icons in sight, each framed in the group's
  // dark shade, with its face and its picture inside the frame.
  constexpr uint32_t kFirstGroupEdge = 0x782436, kIconFace = 0xFCFAF6;
  int nIcons = 0;
  for (const std::vector<int>& box : Blobs(screen, kFirstGroupEdge)) {
    if (box[2] - box[0] != 15 || box[3] - box[1] != 15) continue;
    ++nIcons;
    EXPECT_GT(screen.Count(kIconFace, box[0], box[1], box[2], box[3]), 20) << "an icon's face";
  }
  EXPECT_EQ(nIcons, 8);
  // The label row of 婚纱套系 ends in a grey line; rows of the label's face
  // across the gallery are that label's alone (the next group's heading
  // would add rows of the same face under the items).
  constexpr uint32_t kLabelLine = 0xC5C5C5;
  constexpr int kLabelRows = 18;  // above its line
  int nLineY = -1, x0 = 0, x1 = 0;
  for (int y = 0; y < screen.height && nLineY < 0; ++y) {
    int run = 0;
    for (int x = 0; x < screen.width; ++x) {
      run = screen.At(x, y) == kLabelLine ? run + 1 : 0;
      if (run >= 100) {
        nLineY = y, x1 = x;
        while (x + 1 < screen.width && screen.At(x + 1, y) == kLabelLine) x1 = ++x;
        x0 = x1 - run + 1;
        while (x0 > 0 && screen.At(x0 - 1, y) == kLabelLine) --x0;
        break;
      }
    }
  }
  ASSERT_GE(nLineY, kLabelRows) << "no gallery label";
  const uint32_t labelFace = screen.At(x0 + 2, nLineY - 2);
  int nFaceRows = 0;
  for (int y = 0; y < screen.height; ++y)
    nFaceRows += screen.Count(labelFace, x0, y, x1 + 1, y + 1) >= (x1 - x0) / 2;
  EXPECT_LE(nFaceRows, kLabelRows);
}

// The ribbon demo's style previews: the boxes of their pages' edges (any
// run of that colour at least a page's width, whole or cut).
std::vector<std::vector<int>> StylePages(const Picture& p) {
  constexpr uint32_t kPageEdge = 0xC6CEDA;
  constexpr int kNarrowestPage = 30;
  std::vector<std::vector<int>> pages;
  for (const std::vector<int>& box : Blobs(p, kPageEdge))
    if (box[2] - box[0] + 1 >= kNarrowestPage) pages.push_back(box);
  return pages;
}

// Every page shows whole (as tall as the tallest) and its name keeps at
// least two clear columns from the page's edge on either side.
void ExpectStylePagesWholeWithMargins(const Picture& p, const std::vector<std::vector<int>>& pages,
                                      const std::string& file) {
  constexpr uint32_t kPageFace = 0xFFFFFF;
  constexpr int kMargin = 2;
  int nTallest = 0;
  for (const std::vector<int>& page : pages) nTallest = std::max(nTallest, page[3] - page[1] + 1);
  for (const std::vector<int>& page : pages) {
    const int l = page[0], t = page[1], r = page[2], b = page[3];
    EXPECT_EQ(b - t + 1, nTallest) << file << ": a page cut at " << l << "," << t;
    if (b - t + 1 != nTallest) continue;
    int nFirstInk = r, nLastInk = l;
    for (int x = l + 1; x < r; ++x)
      if (p.Count(kPageFace, x, t + 1, x + 1, b) < b - t - 1) nFirstInk = std::min(nFirstInk, x), nLastInk = x;
    ASSERT_LT(nFirstInk, r) << file << ": a page without its name at " << l << "," << t;
    EXPECT_GE(nFirstInk - (l + 1), kMargin) << file << ": the name against the left edge at " << l << "," << t;
    EXPECT_GE((r - 1) - nLastInk, kMargin) << file << ": the name against the right edge at " << l << "," << t;
  }
}

// A text in 宋体 of nPixels and a weight, upright, in a colour on white, as
// the program draws it: the box of its ink, white around the ink.
Picture DrawnText(const char16_t* text, int nPixels, int nWeight, uint32_t ink) {
  constexpr int kWidth = 120, kHeight = 40;
  Picture p;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = kWidth;
  bmi.bmiHeader.biHeight = -kHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HFONT hFont = ::CreateFontW(-nPixels, 0, 0, 0, nWeight, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"宋体");
  if (hDC && hBitmap && hFont && bits) {
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    ::PatBlt(hDC, 0, 0, kWidth, kHeight, WHITENESS);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, RGB(ink >> 16, (ink >> 8) & 0xFF, ink & 0xFF));
    int nLength = 0;
    while (text[nLength]) ++nLength;
    ::TextOutW(hDC, 4, 4, reinterpret_cast<LPCWSTR>(text), nLength);
    ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOldBitmap);
    Picture whole;
    whole.width = kWidth, whole.height = kHeight;
    const auto* b = static_cast<const uint8_t*>(bits);
    for (int i = 0; i < kWidth * kHeight; ++i)
      whole.pixels.push_back(uint32_t(b[4 * i + 2]) << 16 | uint32_t(b[4 * i + 1]) << 8 | b[4 * i]);
    int l = kWidth, t = kHeight, r = -1, btm = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (whole.At(x, y) != 0xFFFFFF) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), btm = std::max(btm, y);
    if (r >= 0) {
      p.width = r - l + 1, p.height = btm - t + 1;
      for (int y = t; y <= btm; ++y)
        for (int x = l; x <= r; ++x) p.pixels.push_back(whole.At(x, y));
    }
  }
  if (hFont) ::DeleteObject(hFont);
  if (hBitmap) ::DeleteObject(hBitmap);
  if (hDC) ::DeleteDC(hDC);
  return p;
}

// Whether `art` is on the screen pixel for pixel, white and ink alike,
// inside [x0, x1) x [y0, y1).
bool ShowsWholeIn(const Picture& screen, const Picture& art, int x0, int y0, int x1, int y1) {
  if (art.Empty()) return false;
  for (int y = y0; y + art.height <= y1; ++y)
    for (int x = x0; x + art.width <= x1; ++x) {
      bool all = true;
      for (int v = 0; v < art.height && all; ++v)
        for (int u = 0; u < art.width && all; ++u) all = screen.At(x + u, y + v) == art.At(u, v);
      if (all) return true;
    }
  return false;
}

// The style gallery of 开始: two rows of previews whole, nothing of a third
// row under them; dropped, every style once in the popup, which covers the
// gallery whole (none of the gallery's own previews beside it).
TEST_F(DemoScreens, RibbonStyleGalleryShowsWholePreviewsAndDropsOverItself) {
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6", "--show", "styles"}, "ribbon6-styles.png"), 0);
  constexpr int kStyles = 12;
  const Picture gallery = Screen("ribbon6-styles-gallery.png");
  ASSERT_FALSE(gallery.Empty());
  const std::vector<std::vector<int>> inRibbon = StylePages(gallery);
  ASSERT_GE(inRibbon.size(), 4u) << "the gallery's previews";
  ExpectStylePagesWholeWithMargins(gallery, inRibbon, "ribbon6-styles-gallery.png");
  std::set<int> rows;
  int nLeft = gallery.width, nRight = 0;
  for (const std::vector<int>& page : inRibbon) {
    rows.insert(page[1]);
    nLeft = std::min(nLeft, page[0]), nRight = std::max(nRight, page[2]);
  }
  EXPECT_EQ(rows.size(), 2u) << "rows of previews in the gallery";

  const Picture dropped = Screen("ribbon6-styles.png");
  ASSERT_FALSE(dropped.Empty());
  const std::vector<std::vector<int>> inPopup = StylePages(dropped);
  EXPECT_EQ(static_cast<int>(inPopup.size()), kStyles) << "every style once, none of the gallery's beside them";
  ExpectStylePagesWholeWithMargins(dropped, inPopup, "ribbon6-styles.png");
  int nPopupLeft = dropped.width, nPopupRight = 0;
  for (const std::vector<int>& page : inPopup)
    nPopupLeft = std::min(nPopupLeft, page[0]), nPopupRight = std::max(nPopupRight, page[2]);
  EXPECT_LE(nPopupLeft, nLeft + 2) << "the popup's first column over the gallery's";
  EXPECT_GE(nPopupRight, nRight - 2) << "the popup's last column over the gallery's";

  // 明显强调 (bold, slanted, in the accent's blue) is drawn smaller than its
  // style's 12 pixels to fit its page: there it stands upright in its
  // weight, as the face draws it, not slanted into a blot.
  constexpr uint32_t kAccentInk = 0x365F91;
  bool bUpright = false;
  for (int nPixels = 9; nPixels <= 11 && !bUpright; ++nPixels) {
    const Picture name = DrawnText(u"明显强调", nPixels, FW_BOLD, kAccentInk);
    for (const std::vector<int>& page : inPopup)
      bUpright = bUpright || ShowsWholeIn(dropped, name, page[0] + 1, page[1] + 1, page[2], page[3]);
  }
  EXPECT_TRUE(bUpright) << "the intense emphasis is not drawn upright in bold";
}

// The box of the largest patch of pixels that differ between two pictures
// of one size, as {left, top, right, bottom} inclusive; empty when none.
std::vector<int> LargestChange(const Picture& before, const Picture& after) {
  Picture changed;
  changed.width = after.width, changed.height = after.height;
  changed.pixels.resize(after.pixels.size());
  for (size_t i = 0; i < after.pixels.size(); ++i) changed.pixels[i] = before.pixels[i] != after.pixels[i];
  return LargestBlob(changed, 1);
}

// The tooltip of the command-bars demo's 撤消 button, under each kind the
// demo is shown with: the tip appears where the mouse rests, and is as
// narrow as the words 撤消 上一步操作 make it (the markup's tags, shown as
// text, would more than treble its width).
void ExpectUndoTipShowsItsWords(const Picture& before, const Picture& tip, const std::string& kind) {
  constexpr int kNarrowestTip = 60, kWidestTip = 200;
  ASSERT_FALSE(before.Empty()) << kind;
  ASSERT_FALSE(tip.Empty()) << kind;
  ASSERT_EQ(before.pixels.size(), tip.pixels.size()) << kind;
  const std::vector<int> box = LargestChange(before, tip);
  ASSERT_FALSE(box.empty()) << kind << ": no tooltip";
  const int nWidth = box[2] - box[0] + 1;
  EXPECT_GE(nWidth, kNarrowestTip) << kind << ": no tooltip";
  EXPECT_LE(nWidth, kWidestTip) << kind << ": the tooltip at " << box[0] << "," << box[1] << " shows more than its words";
}

TEST_F(DemoScreens, CommandBarsUndoTipShowsItsWordsUnderEveryKind) {
  ASSERT_EQ(Run({"--commandbars-demo"}, "commandbars-tip.png"), 0);
  ExpectUndoTipShowsItsWords(Screen("commandbars-tip-tip-before.png"), Screen("commandbars-tip-tip.png"), "default");
  for (const char* kind : {"0", "2", "5", "7"}) {
    const std::string name = std::string("commandbars-tip") + kind;
    ASSERT_EQ(Run({"--commandbars-demo", "--tooltip-kind", kind}, name + ".png"), 0) << kind;
    ExpectUndoTipShowsItsWords(Screen(name + "-tip-before.png"), Screen(name + "-tip.png"), kind);
  }
}

// The white fields of a screen, each as its left, top, right and bottom
// (exclusive) with the first and last rows that hold text: a field's first
// row is a white run at least nMinWidth long with no white above it or to
// its left, and it reaches down as far as its left column stays white (the
// text keeps off that column by its margin). Runs inside a field found
// before (below or between its letters) and lines lower than nMinHeight
// are not fields.
struct Field {
  int left, top, right, bottom, inkTop, inkBottom;
};
std::vector<Field> WhiteFields(const Picture& p, int nMinWidth, int nMinHeight) {
  constexpr uint32_t kWhite = 0xFFFFFF;
  std::vector<Field> fields;
  for (int y = 1; y < p.height; ++y)
    for (int x = 1; x < p.width; ++x) {
      if (p.At(x, y) != kWhite || p.At(x, y - 1) == kWhite || p.At(x - 1, y) == kWhite) continue;
      int right = x;
      while (right < p.width && p.At(right, y) == kWhite) ++right;
      if (right - x < nMinWidth) continue;
      auto inside = [&](const Field& g) { return x >= g.left && x < g.right && y >= g.top && y < g.bottom; };
      if (std::any_of(fields.begin(), fields.end(), inside)) continue;
      Field f{x, y, right, y, -1, -1};
      while (f.bottom < p.height && p.At(x, f.bottom) == kWhite) ++f.bottom;
      if (f.bottom - f.top < nMinHeight) continue;
      for (int yy = f.top; yy < f.bottom; ++yy)
        if (p.Count(kWhite, x, yy, right, yy + 1) < right - x) {
          if (f.inkTop < 0) f.inkTop = yy;
          f.inkBottom = yy;
        }
      fields.push_back(f);
    }
  return fields;
}

TEST_F(DemoScreens, DialogDemoFieldsHoldTheirTextInTheMiddle) {
  // The two name edits and the package box, one height, each with its
  // text (or its selection) as far from the top as from the bottom.
  ASSERT_EQ(Run({"--dialog-demo"}, "dialog.png"), 0);
  const Picture screen = Screen("dialog.png");
  ASSERT_FALSE(screen.Empty());
  const std::vector<Field> fields = WhiteFields(screen, 150, 8);
  ASSERT_EQ(fields.size(), 3u) << "the groom's and the bride's names and the package";
  for (const Field& f : fields) {
    ASSERT_GE(f.inkTop, 0) << "a field at " << f.left << "," << f.top << " shows text";
    const int nAbove = f.inkTop - f.top, nBelow = f.bottom - 1 - f.inkBottom;
    EXPECT_LE(std::abs(nBelow - nAbove), 2) << "text rows " << f.inkTop << ".." << f.inkBottom << " in " << f.top
                                            << ".." << f.bottom - 1;
    EXPECT_EQ(f.bottom - f.top, fields.back().bottom - fields.back().top) << "as high as the package box";
  }
}

TEST_F(DemoScreens, ControlsDemoSimpleComboListShowsItsThreeItemsWithoutAScrollBar) {
  ASSERT_EQ(Run({"--controls-demo"}, "controls.png"), 0);
  const Picture screen = Screen("controls.png");
  ASSERT_FALSE(screen.Empty());
  // The skin's sunken lists: the inner edge's run along the top and down
  // the left. The simple combo's list lies two rows under its field's frame.
  constexpr uint32_t kListEdge = 0x6E4A50, kFieldEdge = 0xB88F96, kSelection = 0xC0283A;
  constexpr int kItemRows = 12, kItems = 3;
  int nLists = 0;
  for (int y = 2; y < screen.height; ++y)
    for (int x = 1; x < screen.width; ++x) {
      if (screen.At(x, y) != kListEdge || screen.At(x - 1, y) == kListEdge || screen.At(x, y - 1) == kListEdge)
        continue;
      int nRight = x, nBottom = y;
      while (nRight < screen.width && screen.At(nRight, y) == kListEdge) ++nRight;
      while (nBottom < screen.height && screen.At(x, nBottom) == kListEdge) ++nBottom;
      if (nRight - x < 100 || screen.At(x + 4, y - 2) != kFieldEdge) continue;
      ++nLists;
      // Room for every item, and the first one's selection across the whole
      // width: no scroll bar takes its right end.
      EXPECT_GE(nBottom - (y + 1), kItems * kItemRows) << "the list's rows";
      for (int nRow : {y + 1, y + kItemRows / 2, y + kItemRows})
        EXPECT_EQ(screen.At(nRight - 2, nRow), kSelection) << "the selection's right end, row " << nRow;
    }
  EXPECT_EQ(nLists, 1) << "the simple combo's list";
}

// 字体's face list dropped: it holds every face's name whole with room to
// spare for a scroll bar (17 pixels) at its right, which a system with more
// faces than the list's rows shows beside the names. The names' ink is
// looked for beside the bar's columns only, where the bar's arrows are not:
// a name that ran under the bar would reach the bar's edge, drawn over or
// not.
TEST_F(DemoScreens, RibbonFontListHoldsEveryFaceBesideAScrollBar) {
  constexpr int kScrollBarWidth = 17;
  // The list's frame, outside its two-pixel edge, in theme 6.
  constexpr uint32_t kListFrame = 0x868686;
  constexpr int kListEdge = 2;
  ASSERT_EQ(Run({"--ribbon-demo", "--theme", "6", "--show", "fonts"}, "ribbon6-font-list.png"), 0);
  const Picture screen = Screen("ribbon6-font-list.png");
  ASSERT_FALSE(screen.Empty());
  const std::vector<int> list = LargestBlob(screen, kListFrame);
  ASSERT_FALSE(list.empty()) << "no list dropped";
  const int nLeft = list[0] + kListEdge, nTop = list[1] + kListEdge;
  const int nRight = list[2] - kListEdge, nBottom = list[3] - kListEdge;
  ASSERT_GE(nRight - nLeft, 100) << "the list's width";
  ASSERT_GE(nBottom - nTop, 60) << "the list's height";
  const int nBarLeft = nRight - kScrollBarWidth + 1;
  int nInkRight = -1;
  for (int x = nLeft; x < nBarLeft; ++x)
    if (DarkPixels(screen, {x, nTop, x, nBottom}) > 0) nInkRight = x;
  ASSERT_GE(nInkRight, 0) << "no names in the list";
  EXPECT_GE(nBarLeft - nInkRight, 3) << "the longest name ends at " << nInkRight
                                     << ", the scroll bar's room at " << nBarLeft
                                     << " (the list's rows end at " << nRight << ")";
}

}  // namespace
