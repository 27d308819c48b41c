#include "toolkit/foundation/resource_images.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/modules.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/tests/png_fixture.h"

namespace {

using pngtest::Align4;
using pngtest::Put16;
using pngtest::Put32;

// One resource with a string type and a string name, in the .res layout.
void AppendNamed(std::vector<BYTE>& out, const std::u16string& type, const std::u16string& name,
                 const std::vector<BYTE>& data) {
  std::vector<BYTE> hdr;
  for (char16_t c : type) Put16(hdr, (WORD)c);
  Put16(hdr, 0);
  for (char16_t c : name) Put16(hdr, (WORD)c);
  Put16(hdr, 0);
  Align4(hdr);
  Put32(hdr, 0);
  Put16(hdr, 0x1030);
  Put16(hdr, 0);
  Put32(hdr, 0);
  Put32(hdr, 0);
  Put32(out, (DWORD)data.size());
  Put32(out, (DWORD)(hdr.size() + 8));
  out.insert(out.end(), hdr.begin(), hdr.end());
  out.insert(out.end(), data.begin(), data.end());
  Align4(out);
}

std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// A 32-bit bitmap resource (bottom-up) of w x h pixels of one value.
std::vector<BYTE> Bitmap32(int w, int h, DWORD px) {
  std::vector<BYTE> v;
  Put32(v, 40);
  Put32(v, (DWORD)w);
  Put32(v, (DWORD)h);
  Put16(v, 1);
  Put16(v, 32);
  for (int i = 0; i < 6; ++i) Put32(v, 0);
  for (int i = 0; i < w * h; ++i) Put32(v, px);
  return v;
}

const char kIni[] =
    "; a style\r\n"
    "[Global]\r\n"
    "PremultiplyImages = 1\r\n"
    "[Toolbar]\r\n"
    "  Face = 255 0 0 ; comment\r\n"
    "Short = 12 34\r\n"
    "Octal = 010 0 0\r\n"
    "Margins = 1 2 3\r\n"
    "Count = 7\r\n"
    "=nokey\r\n"
    "[Padded] \r\n"
    "Face = 1 1 1\r\n"
    "[Images]\r\n"
    "Button = BUTTONS.PNG\r\n"
    "[Toolbar]\r\n"
    "Edge = 9 9 9\r\n"
    "Last = 1 2 3";

struct Module {
  Module() {
    static const std::vector<BYTE>* res = [] {
      auto* out = new std::vector<BYTE>;
      pngtest::AppendRes(*out, u"", 0, 0, {});
      AppendNamed(*out, u"TEXTFILE", u"OFFICE2007BLUE_INI", Bytes(kIni));
      return out;
    }();
    static bool registered = platform::RegisterProgramResources(res->data(), res->size());
    EXPECT_TRUE(registered);
  }
};

TEST(ResourceImages, IniLookups) {
  Module m;
  CKTResourceImages images;
  ASSERT_TRUE(images.IsValid());
  EXPECT_EQ(images.m_strIniFileName, "OFFICE2007BLUE_INI");
  EXPECT_EQ(images.GetImageColor("Toolbar", "Face", 0), RGB(255, 0, 0));
  EXPECT_EQ(images.GetImageColor("toolbar", "face", 0), RGB(255, 0, 0));
  // The second [Toolbar] further down is not seen.
  EXPECT_EQ(images.GetImageColor("Toolbar", "Edge", RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(images.GetImageColor("Toolbar", "Short", 0), RGB(12, 34, 0));
  EXPECT_EQ(images.GetImageColor("Toolbar", "Octal", 0), RGB(8, 0, 0));
  EXPECT_EQ(images.GetImageRect("Toolbar", "Margins", CRect(9, 9, 9, 9)), CRect(1, 2, 3, 0));
  EXPECT_EQ(images.GetImageInt("Toolbar", "Count", 0), 7);
  EXPECT_EQ(images.GetImageInt("Toolbar", "Missing", -5), -5);
  // A header with a trailing blank is not the section.
  EXPECT_EQ(images.GetImageString("Padded", "Face"), "");
  // A last line without its carriage return is not read.
  EXPECT_EQ(images.GetImageString("Toolbar", "Last"), "");
  EXPECT_EQ(images.GetImageString("Images", "Button"), "BUTTONS.PNG");
  EXPECT_EQ(images.ResolveImageName("Button"), "BUTTONS_PNG");
  EXPECT_EQ(images.ResolveImageName("Tab.Normal"), "Tab_Normal");
  EXPECT_EQ(images.ResolveImageName("dir\\x.bmp"), "dir_x_bmp");
}

struct Listener : CKTNotifySink {
  int count = 0;
  void OnEvent(DWORD e, DWORD, DWORD, DWORD) override {
    if (e == KT_EVENT_RESOURCE_IMAGES_CHANGED) ++count;
  }
};

TEST(ResourceImages, StyleModuleByPathAndChangeEvent) {
  Module m;
  // A style module file holding BLUE_INI and one image.
  std::vector<BYTE> res;
  pngtest::AppendRes(res, u"", 0, 0, {});
  AppendNamed(res, u"TEXTFILE", u"BLUE_INI", Bytes("[Images]\r\nButton = FACE.BMP\r\n"));
  {
    // RT_BITMAP (2) named FACE_BMP.
    std::vector<BYTE> hdr;
    std::vector<BYTE> data = Bitmap32(30, 90, 0x80402010);
    Put16(hdr, 0xFFFF);
    Put16(hdr, 2);
    for (char16_t c : std::u16string(u"FACE_BMP")) Put16(hdr, (WORD)c);
    Put16(hdr, 0);
    Align4(hdr);
    Put32(hdr, 0);
    Put16(hdr, 0x1030);
    Put16(hdr, 0);
    Put32(hdr, 0);
    Put32(hdr, 0);
    Put32(res, (DWORD)data.size());
    Put32(res, (DWORD)(hdr.size() + 8));
    res.insert(res.end(), hdr.begin(), hdr.end());
    res.insert(res.end(), data.begin(), data.end());
    Align4(res);
  }
  char tmpl[] = "/tmp/tams_style_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string path = std::string(tmpl) + "/styles.dll";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(res.data()), (std::streamsize)res.size());

  CKTResourceImages images;
  Listener listener;
  listener.Advise(images.GetConnection(), KT_EVENT_RESOURCE_IMAGES_CHANGED);
  std::string spec = path + ",BLUE.INI";
  EXPECT_TRUE(images.SetHandle(spec.c_str()));
  EXPECT_EQ(listener.count, 1);
  EXPECT_EQ(images.m_strIniFileName, "BLUE_INI");
  EXPECT_EQ(images.m_strDllFileName, path.c_str());

  CKTResourceImage* img = images.LoadImage("Button");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img, images.LoadImage("Button"));
  EXPECT_EQ(img->GetExtent(), CSize(30, 90));
  EXPECT_EQ(img->GetSource(1, 3), CRect(0, 30, 30, 60));
  EXPECT_TRUE(img->IsAlphaImage());
  EXPECT_EQ(images.LoadImage("Missing"), nullptr);
  EXPECT_EQ(images.LoadImage("Missing"), nullptr);  // tried again, still none

  // Back to the program's own resources.
  images.SetHandle(::AfxGetInstanceHandle(), nullptr, FALSE);
  EXPECT_EQ(listener.count, 2);
  listener.UnadviseAll();
  unlink(path.c_str());
  rmdir(tmpl);
}

// Draws an image into a 32-bit target and reads the pixels back.
struct Target {
  HDC dc;
  HBITMAP bmp;
  LPBYTE bits = nullptr;
  HGDIOBJ old;
  int w, h;
  Target(int width, int height, DWORD fill) : w(width), h(height) {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap32(nullptr, w, h, &bits);
    old = SelectObject(dc, bmp);
    for (int i = 0; i < w * h; ++i) memcpy(bits + i * 4, &fill, 4);
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  DWORD At(int x, int y) {
    GdiFlush();
    DWORD v;
    memcpy(&v, KTDibRow(bits, w, h, FALSE, y) + x * 4, 4);
    return v & 0xFFFFFF;
  }
  CDC* Dc() { return CDC::FromHandle(dc); }
};

// An opaque image whose pixel (x, y) is coloured by its region: rows in
// the top/bottom margin bands and columns in the left/right bands get their
// own value, so the destination shows where each part landed.
HBITMAP Regions(int w, int h, int margin) {
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateBitmap32(nullptr, w, h, &bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int row = y < margin ? 0 : y >= h - margin ? 2 : 1;
      int col = x < margin ? 0 : x >= w - margin ? 2 : 1;
      DWORD v = (DWORD)(0x10 * (row * 3 + col + 1));
      memcpy(KTDibRow(bits, w, h, FALSE, y) + x * 4, &v, 4);
    }
  return hbm;
}

TEST(ResourceImage, NinePartGeometry) {
  CKTResourceImages owner;
  CKTResourceImage img(&owner);
  img.SetBitmap(Regions(30, 30, 3), FALSE);
  ASSERT_EQ(img.GetExtent(), CSize(30, 30));
  DWORD px = 0;
  EXPECT_TRUE(img.GetPixel(0, 0, px));
  EXPECT_EQ(px & 0xFFFFFF, 0x10u);
  EXPECT_FALSE(img.GetPixel(30, 0, px));

  {
    Target t(100, 20, 0xFFFFFF);
    img.DrawImage(t.Dc(), CRect(0, 0, 100, 20), CRect(0, 0, 30, 30), CRect(3, 3, 3, 3));
    EXPECT_EQ(t.At(0, 0), 0x10u);    // top-left corner
    EXPECT_EQ(t.At(2, 2), 0x10u);
    EXPECT_EQ(t.At(3, 0), 0x20u);    // top edge
    EXPECT_EQ(t.At(97, 0), 0x30u);   // top-right
    EXPECT_EQ(t.At(50, 10), 0x50u);  // centre
    EXPECT_EQ(t.At(0, 17), 0x70u);   // bottom-left
    EXPECT_EQ(t.At(99, 19), 0x90u);
  }
  {
    // Into 100 x 4: top 2 rows, and the bottom part grows to 3 rows.
    Target t(100, 4, 0xFFFFFF);
    img.DrawImage(t.Dc(), CRect(0, 0, 100, 4), CRect(0, 0, 30, 30), CRect(3, 3, 3, 3));
    EXPECT_EQ(t.At(0, 0), 0x10u);
    EXPECT_EQ(t.At(0, 1), 0x70u);  // overlapped by the bottom part
    EXPECT_EQ(t.At(0, 3), 0x70u);
  }
  {
    // A source shorter than its margins draws nothing; so does a source of
    // width 0 with zero margins.
    Target t(10, 10, 0xFFFFFF);
    img.DrawImage(t.Dc(), CRect(0, 0, 10, 10), CRect(0, 0, 30, 5), CRect(3, 3, 3, 3));
    img.DrawImage(t.Dc(), CRect(0, 0, 10, 10), CRect(0, 0, 0, 30), CRect(0, 0, 0, 0));
    EXPECT_EQ(t.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(t.At(5, 5), 0xFFFFFFu);
  }
}

TEST(ResourceImage, LargeImagesAndColourKeys) {
  CKTResourceImages owner;
  CKTResourceImage wide(&owner);
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateBitmap32(nullptr, 600, 2, &bits);
  wide.SetBitmap(hbm, FALSE);
  {
    Target t(10, 2, 0xFFFFFF);
    wide.DrawImage(t.Dc(), CRect(0, 0, 10, 2), CRect(0, 0, 600, 2));
    EXPECT_EQ(t.At(0, 0), 0xFFFFFFu);
  }
  // Magenta pixels come out transparent with bit 0 of the flags.
  CKTResourceImage keyed(&owner);
  hbm = CreateBitmap32(nullptr, 2, 1, &bits);
  DWORD px[2] = {0x00FF00FF, 0x00112233};
  memcpy(bits, px, 8);
  keyed.SetBitmap(hbm, FALSE);
  Target t(2, 1, 0x00ABCDEF);
  keyed.DrawImageTransparent(t.Dc(), CRect(0, 0, 2, 1), CRect(0, 0, 2, 1), CRect(0, 0, 0, 0), RGB(255, 0, 255), 1);
  EXPECT_EQ(t.At(0, 0), 0xABCDEFu);
  EXPECT_EQ(t.At(1, 0), 0x112233u);
}

TEST(ResourceImageList, ImagesById) {
  CKTResourceImageList list;
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateBitmap32(nullptr, 4, 4, &bits);
  CKTResourceImage* a = list.SetBitmap(hbm, 5, TRUE, TRUE);
  DeleteObject(hbm);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(list.GetImage(5), a);
  EXPECT_EQ(list.SetBitmap(nullptr, 6, TRUE, TRUE), nullptr);
  EXPECT_TRUE(list.Remove(5));
  EXPECT_FALSE(list.Remove(5));
  EXPECT_EQ(list.GetImage(5), nullptr);
}

}  // namespace
