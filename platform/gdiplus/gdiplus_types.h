// The value types of the drawing library: status codes, units and modes,
// colours and the integer and floating-point geometry the drawing calls take.
#pragma once

#include <cstdint>
#include <new>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdidefs.h"

namespace Gdiplus {

// Defines the plain enums, colour and geometry values that callers hand to the drawing calls, and
// the allocation base of the larger objects. Geometry comes in pairs, one with REAL members and
// one with INT members, whose arithmetic follows the same steps. A rectangle stores its corner and
// size; right and bottom are computed when asked for, and containment, intersection and union are
// built on those edges. Color packs four bytes into one word, built and split with the same shift
// constants. These values own no memory, so they are copied freely and share no state.
typedef float REAL;
typedef DWORD ARGB;
typedef INT PixelFormat;
typedef UINT GraphicsState;
typedef UINT GraphicsContainer;

// Success is zero, so a bare test such as if (status) is true on failure. Compare with Ok to keep
// the sense clear.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

// Physical units depend on the resolution: 36 points are half an inch, which is 48 pixels at 96
// dpi.
enum Unit {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};

// The mode enums below reuse these numbers for their first four values and then go their own way
// from 3 on: 3 is None for smoothing but Bilinear for interpolation. Never carry a raw number from
// one mode to another.
enum QualityMode { QualityModeInvalid = -1, QualityModeDefault = 0, QualityModeLow = 1, QualityModeHigh = 2 };

enum SmoothingMode {
  SmoothingModeInvalid = QualityModeInvalid,
  SmoothingModeDefault = QualityModeDefault,
  SmoothingModeHighSpeed = QualityModeLow,
  SmoothingModeHighQuality = QualityModeHigh,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};

enum InterpolationMode {
  InterpolationModeInvalid = QualityModeInvalid,
  InterpolationModeDefault = QualityModeDefault,
  InterpolationModeLowQuality = QualityModeLow,
  InterpolationModeHighQuality = QualityModeHigh,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

enum PixelOffsetMode {
  PixelOffsetModeInvalid = QualityModeInvalid,
  PixelOffsetModeDefault = QualityModeDefault,
  PixelOffsetModeHighSpeed = QualityModeLow,
  PixelOffsetModeHighQuality = QualityModeHigh,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};

// SourceOver blends by the source's alpha, whereas SourceCopy replaces the destination, alpha
// included, so a transparent source erases what was there.
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };

enum CompositingQuality {
  CompositingQualityInvalid = QualityModeInvalid,
  CompositingQualityDefault = QualityModeDefault,
  CompositingQualityHighSpeed = QualityModeLow,
  CompositingQualityHighQuality = QualityModeHigh,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4,
};

enum TextRenderingHint {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};

// The two differ where outlines overlap. For a square inside a larger one, both drawn in the same
// direction, Alternate counts two crossings and leaves a hole, while Winding counts 2, which is
// not zero, and fills it.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

// The two flips act as bits, X being 1 and Y being 2, so XY is 3. Clamp is a separate value, not a
// further bit.
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4 };

// Prepend makes the new step act first on a point. After a translation by 10, scaling by 2 with
// Prepend takes x = 1 to 2 and then 12; with Append it goes to 11 and then 22.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

// Exclude and Complement are mirror images. With a current area from 0 to 10 and an argument from
// 5 to 15, Exclude leaves 0 to 5 and Complement leaves 10 to 15.
enum CombineMode {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  CombineModeExclude = 4,
  CombineModeComplement = 5,
};

enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4, DashStyleCustom = 5 };

enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3 };

enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };

enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};

enum BrushType {
  BrushTypeSolidColor = 0,
  BrushTypeHatchFill = 1,
  BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3,
  BrushTypeLinearGradient = 4,
};

// Pixel formats: index in the low byte, bits per pixel in the next.
enum : INT {
  // The flags start at bit 16, clear of the index and size bytes, so they can be tested without
  // disturbing either.
  PixelFormatIndexed = 0x00010000,
  PixelFormatGDI = 0x00020000,
  PixelFormatAlpha = 0x00040000,
  PixelFormatPAlpha = 0x00080000,
  PixelFormatExtended = 0x00100000,
  PixelFormatCanonical = 0x00200000,
  PixelFormatUndefined = 0,
  PixelFormatDontCare = 0,
  PixelFormat1bppIndexed = (1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI),
  PixelFormat4bppIndexed = (2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI),
  PixelFormat8bppIndexed = (3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI),
  PixelFormat16bppRGB555 = (5 | (16 << 8) | PixelFormatGDI),
  PixelFormat16bppRGB565 = (6 | (16 << 8) | PixelFormatGDI),
  PixelFormat24bppRGB = (8 | (24 << 8) | PixelFormatGDI),
  PixelFormat32bppRGB = (9 | (32 << 8) | PixelFormatGDI),
  // Works out as 0x0A | 0x2000 | 0x40000 | 0x20000 | 0x200000 = 0x26200A.
  PixelFormat32bppARGB = (10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical),
  // Carries the Alpha flag as well as PAlpha, so a test for alpha alone does not tell
  // premultiplied pixels from straight ones.
  PixelFormat32bppPARGB = (11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI),
};

