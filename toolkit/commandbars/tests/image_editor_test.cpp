// The button-image editor: the canvas's tools and undo history, the
// clipboard, opening files, the dialog's swatches and tools, loading,
// saving and the toolbars' tooltips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/gdi/tests/picture_samples.h"
#include "platform/user/display_port.h"
#include "platform/user/tests/wm_fixture.h"
#include "toolkit/commandbars/image_editor_dialog.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/icon_image.h"
#include "toolkit/foundation/resource_manager.h"

namespace cbtest {
namespace {

using Image = CKTImageEditorPicture::CAlphaBitmap;
using ktimageeditor::PixelFromColor;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Pixels masked by Rgb() are compared with this value, so it relies on PixelFromColor leaving the
// top byte zero when no opacity is passed.
const DWORD kClear = PixelFromColor(kKTImageTransparent);

// Returns the raw 32-bit pixel, opacity byte included. KTDibRow is told the row order, so y counts
// from the top of the picture either way. x and y are not range-checked and must lie inside the
// image. Without an image, or with a bitmap that is not a 32-bit section, the marker below comes
// back; even masked to 0xADBEEF it matches no colour expected here.
DWORD PixelOf(Image* pImage, int x, int y) {
  int cx = 0, cy = 0;
  BOOL bTopDown = FALSE;
  LPBYTE pBits = nullptr;
  if (!pImage || !GetDibSection32(static_cast<HBITMAP>(pImage->GetSafeHandle()), &cx, &cy, &bTopDown, &pBits))
    return 0xDEADBEEF;
  return reinterpret_cast<DWORD*>(KTDibRow(pBits, cx, cy, bTopDown, y))[x];
}

// Drops the opacity byte, so a colour check works for images with and without alpha. Use PixelOf
// when the opacity itself matters.
DWORD Rgb(Image* pImage, int x, int y) { return PixelOf(pImage, x, y) & 0xFFFFFF; }

// A new image of one colour (alpha: that opacity on every pixel).
Image* SolidImage(int cx, int cy, COLORREF clr, int alpha = -1) {
  // CopyImage gets a null source and a size here, which yields a blank image through pImage. The
  // caller receives the object: tests either hand it to SetCurrentImage or detach its bitmap and
  // delete the wrapper.
  Image* pImage = nullptr;
  CKTImageEditorPicture::CopyImage(pImage, nullptr, cx, cy);
  int w = 0, h = 0;
  BOOL bTopDown = FALSE;
  LPBYTE pBits = nullptr;
  GetDibSection32(static_cast<HBITMAP>(pImage->GetSafeHandle()), &w, &h, &bTopDown, &pBits);
  // 32-bit rows have no padding and all pixels are equal, so one flat loop covers the bitmap
  // whatever its row order.
  for (int i = 0; i < w * h; ++i)
    reinterpret_cast<DWORD*>(pBits)[i] = PixelFromColor(clr, alpha < 0 ? 0 : static_cast<BYTE>(alpha));
  // An opacity of 0 still makes an alpha image; a negative value makes a plain one whose top bytes
  // are zero.
  pImage->m_bAlpha = alpha >= 0;
  return pImage;
}

// gtest builds a new fixture for each test, so the dialog, its undo history and its selected tool
// start afresh. Calls that need windows have to come after Open(), while LoadFrom may come before
// it.
class ImageEditor : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
  }
  // The dialog goes first because its parent frame belongs to the base fixture's setup. Emptying
  // the clipboard keeps one test's copied bitmap from reaching the next.
  void TearDown() override {
    // Tests that only call static helpers never open the dialog, so there may be no window to
    // destroy.
    if (dlg.m_hWnd) dlg.DestroyWindow();
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
    CommandBarsFixture::TearDown();
  }
  // The dialog as a modeless window (its modal loop is not needed here).
  void Open() {
    // A failed ASSERT here leaves Open() only; the calling test carries on after it.
    auto pTemplate = static_cast<LPCDLGTEMPLATE>(GetResourceManager()->LoadDialogTemplate(KT_IDD_IMAGE_EDITOR));
    ASSERT_NE(pTemplate, nullptr);
    ASSERT_TRUE(dlg.CreateIndirect(pTemplate, frame));
    dlg.ShowWindow(SW_SHOW);
  }
  CKTImageEditorPicture& canvas() { return dlg.GetPicture(); }
  Image* current() { return canvas().GetCurrentImage(); }
  // The centre of a cell in canvas coordinates.
  CPoint Cell(int x, int y) {
    // Aims at the middle so that rounding cannot pick a neighbour: with 10-pixel cells, cell 3
    // gives 3 * 10 + 5 = 35. The cell size is read on each call because it depends on the image
    // shown. Indices past the image are allowed and give points beyond its edge.
    const CSize cell = canvas().GetCellSize();
    return CPoint(x * cell.cx + cell.cx / 2, y * cell.cy + cell.cy / 2);
  }
  // SendMessage returns after the canvas has handled the message, so tests can check pixels at
  // once. MAKELPARAM keeps 16 bits per coordinate; the far points used below, from -5000 to 9000,
  // fit a signed 16-bit value.
  void Send(UINT message, CPoint pt) {
    canvas().SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  }
  // A stroke of the tool through canvas points.
  void Stroke(int nTool, std::vector<CPoint> points) {
    // The first point is the press and the last is both the final move and the release. A single
    // point gives a press and release without a move. The list must not be empty, since front() is
    // read unconditionally.
    dlg.SelectTool(nTool);
    Send(WM_LBUTTONDOWN, points.front());
    for (size_t i = 1; i < points.size(); ++i) Send(WM_MOUSEMOVE, points[i]);
    Send(WM_LBUTTONUP, points.back());
  }
  // Goes through the custom picker because it can hold a colour that no palette swatch has.
  void SetColor(COLORREF clr) {
    dlg.GetCustomPicker().SetColor(clr);
    dlg.SelectPicker(&dlg.GetCustomPicker());
  }

