// Icons, cursors and images: .ico/.cur/.bmp files, the program's own
// resources (tests/data/gdi_test.rc), the system's images, drawing and
// copying.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/gdi/icon.h"
#include "platform/gdi/tests/data/gdi_test.h"
#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/userdraw.h"
#include "platform/resources/resources.h"

namespace {

std::string DataFile(const char* name) {
  return std::string(TAMS_GDI_TEST_DATA) + "/" + name;
}

// The struct starts zeroed, so a handle that GetObjectA does not fill in reports 0 by 0 and fails
// the size checks instead of comparing garbage.
SIZE BitmapSize(HBITMAP bmp) {
  BITMAP bm{};
  GetObjectA(bmp, sizeof bm, &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// GetIconInfo hands out new copies of the icon's bitmaps that the caller must delete, and the
// destructor does that. The copies stay valid after the icon itself is destroyed, so tests may
// call DestroyIcon first. A monochrome icon has no colour bitmap, hence the null check. Do not
// copy an Info: both copies would delete the same bitmaps.
struct Info {
  explicit Info(HICON h) { ok = GetIconInfo(h, &ii); }
  ~Info() {
    if (ok) {
      DeleteObject(ii.hbmMask);
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
    }
  }
  ICONINFO ii{};
  BOOL ok;
};

// Each case loads one size from the same file and checks which image was chosen by its size and by
// the colour at one sample pixel. Asking for 24, for example, must give a 24-pixel icon whose
// sample is the blue of the 32-pixel image.
TEST(Icons, FromAnIcoFileBestSizeFirst) {
  std::string path = DataFile("test.ico");
  struct Case {
    int cx;
    int size;
    COLORREF sample;  // at (12, 10)
  } cases[] = {{0, 32, RGB(255, 0, 0)}, {16, 16, RGB(0, 255, 0)}, {48, 48, RGB(255, 255, 0)}, {24, 24, RGB(0, 0, 255)}};  // 24: the 32 image scaled
  for (const Case& c : cases) {
    // With a size of 0, LR_DEFAULTSIZE asks for the system's icon size, which the first case
    // expects to be 32.
    UINT flags = LR_LOADFROMFILE | (c.cx ? 0 : LR_DEFAULTSIZE);
    HICON icon = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, c.cx, c.cx, flags));
    ASSERT_NE(icon, nullptr) << c.cx;
    Info info(icon);
    ASSERT_TRUE(info.ok);
    EXPECT_TRUE(info.ii.fIcon);
    EXPECT_EQ(BitmapSize(info.ii.hbmColor).cx, c.size);
    EXPECT_EQ(BitmapSize(info.ii.hbmMask).cy, c.size);
    // An icon's hot spot is its centre, so the 48-pixel image reports 24.
    EXPECT_EQ(info.ii.xHotspot, (DWORD)c.size / 2);
    // The top byte is masked off so that only red, green and blue are compared.
    EXPECT_EQ(BitmapPixel(info.ii.hbmColor, 12, 10) & 0xFFFFFF, c.sample) << c.cx;
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle must be dead after DestroyIcon. The same ICONINFO is passed in, and the
    // destructor still deletes the two bitmaps it holds, so a failing call has to leave them in
    // place.
    EXPECT_FALSE(GetIconInfo(icon, &info.ii));
  }
}

TEST(Icons, DrawnThroughTheirMaskOrAlpha) {
  std::string path = DataFile("test.ico");
  PixelSurface s(40, 40);
  HICON big = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
  // Width and height 0 without DI_DEFAULTSIZE draw the icon at its own 32 pixels, which is why x =
  // 33 stays white below. On the white surface the XOR with red gives 255 ^ 255 = 0 for red and
  // 255 ^ 0 = 255 for green and blue, which is cyan.
  ASSERT_TRUE(DrawIconEx(s.dc, 0, 0, big, 0, 0, 0, nullptr, DI_NORMAL));
  // The top rows are transparent in the mask, but their image is red: the
  // screen is XORed with it.
  EXPECT_EQ(s.At(2, 2), RGB(0, 255, 255));
  EXPECT_EQ(s.At(2, 10), RGB(255, 0, 0));
  EXPECT_EQ(s.At(20, 10), RGB(0, 0, 255));
  EXPECT_EQ(s.At(33, 10), kWhite);
  // DI_MASK alone shows the mask: black where the icon is opaque.
  s.Fill(kRed);
  DrawIconEx(s.dc, 0, 0, big, 0, 0, 0, nullptr, DI_MASK);
  // The surface was filled with red first, so white here and black below both prove that the mask
  // was written, not merely left over.
  EXPECT_EQ(s.At(2, 2), kWhite);
  EXPECT_EQ(s.At(2, 10), kBlack);
  DestroyIcon(big);

  s.Fill(kWhite);
  HICON small = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
  DrawIconEx(s.dc, 0, 0, small, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(s.At(1, 1), kWhite);  // alpha 0
  EXPECT_EQ(s.At(8, 8), RGB(0, 255, 0));
  // Stretched to twice the size.
  s.Fill(kWhite);
  // Each source pixel covers two by two. Points 5 and 27 fall on source pixels 2 and 13, inside
  // the green square, while 3 and 29 fall on 1 and 14, outside it.
  DrawIconEx(s.dc, 0, 0, small, 32, 32, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(s.At(3, 3), kWhite);
  EXPECT_EQ(s.At(5, 5), RGB(0, 255, 0));
  EXPECT_EQ(s.At(27, 27), RGB(0, 255, 0));
  EXPECT_EQ(s.At(29, 29), kWhite);
  DestroyIcon(small);
}

TEST(Icons, NegativeWidthMirrors) {
  // A 4 x 2 icon: red on the left half, blue on the right, fully opaque.
  BITMAPINFO bi{};
  // The height of -2 makes the rows run from the top down, so px[y * 4 + x] addresses the pixel at
  // (x, y) directly.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The pixels are 0xRRGGBB with a zero top byte. No pixel carries any alpha, yet the icon is
  // expected to show opaque, so its mask has to decide.
  auto* px = static_cast<uint32_t*>(bits);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) px[y * 4 + x] = x < 2 ? 0xFF0000 : 0x0000FF;
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, nullptr);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect copies both bitmaps, so the originals can go before the icon is drawn.
  DeleteObject(mask);
  DeleteObject(color);
  ASSERT_NE(icon, nullptr);
  // Twelve columns hold the plain icon in 0 to 3, the mirrored one in 4 to 7, and four that must
  // stay white.
  PixelSurface s(12, 2);
  DrawIconEx(s.dc, 0, 0, icon, 4, 2, 0, nullptr, DI_NORMAL);
  // x = 8 with width -4 covers [4, 8) from right to left.
  DrawIconEx(s.dc, 8, 0, icon, -4, 2, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(s.At(0, 0), kRed);
  EXPECT_EQ(s.At(3, 0), RGB(0, 0, 255));
  // Mirrored, source column 3 (blue) lands on x = 4 and source column 0 (red) on x = 7. The
  // starting x = 8 is itself outside the drawn range.
  EXPECT_EQ(s.At(4, 1), RGB(0, 0, 255));
  EXPECT_EQ(s.At(7, 1), kRed);
  EXPECT_EQ(s.At(8, 0), kWhite);
  // Icons are not GDI objects.
  EXPECT_EQ(GetObjectType(icon), 0u);
  // The refused DeleteObject must also leave the icon alive, or the DestroyIcon after it would
  // fail.
  EXPECT_FALSE(DeleteObject(icon));
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST(Icons, MonochromeIconsInvertWhereBothMasksAreSet) {
  // AND and XOR rows of a 16 x 1 icon (word-aligned rows).
  const BYTE andBits[] = {0xF0, 0x00};  // left 4 transparent
  const BYTE xorBits[] = {0xCC, 0xFF};  // 1100 1100 1111 1111
  HICON icon = CreateIcon(nullptr, 16, 1, 1, 1, andBits, xorBits);
  ASSERT_NE(icon, nullptr);
  PixelSurface s(16, 1, kRed);
  // Each pixel becomes (screen AND mask bit) XOR image bit. At x = 4 the AND bit is 0 and the XOR
  // bit 1, giving white; at x = 6 both are 0, giving black.
  DrawIconEx(s.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(s.At(0, 0), RGB(0, 255, 255));  // transparent and XOR set: inverted
  EXPECT_EQ(s.At(2, 0), kRed);               // transparent: unchanged
  EXPECT_EQ(s.At(4, 0), kWhite);
  EXPECT_EQ(s.At(6, 0), kBlack);
  Info info(icon);
  ASSERT_TRUE(info.ok);
  // With one bit per pixel there is no colour bitmap; the mask holds both halves, so the one-row
  // icon has a mask two rows high.
  EXPECT_EQ(info.ii.hbmColor, nullptr);
  EXPECT_EQ(BitmapSize(info.ii.hbmMask).cy, 2);  // AND over XOR
  DestroyIcon(icon);
}

TEST(Icons, FromTheProgramsResources) {
  HINSTANCE self = GetModuleHandleA(nullptr);
  HICON a = LoadIconA(self, MAKEINTRESOURCE(IDI_TEST));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(LoadIconA(self, MAKEINTRESOURCE(IDI_TEST)), a);  // shared
  EXPECT_TRUE(DestroyIcon(a));
  Info shared(a);
  EXPECT_TRUE(shared.ok);  // shared icons outlive DestroyIcon
  EXPECT_EQ(BitmapSize(shared.ii.hbmColor).cx, 32);

  // Without LR_SHARED the caller owns the icon, unlike the one from LoadIconA, and must destroy
  // it. This resource is found by a string name instead of a number.
  HICON named = static_cast<HICON>(LoadImageA(self, "appicon", IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(named, nullptr);
  Info small(named);
  EXPECT_EQ(BitmapSize(small.ii.hbmColor).cx, 16);
  EXPECT_EQ(BitmapPixel(small.ii.hbmColor, 8, 8) & 0xFFFFFF, RGB(0, 255, 0));
  DestroyIcon(named);

  // The directory picks the image; the image becomes an icon.
  HRSRC group = FindResourceA(self, MAKEINTRESOURCE(IDI_TEST), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  auto* dir = static_cast<PBYTE>(LockResource(LoadResource(self, group)));
  // The lookup returns the number of an RT_ICON resource, not an index into the directory, so it
  // goes straight into FindResourceA below. The plain variant picks for the system's default size
  // and must choose another image.
  int id48 = LookupIconIdFromDirectoryEx(dir, TRUE, 48, 48, LR_DEFAULTCOLOR);
  int id32 = LookupIconIdFromDirectory(dir, TRUE);
  EXPECT_NE(id48, id32);
  HRSRC img = FindResourceA(self, MAKEINTRESOURCE(id48), RT_ICON);
  ASSERT_NE(img, nullptr);
  // A wanted size of 0 by 0 without LR_DEFAULTSIZE keeps the image's own size, so the result is
  // still 48 wide.
  HICON made = CreateIconFromResourceEx(static_cast<PBYTE>(LockResource(LoadResource(self, img))),
                                        SizeofResource(self, img), TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
  ASSERT_NE(made, nullptr);
  Info mi(made);
  EXPECT_EQ(BitmapSize(mi.ii.hbmColor).cx, 48);
  DestroyIcon(made);

  HCURSOR cur = LoadCursorA(self, MAKEINTRESOURCE(IDC_TEST));
  ASSERT_NE(cur, nullptr);
  Info ci(cur);
  EXPECT_FALSE(ci.ii.fIcon);
  // A cursor's hot spot comes from its resource and need not be the centre, unlike an icon's.
  EXPECT_EQ(ci.ii.xHotspot, 5u);
  EXPECT_EQ(ci.ii.yHotspot, 7u);
  EXPECT_EQ(BitmapPixel(ci.ii.hbmMask, 5, 5), kBlack);   // the square is opaque
  EXPECT_EQ(BitmapPixel(ci.ii.hbmMask, 20, 20), kWhite);
  // A number with no cursor resource behind it gives null, not a default shape.
  EXPECT_EQ(LoadCursorA(self, MAKEINTRESOURCE(999)), nullptr);
}

TEST(Images, BitmapsFromResourcesAndFilesWithColourMapping) {
  HINSTANCE self = GetModuleHandleA(nullptr);
  HBITMAP plain = LoadBitmapA(self, MAKEINTRESOURCE(IDB_TEST));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(BitmapSize(plain).cx, 4);
  EXPECT_EQ(BitmapPixel(plain, 0, 1), RGB(255, 0, 255));
  EXPECT_EQ(BitmapPixel(plain, 1, 0), RGB(192, 192, 192));
  DeleteObject(plain);

  // The two flags map colours independently: LR_LOADTRANSPARENT replaces the colour of the first
  // pixel with the window colour, and LR_LOADMAP3DCOLORS replaces three fixed greys. Silver,
  // RGB(192, 192, 192) in the plain load, becomes the 3D face colour.
  HBITMAP mapped = static_cast<HBITMAP>(
      LoadImageA(self, MAKEINTRESOURCE(IDB_TEST), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT));
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(BitmapPixel(mapped, 0, 1), GetSysColor(COLOR_WINDOW));  // the first pixel's colour
  EXPECT_EQ(BitmapPixel(mapped, 1, 0), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(BitmapPixel(mapped, 2, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(BitmapPixel(mapped, 3, 0), GetSysColor(COLOR_3DLIGHT));
  DeleteObject(mapped);

  std::string path = DataFile("test.bmp");
  HBITMAP section = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 8, 4,
                                                    LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(section, nullptr);
  DIBSECTION ds{};
  // GetObjectA fills a whole DIBSECTION only for a DIB section, so the returned size tells the two
  // kinds of bitmap apart. The copy made further down returns sizeof(BITMAP) from the same call.
  ASSERT_EQ(GetObjectA(section, sizeof ds, &ds), (int)sizeof ds);
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  EXPECT_EQ(ds.dsBm.bmWidth, 8);
  EXPECT_EQ(ds.dsBmih.biBitCount, 8);
  EXPECT_EQ(BitmapPixel(section, 1, 3), RGB(255, 0, 255));

  // Copies: same size returns the original when asked, a new size is a new
  // bitmap, and LR_COPYDELETEORG deletes the source.
  EXPECT_EQ(CopyImage(section, IMAGE_BITMAP, 0, 0, LR_COPYRETURNORG | LR_CREATEDIBSECTION), section);
  // After this the section handle is gone, so the test must not delete it again; only the copy is
  // left to free.
  HBITMAP half = static_cast<HBITMAP>(CopyImage(section, IMAGE_BITMAP, 4, 2, LR_COPYDELETEORG));
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(GetObjectType(section), 0u);
  EXPECT_EQ(BitmapSize(half).cx, 4);
  EXPECT_EQ(GetObjectA(half, sizeof ds, &ds), (int)sizeof(BITMAP));  // a device bitmap now
  DeleteObject(half);

  EXPECT_EQ(LoadImageA(nullptr, DataFile("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST(Images, MalformedFilesAndDataAreRefused) {
  char dir[] = "/tmp/gdi_icon_testXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string ico = std::string(dir) + "/cut.ico";
  FILE* in = fopen(DataFile("test.ico").c_str(), "rb");
  ASSERT_NE(in, nullptr);
  char buf[200];
  size_t n = fread(buf, 1, sizeof buf, in);
  fclose(in);
  FILE* out = fopen(ico.c_str(), "wb");
  // The cut file still has a readable directory, so the load must fail when the image's bytes run
  // out. Asked for as a bitmap, the same file must fail because it is not a bitmap file.
  fwrite(buf, 1, n, out);  // the directory and the start of one image
  fclose(out);
  EXPECT_EQ(LoadImageA(nullptr, ico.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, ico.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  // The file has to go first, as rmdir refuses a directory that is not empty.
  unlink(ico.c_str());
  rmdir(dir);
  // Read as a little-endian bitmap header, this gives a header size of 40 and a width of
  // 0x7FFFFFFF, far more than 64 bytes can hold. The second call passes 3 bytes, too few even for
  // the size field.
  BYTE junk[64] = {40, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(CreateIconFromResourceEx(junk, sizeof junk, TRUE, 0x00030000, 0, 0, 0), nullptr);
  EXPECT_EQ(CreateIconFromResource(junk, 3, TRUE, 0x00030000), nullptr);
}

TEST(Cursors, StandardShapesAndHotSpots) {
  struct Case {
    LPCSTR id;
    int hx, hy;
  } cases[] = {{IDC_ARROW, 0, 0},     {IDC_IBEAM, 16, 16},    {IDC_WAIT, 16, 16},   {IDC_CROSS, 16, 16},
               {IDC_UPARROW, 16, 4},  {IDC_SIZENWSE, 16, 16}, {IDC_SIZENESW, 16, 16}, {IDC_SIZEWE, 16, 16},
               {IDC_SIZENS, 16, 16},  {IDC_SIZEALL, 16, 16},  {IDC_NO, 16, 16},     {IDC_HAND, 9, 0},
               {IDC_APPSTARTING, 0, 0}, {IDC_HELP, 0, 0}};
  for (const Case& c : cases) {
    HCURSOR h = LoadCursorA(nullptr, c.id);
    ASSERT_NE(h, nullptr) << (uintptr_t)c.id;
    // System cursors are shared: loading one again gives the same handle, and the test does not
    // destroy them.
    EXPECT_EQ(LoadCursorA(nullptr, c.id), h);
    Info info(h);
    ASSERT_TRUE(info.ok);
    EXPECT_FALSE(info.ii.fIcon);
    EXPECT_EQ(info.ii.hbmColor, nullptr);
    EXPECT_EQ(info.ii.xHotspot, (DWORD)c.hx) << (uintptr_t)c.id;
    EXPECT_EQ(info.ii.yHotspot, (DWORD)c.hy) << (uintptr_t)c.id;
    // These cursors are monochrome, so the 32 by 64 mask is the AND half above the XOR half, and
    // the image bit for (x, y) sits at (x, y + 32).
    SIZE sz = BitmapSize(info.ii.hbmMask);
    EXPECT_EQ(sz.cx, 32);
    EXPECT_EQ(sz.cy, 64);
    // The hot spot lies on (or next to) the shape.
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int x = c.hx + dx, y = c.hy + dy;
        // Hot spots on the edge, such as the arrow's (0, 0), have neighbours outside the bitmap.
        if (x < 0 || y < 0) continue;
        bool andBit = BitmapPixel(info.ii.hbmMask, x, y) == kWhite, xorBit = BitmapPixel(info.ii.hbmMask, x, y + 32) == kWhite;
        // Only AND set with XOR clear leaves the screen untouched. Any other pair draws black or
        // white or inverts, so it counts as part of the shape.
        if (!andBit || xorBit) near = true;
      }
    EXPECT_TRUE(near) << (uintptr_t)c.id;
  }
  // The arrow: black tip, white inside, the lowest drawn row is 18 (the toolkit
  // places tooltips below it).
  Info arrow(LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(BitmapPixel(arrow.ii.hbmMask, 0, 0), kBlack);
  EXPECT_EQ(BitmapPixel(arrow.ii.hbmMask, 1, 2 + 32), kWhite);
  // Rows are scanned downwards, so the last opaque pixel found leaves its row here.
  int lowest = -1;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (BitmapPixel(arrow.ii.hbmMask, x, y) == kBlack) lowest = y;
  EXPECT_EQ(lowest, 18);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

TEST(SystemImages, IconsAndBitmaps) {
  const LPCSTR ids[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_WINLOGO};
  for (LPCSTR id : ids) {
    HICON big = LoadIconA(nullptr, id);
    ASSERT_NE(big, nullptr);
    Info info(big);
    EXPECT_TRUE(info.ii.fIcon);
    EXPECT_EQ(BitmapSize(info.ii.hbmColor).cx, 32);
    HICON small = static_cast<HICON>(LoadImageA(nullptr, id, IMAGE_ICON, 16, 16, LR_SHARED));
    Info si(small);
    EXPECT_EQ(BitmapSize(si.ii.hbmColor).cx, 16);
  }
  EXPECT_EQ(LoadIconA(nullptr, IDI_ERROR), LoadIconA(nullptr, IDI_HAND));
  PixelSurface s(32, 32);
  DrawIcon(s.dc, 0, 0, LoadIconA(nullptr, IDI_HAND));
  EXPECT_EQ(s.At(0, 0), kWhite);
  // The point (8, 16) lies left of the centre, away from whatever is drawn in the middle of the
  // disc.
  EXPECT_EQ(GetRValue(s.At(8, 16)) > 200 && GetGValue(s.At(8, 16)) < 50, true);  // red disc

  struct {
    int id, w, h;
  } bitmaps[] = {{OBM_CHECKBOXES, 52, 39}, {OBM_CLOSE, 16, 14}, {OBM_CHECK, 13, 13}, {OBM_COMBO, 16, 16},
                 {OBM_UPARROW, 16, 16},    {OBM_DNARROWD, 16, 16}, {OBM_LFARROWI, 16, 16}, {OBM_RGARROW, 16, 16}};
  for (auto& b : bitmaps) {
    HBITMAP h = LoadBitmapA(nullptr, MAKEINTRESOURCE(b.id));
    ASSERT_NE(h, nullptr) << b.id;
    EXPECT_EQ(BitmapSize(h).cx, b.w);
    EXPECT_EQ(BitmapSize(h).cy, b.h);
    DeleteObject(h);
  }
  // A checked check box in the second cell of the first row.
  HBITMAP boxes = LoadBitmapA(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  // The 52 by 39 bitmap is a grid of four by three cells of 13 pixels. x = 13 + 6 = 19 is in the
  // second cell; the same spot in the first, unchecked cell is white.
  EXPECT_EQ(BitmapPixel(boxes, 13 + 6, 8), kBlack);
  EXPECT_EQ(BitmapPixel(boxes, 6, 8), kWhite);
  DeleteObject(boxes);
}

TEST(Icons, CopyImageResizesIcons) {
  HICON app = LoadIconA(nullptr, IDI_APPLICATION);
  HICON copy = static_cast<HICON>(CopyImage(app, IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, app);
  Info info(copy);
  EXPECT_EQ(BitmapSize(info.ii.hbmColor).cx, 16);
  // The application icon is already 32 pixels wide, so LR_COPYRETURNORG gives back the same handle
  // instead of a copy.
  EXPECT_EQ(CopyImage(app, IMAGE_ICON, 32, 32, LR_COPYRETURNORG), app);
  HICON dup = CopyIcon(copy);
  EXPECT_NE(dup, copy);
  // The source is destroyed before the duplicate is examined, which shows that CopyIcon made an
  // icon of its own.
  DestroyIcon(copy);
  Info still(dup);
  EXPECT_TRUE(still.ok);
  DestroyCursor(dup);
}

}  // namespace