// Gives bits, not bytes: 0x26200A shifted right by 8 is 0x2620, and the mask leaves 0x20, or 32.
// The mask is needed to drop the flags; PixelFormatUndefined gives 0.
inline UINT GetPixelFormatSize(PixelFormat f) { return (UINT)((f >> 8) & 0xFF); }
// False for PixelFormat32bppRGB, although its pixels also take four bytes, because the answer
// comes from the flag and not from the size.
inline BOOL IsAlphaPixelFormat(PixelFormat f) { return (f & PixelFormatAlpha) != 0; }

// Single bits meant to be joined in the flags of LockBits: reading and writing is 1 | 2 = 3.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

enum ImageType { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

// Colours: 32-bit ARGB, alpha in the top byte.
class Color {
 public:
  // The default is opaque black, not transparent.
  Color() : argb_(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(255, r, g, b)) {}
  // Alpha comes first here, so adding a fourth argument to a three-argument call shifts the
  // meaning of the others.
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(a, r, g, b)) {}
  // Not explicit, so the named constants below pass wherever a Color is wanted. A COLORREF is also
  // accepted but misread: RGB(255, 0, 0) is 0x000000FF, which here means blue with zero alpha. Use
  // SetFromCOLORREF for those.
  Color(ARGB argb) : argb_(argb) {}

  // The cast to BYTE cuts off the higher channels after the shift, so the getters need no mask.
  BYTE GetAlpha() const { return (BYTE)(argb_ >> AlphaShift); }
  BYTE GetA() const { return GetAlpha(); }
  BYTE GetRed() const { return (BYTE)(argb_ >> RedShift); }
  BYTE GetR() const { return GetRed(); }
  BYTE GetGreen() const { return (BYTE)(argb_ >> GreenShift); }
  BYTE GetG() const { return GetGreen(); }
  BYTE GetBlue() const { return (BYTE)(argb_ >> BlueShift); }
  BYTE GetB() const { return GetBlue(); }
  ARGB GetValue() const { return argb_; }
  void SetValue(ARGB argb) { argb_ = argb; }
  // A COLORREF keeps red in its low byte, the reverse of ARGB, so the channels are taken apart and
  // repacked. It has no alpha, and the colour becomes opaque.
  void SetFromCOLORREF(COLORREF c) { argb_ = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
  // Alpha is dropped without blending, so a half-transparent red comes out as full red.
  COLORREF ToCOLORREF() const { return RGB(GetRed(), GetGreen(), GetBlue()); }

  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Each byte is widened to the unsigned ARGB before its shift; otherwise 255 << 24 would be
    // worked out in signed int and overflow. Example: (255, 0x12, 0x34, 0x56) gives 0xFF123456.
    return ((ARGB)b << BlueShift) | ((ARGB)g << GreenShift) | ((ARGB)r << RedShift) | ((ARGB)a << AlphaShift);
  }

  enum : ARGB {
    // White with zero alpha, so it differs from a Color made from 0; test GetAlpha rather than the
    // whole value to detect transparency.
    Transparent = 0x00FFFFFF,
    Black = 0xFF000000,
    White = 0xFFFFFFFF,
    Red = 0xFFFF0000,
    Green = 0xFF008000,
    Lime = 0xFF00FF00,
    Blue = 0xFF0000FF,
    Yellow = 0xFFFFFF00,
    Gray = 0xFF808080,
    LightGray = 0xFFD3D3D3,
    DarkGray = 0xFFA9A9A9,
  };
  enum { AlphaShift = 24, RedShift = 16, GreenShift = 8, BlueShift = 0 };
  enum : ARGB { AlphaMask = 0xFF000000, RedMask = 0x00FF0000, GreenMask = 0x0000FF00, BlueMask = 0x000000FF };

 private:
  ARGB argb_;
};

