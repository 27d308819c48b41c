// What the skin tests make for themselves: resource modules in the standard
// .res layout with named resources (scheme texts in UTF-16, PNG and bitmap
// images), folder packages, schemas read from a scheme text, small 32-bit
// canvases to draw into and read back, and a skin manager whose current
// schema a test sets.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/tests/file_testutil.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/tests/png_fixture.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_reader.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_scrollbar_info.h"

namespace skintest {

// ---- Bytes ----

// UTF-8 text as UTF-16 little-endian bytes: each '\n' becomes `lineEnd`
// (a u"" literal such as u"\r\n" or u"\r"), optionally after a byte-order
// mark. Only the ASCII and two-byte UTF-8 the tests use is decoded.
inline std::vector<BYTE> Utf16Text(const std::string& utf8, const std::u16string& lineEnd = u"\r\n",
                                   bool bom = true) {
  std::u16string text;
  if (bom) text += u'\xFEFF';
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = (unsigned char)utf8[i];
    if (c == '\n') {
      text += lineEnd;
    } else if (c < 0x80) {
      text += (char16_t)c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      text += (char16_t)(((c & 0x1F) << 6) | (utf8[++i] & 0x3F));
    } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      const unsigned c1 = (unsigned char)utf8[i + 1] & 0x3F, c2 = (unsigned char)utf8[i + 2] & 0x3F;
      text += (char16_t)(((c & 0x0F) << 12) | (c1 << 6) | c2);
      i += 2;
    }
  }
  std::vector<BYTE> bytes(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = (BYTE)(text[i] & 0xFF);
    bytes[2 * i + 1] = (BYTE)(text[i] >> 8);
  }
  return bytes;
}

// A width x height RGBA image (straight alpha), row by row from the top.
struct Rgba {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;  // 0xAARRGGBB
  Rgba(int w, int h, DWORD fill) : width(w), height(h), pixels((size_t)w * h, fill) {}
  DWORD& at(int x, int y) { return pixels[(size_t)y * width + x]; }
  void Fill(int x0, int y0, int x1, int y1, DWORD v) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) at(x, y) = v;
  }
};

inline std::vector<BYTE> PngOf(const Rgba& image) {
  pngtest::PngSpec spec;
  spec.width = image.width;
  spec.height = image.height;
  spec.colorType = PNG_COLOR_TYPE_RGBA;
  for (int y = 0; y < image.height; ++y) {
    std::vector<png_byte> row;
    for (int x = 0; x < image.width; ++x) {
      const DWORD v = image.pixels[(size_t)y * image.width + x];
      row.push_back((png_byte)(v >> 16));
      row.push_back((png_byte)(v >> 8));
      row.push_back((png_byte)v);
      row.push_back((png_byte)(v >> 24));
    }
    spec.rows.push_back(row);
  }
  return pngtest::WritePng(spec);
}

// A vertical strip of `frames` frames of w x h, frame i (state i + 1) all
// of the colour `colorOfState(i + 1)`.
template <class ColorOf>
Rgba StateStrip(int frames, int w, int h, ColorOf colorOfState) {
  Rgba strip(w, h * frames, 0);
  for (int i = 0; i < frames; ++i) strip.Fill(0, i * h, w, (i + 1) * h, colorOfState(i + 1));
  return strip;
}

