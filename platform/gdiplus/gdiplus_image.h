// Images: bitmaps decoded from files and streams (PNG, BMP), made from GDI
// bitmaps or blank, with pixel access; and the attributes a drawing of an
// image may apply (colour key, colour matrix).
#pragma once

#include <memory>

#include "platform/com/stream.h"
#include "platform/gdiplus/gdiplus_types.h"

namespace Gdiplus {

class Graphics;
struct ImageData;
struct ImageAccess;

// What LockBits hands out: a rectangle of pixels in the requested format.
class BitmapData {
 public:
  UINT Width = 0;
  UINT Height = 0;
  INT Stride = 0;
  ::Gdiplus::PixelFormat PixelFormat = 0;
  void* Scan0 = nullptr;
  UINT_PTR Reserved = 0;
};

// The base of every image; what the drawing calls take.
class Image : public GdiplusBase {
 public:
  // The file or stream is read whole at once: nothing refers back to it later.
  explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  explicit Image(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);

  virtual Image* Clone();
  UINT GetWidth();
  UINT GetHeight();
  PixelFormat GetPixelFormat();
  ImageType GetType() const;
  REAL GetHorizontalResolution();
  REAL GetVerticalResolution();
  Status GetPhysicalDimension(SizeF* size);
  Status GetBounds(RectF* rect, Unit* unit);
  // The status of the last call that failed (or of the construction), reset by reading it.
  Status GetLastStatus() const;

 protected:
  Image();
  Status SetStatus(Status s) const;
  std::shared_ptr<ImageData> data_;
  mutable Status last_ = Ok;
  friend struct ImageAccess;
};

// A raster image held as 32-bit premultiplied ARGB.
class Bitmap : public Image {
 public:
  explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  explicit Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  Bitmap(INT width, INT height, Graphics* target);
  // A copy of a GDI bitmap's pixels, opaque (its alpha bytes are ignored).
  // The palette handle is not needed: the bitmap carries its own colours.
  Bitmap(HBITMAP hbm, HPALETTE hpal);

  static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal);

  Image* Clone() override;
  Bitmap* Clone(const Rect& rect, PixelFormat format);
  Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format);

  Status GetPixel(INT x, INT y, Color* color);
  Status SetPixel(INT x, INT y, const Color& color);
  // Formats: 32bppARGB, 32bppPARGB, 32bppRGB and 24bppRGB. One lock at a time.
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
  Status UnlockBits(BitmapData* data);
  // A new 32-bit DIB section of the image laid over the background colour.
  Status GetHBITMAP(const Color& background, HBITMAP* out);
  Status SetResolution(REAL dpiX, REAL dpiY);

 protected:
  friend class Image;
  Bitmap() = default;
};

enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };

enum ColorAdjustType {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
  ColorAdjustTypeCount = 5,
  ColorAdjustTypeAny = 6,
};

// A 5x5 matrix applied to the row vector (r, g, b, a, 1) of each pixel.
struct ColorMatrix {
  REAL m[5][5];
};

// How DrawImage treats the pixels of the image it draws.
class ImageAttributes : public GdiplusBase {
 public:
  ImageAttributes() = default;
  ImageAttributes* Clone() const { return new ImageAttributes(*this); }
  // Pixels whose red, green and blue each lie between the two colours' are not drawn.
  Status SetColorKey(const Color& low, const Color& high, ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
  Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                        ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
  Status SetWrapMode(WrapMode wrap, const Color& color = Color(), BOOL clamp = FALSE);
  Status GetLastStatus() const { return Ok; }

  // Read by the drawing code.
  bool hasKey = false;
  Color keyLow, keyHigh;
  bool hasMatrix = false;
  ColorMatrix matrix{};
  WrapMode wrap = WrapModeClamp;

 private:
  ImageAttributes(const ImageAttributes&) = default;
};

}  // namespace Gdiplus