class SizeF {
 public:
  SizeF() : Width(0), Height(0) {}
  SizeF(REAL w, REAL h) : Width(w), Height(h) {}
  SizeF operator+(const SizeF& o) const { return SizeF(Width + o.Width, Height + o.Height); }
  SizeF operator-(const SizeF& o) const { return SizeF(Width - o.Width, Height - o.Height); }
  BOOL Equals(const SizeF& o) const { return Width == o.Width && Height == o.Height; }
  // True only when both sides are zero: 0 by 5 is not Empty here, although a rectangle of that
  // size has an empty area.
  BOOL Empty() const { return Width == 0 && Height == 0; }
  REAL Width, Height;
};

class Size {
 public:
  Size() : Width(0), Height(0) {}
  Size(INT w, INT h) : Width(w), Height(h) {}
  Size operator+(const Size& o) const { return Size(Width + o.Width, Height + o.Height); }
  Size operator-(const Size& o) const { return Size(Width - o.Width, Height - o.Height); }
  BOOL Equals(const Size& o) const { return Width == o.Width && Height == o.Height; }
  BOOL Empty() const { return Width == 0 && Height == 0; }
  INT Width, Height;
};

class PointF {
 public:
  PointF() : X(0), Y(0) {}
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  // Converts silently, so a SizeF is accepted wherever a PointF is wanted and its width and height
  // become x and y.
  PointF(const SizeF& s) : X(s.Width), Y(s.Height) {}
  PointF operator+(const PointF& o) const { return PointF(X + o.X, Y + o.Y); }
  PointF operator-(const PointF& o) const { return PointF(X - o.X, Y - o.Y); }
  BOOL Equals(const PointF& o) const { return X == o.X && Y == o.Y; }
  REAL X, Y;
};

class Point {
 public:
  Point() : X(0), Y(0) {}
  Point(INT x, INT y) : X(x), Y(y) {}
  Point(const Size& s) : X(s.Width), Y(s.Height) {}
  Point operator+(const Point& o) const { return Point(X + o.X, Y + o.Y); }
  Point operator-(const Point& o) const { return Point(X - o.X, Y - o.Y); }
  BOOL Equals(const Point& o) const { return X == o.X && Y == o.Y; }
  INT X, Y;
};