  TestFrame* frame = nullptr;
  CKTImageEditorDlg dlg{nullptr};
};

TEST_F(ImageEditor, SeventeenStrokesKeepSixteenStepsAndANewStrokeEmptiesRedo) {
  Open();
  SetColor(kRed);
  // Strokes 0 to 15 fill row 0 from left to right; stroke 16 lands on (0, 1). Each one touches a
  // different pixel, so the pixels show exactly which strokes are undone.
  for (int i = 0; i < 17; ++i) Stroke(ktToolPencil, {Cell(i % 16, i / 16)});
  // Seventeen strokes against a limit of sixteen: the oldest step has been dropped.
  EXPECT_EQ(canvas().GetUndoCount(), 16);
  EXPECT_FALSE(canvas().IsTracking());
  canvas().Undo();
  canvas().Undo();
  EXPECT_EQ(canvas().GetRedoCount(), 2);
  EXPECT_EQ(Rgb(current(), 14, 0), PixelFromColor(kRed));  // stroke 15 still there
  EXPECT_EQ(Rgb(current(), 15, 0), kClear);                  // strokes 16 and 17 undone
  EXPECT_EQ(Rgb(current(), 0, 1), kClear);
  canvas().Redo();
  EXPECT_EQ(Rgb(current(), 15, 0), PixelFromColor(kRed));
  // A new stroke after an undo starts another line of history, so the step still waiting for redo
  // has to go.
  Stroke(ktToolPencil, {Cell(3, 3)});
  EXPECT_EQ(canvas().GetRedoCount(), 0);
  // Clearing an empty image is a step of its own, too.
  canvas().Clear();
  // The count may already be at its limit: 16 - 2 undone + 1 redone + 1 stroke makes 16, and the
  // first Clear cannot raise it further. The min() below therefore accepts a full history as well
  // as one that grows.
  const int nSteps = canvas().GetUndoCount();
  canvas().Clear();
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(canvas().GetUndoCount(), std::min(16, nSteps + 1));
}