// A packed DIB (header and bottom-up pixels) of 24 or 32 bits, as a bitmap
// resource holds it; the alpha byte is kept for 32 bits.
inline std::vector<BYTE> PackedDib(const Rgba& image, int bits) {
  std::vector<BYTE> out;
  const int stride = ((bits * image.width + 31) / 32) * 4;
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = image.width;
  h.biHeight = image.height;
  h.biPlanes = 1;
  h.biBitCount = (WORD)bits;
  h.biCompression = BI_RGB;
  h.biSizeImage = (DWORD)(stride * image.height);
  out.resize(sizeof h);
  std::memcpy(out.data(), &h, sizeof h);
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<BYTE> row;
    for (int x = 0; x < image.width; ++x) {
      const DWORD v = image.pixels[(size_t)y * image.width + x];
      row.push_back((BYTE)v);
      row.push_back((BYTE)(v >> 8));
      row.push_back((BYTE)(v >> 16));
      if (bits == 32) row.push_back((BYTE)(v >> 24));
    }
    row.resize((size_t)stride, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A .bmp file of a packed DIB.
inline std::vector<BYTE> BmpFile(const std::vector<BYTE>& dib) {
  std::vector<BYTE> out;
  pngtest::Put16(out, 0x4D42);
  pngtest::Put32(out, (DWORD)(14 + dib.size()));
  pngtest::Put32(out, 0);
  pngtest::Put32(out, 14 + sizeof(BITMAPINFOHEADER));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

// ---- Resource modules ----

class ModuleBuilder {
 public:
  ModuleBuilder() { Append(u"", 0, u"", 0, {}); }  // the empty first record
  ModuleBuilder& Add(const std::u16string& type, const std::u16string& name, const std::vector<BYTE>& data) {
    Append(type, 0, name, 0, data);
    return *this;
  }
  ModuleBuilder& AddTyped(WORD typeId, const std::u16string& name, const std::vector<BYTE>& data) {
    Append(u"", typeId, name, 0, data);
    return *this;
  }
  ModuleBuilder& Text(const std::u16string& name, const std::vector<BYTE>& utf16) {
    return Add(u"TEXTFILE", name, utf16);
  }
  ModuleBuilder& Png(const std::u16string& name, const Rgba& image) { return Add(u"PNG", name, PngOf(image)); }
  const std::vector<BYTE>& bytes() const { return bytes_; }

 private:
  static void Name(std::vector<BYTE>& v, const std::u16string& text, WORD id) {
    if (text.empty()) {
      pngtest::Put16(v, 0xFFFF);
      pngtest::Put16(v, id);
      return;
    }
    for (char16_t c : text) pngtest::Put16(v, (WORD)c);
    pngtest::Put16(v, 0);
  }
  void Append(const std::u16string& type, WORD typeId, const std::u16string& name, WORD nameId,
              const std::vector<BYTE>& data) {
    std::vector<BYTE> header;
    Name(header, type, typeId);
    Name(header, name, nameId);
    pngtest::Align4(header);
    pngtest::Put32(header, 0);
    pngtest::Put16(header, 0x1030);
    pngtest::Put16(header, 0);
    pngtest::Put32(header, 0);
    pngtest::Put32(header, 0);
    pngtest::Put32(bytes_, (DWORD)data.size());
    pngtest::Put32(bytes_, (DWORD)(header.size() + 8));
    bytes_.insert(bytes_.end(), header.begin(), header.end());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    pngtest::Align4(bytes_);
  }
  std::vector<BYTE> bytes_;
};

inline void WriteBytes(const std::string& path, const std::vector<BYTE>& data) {
  filetest::WriteHostFile(path, std::string(data.begin(), data.end()));
}

// ---- Managers and schemas ----

// A skin manager whose current schema and apply options a test sets.
class TestSkinManager : public CKTSkinManager {
 public:
  void UseSchema(CKTSkinManagerSchema* schema) {
    ReleaseSchema();
    m_pSchema = schema;
    if (schema) schema->InternalAddRef();
  }
  void SetOptions(UINT options) { m_applyOptions = options; }
};

// Releases a reference-counted skin object at the end of a scope.
template <class T>
struct Released {
  T* p = nullptr;
  explicit Released(T* object = nullptr) : p(object) {}
  ~Released() {
    if (p) p->InternalRelease();
  }
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;
  T* operator->() const { return p; }
  T* get() const { return p; }
};

// A scratch folder with helpers to make packages in it.
class SkinFixture : public filetest::ScratchDir {
 protected:
  std::string Path(const std::string& name) const { return root() + "/" + name; }

  // A module holding the scheme `ini` as "SCHEME_INI" and the given images.
  std::string WriteModule(const std::string& file, const std::string& ini,
                          const std::vector<std::pair<std::u16string, Rgba>>& images = {}) {
    ModuleBuilder module;
    module.Text(u"SCHEME_INI", Utf16Text(ini));
    for (const auto& image : images) module.Png(image.first, image.second);
    const std::string path = Path(file);
    WriteBytes(path, module.bytes());
    return path;
  }

  // A schema read from `ini` with the images, through a module package
  // whose reader belongs to `manager`. The caller releases it.
  CKTSkinManagerSchema* ReadSchema(CKTSkinManager* manager, const std::string& ini,
                                   const std::vector<std::pair<std::u16string, Rgba>>& images = {}) {
    const std::string path = WriteModule("skin" + std::to_string(++modules_) + ".twstyles", ini, images);
    Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(manager));
    if (!reader->Open(path.c_str(), "Scheme.ini")) {
      ADD_FAILURE() << "the package does not open";
      return nullptr;
    }
    CKTSkinManagerSchema* schema = reader->CreateSchema();
    schema->ReadProperties();
    return schema;
  }

 private:
  int modules_ = 0;
};

// ---- Scroll bars ----

// A scroll bar laid out across [acrossFrom, acrossTo) and along
// [alongFrom, alongTo), with arrows of `arrow` pixels at both ends and the
// thumb from thumbTop to thumbBottom; its range is 0 to 100 with a page of
// 10.
inline SCROLLBARPOSINFO LaidOutBar(bool vertical, int acrossFrom, int acrossTo, int alongFrom, int alongTo, int arrow,
                                   int thumbTop, int thumbBottom) {
  SCROLLBARPOSINFO bar = {};
  bar.posMax = 100;
  bar.page = 10;
  bar.pxTop = alongFrom;
  bar.pxBottom = alongTo;
  bar.pxLeft = acrossFrom;
  bar.pxRight = acrossTo;
  bar.pxUpArrow = alongFrom + arrow;
  bar.pxDownArrow = alongTo - arrow;
  bar.pxThumbTop = thumbTop;
  bar.pxThumbBottom = thumbBottom;
  bar.cpxThumb = thumbBottom - thumbTop;
  bar.rcBar = vertical ? RECT{acrossFrom, alongFrom, acrossTo, alongTo} : RECT{alongFrom, acrossFrom, alongTo, acrossTo};
  bar.vertical = vertical;
  bar.barKind = vertical ? 1 : 0;  // SB_VERT, SB_HORZ
  bar.visible = TRUE;
  return bar;
}

// ---- Canvases ----

// A 32-bit bitmap selected into a memory DC, filled with one colour.
class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255), bool rtl = false) : w_(w), h_(h) {
    bitmap_ = CreateBitmap32(nullptr, w, h, &bits_);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
    if (rtl) SetLayout(dc_, LAYOUT_RTL);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  void Fill(COLORREF c) {
    const DWORD layout = GetLayout(dc_);
    SetLayout(dc_, 0);
    RECT r = {0, 0, w_, h_};
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc_, &r, b);
    DeleteObject(b);
    SetLayout(dc_, layout);
  }
  CDC* dc() const { return CDC::FromHandle(dc_); }
  HDC hdc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // The pixel at device position (x, y), whatever the layout.
  COLORREF At(int x, int y) const {
    GdiFlush();
    DWORD v;
    std::memcpy(&v, bits_ + ((size_t)(h_ - 1 - y) * w_ + x) * 4, 4);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  LPBYTE bits_ = nullptr;
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ old_;
};

constexpr DWORD Argb(BYTE a, BYTE r, BYTE g, BYTE b) {
  return ((DWORD)a << 24) | ((DWORD)r << 16) | ((DWORD)g << 8) | b;
}
constexpr DWORD Opaque(COLORREF c) { return Argb(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace skintest