class RectF {
 public:
  RectF() : X(0), Y(0), Width(0), Height(0) {}
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  RectF(const PointF& p, const SizeF& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
  // Uses the ordinary new, as this class does not derive from GdiplusBase: failure throws instead
  // of giving null. The caller deletes the copy.
  RectF* Clone() const { return new RectF(X, Y, Width, Height); }
  void GetLocation(PointF* p) const { p->X = X, p->Y = Y; }
  void GetSize(SizeF* s) const { s->Width = Width, s->Height = Height; }
  void GetBounds(RectF* r) const { *r = *this; }
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  // The sum is rounded to REAL. With X at 16777216 and a width of 1 it equals X again, so far from
  // the origin a narrow rectangle can contain no point.
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  // A negative size counts as empty too, which the results of Intersect rely on.
  BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  BOOL Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
  // Left and top edges are inside, right and bottom are not, so rectangles placed side by side
  // never both claim a point: (0, 0, 10, 10) holds (0, 0) but not (10, 5).
  BOOL Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  BOOL Contains(const PointF& p) const { return Contains(p.X, p.Y); }
  BOOL Contains(const RectF& r) const {
    // Edges may coincide here, unlike in the point test, so a rectangle contains itself.
    return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
  }
  // Moves each edge outward, hence twice the amount on the size: (10, 10, 20, 20) by (2, 3)
  // becomes (8, 7, 24, 26). Negative amounts shrink it and may leave a negative size, as nothing
  // is clamped.
  void Inflate(REAL dx, REAL dy) { X -= dx, Y -= dy, Width += 2 * dx, Height += 2 * dy; }
  void Inflate(const PointF& p) { Inflate(p.X, p.Y); }
  // Overwrites this rectangle even when the answer is FALSE; keep a copy if the old value is still
  // needed.
  BOOL Intersect(const RectF& r) { return Intersect(*this, *this, r); }
  static BOOL Intersect(RectF& c, const RectF& a, const RectF& b) {
    // All four edges go into locals before c is written, because the member form passes the same
    // object as both c and a. Writing c.X first would shift a.GetRight().
    REAL r = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
    REAL bt = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
    REAL l = a.X > b.X ? a.X : b.X, t = a.Y > b.Y ? a.Y : b.Y;
    // For (0, 0, 10, 10) and (5, 5, 10, 10) this stores (5, 5, 5, 5). When the inputs lie apart
    // the size goes negative: with the second at x = 20, the width is 10 - 20 = -10.
    c.X = l, c.Y = t, c.Width = r - l, c.Height = bt - t;
    return !c.IsEmptyArea();
  }
  BOOL IntersectsWith(const RectF& r) const {
    // Strict comparisons, so rectangles that only touch do not intersect. A zero-sized one
    // strictly inside another passes, though Intersect returns FALSE for that pair.
    return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() && GetBottom() > r.GetTop();
  }
  static BOOL Union(RectF& c, const RectF& a, const RectF& b) {
    REAL r = a.GetRight() > b.GetRight() ? a.GetRight() : b.GetRight();
    REAL bt = a.GetBottom() > b.GetBottom() ? a.GetBottom() : b.GetBottom();
    // Empty inputs are not skipped: joining a default rectangle with (10, 10, 5, 5) gives (0, 0,
    // 15, 15). Start a running union from the first real rectangle, not from a default one.
    REAL l = a.X < b.X ? a.X : b.X, t = a.Y < b.Y ? a.Y : b.Y;
    c.X = l, c.Y = t, c.Width = r - l, c.Height = bt - t;
    return !c.IsEmptyArea();
  }
  void Offset(REAL dx, REAL dy) { X += dx, Y += dy; }
  void Offset(const PointF& p) { Offset(p.X, p.Y); }
  REAL X, Y, Width, Height;
};

class Rect {
 public:
  Rect() : X(0), Y(0), Width(0), Height(0) {}
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  Rect(const Point& p, const Size& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
  Rect* Clone() const { return new Rect(X, Y, Width, Height); }
  void GetLocation(Point* p) const { p->X = X, p->Y = Y; }
  void GetSize(Size* s) const { s->Width = Width, s->Height = Height; }
  void GetBounds(Rect* r) const { *r = *this; }
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  // Plain INT addition, so X + Width must stay within INT; signed overflow is undefined. The tests
  // and combinations below depend on this sum.
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
  BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  BOOL Equals(const Rect& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
  // Half-open as in RectF, so a rectangle of width 10 at X = 0 covers the ten columns 0 to 9.
  BOOL Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  BOOL Contains(const Point& p) const { return Contains(p.X, p.Y); }
  BOOL Contains(const Rect& r) const {
    return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
  }
  void Inflate(INT dx, INT dy) { X -= dx, Y -= dy, Width += 2 * dx, Height += 2 * dy; }
  void Inflate(const Point& p) { Inflate(p.X, p.Y); }
  BOOL Intersect(const Rect& r) { return Intersect(*this, *this, r); }
  static BOOL Intersect(Rect& c, const Rect& a, const Rect& b) {
    // Edges are read into locals first, since the member form lets c and a be the same object.
    INT r = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
    INT bt = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
    INT l = a.X > b.X ? a.X : b.X, t = a.Y > b.Y ? a.Y : b.Y;
    // c is stored whatever the outcome, so check the returned BOOL before using its size.
    c.X = l, c.Y = t, c.Width = r - l, c.Height = bt - t;
    return !c.IsEmptyArea();
  }
  BOOL IntersectsWith(const Rect& r) const {
    return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() && GetBottom() > r.GetTop();
  }
  static BOOL Union(Rect& c, const Rect& a, const Rect& b) {
    INT r = a.GetRight() > b.GetRight() ? a.GetRight() : b.GetRight();
    INT bt = a.GetBottom() > b.GetBottom() ? a.GetBottom() : b.GetBottom();
    // The result spans any gap between the inputs, and an empty input still stretches it to its
    // corner.
    INT l = a.X < b.X ? a.X : b.X, t = a.Y < b.Y ? a.Y : b.Y;
    c.X = l, c.Y = t, c.Width = r - l, c.Height = bt - t;
    return !c.IsEmptyArea();
  }
  void Offset(INT dx, INT dy) { X += dx, Y += dy; }
  void Offset(const Point& p) { Offset(p.X, p.Y); }
  INT X, Y, Width, Height;
};

// Every object of the library is allocated through this base, as callers
// expect of the library's classes (new and delete on the objects it hands out).
// A failed allocation gives a null object rather than an exception.
class GdiplusBase {
 public:
  // The noexcept matters: it makes a new expression test for null and skip the constructor.
  // Without it the constructor would run on a null object. This covers the object's own memory
  // only; an exception thrown inside a constructor still reaches the caller. Declaring operator
  // new here also hides the global forms, so new (std::nothrow) does not compile for derived
  // classes.
  void* operator new(size_t n) noexcept { return ::operator new(n, std::nothrow); }
  void* operator new[](size_t n) noexcept { return ::operator new[](n, std::nothrow); }
  // This base has no virtual destructor, so delete objects through their own class, not through a
  // GdiplusBase pointer.
  void operator delete(void* p) { ::operator delete(p); }
  void operator delete[](void* p) { ::operator delete[](p); }
};

}  // namespace Gdiplus