TEST_F(ImageEditor, APencilStrokeStartingOnItsColourErasesAlongTheWholeStroke) {
  Open();
  SetColor(kRed);
  // The press falls on a transparent pixel, so this stroke paints.
  Stroke(ktToolPencil, {Cell(0, 0), Cell(1, 0), Cell(2, 0)});
  ASSERT_EQ(Rgb(current(), 2, 0), PixelFromColor(kRed));
  // Starts on a red pixel: everything it crosses becomes transparent, the
  // pixel that was not red too.
  Stroke(ktToolPencil, {Cell(1, 0), Cell(2, 0), Cell(3, 0)});
  // The second stroke never crossed this pixel, so it keeps its red.
  EXPECT_EQ(Rgb(current(), 0, 0), PixelFromColor(kRed));
  EXPECT_EQ(Rgb(current(), 1, 0), kClear);
  EXPECT_EQ(Rgb(current(), 2, 0), kClear);
  // This pixel was clear before the stroke. Had the pencil chosen between painting and erasing
  // pixel by pixel, it would be red now; the choice is made once, at the press.
  EXPECT_EQ(Rgb(current(), 3, 0), kClear);
}

TEST_F(ImageEditor, ShiftingRightLosesTheLastColumnAndLeavesTheFirstTransparent) {
  Open();
  canvas().SetCurrentImage(SolidImage(16, 16, kRed));
  canvas().Shift(1, 0);
  // Top, middle and bottom rows show that whole columns move. Column 15 is still red because it
  // received column 14.
  for (int y : {0, 7, 15}) {
    EXPECT_EQ(Rgb(current(), 0, y), kClear);
    EXPECT_EQ(Rgb(current(), 1, y), PixelFromColor(kRed));
    EXPECT_EQ(Rgb(current(), 15, y), PixelFromColor(kRed));
  }
  // Shifting is an undoable step, so the lost column has to come back.
  canvas().Undo();
  EXPECT_EQ(Rgb(current(), 0, 0), PixelFromColor(kRed));
}

TEST_F(ImageEditor, ThePickerGoesBackToTheToolUsedBeforeItAlsoWhenChosenTwice) {
  Open();
  canvas().SetCurrentImage(SolidImage(16, 16, RGB(0, 128, 0)));
  dlg.SelectTool(ktToolRectangle);
  dlg.SelectTool(ktToolPicker);
  // The press alone picks the colour and switches the tool back; no release is needed.
  Send(WM_LBUTTONDOWN, Cell(4, 4));
  EXPECT_EQ(dlg.GetCurrentTool(), ktToolRectangle);
  // The picked colour goes into the custom picker, which becomes the selected one, so the next
  // stroke draws with it.
  EXPECT_EQ(dlg.GetSelectedPicker(), &dlg.GetCustomPicker());
  EXPECT_EQ(dlg.GetDrawingColor(), RGB(0, 128, 0));
  dlg.SelectTool(ktToolPicker);
  // Choosing the picker while it is active must not record the picker as the tool to return to, or
  // the click below would never leave it.
  dlg.SelectTool(ktToolPicker);
  Send(WM_LBUTTONDOWN, Cell(4, 4));
  EXPECT_EQ(dlg.GetCurrentTool(), ktToolRectangle);
  EXPECT_EQ(canvas().GetUndoCount(), 0);  // picking changes no image
}

TEST_F(ImageEditor, FillFloodsTheSurfaceOfTheClickedColour) {
  Open();
  // A black vertical line splits the image into two transparent halves.
  SetColor(kBlack);
  // Dragged to row 16, one past the last row, so that the line covers row 15. A gap at the bottom
  // would let the fill leak into the right half.
  Stroke(ktToolLine, {Cell(8, 0), Cell(8, 16)});
  ASSERT_EQ(Rgb(current(), 8, 15), PixelFromColor(kBlack));
  SetColor(kRed);
  dlg.SelectTool(ktToolFill);
  Send(WM_LBUTTONDOWN, Cell(2, 5));
  // The click was at (2, 5); the far corners (0, 0) and (7, 15) show that the flood reaches the
  // whole left half.
  EXPECT_EQ(Rgb(current(), 0, 0), PixelFromColor(kRed));
  EXPECT_EQ(Rgb(current(), 7, 15), PixelFromColor(kRed));
  EXPECT_EQ(Rgb(current(), 8, 3), PixelFromColor(kBlack));
  EXPECT_EQ(Rgb(current(), 9, 3), kClear);
  // One step for the line and one for the fill.
  EXPECT_EQ(canvas().GetUndoCount(), 2);
}

TEST_F(ImageEditor, ShapesAreDrawnAgainFromTheImageBeforeTheStroke) {
  Open();
  SetColor(kBlack);
  // Dragged far, then back: the larger outline is gone.
  Stroke(ktToolRectangle, {Cell(1, 1), Cell(14, 14), Cell(5, 5)});
  // The final box runs from (1, 1) to (5, 5) with its far edges left out, so the outline occupies
  // columns and rows 1 to 4.
  EXPECT_EQ(Rgb(current(), 1, 1), PixelFromColor(kBlack));
  EXPECT_EQ(Rgb(current(), 4, 1), PixelFromColor(kBlack));
  EXPECT_EQ(Rgb(current(), 5, 1), kClear);  // right edge exclusive
  EXPECT_EQ(Rgb(current(), 13, 1), kClear);
  EXPECT_EQ(Rgb(current(), 2, 2), kClear);  // an outline only
  // Both moves redrew the shape, yet the whole drag counts as one step.
  EXPECT_EQ(canvas().GetUndoCount(), 1);
  // Removes the rectangle, whose pixels would otherwise mix with those of the ellipse.
  canvas().Clear();
  Stroke(ktToolEllipse, {Cell(0, 0), Cell(16, 16), Cell(8, 8)});
  // (12, 4) lies within the 16 x 16 ellipse of the first move but outside the final 8 x 8 box.
  EXPECT_EQ(Rgb(current(), 12, 4), kClear);
  EXPECT_EQ(Rgb(current(), 4, 4), kClear);     // the inside stays transparent
  EXPECT_EQ(Rgb(current(), 0, 4), PixelFromColor(kBlack));  // the left edge of the small one
}

TEST_F(ImageEditor, DrawnPixelsOfAnAlphaImageBecomeOpaque) {
  Open();
  canvas().SetCurrentImage(SolidImage(16, 16, RGB(0, 0, 255), 0x40));
  SetColor(kRed);
  Stroke(ktToolPencil, {Cell(3, 3)});
  EXPECT_TRUE(current()->m_bAlpha);
  // The full pixel is compared because opacity is the point: the drawn pixel goes from 0x40 to
  // 0xFF while its neighbour keeps both colour and opacity.
  EXPECT_EQ(PixelOf(current(), 3, 3), PixelFromColor(kRed, 0xFF));
  EXPECT_EQ(PixelOf(current(), 4, 3), PixelFromColor(RGB(0, 0, 255), 0x40));
}

TEST_F(ImageEditor, CopyAndPasteTurnTransparentIntoTheButtonFaceAndBack) {
  Open();
  SetColor(kRed);
  Stroke(ktToolPencil, {Cell(0, 0)});
  canvas().Copy();
  ASSERT_TRUE(::OpenClipboard(nullptr));
  // The clipboard owns this handle, so the test reads from it and does not delete it.
  HBITMAP hCopied = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  ::CloseClipboard();
  ASSERT_NE(hCopied, nullptr);
  EXPECT_EQ(GetBitmapPixel(hCopied, 0, 0), kRed);
  // CF_BITMAP carries no transparent colour of the editor's own, so untouched pixels appear as
  // button face here.
  EXPECT_EQ(GetBitmapPixel(hCopied, 5, 5), ToolkitColor(COLOR_3DFACE));
  // Empties the canvas first, so the pixels checked below can only come from the clipboard.
  canvas().Clear();
  canvas().Paste();
  EXPECT_EQ(Rgb(current(), 0, 0), PixelFromColor(kRed));
  // Pasting maps the button face colour back to transparent.
  EXPECT_EQ(Rgb(current(), 5, 5), kClear);
  EXPECT_FALSE(current()->m_bAlpha);
}

// ---- Files

std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + name; }

// Binary mode keeps bytes equal to a newline from being translated. The ASSERT needs a void
// function and ends only this helper.
void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Appends the low n bytes of v, lowest first, as these formats store numbers: Put(b, 54, 4) adds
// 54, 0, 0, 0. With n = 3 a pixel loses its opacity byte.
void Put(std::vector<BYTE>& b, DWORD v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// A 16 x 16 32-bit .ico or .bmp of one colour and opacity.
std::vector<BYTE> Pixels16(COLORREF clr, BYTE alpha) {
  // 256 pixels of 4 bytes make 1024 bytes, with no row padding at this depth.
  std::vector<BYTE> b;
  for (int i = 0; i < 256; ++i) Put(b, PixelFromColor(clr, alpha), 4);
  return b;
}

// Builds the image part first because the directory entry in front of it needs its size: 40 header
// bytes + 1024 of pixels + 64 of mask = 1128.
void WriteIco(const std::string& path, COLORREF clr) {
  std::vector<BYTE> img;
  // The header's height is 32 for a 16-pixel icon, since an icon counts the colour rows and the
  // mask rows together.
  Put(img, 40, 4), Put(img, 16, 4), Put(img, 32, 4), Put(img, 1, 2), Put(img, 32, 2);
  for (int i = 0; i < 6; ++i) Put(img, 0, 4);
  std::vector<BYTE> px = Pixels16(clr, 0xFF);
  img.insert(img.end(), px.begin(), px.end());
  // A mask row of 16 one-bit pixels is padded to 4 bytes. All bits are zero, so the mask hides
  // nothing.
  for (int i = 0; i < 16 * 4; ++i) img.push_back(0);  // AND mask
  std::vector<BYTE> file;
  Put(file, 0, 2), Put(file, 1, 2), Put(file, 1, 2);
  file.push_back(16), file.push_back(16), file.push_back(0), file.push_back(0);
  // The image starts at offset 22: 6 bytes of file header plus one 16-byte directory entry.
  Put(file, 1, 2), Put(file, 32, 2), Put(file, static_cast<DWORD>(img.size()), 4), Put(file, 22, 4);
  file.insert(file.end(), img.begin(), img.end());
  WriteBytes(path, file);
}

// The pixels start at 14 + 40 = 54. A row takes 16 * 3 = 48 bytes, already a multiple of four, so
// no padding is written and the file is 54 + 768 = 822 bytes long.
void WriteBmp(const std::string& path, COLORREF clr) {
  std::vector<BYTE> file = {'B', 'M'};
  Put(file, 54 + 16 * 16 * 3, 4), Put(file, 0, 4), Put(file, 54, 4);
  Put(file, 40, 4), Put(file, 16, 4), Put(file, 16, 4), Put(file, 1, 2), Put(file, 24, 2);
  for (int i = 0; i < 6; ++i) Put(file, 0, 4);
  for (int i = 0; i < 256; ++i) Put(file, PixelFromColor(clr), 3);
  WriteBytes(path, file);
}

TEST_F(ImageEditor, OpenReadsIconsBitmapsPngsJpegsAndGifsAndAFailedOpenChangesNothing) {
  Open();
  const std::string ico = TempPath("editor_test.ico"), bmp = TempPath("editor_test.bmp"),
                    png = TempPath("editor_test.png"), bad = TempPath("editor_test.xyz"),
                    jpg = TempPath("editor_test.jpg"), gif = TempPath("editor_test.gif");
  WriteIco(ico, RGB(0, 0, 200));
  WriteBmp(bmp, RGB(0, 200, 0));
  // A flat grey survives the JPEG's compression exactly.
  WriteBytes(jpg, picturetest::WriteJpeg(picturetest::JpegKind::Grey, 16, 16, [](int, int, int) { return 120; }));
  // All pixels use palette index 1, 0x00C8C8, which is RGB(0, 200, 200) in the table below.
  WriteBytes(gif, picturetest::WriteGif(16, 16, {0, 0x00C8C8}, {picturetest::Frame(0, 0, 16, 16, [](int, int) { return 1; })}));
  {
    LPBYTE pBits = nullptr;
    HBITMAP h = CreateBitmap32(nullptr, 16, 16, &pBits);
    for (int i = 0; i < 256; ++i) reinterpret_cast<DWORD*>(pBits)[i] = PixelFromColor(RGB(200, 0, 0), 0xFF);
    ASSERT_TRUE(platform::SaveSurfacePng(h, png.c_str()));
    ::DeleteObject(h);
  }
  // Neither the extension nor the three bytes match a picture format, so this file must be
  // refused.
  WriteBytes(bad, {'n', 'o', 't'});
  struct Row {
    const std::string* path;
    COLORREF clr;
    BOOL bAlpha;
  } rows[] = {{&ico, RGB(0, 0, 200), TRUE},
              {&bmp, RGB(0, 200, 0), FALSE},
              {&png, RGB(200, 0, 0), FALSE},
              {&jpg, RGB(120, 120, 120), FALSE},
              {&gif, RGB(0, 200, 200), FALSE}};
  for (const Row& r : rows) {
    SCOPED_TRACE(*r.path);
    ASSERT_TRUE(canvas().OpenFile(r.path->c_str()));
    EXPECT_EQ(Rgb(current(), 7, 7), PixelFromColor(r.clr));
    // Only a TRUE row is checked for alpha; FALSE makes no claim about the opened image.
    if (r.bAlpha) {
      EXPECT_TRUE(current()->m_bAlpha);
    }
  }
  const int nSteps = canvas().GetUndoCount();
  // The pointer is compared, not the pixels: a failed open has to leave the very same image object
  // in place and add no undo step.
  Image* pBefore = current();
  EXPECT_FALSE(canvas().OpenFile(bad.c_str()));
  EXPECT_FALSE(canvas().OpenFile(TempPath("missing.bmp").c_str()));
  EXPECT_EQ(current(), pBefore);
  EXPECT_EQ(canvas().GetUndoCount(), nSteps);
}

// ---- The two faults: a big icon, a stroke leaving the canvas

TEST_F(ImageEditor, AnIconLargerThanTheCanvasGetsOnePixelCells) {
  CKTImageManagerIconImage icon;
  Image* pBig = SolidImage(200, 200, kRed, 0xFF);
  // Detach takes the bitmap out of the wrapper, so deleting pBig does not destroy the bitmap
  // passed to the icon.
  icon.SetAlphaBitmap(static_cast<HBITMAP>(pBig->Detach()));
  delete pBig;
  // Loaded before the window exists, so the canvas is sized for this image while the dialog is
  // being created.
  dlg.LoadFrom(&icon);
  Open();
  EXPECT_EQ(canvas().GetCellSize(), CSize(1, 1));
  CRect rc;
  canvas().GetClientRect(&rc);
  // 200 cells of one pixel plus one more pixel for the frame line.
  EXPECT_EQ(rc.Size(), CSize(201, 201));
  SetColor(kBlack);
  // With one-pixel cells a canvas point and an image pixel have the same coordinates.
  Stroke(ktToolPencil, {CPoint(3, 3)});
  EXPECT_EQ(Rgb(current(), 3, 3), PixelFromColor(kBlack));
}

TEST_F(ImageEditor, AStrokeDraggedFarOutsideWritesNoPixelOutsideTheImage) {
  Open();
  canvas().SetCurrentImage(SolidImage(16, 16, kRed));
  SetColor(kBlack);
  for (int nTool : {ktToolPencil, ktToolLine, ktToolRectangle, ktToolEllipse}) {
    // The press is inside the image, so the stroke is under way when the pointer leaves past the
    // left and top, then the right, then the bottom edge.
    Stroke(nTool, {Cell(2, 2), CPoint(-5000, -5000), CPoint(9000, 40), CPoint(30, 9000), CPoint(-1, 5)});
  }
  // Under the sanitizers any write outside the pixels fails the run; the
  // pixels far from the strokes are untouched.
  EXPECT_EQ(Rgb(current(), 15, 15), PixelFromColor(kRed));
  EXPECT_EQ(Rgb(current(), 10, 12), PixelFromColor(kRed));
  // Columns -1 and 16 are the first ones outside a 16-pixel image; reading there gives the
  // transparent colour.
  EXPECT_EQ(canvas().GetPixelColor(CPoint(-1, 0)), kKTImageTransparent);
  EXPECT_EQ(canvas().GetPixelColor(CPoint(16, 0)), kKTImageTransparent);
  dlg.SelectTool(ktToolFill);
  Send(WM_LBUTTONDOWN, CPoint(-40, -40));  // no flood from outside
  EXPECT_EQ(Rgb(current(), 15, 15), PixelFromColor(kRed));
}

// ---- The dialog

TEST_F(ImageEditor, SwatchesSitOnTheirGridFromTheAnchor) {
  Open();
  CRect rcAnchor;
  dlg.GetDlgItem(KT_IDC_EDITOR_PALETTE)->GetWindowRect(&rcAnchor);
  dlg.ScreenToClient(&rcAnchor);
  for (int i = 0; i < CKTImageEditorDlg::kPaletteCount; ++i) {
    const auto& e = ktimageeditor::kPalette[i];
    CRect rc;
    dlg.GetPalettePicker(i)->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    // Swatches are 11 pixels wide on a 13-pixel pitch, which leaves a gap of 2. Column 2, row 1
    // sits at left + 26 and top - 4 + 13 = top + 9.
    EXPECT_EQ(rc, CRect(CPoint(rcAnchor.left + 13 * e.nColumn, rcAnchor.top - 4 + 13 * e.nRow), CSize(11, 11)))
        << e.nID;
    EXPECT_EQ(dlg.GetPalettePicker(i)->GetColor(), e.clr);
    EXPECT_EQ(static_cast<UINT>(dlg.GetPalettePicker(i)->GetDlgCtrlID()), e.nID);
  }
  EXPECT_EQ(dlg.GetSelectedPicker(), dlg.GetPalettePicker(0));
  // A press on a swatch selects it.
  dlg.GetPalettePicker(5)->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(dlg.GetSelectedPicker(), dlg.GetPalettePicker(5));
  // Selecting one swatch has to release the previous one.
  EXPECT_FALSE(dlg.GetPalettePicker(0)->IsSelected());
  dlg.GetTransparentPicker().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(dlg.GetDrawingColor(), kKTImageTransparent);
}

TEST_F(ImageEditor, ATwentyFourPixelIconShrinksTheCellsToFit) {
  CKTImageManagerIconImage icon;
  Image* p = SolidImage(24, 24, kRed, 0xFF);
  icon.SetAlphaBitmap(static_cast<HBITMAP>(p->Detach()));
  delete p;
  dlg.LoadFrom(&icon);
  Open();
  // The control before the resize, from the template.
  CRect rcCanvas;
  canvas().GetClientRect(&rcCanvas);
  const CSize cell = canvas().GetCellSize();
  // The control is fitted to whole cells plus one pixel of frame: cells of 5 would give 24 * 5 + 1
  // = 121.
  EXPECT_EQ(rcCanvas.Size(), CSize(24 * cell.cx + 1, 24 * cell.cy + 1));
  EXPECT_EQ(dlg.GetImageSize(), CSize(24, 24));
  EXPECT_GE(cell.cx, 1);
  EXPECT_EQ(Rgb(current(), 23, 23), PixelFromColor(kRed));
}

TEST_F(ImageEditor, TheCanvasShowsTheCheckerboardUnderTransparentCellsAndTheDrawnOnes) {
  Open();
  SetColor(kRed);
  Stroke(ktToolPencil, {Cell(0, 0)});
  wmtest::Pump();
  // Pending messages are handled first, then the whole screen is marked dirty and composed, so the
  // surface read below holds the current canvas.
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  CRect rc;
  canvas().GetWindowRect(&rc);
  auto screen = platform::ScreenSurface();
  auto at = [&](int x, int y) { return screen->ToColor(screen->Get(rc.left + x, rc.top + y)); };
  const CSize cell = canvas().GetCellSize();
  EXPECT_EQ(at(0, 0), kBlack);                                   // the frame
  EXPECT_EQ(at(cell.cx / 2, cell.cy / 2), kRed);                 // the drawn cell
  // A transparent area: grey 235 and white in 4-pixel squares.
  const int x0 = cell.cx * 4, y0 = cell.cy * 4;
  const int bx = (x0 + 3) / 4 * 4, by = (y0 + 3) / 4 * 4;  // a checker square's corner
  // One pixel inside a square and one inside its right-hand neighbour. Which of the two is grey is
  // left open; they just have to differ.
  const COLORREF a = at(bx + 1, by + 1), b = at(bx + 5, by + 1);
  EXPECT_NE(a, b);
  EXPECT_TRUE((a == RGB(235, 235, 235) && b == RGB(255, 255, 255)) ||
              (a == RGB(255, 255, 255) && b == RGB(235, 235, 235)));
  // One square down and none across, the colour must match the right-hand neighbour, which tells a
  // checkerboard from stripes.
  EXPECT_EQ(at(bx + 1, by + 5), b);
}

TEST_F(ImageEditor, UnpremultiplyMakesZeroTransparentDividesByOpacityAndClamps) {
  struct Row {
    DWORD in;
    DWORD out;
  } rows[] = {
      {0x00000000, 0x00FFFEFF},  // nothing: the transparent colour
      {0x80402010, 0x807F3F1F},  // each channel * 255 / 0x80
      {0xFF123456, 0xFF123456},  // opaque: unchanged
      {0x40FF2040, 0x40FF7FFF},  // channels above their opacity stop at 255
      {0x00102030, 0x00102030},  // no opacity but colour: left alone
  };
  for (const Row& r : rows) {
    // The conversion works in place, so it runs on a copy and the row's input stays available for
    // the failure message.
    DWORD px = r.in;
    CKTImageEditorDlg::UnpremultiplyBits(reinterpret_cast<LPBYTE>(&px), 1);
    EXPECT_EQ(px, r.out) << std::hex << r.in;
  }
}

TEST_F(ImageEditor, SaveToGivesAnAlphaBitmapOrAnIconAndNothingWithoutAnImage) {
  Open();
  CKTImageManagerIconImage empty;
  // Nothing has been drawn or loaded yet, so there is no image and the target must stay empty.
  dlg.SaveTo(&empty);
  EXPECT_TRUE(empty.IsEmpty());
  canvas().SetCurrentImage(SolidImage(16, 16, kRed, 0xFF));
  CKTImageManagerIconImage alpha;
  dlg.SaveTo(&alpha);
  EXPECT_TRUE(alpha.IsAlpha());
  EXPECT_EQ(alpha.GetExtent(), CSize(16, 16));
  // The same colour without alpha takes the other path and is saved as an icon handle.
  canvas().SetCurrentImage(SolidImage(16, 16, kRed));
  CKTImageManagerIconImage plain;
  dlg.SaveTo(&plain);
  EXPECT_FALSE(plain.IsAlpha());
  EXPECT_NE(plain.GetIcon(), nullptr);
}

TEST_F(ImageEditor, ToolTipsTakeTheTextAfterTheNewlineCutToTheBuffer) {
  char narrow[ktimageeditor::kToolTipChars];
  CKTImageEditorDlg::GetToolTipText(KT_ID_EDITOR_PENCIL, narrow, ktimageeditor::kToolTipChars);
  const CString str = GetResourceManager()->LoadString(KT_ID_EDITOR_PENCIL);
  // Find gives -1 when there is no newline, and -1 + 1 = 0 then takes the whole string.
  EXPECT_EQ(CString(narrow), str.Mid(str.Find('\n') + 1));
}

TEST_F(ImageEditor, ALongToolTipIsCutAtSeventyNineCharactersOnACharacterBoundary) {
  CString tip("ab");  // two bytes, then 198 two-byte characters: 200 characters
  for (int i = 0; i < 198; ++i) tip += "图";
  // Eight spare characters filled with '#' lie behind the permitted size, so a write past the
  // limit shows up.
  char narrow[ktimageeditor::kToolTipChars + 8];
  std::memset(narrow, '#', sizeof(narrow));
  WCHAR wide[ktimageeditor::kToolTipChars + 8];
  for (WCHAR& c : wide) c = u'#';
  CKTImageEditorDlg::CopyToolTipText(tip, narrow, ktimageeditor::kToolTipChars);
  CKTImageEditorDlg::CopyToolTipText(tip, wide, ktimageeditor::kToolTipChars);
  // 2 + 2 * 38 = 78 bytes; a 39th character would take bytes 79 and 80.
  EXPECT_EQ(std::strlen(narrow), 78u);
  EXPECT_EQ(narrow[ktimageeditor::kToolTipChars], '#');
  int nWide = 0;
  while (wide[nWide]) ++nWide;
  // The wide buffer counts characters, not bytes: 2 letters + 77 others = 79, and the terminator
  // takes the last place.
  EXPECT_EQ(nWide, 79);
  EXPECT_EQ(wide[ktimageeditor::kToolTipChars], u'#');
}

}  // namespace
}  // namespace cbtest
