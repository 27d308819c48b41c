// Draws the resource-image package of the Office 2007 look that the
// command-bars demo and the theme tests carry: every named bitmap of the
// theme and of its frame painter, and the INI text of the package's colours.
// Run at build time; office2007_package.rc beside the demo's resources
// compiles the outputs.
//
// Every frame of a bitmap is a flat colour of its own with a one-pixel
// border in another, no two alike in the whole package, so that a pixel
// read back from a drawing tells which image, which frame and which part
// (margin or middle) was drawn. Images drawn with the magenta colour key
// have magenta corner pixels in every frame. The progress chunk's last four
// columns (its tail) have colours of their own.
//
// The images that are symbols (the caption buttons' glyphs, the drop-down
// and scroll arrows, the check box and radio marks, the group's dialog
// launcher) carry their symbol instead: drawn in an ink of the frame's own,
// always through the frame's middle pixel, on the magenta key (or, for the
// opaque marks, on the frame's fill).
//
//   tams_make_office2007_package <output folder>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

struct Rgb {
  int r, g, b;
};

constexpr uint32_t kMagenta = 0xFF00FF;

uint32_t Pack(Rgb c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b); }

// Hands out colours no other part of the package has: a wanted colour is
// nudged along its blue channel until it is new, upwards while there is
// room and then downwards from where it started, and only when blue has no
// free step left its green moves one step towards the middle. A nudge never
// wraps round: a near-white colour stays near white, never turning red.
class UniqueColors {
 public:
  Rgb Take(Rgb c) {
    constexpr int kStep = 3;
    const int nWantedBlue = c.b;
    int nDirection = kStep;
    for (;;) {
      uint32_t v = Pack(c);
      if (v != kMagenta && used_.insert(v).second) return c;
      if (c.b + nDirection <= 255 && c.b + nDirection >= 0) {
        c.b += nDirection;
      } else if (nDirection > 0) {
        nDirection = -kStep;
        c.b = nWantedBlue;
      } else {
        nDirection = kStep;
        c.b = nWantedBlue;
        c.g += c.g >= 128 ? -1 : 1;
      }
    }
  }

 private:
  std::set<uint32_t> used_;
};

Rgb Lighten(Rgb c, int n) {
  auto up = [n](int v) { return v + (255 - v) * n / 100; };
  return {up(c.r), up(c.g), up(c.b)};
}
Rgb Darken(Rgb c, int n) { return {c.r * (100 - n) / 100, c.g * (100 - n) / 100, c.b * (100 - n) / 100}; }

// The sides of a picture drawn with an edge.
enum Edges { kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 8, kAllEdges = 15 };

// What a picture's frames show.
enum class Shape {
  kBox,        // the fill inside a one-pixel border
  kDisc,       // a disc: the fill inside a one-pixel ring, the key outside it
  kNotchLeft,  // a wedge of the fill pointing left, on the fill of the picture before it (frame 1)
  kGripDots,   // a size grip: dots of the fill rising to the bottom-right corner, on the key
};

struct Image {
  const char* name;
  int width;
  int frameHeight;
  int frames;
  Rgb base;
  bool keyed;        // magenta corners
  int tailColumns;   // last columns in colours of their own
  bool bands = false;  // edged at top and bottom only: a picture stretched whole across a width
  int edges = kAllEdges;  // fewer where the picture meets its neighbour, or is stretched whole
  Shape shape = Shape::kBox;
  const Rgb* fills = nullptr;  // one per frame, taken instead of the base lightened frame by frame
};

// The symbol an image carries (see DrawGlyphImage).
enum class Glyph {
  kClose,         // a cross
  kMinimize,      // a bar across the middle
  kMaximize,      // a window: a box with a thick top edge
  kRestore,       // two overlapping windows
  kDropDown,      // a triangle pointing down
  kSpinArrows,    // frames 0-3 up, 4-7 down (the rest down too)
  kScrollArrows,  // 9x9 cells: 1-4 up, 5-8 down, 9-12 left, 13-16 right
  kGalleryUp,     // a gallery's scroll buttons: a face with an arrow
  kGalleryDown,
  kGalleryPopup,  // a bar over a down arrow
  kCheckBox,      // a box; frames 4-7 ticked, 8-11 half set
  kRadio,         // a ring; frames 4-7 with a dot
  kLauncher,      // a dialog launcher: a corner with an arrow to the bottom right
  kLeft,          // a triangle pointing left
  kRight,         // a triangle pointing right
  kMore,          // two chevrons pointing right
  kMenuMark,      // a menu's marks: frames 0-1 a tick, 2-3 a dot (1 and 3 disabled)
};

struct GlyphImage {
  const char* name;
  int width;
  int frameHeight;
  int frames;
  Glyph glyph;
  bool keyed;  // the symbol on the magenta key, else on the frame's fill
};

// The symbol images, per frame: normal, hot, pressed, inactive (or
// disabled), and so on as each image's frames are counted by its painter.
const GlyphImage kGlyphImages[] = {
    {"FRAMECAPTIONCLOSE13", 7, 7, 5, Glyph::kClose, true},
    {"FRAMECAPTIONCLOSE17", 11, 11, 5, Glyph::kClose, true},
    {"FRAMECAPTIONCLOSE23", 15, 15, 5, Glyph::kClose, true},
    {"FRAMECAPTIONMINIMIZE13", 7, 7, 5, Glyph::kMinimize, true},
    {"FRAMECAPTIONMINIMIZE17", 11, 11, 5, Glyph::kMinimize, true},
    {"FRAMECAPTIONMINIMIZE23", 15, 15, 5, Glyph::kMinimize, true},
    {"FRAMECAPTIONMAXIMIZE13", 7, 7, 5, Glyph::kMaximize, true},
    {"FRAMECAPTIONMAXIMIZE17", 11, 11, 5, Glyph::kMaximize, true},
    {"FRAMECAPTIONMAXIMIZE23", 15, 15, 5, Glyph::kMaximize, true},
    {"FRAMECAPTIONRESTORE13", 7, 7, 5, Glyph::kRestore, true},
    {"FRAMECAPTIONRESTORE17", 11, 11, 5, Glyph::kRestore, true},
    {"FRAMECAPTIONRESTORE23", 15, 15, 5, Glyph::kRestore, true},
    {"CONTROLGALLERYUP", 15, 21, 5, Glyph::kGalleryUp, true},
    {"CONTROLGALLERYDOWN", 15, 19, 5, Glyph::kGalleryDown, true},
    {"CONTROLGALLERYPOPUP", 15, 21, 5, Glyph::kGalleryPopup, true},
    {"CONTROLGALLERYSCROLLARROWGLYPHS", 9, 9, 16, Glyph::kScrollArrows, true},
    {"CONTROLGALLERYSCROLLARROWGLYPHSDARK", 9, 9, 16, Glyph::kScrollArrows, true},
    {"RIBBONOPTIONBUTTON", 15, 14, 4, Glyph::kLauncher, true},
    {"RIBBONGROUPSSCROLLLEFTGLYPH", 5, 8, 3, Glyph::kLeft, true},
    {"RIBBONGROUPSSCROLLRIGHTGLYPH", 5, 8, 3, Glyph::kRight, true},
    {"TOOLBARBUTTONDROPDOWNGLYPH", 5, 4, 4, Glyph::kDropDown, true},
    {"TOOLBARBUTTONSPINARROWGLYPHS", 7, 4, 16, Glyph::kSpinArrows, true},
    {"TOOLBARBUTTONCHECKBOX", 13, 13, 12, Glyph::kCheckBox, false},
    {"TOOLBARBUTTONRADIOBUTTON", 13, 13, 8, Glyph::kRadio, false},
    {"MENUPOPUPGLYPH", 4, 7, 2, Glyph::kRight, true},
    {"MENUCHECKEDITEMMARK", 9, 9, 4, Glyph::kMenuMark, true},
    // The quick-access toolbar's customise button (a bar over a down arrow)
    // and the button of the commands that do not fit.
    {"RIBBONQUICKACCESSBUTTON", 13, 22, 5, Glyph::kGalleryPopup, true},
    {"RIBBONQUICKACCESSMORE", 13, 22, 4, Glyph::kMore, true},
};

// The ink of a symbol's frame n of an image of `frames`: the caption
// buttons' five states (normal, hot, pressed, inactive, disabled) and the
// marks' four (normal, hot, pressed, disabled) repeating.
Rgb GlyphInk(const GlyphImage& image, int n) {
  const Rgb kCaption[] = {{0x2E, 0x3F, 0x58}, {0x1A, 0x2A, 0x44}, {0xFF, 0xFF, 0xF6},
                          {0x8A, 0x96, 0xA8}, {0xB4, 0xBA, 0xC4}};
  const Rgb kMarks[] = {{0x24, 0x3C, 0x64}, {0x1C, 0x34, 0x5C}, {0x14, 0x2C, 0x54}, {0x9A, 0x9E, 0xA6}};
  if (image.frames == 5 && image.width <= 15 && image.frameHeight <= 15) return kCaption[n % 5];
  if (image.glyph == Glyph::kMenuMark) return n % 2 ? kMarks[3] : kMarks[0];
  if (image.glyph == Glyph::kGalleryUp || image.glyph == Glyph::kGalleryDown ||
      image.glyph == Glyph::kGalleryPopup)
    return n == 4 ? kMarks[3] : kMarks[n % 3];
  return kMarks[n % 4];
}

// The backstage's tab rows, whose frames carry text: the hot row (0) light
// under the column's dark text, the active row (1) dark under white text,
// each at a contrast of 4.5:1 or better; 2 and 3 lighter steps of 1.
constexpr Rgb kBackstagePageFills[] = {{0xB9, 0xD1, 0xF0}, {0x40, 0x6E, 0xB5}, {0x62, 0x88, 0xC2}, {0x83, 0xA1, 0xCF}};

// Every bitmap of the package: name, width, height of one frame, frames,
// base colour, colour key, tail.
const Image kImages[] = {
    // The frame painter's parts.
    // The caption's ends, in the centre's colour and open towards it: the
    // caption buttons that reach over the right end show on one face.
    {"FRAMETOPLEFT", 12, 30, 2, {0xBF, 0xD6, 0xF2}, false, 0, false, kAllEdges & ~kEdgeRight},
    {"FRAMETOPRIGHT", 12, 30, 2, {0xBF, 0xD6, 0xF2}, false, 0, false, kAllEdges & ~kEdgeLeft},
    {"FRAMETOPCENTER", 8, 30, 2, {0xBF, 0xD6, 0xF2}, false, 0, true},
    {"FRAMEBOTTOMLEFT", 8, 8, 2, {0x86, 0xA6, 0xD2}, true, 0},
    {"FRAMEBOTTOMRIGHT", 8, 8, 2, {0x82, 0xA2, 0xCE}, true, 0},
    {"STATUSBARLIGHT", 4, 22, 1, {0xC4, 0xDA, 0xF3}, false, 0, true},
    {"STATUSBARDARK", 4, 22, 1, {0x8A, 0xAA, 0xD6}, false, 0, true},
    {"FRAMECAPTIONBUTTON", 19, 19, 2, {0xF6, 0xD7, 0x7C}, true, 0},
    {"FRAMECAPTIONCLOSEBUTTON", 19, 19, 2, {0xD8, 0x5C, 0x4A}, true, 0},
    // The theme's workspace, gallery, scroll-bar, slider and progress parts.
    {"WORKSPACETOPLEFT", 40, 20, 1, {0x90, 0xAE, 0xD8}, false, 0},
    {"CONTROLGALLERYSCROLLVERTICALLIGHT", 17, 20, 2, {0xE4, 0xEC, 0xF7}, false, 0},
    {"CONTROLGALLERYSCROLLVERTICALDARK", 17, 20, 2, {0x6E, 0x7A, 0x8C}, false, 0},
    {"CONTROLGALLERYSCROLLHORIZONTALLIGHT", 20, 17, 2, {0xE0, 0xE8, 0xF3}, false, 0},
    {"CONTROLGALLERYSCROLLHORIZONTALDARK", 20, 17, 2, {0x6A, 0x76, 0x88}, false, 0},
    {"CONTROLGALLERYSCROLLARROWSVERTICALLIGHT", 17, 17, 4, {0xD2, 0xE2, 0xF5}, false, 0},
    {"CONTROLGALLERYSCROLLARROWSVERTICALDARK", 17, 17, 4, {0x5A, 0x66, 0x78}, false, 0},
    {"CONTROLGALLERYSCROLLARROWSHORIZONTALLIGHT", 17, 17, 4, {0xCE, 0xDE, 0xF1}, false, 0},
    {"CONTROLGALLERYSCROLLARROWSHORIZONTALDARK", 17, 17, 4, {0x56, 0x62, 0x74}, false, 0},
    {"CONTROLGALLERYSCROLLTHUMBVERTICAL", 17, 17, 3, {0xB6, 0xCC, 0xE8}, false, 0},
    {"CONTROLGALLERYSCROLLTHUMBVERTICALDARK", 17, 17, 3, {0x4E, 0x5A, 0x6C}, false, 0},
    {"CONTROLGALLERYSCROLLTHUMBHORIZONTAL", 17, 17, 3, {0xB2, 0xC8, 0xE4}, false, 0},
    {"CONTROLGALLERYSCROLLTHUMBHORIZONTALDARK", 17, 17, 3, {0x4A, 0x56, 0x68}, false, 0},
    {"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL", 8, 8, 3, {0x70, 0x88, 0xA8}, false, 0},
    {"CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL", 8, 8, 3, {0x6C, 0x84, 0xA4}, false, 0},
    {"SLIDERTRACK", 40, 4, 1, {0x8C, 0x9C, 0xB4}, false, 0},
    {"SLIDERTICK", 3, 5, 1, {0x50, 0x60, 0x78}, true, 0},
    {"SLIDERUP", 16, 16, 3, {0xA8, 0xC0, 0xDE}, false, 0},
    {"SLIDERDOWN", 16, 16, 3, {0xA4, 0xBC, 0xDA}, false, 0},
    {"SLIDERTHUMB", 11, 16, 3, {0xE8, 0xC8, 0x70}, false, 0},
    {"PROGRESSTRACK", 12, 12, 1, {0xE8, 0xEE, 0xF6}, true, 0},
    {"PROGRESSCHUNK", 20, 8, 1, {0x5C, 0xB8, 0x4C}, false, 4},
    // The ribbon's backstage view: its top border, the left column, the
    // command rows (3 states), the tab rows (4) and the active tab's glyph.
    // The column is stretched whole over the view's height: no edges.
    {"BACKSTAGETOPBORDER", 8, 2, 1, {0x2B, 0x57, 0x9A}, false, 0},
    {"BACKSTAGEMENUBACKGROUND", 12, 24, 1, {0xD9, 0xE5, 0xF5}, false, 0, false, 0},
    {"BACKSTAGEMENUCOMMAND", 16, 22, 3, {0xF8, 0xD6, 0x8A}, false, 0},
    // The tab rows: faces of their own (kBackstagePageFills).
    {"BACKSTAGEMENUPAGE", 20, 32, 4, {0x40, 0x6E, 0xB5}, false, 0, false, kAllEdges, Shape::kBox, kBackstagePageFills},
    // The active tab's glyph: the page's face reaching into the tab's end.
    {"BACKSTAGEMENUPAGEGLYPH", 8, 16, 1, {0xFA, 0xFB, 0xFD}, false, 0, false, kAllEdges, Shape::kNotchLeft},
    // The ribbon's parts: tabs, groups, their buttons, the quick-access
    // toolbar, the system button and its popup (the context colours' parts
    // come from kContextPieces). The last two are cut only for the ribbon
    // tests' second package: a 5-frame context tab 70 pixels high and a
    // 7-frame file button.
    {"RIBBONTAB", 20, 24, 6, {0xC6, 0xDA, 0xF2}, true, 0},
    {"RIBBONTABSEPARATOR", 1, 22, 1, {0x9C, 0xB4, 0xD6}, false, 0},
    {"CONTEXTTABSEPARATOR", 1, 22, 1, {0xA0, 0xA4, 0xA8}, false, 0},
    {"RIBBONGROUPS", 24, 40, 1, {0xD4, 0xE3, 0xF5}, false, 0},
    {"RIBBONGROUPCLIENT", 20, 40, 2, {0xDB, 0xE8, 0xF7}, false, 0},
    {"RIBBONGROUPCAPTION", 20, 17, 2, {0xC2, 0xD8, 0xF1}, false, 0},
    {"CONTEXTTABGROUPCLIENT", 20, 40, 2, {0xE2, 0xEC, 0xD8}, false, 0},
    {"CONTEXTTABGROUPCAPTION", 20, 17, 2, {0xCC, 0xDC, 0xBC}, false, 0},
    {"RIBBONGROUPSEPARATOR", 3, 60, 1, {0xA9, 0xC1, 0xE0}, false, 0},
    {"RIBBONGROUPBUTTON", 42, 66, 3, {0xCF, 0xE0, 0xF5}, true, 0},
    {"RIBBONGROUPBUTTONICON", 32, 32, 1, {0xF0, 0xF4, 0xFA}, true, 0},
    {"RIBBONGROUPQUICKACCESS", 22, 22, 3, {0xD9, 0xE6, 0xF6}, true, 0},
    {"RIBBONGROUPPOPUPBACKGROUND", 24, 40, 1, {0xD8, 0xE6, 0xF6}, false, 0},
    {"RIBBONGROUPSSCROLLLEFT", 12, 40, 3, {0xBC, 0xD2, 0xEE}, true, 0},
    {"RIBBONGROUPSSCROLLRIGHT", 12, 40, 3, {0xB8, 0xCE, 0xEA}, true, 0},
    {"TOOLBARBUTTONSSPECIALSINGLE", 22, 22, 5, {0xE6, 0xEE, 0xF8}, true, 0},
    {"TOOLBARBUTTONSSPECIALLEFT", 22, 22, 5, {0xE2, 0xEA, 0xF4}, true, 0},
    {"TOOLBARBUTTONSSPECIALCENTER", 22, 22, 5, {0xDE, 0xE6, 0xF0}, true, 0},
    {"TOOLBARBUTTONSSPECIALRIGHT", 22, 22, 5, {0xDA, 0xE2, 0xEC}, true, 0},
    {"RIBBONTABBACKGROUNDDWM", 40, 50, 1, {0x50, 0x60, 0x78}, false, 0},
    {"RIBBONQUICKACCESSFRAME", 20, 26, 1, {0xCA, 0xDC, 0xF2}, false, 0},
    {"RIBBONQUICKACCESSAREA", 40, 22, 1, {0xB6, 0xCD, 0xEB}, true, 0},
    {"RIBBONQUICKACCESSAREADWM", 40, 22, 1, {0x7A, 0x8A, 0xA4}, true, 0},
    {"SYSTEMICONSEPARATOR", 2, 16, 1, {0x8A, 0xA4, 0xC8}, false, 0},
    // The round system button: a disc on the colour key.
    {"FRAMESYSTEMBUTTON", 40, 40, 3, {0x5A, 0x82, 0xC2}, true, 0, false, kAllEdges, Shape::kDisc},
    {"FRAMESYSTEMBUTTON52", 52, 52, 3, {0x56, 0x7E, 0xBE}, true, 0, false, kAllEdges, Shape::kDisc},
    {"FILEBUTTON", 56, 22, 3, {0x2F, 0x5F, 0xAF}, true, 0},
    {"MOREPOPUPBARFRAME", 20, 20, 1, {0xEE, 0xF3, 0xFA}, false, 0},
    {"POPUPBARFRAME", 20, 20, 1, {0xEA, 0xEF, 0xF6}, false, 0},
    {"RIBBONSYSTEMMENU", 40, 60, 1, {0xC8, 0xDA, 0xF0}, false, 0},
    {"RIBBONSYSTEMMENUBUTTON", 20, 22, 2, {0xDC, 0xE8, 0xF6}, true, 0},
    {"CONTEXTTABGREEN70", 20, 14, 5, {0x98, 0xCC, 0x78}, true, 0},
    {"FILEBUTTON7", 56, 22, 7, {0x2B, 0x5B, 0xAB}, true, 0},
    // The ribbon theme's command bars, menus, fields, marks, tooltips and
    // status bar.
    {"TOOLBARBUTTONS22", 22, 22, 4, {0xFF, 0xE0, 0x90}, false, 0},
    {"TOOLBARBUTTONS50", 24, 50, 4, {0xFF, 0xD8, 0x88}, false, 0},
    {"TOOLBARBUTTONSSPLIT22", 14, 22, 6, {0xF8, 0xD0, 0x80}, true, 0},
    {"TOOLBARBUTTONSSPLITDROPDOWN22", 12, 22, 5, {0xF0, 0xC8, 0x78}, true, 0},
    {"TOOLBARBUTTONSSPLIT50", 24, 30, 6, {0xE8, 0xC0, 0x70}, true, 0},
    {"TOOLBARBUTTONSSPLITDROPDOWN50", 24, 20, 5, {0xE0, 0xB8, 0x68}, true, 0},
    {"TOOLBARBUTTONSSPECIALSPLITLEFT", 14, 22, 7, {0xC8, 0xD8, 0xF0}, true, 0},
    {"TOOLBARBUTTONSSPECIALSPLITCENTER", 14, 22, 7, {0xC0, 0xD0, 0xE8}, true, 0},
    {"TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT", 12, 22, 6, {0xB8, 0xC8, 0xE0}, true, 0},
    {"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER", 12, 22, 6, {0xB0, 0xC0, 0xD8}, true, 0},
    {"TOOLBARBUTTONSCOMBODROPDOWN", 14, 22, 5, {0xD0, 0xE0, 0xF4}, false, 0},
    {"TOOLBARBUTTONSPINARROWSVERTICAL", 17, 10, 10, {0xCC, 0xDC, 0xF0}, true, 0},
    {"MENUCHECKEDITEM", 22, 22, 2, {0xFC, 0xE0, 0xA0}, false, 0},
    {"MENUSELECTEDITEM22", 22, 22, 1, {0xFF, 0xEC, 0xB4}, false, 0},
    {"MENUSELECTEDITEM54", 22, 54, 1, {0xFF, 0xE8, 0xAC}, false, 0},
    {"MENUSELECTEDDISABLEDITEM22", 22, 22, 1, {0xE4, 0xE4, 0xE4}, false, 0},
    {"MENUSELECTEDDISABLEDITEM54", 22, 54, 1, {0xDC, 0xDC, 0xDC}, false, 0},
    {"MENUSPLITITEM", 20, 54, 3, {0xFF, 0xE4, 0xA8}, true, 0},
    {"MENUSPLITDROPDOWN", 14, 22, 3, {0xFF, 0xDC, 0xA0}, true, 0},
    {"POPUPBARRESIZEGRIPPERFACE", 12, 12, 1, {0xE8, 0xEC, 0xF0}, true, 0},
    {"POPUPBARRESIZEGRIPPERWIDTH", 8, 8, 1, {0x70, 0x78, 0x88}, true, 0},
    {"POPUPBARRESIZEGRIPPERHEIGHT", 12, 5, 1, {0x68, 0x70, 0x80}, true, 0},
    {"TOOLBARFACEHORIZONTAL", 20, 26, 1, {0xD4, 0xE4, 0xF8}, false, 0},
    {"TOOLBARFACEVERTICAL", 26, 20, 1, {0xD0, 0xE0, 0xF4}, false, 0},
    {"TOOLBAREXPANDBUTTONHORIZONTAL", 12, 26, 3, {0x9C, 0xB8, 0xE0}, true, 0},
    {"TOOLBAREXPANDBUTTONVERTICAL", 26, 12, 3, {0x94, 0xB0, 0xD8}, true, 0},
    // The tips' face: light, so that the tips' dark text reads on it.
    {"TOOLTIPFRAME", 12, 12, 1, {0xF6, 0xF8, 0xFC}, true, 0},
    {"STATUSBARSEPARATOR", 2, 22, 1, {0x90, 0xA8, 0xCC}, false, 0},
    {"STATUSBARDEVIDER", 6, 22, 1, {0xA8, 0xC0, 0xE4}, false, 0},
    {"STATUSBARGRIPPER", 12, 12, 1, {0x60, 0x7C, 0xA8}, true, 0, false, kAllEdges, Shape::kGripDots},
    {"STATUSBARSWITCHES", 72, 22, 6, {0xB0, 0xCC, 0xF0}, true, 18},
};

// The ribbon's context colours: every piece of "CONTEXTTAB<colour>..." is
// drawn for each hue by the one routine DrawContextImages (its name the
// prefix, the colour's name and the piece's suffix).
struct ContextHue {
  const char* name;
  Rgb base;
};
const ContextHue kContextHues[] = {
    {"BLUE", {0x8C, 0xB4, 0xE8}},   {"YELLOW", {0xF0, 0xD8, 0x70}}, {"GREEN", {0x9C, 0xD0, 0x7C}},
    {"RED", {0xE8, 0x8C, 0x8C}},    {"PURPLE", {0xB8, 0x9C, 0xDC}}, {"CYAN", {0x80, 0xD0, 0xD8}},
    {"ORANGE", {0xF0, 0xB0, 0x70}},
};
struct ContextPiece {
  const char* suffix;
  int width;
  int frameHeight;
  int frames;
  int lighten;  // per cent towards white from the hue
  bool keyed;
};
// The tab image stays under 70 pixels high: three frames.
const ContextPiece kContextPieces[] = {
    {"", 20, 22, 3, 20, true},           {"BACKGROUND", 20, 26, 1, 60, false},
    {"HEADER", 20, 24, 1, 30, false},    {"CLIENT", 24, 40, 1, 75, false},
    {"GROUPCLIENT", 20, 57, 2, 80, false}, {"GROUPBUTTON", 42, 66, 3, 70, true},
    {"GROUPPOPUPBACKGROUND", 24, 40, 1, 85, false},
};

// Writes a 24-bit bottom-up bitmap file of top-down pixels.
bool WriteBitmap(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  const int stride = (width * 3 + 3) & ~3;
  const uint32_t imageSize = uint32_t(stride) * uint32_t(height);
  std::vector<uint8_t> b;
  auto put16 = [&b](unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
  };
  auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
  };
  put16(0x4D42);
  put32(14 + 40 + imageSize);
  put32(0);
  put32(14 + 40);
  put32(40);
  put32(uint32_t(width));
  put32(uint32_t(height));
  put16(1);
  put16(24);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      uint32_t v = pixels[size_t(y) * size_t(width) + size_t(x)];
      b.push_back(v & 0xFF);
      b.push_back((v >> 8) & 0xFF);
      b.push_back((v >> 16) & 0xFF);
    }
    for (int p = width * 3; p < stride; ++p) b.push_back(0);
  }
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
  return fclose(f) == 0 && ok;
}

// Pixel (x, y) of a frame of a shaped picture; `outside` is what lies
// around a notch (the fill of frame 1 of the picture drawn before it).
uint32_t ShapePixel(const Image& image, int x, int y, uint32_t fill, uint32_t border, uint32_t outside) {
  const int w = image.width, h = image.frameHeight;
  switch (image.shape) {
    case Shape::kDisc: {
      const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
      const double r = std::min(w, h) / 2.0, d2 = dx * dx + dy * dy;
      if (d2 > r * r) return kMagenta;
      return d2 > (r - 1.5) * (r - 1.5) ? border : fill;
    }
    case Shape::kNotchLeft: {
      // The wedge's point at the left middle, its base the right column.
      const int fromMiddle = std::abs(2 * y + 1 - h) / 2;
      return x >= fromMiddle * w * 2 / h ? fill : outside;
    }
    case Shape::kGripDots: {
      // 2 x 2 dots on a 3-pixel pitch from the bottom-right corner, in the
      // rows and columns whose sum reaches the grip's diagonal.
      constexpr int kPitch = 3;
      const int col = (w - 1 - x) / kPitch, row = (h - 1 - y) / kPitch;
      const bool dot = (w - 1 - x) % kPitch < 2 && (h - 1 - y) % kPitch < 2;
      return dot && col + row < std::min(w, h) / kPitch ? fill : kMagenta;
    }
    case Shape::kBox:
      break;
  }
  return fill;
}

bool DrawImage(const std::string& folder, const Image& image, UniqueColors& colors) {
  // The fill of frame 1 of the picture drawn last: what a notch stands on.
  static uint32_t s_lastSecondFill = 0;
  const uint32_t previousFill = s_lastSecondFill;
  const int height = image.frameHeight * image.frames;
  std::vector<uint32_t> pixels(size_t(image.width) * size_t(height));
  for (int f = 0; f < image.frames; ++f) {
    const Rgb wanted = image.fills ? image.fills[f] : Lighten(image.base, f * 60 / image.frames);
    const uint32_t fill = Pack(colors.Take(wanted));
    if (f == 1) s_lastSecondFill = fill;
    const uint32_t border = Pack(colors.Take(Darken(wanted, 30)));
    const uint32_t tailFill = Pack(colors.Take(Lighten(wanted, 40)));
    const uint32_t tailBorder = Pack(colors.Take(Darken(wanted, 50)));
    for (int y = 0; y < image.frameHeight; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const bool tail = x >= image.width - image.tailColumns;
        const int left = tail ? image.width - image.tailColumns : 0;
        const int right = tail ? image.width - 1 : image.width - image.tailColumns - 1;
        const int edges = image.bands ? (kEdgeTop | kEdgeBottom) : image.edges;
        const bool edge = (x == left && (edges & kEdgeLeft)) || (x == right && (edges & kEdgeRight)) ||
                          (y == 0 && (edges & kEdgeTop)) || (y == image.frameHeight - 1 && (edges & kEdgeBottom));
        uint32_t v = edge ? (tail ? tailBorder : border) : (tail ? tailFill : fill);
        const bool corner = (x == 0 || x == image.width - 1) && (y == 0 || y == image.frameHeight - 1);
        if (image.keyed && corner) v = kMagenta;
        if (image.shape != Shape::kBox) v = ShapePixel(image, x, y, fill, border, previousFill);
        pixels[size_t(f * image.frameHeight + y) * size_t(image.width) + size_t(x)] = v;
      }
    }
  }
  std::string file = image.name;
  for (char& c : file) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return WriteBitmap(folder + "/" + file + ".bmp", image.width, height, pixels);
}

// Whether pixel (x, y) of a w x h cell belongs to a symbol; `n` is the frame
// (the arrows' direction and the marks' checked state depend on it).
bool GlyphPixel(Glyph glyph, int n, int w, int h, int x, int y) {
  const int cx = w / 2, cy = h / 2;
  // A solid triangle with its point at the middle row (or column), pointing
  // up (0), down (1), left (2) or right (3), `size` rows deep from the point.
  auto triangle = [&](int dir, int px, int py, int size) {
    switch (dir) {
      case 0: return y >= py && y < py + size && std::abs(x - px) <= y - py;
      case 1: return y <= py && y > py - size && std::abs(x - px) <= py - y;
      case 2: return x >= px && x < px + size && std::abs(y - py) <= x - px;
      default: return x <= px && x > px - size && std::abs(y - py) <= px - x;
    }
  };
  switch (glyph) {
    case Glyph::kClose: {
      const int d1 = x - y, d2 = x + y - (w - 1);
      return w <= 7 ? (d1 == 0 || d1 == 1 || d2 == 0 || d2 == 1) : (std::abs(d1) <= 1 || std::abs(d2) <= 1);
    }
    case Glyph::kMinimize:
      return (y == cy || y == cy + 1) && x >= 1 && x <= w - 2;
    case Glyph::kMaximize: {
      const int t = w > 7 ? 2 : 1;  // the title edge
      const bool box = x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2;
      const bool edge = x == 1 || x == w - 2 || y == h - 2 || (y >= 1 && y < 1 + t);
      return box && edge;
    }
    case Glyph::kRestore: {
      // The back window at the top right, the front one at the bottom left.
      const int s = w * 2 / 3;
      auto outline = [&](int l, int t) {
        return x >= l && x < l + s && y >= t && y < t + s &&
               (x == l || x == l + s - 1 || y == t || y == t + 1 || y == t + s - 1);
      };
      const bool front = x >= 0 && x < s && y >= w - s && y < w;
      return outline(0, w - s) || (!front && outline(w - s, 0));
    }
    case Glyph::kDropDown:
      return triangle(1, cx, cy, 3) || (y == 0 && x >= 0 && x < w);
    case Glyph::kSpinArrows:
      return n < 4 ? triangle(0, cx, 0, h) : triangle(1, cx, h - 1, h);
    case Glyph::kScrollArrows: {
      const int dir = n / 4;
      if (dir == 0) return triangle(0, cx, cy - 1, 3) && y <= cy + 1;
      if (dir == 1) return triangle(1, cx, cy + 1, 3) && y >= cy - 1;
      if (dir == 2) return triangle(2, cx - 1, cy, 3);
      return triangle(3, cx + 1, cy, 3);
    }
    case Glyph::kGalleryUp:
      return triangle(0, cx, cy - 1, 3) && y <= cy + 1;
    case Glyph::kGalleryDown:
      return triangle(1, cx, cy + 1, 3) && y >= cy - 1;
    case Glyph::kGalleryPopup:
      return (y == cy - 3 && std::abs(x - cx) <= 3) || (triangle(1, cx, cy + 1, 3) && y >= cy - 1);
    case Glyph::kCheckBox: {
      const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (n >= 8) return frame || (std::abs(x - cx) <= 2 && std::abs(y - cy) <= 2);
      if (n >= 4) {
        // A tick: down from (3, 6) to (5, 8), then up to (9, 4), two pixels
        // thick.
        const bool down = x >= 3 && x <= 5 && (y - x == 3 || y - x == 2);
        const bool up = x >= 5 && x <= 9 && (x + y == 13 || x + y == 12);
        return frame || down || up || (x == cx && y == cy);
      }
      return frame;
    }
    case Glyph::kRadio: {
      const int dx = x - cx, dy = y - cy, r2 = dx * dx + dy * dy;
      const bool ring = r2 <= 36 && r2 >= 25;
      return ring || (n >= 4 && r2 <= 5);
    }
    case Glyph::kLauncher: {
      // The corner: a line along the top and down the left of a 7-pixel
      // square; the arrow from the middle to its head at the bottom right.
      const int l = cx - 3, t = cy - 3;
      const bool corner = (y == t && x >= l && x <= l + 4) || (x == l && y >= t && y <= t + 4);
      const bool shaft = x - l == y - t && x >= l + 2 && x <= l + 6;
      const bool head = (y == t + 6 && x >= l + 3 && x <= l + 6) || (x == l + 6 && y >= t + 3 && y <= t + 6);
      return corner || shaft || head || (x == cx && y == cy);
    }
    case Glyph::kLeft:
      return triangle(2, cx - (w > 4 ? 1 : 0), cy, w);
    case Glyph::kRight:
      return triangle(3, w > 4 ? cx + 1 : w - 1, cy, w);
    case Glyph::kMore: {
      const int dy = std::abs(y - cy);
      return dy <= 2 && (x == cx - dy || x == cx + 3 - dy);
    }
    case Glyph::kMenuMark: {
      if (n >= 2) return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 5;  // a dot
      // A tick two pixels thick: down from the left to the bottom, then up
      // through the middle to the top right.
      const int dx = x - cx, dy = y - cy;
      const bool down = dx >= -3 && dx <= -1 && (dy == dx + 2 || dy == dx + 3);
      const bool up = dx >= -1 && dx <= 3 && (dy == -dx || dy == 1 - dx);
      return down || up;
    }
  }
  return false;
}

// The face inside a window symbol (maximise, restore's front window), so
// that the symbol's middle pixel is never the key.
bool GlyphInner(Glyph glyph, int w, int h, int x, int y) {
  if (glyph == Glyph::kMaximize) return x > 1 && x < w - 2 && y > 1 && y < h - 2;
  if (glyph == Glyph::kRestore) {
    const int s = w * 2 / 3;
    return x > 0 && x < s - 1 && y > w - s + 1 && y < w - 1;
  }
  return false;
}

// A near-white or light colour no other part has: the wanted colour is
// moved along red and green by a running count, so that the unique-colour
// hand-out need not wrap its blue channel into another hue.
Rgb Nearby(Rgb c, int& salt) {
  ++salt;
  return {std::max(0, c.r - salt % 24), std::max(0, c.g - (salt / 24) % 24), c.b};
}

// An image of a symbol: per frame the symbol in the frame's ink on the
// magenta key, or on the frame's fill (a radio button's ring has the fill
// inside it and a lighter colour of its own outside).
bool DrawGlyphImage(const std::string& folder, const GlyphImage& image, UniqueColors& colors, int& salt) {
  const int height = image.frameHeight * image.frames;
  std::vector<uint32_t> pixels(size_t(image.width) * size_t(height));
  for (int f = 0; f < image.frames; ++f) {
    const uint32_t v = Pack(colors.Take(Nearby(GlyphInk(image, f), salt)));
    const Rgb fillWanted = f % 4 == 3 ? Rgb{0xEE, 0xEF, 0xF1} : f % 4 == 1 ? Rgb{0xFF, 0xF4, 0xD8} : Rgb{0xFC, 0xFD, 0xF0};
    const uint32_t fill = image.keyed ? kMagenta : Pack(colors.Take(Nearby(fillWanted, salt)));
    const uint32_t inner = Pack(colors.Take(Nearby(Rgb{0xF4, 0xF7, 0xE8}, salt)));
    const uint32_t outside =
        image.glyph == Glyph::kRadio ? Pack(colors.Take(Nearby(Rgb{0xE0, 0xEA, 0xF0}, salt))) : fill;
    for (int y = 0; y < image.frameHeight; ++y) {
      for (int x = 0; x < image.width; ++x) {
        uint32_t c = GlyphPixel(image.glyph, f, image.width, image.frameHeight, x, y) ? v
                     : GlyphInner(image.glyph, image.width, image.frameHeight, x, y) ? inner
                                                                                       : fill;
        if (image.glyph == Glyph::kRadio && c == fill) {
          const int dx = x - image.width / 2, dy = y - image.frameHeight / 2;
          if (dx * dx + dy * dy > 36) c = outside;
        }
        pixels[size_t(f * image.frameHeight + y) * size_t(image.width) + size_t(x)] = c;
      }
    }
  }
  std::string file = image.name;
  for (char& c : file) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return WriteBitmap(folder + "/" + file + ".bmp", image.width, height, pixels);
}

struct Key {
  const char* section;
  const char* key;
  Rgb color;
};

// Every colour of the package, near the blue look's own.
const Key kKeys[] = {
    {"StatusBar", "StatusBarText", {0x15, 0x42, 0x8B}},
    {"StatusBar", "StatusBarShadow", {0x56, 0x7D, 0xB1}},
    {"StatusBar", "StatusBarFaceTopLight", {0xDA, 0xE7, 0xF8}},
    {"StatusBar", "StatusBarFaceTopDark", {0xC7, 0xDA, 0xF3}},
    {"StatusBar", "StatusBarFaceBottomLight", {0xB6, 0xCE, 0xEE}},
    {"StatusBar", "StatusBarFaceBottomDark", {0xA5, 0xC3, 0xEA}},
    {"Toolbar", "DockBarFace", {0xBF, 0xDB, 0xFF}},
    {"Toolbar", "ToolbarFaceLight", {0xE3, 0xEF, 0xFF}},
    {"Toolbar", "ToolbarFaceDark", {0xAD, 0xD1, 0xFF}},
    {"Toolbar", "ToolbarFaceShadow", {0x6F, 0x9D, 0xD9}},
    {"Toolbar", "ControlToolbarExpandLight", {0xB3, 0xD0, 0xF5}},
    {"Toolbar", "ControlToolbarExpandDark", {0x7A, 0xA6, 0xE0}},
    {"Toolbar", "ControlHighlightPopupedLight", {0xFF, 0xF0, 0xC8}},
    {"Toolbar", "ControlHighlightPopupedDark", {0xFF, 0xD2, 0x8C}},
    {"Toolbar", "MenuPopupGripperLight", {0xE9, 0xEE, 0xEE}},
    {"Toolbar", "MenuPopupGripperDark", {0xE3, 0xE9, 0xEA}},
    {"Toolbar", "MenuPopupExpandedGripperLight", {0xD8, 0xDE, 0xE0}},
    {"Toolbar", "MenuPopupExpandedGripperDark", {0xCE, 0xD5, 0xD8}},
    {"Toolbar", "MenuPopupTearOffGripper", {0xC5, 0xD7, 0xEE}},
    {"Toolbar", "MenuBarText", {0x15, 0x42, 0x8C}},
    {"Toolbar", "MenuPopupBorder", {0x86, 0x86, 0x87}},
    {"Toolbar", "ToolbarGripper", {0x27, 0x41, 0x76}},
    {"Toolbar", "FloatingBarGripper", {0x5E, 0x8A, 0xC8}},
    {"Toolbar", "FloatingBarGripperText", {0xFE, 0xFE, 0xFE}},
    {"Toolbar", "FloatingBarBorder", {0x4F, 0x7B, 0xB8}},
    {"Toolbar", "ToolbarFace", {0xC2, 0xDA, 0xFC}},
    {"Toolbar", "ToolbarSeparator", {0x9A, 0xC6, 0xFF}},
    {"Toolbar", "ControlDisabledIcon", {0x8D, 0x8D, 0x8E}},
    {"Toolbar", "ControlLabel", {0xDD, 0xE7, 0xEE}},
    {"Toolbar", "ControlEditBorder", {0xAB, 0xC1, 0xDE}},
    {"Toolbar", "ControlDisabledIconLight", {0xF7, 0xF7, 0xF8}},
    {"Toolbar", "ControlDisabledIconDark", {0xB4, 0xB4, 0xB5}},
    {"Toolbar", "ControlGallerySelected", {0xF5, 0xF9, 0xFF}},
    {"Toolbar", "ControlGalleryNormal", {0xE8, 0xF0, 0xFA}},
    {"Toolbar", "ControlGalleryBorder", {0x9F, 0xB8, 0xD8}},
    {"Window", "WindowFrame", {0x3B, 0x61, 0x9C}},
    {"Window", "ButtonFace", {0xD6, 0xE6, 0xF8}},
    {"Window", "HighlightSelected", {0xFF, 0xE7, 0xA2}},
    {"Window", "HighlightSelectedBorder", {0xFF, 0xBD, 0x69}},
    {"Window", "HighlightPressed", {0xFB, 0x8C, 0x3C}},
    {"Window", "HighlightPressedBorder", {0xFB, 0x8C, 0x3D}},
    {"Window", "HighlightChecked", {0xFF, 0xC8, 0x80}},
    {"Window", "HighlightCheckedBorder", {0xFF, 0xBD, 0x6A}},
    {"Window", "HighlightSelectedLight", {0xFF, 0xF5, 0xCC}},
    {"Window", "HighlightSelectedDark", {0xFF, 0xD8, 0x6C}},
    {"Window", "HighlightCheckedLight", {0xFF, 0xD9, 0x9A}},
    {"Window", "HighlightCheckedDark", {0xFF, 0xB4, 0x5C}},
    {"Window", "HighlightPressedLight", {0xFC, 0x97, 0x4A}},
    {"Window", "HighlightPressedDark", {0xF8, 0xB6, 0x6C}},
    {"Window", "BorderActive0", {0x3B, 0x61, 0x9D}},
    {"Window", "BorderActive1", {0xC0, 0xD3, 0xEB}},
    {"Window", "BorderActive2", {0xD4, 0xE4, 0xF6}},
    {"Window", "BorderActive3", {0xBB, 0xD2, 0xF0}},
    {"Window", "BorderInactive0", {0x8B, 0xA0, 0xBD}},
    {"Window", "BorderInactive1", {0xD8, 0xE2, 0xEE}},
    {"Window", "BorderInactive2", {0xE3, 0xEB, 0xF5}},
    {"Window", "BorderInactive3", {0xD0, 0xDC, 0xEB}},
    // The caption's texts: the document's title lighter than the rest, all
    // of it greyed while the frame is inactive; each reads at least 4.5:1 on
    // the caption's face of its state (FRAMETOPCENTER's frames).
    {"Window", "CaptionTextActiveTitle", {0x2C, 0x55, 0x95}},
    {"Window", "CaptionTextInActive", {0x4C, 0x5C, 0x76}},
    {"Window", "CaptionTextActive", {0x15, 0x42, 0x8D}},
    {"Workspace", "AppWorkspace", {0x90, 0xAF, 0xDA}},
    {"Workspace", "WorkspaceClientTop", {0xAE, 0xC8, 0xEB}},
    {"Workspace", "WorkspaceClientMiddle", {0x9C, 0xBB, 0xE6}},
    {"Workspace", "WorkspaceClientBottom", {0x85, 0xA8, 0xDA}},
    {"MessageBar", "MessageBarLight", {0xFF, 0xFB, 0xE0}},
    {"MessageBar", "MessageBarDark", {0xFF, 0xEF, 0xB0}},
    {"MessageBar", "MessageBarFrame", {0xC8, 0xA8, 0x50}},
    {"MessageBar", "MessageBarText", {0x40, 0x30, 0x10}},
    {"MessageBar", "MessageBar", {0xF4, 0xF6, 0xF9}},
    // The text of the backstage view's rows.
    {"Ribbon", "BackstageMenuTextColor", {0x1E, 0x39, 0x5B}},
    // The ribbon's colours.
    {"Ribbon", "RibbonFace", {0xBF, 0xDB, 0xFE}},
    {"Ribbon", "RibbonInactiveFace", {0xD6, 0xE2, 0xF0}},
    {"Ribbon", "TabNormalText", {0x15, 0x42, 0x8B}},
    {"Ribbon", "TabHighlightText", {0x15, 0x42, 0x8A}},
    {"Ribbon", "TabSelectedText", {0x15, 0x42, 0x89}},
    {"Ribbon", "GroupCaptionText", {0x3E, 0x6A, 0xAA}},
    {"Ribbon", "MinimizedFrameEdgeHighLight", {0xEE, 0xF4, 0xFC}},
    {"Ribbon", "MinimizedFrameEdgeShadow", {0x8D, 0xB2, 0xE3}},
    {"Ribbon", "RecentFileListEdgeShadow", {0xC5, 0xC5, 0xC5}},
    {"Ribbon", "RecentFileListEdgeHighLight", {0xF5, 0xF5, 0xF5}},
    {"Ribbon", "RecentFileListBackground", {0xE9, 0xEA, 0xEE}},
    {"Ribbon", "FileButtonText", {0xFF, 0xFF, 0xFE}},
    // The ribbon theme's colours.
    {"Ribbon", "GroupClientText", {0x15, 0x42, 0x8B}},
    {"Ribbon", "ControlEditNormal", {0xEA, 0xF2, 0xFB}},
    {"Ribbon", "ControlEditSelected", {0xFF, 0xFF, 0xFE}},
    {"Ribbon", "MenuPopupText", {0x10, 0x10, 0x10}},
    {"Ribbon", "MenuPopupGripper", {0xE9, 0xEE, 0xEE}},
    {"Ribbon", "MenuPopupExpandedGripperLight", {0xD8, 0xDE, 0xE0}},
    {"Ribbon", "MenuPopupExpandedGripperDark", {0xCE, 0xD5, 0xD8}},
    {"Ribbon", "ControlHighlightText", {0x20, 0x20, 0x40}},
    {"Ribbon", "MenuPopupSeparator", {0xC5, 0xC5, 0xC5}},
    {"Ribbon", "RibbonText", {0x15, 0x42, 0x8C}},
    {"Ribbon", "RibbonGrayText", {0x8D, 0x8D, 0x8D}},
    {"Ribbon", "MenuPopupGripperShadow", {0xC5, 0xC5, 0xC6}},
    {"Toolbar", "ControlEditDisabledBorder", {0xB4, 0xB4, 0xB4}},
    {"Window", "TooltipLight", {0xFF, 0xFF, 0xFF}},
    {"Window", "TooltipDark", {0xE4, 0xE4, 0xF0}},
    {"Window", "TooltipBorder", {0x76, 0x76, 0x76}},
    // The slanted tabs' strip (tab appearance 11): its header and the
    // frame of its page.
    {"TabManager", "AccessHeader", {0xE4, 0xEC, 0xF7}},
    {"TabManager", "AccessBorder", {0x7F, 0x9D, 0xC9}},
};

// Values of the package that are no colours, written under their section's
// heading.
struct Value {
  const char* section;
  const char* key;
  const char* text;
};
const Value kValues[] = {
    {"Ribbon", "GroupSpacing", "2"},
    {"Ribbon", "FileButtonImageCount", "3"},
    {"Ribbon", "FileButtonMargin", "0 0 0 0"},
};

// The slanted tab of tab appearance 11 ("ACCESSTAB"), one frame per state:
// normal, hot, selected, selected and hot. A tab is outlined on its left,
// along its top and down its slanted right side, which falls across the
// picture's last kSlant columns (inside the painter's right sizing margin);
// magenta lies outside the outline. A tab not selected is closed along its
// bottom; the selected one is open towards its page and carries a band of
// the highlight's colour along its top.
struct SlantedTabFrame {
  Rgb fill;
  Rgb border;
  bool selected;
};
bool DrawSlantedTab(const std::string& folder, UniqueColors& colors) {
  constexpr int kWidth = 40, kHeight = 24, kSlant = 20, kBand = 2;
  const SlantedTabFrame kFrames[] = {
      {{0xC9, 0xDA, 0xF0}, {0x7F, 0x9D, 0xC9}, false},
      {{0xE2, 0xEC, 0xF9}, {0x6A, 0x8C, 0xC0}, false},
      {{0xFF, 0xFF, 0xFF}, {0x4A, 0x6E, 0xA8}, true},
      {{0xFA, 0xFC, 0xFF}, {0x4A, 0x6E, 0xA8}, true},
  };
  const int nFrames = int(sizeof kFrames / sizeof kFrames[0]);
  // The outline's last column on row y.
  auto rightEdge = [](int y) { return kWidth - 1 - kSlant + y * kSlant / (kHeight - 1); };
  std::vector<uint32_t> pixels(size_t(kWidth) * size_t(kHeight * nFrames), kMagenta);
  for (int f = 0; f < nFrames; ++f) {
    const SlantedTabFrame& frame = kFrames[f];
    const uint32_t fill = Pack(colors.Take(frame.fill)), border = Pack(colors.Take(frame.border));
    const uint32_t band = frame.selected ? Pack(colors.Take(Rgb{0xF5, 0xB0, 0x50})) : fill;
    for (int y = 0; y < kHeight; ++y) {
      const int right = rightEdge(y), above = y > 0 ? rightEdge(y - 1) : right;
      for (int x = 0; x <= right; ++x) {
        if (x == 0 && y == 0) continue;  // a rounded corner
        const bool edge = x == 0 || y == 0 || x >= above || (y == kHeight - 1 && !frame.selected);
        uint32_t v = edge ? border : fill;
        if (!edge && frame.selected && y <= kBand) v = band;
        pixels[size_t(f * kHeight + y) * size_t(kWidth) + size_t(x)] = v;
      }
    }
  }
  return WriteBitmap(folder + "/accesstab.bmp", kWidth, kHeight * nFrames, pixels);
}

// Every context piece in every hue.
bool DrawContextImages(const std::string& folder, UniqueColors& colors) {
  for (const ContextHue& hue : kContextHues) {
    for (const ContextPiece& piece : kContextPieces) {
      const std::string name = std::string("CONTEXTTAB") + hue.name + piece.suffix;
      const Image image{name.c_str(), piece.width, piece.frameHeight, piece.frames,
                        Lighten(hue.base, piece.lighten), piece.keyed, 0};
      if (!DrawImage(folder, image, colors)) return false;
    }
  }
  return true;
}

bool WriteIni(const std::string& path, UniqueColors& colors) {
  // Colours are taken in the table's order; keys of one section are written
  // under one header (the package reads only the first section of a name),
  // sections in the order they first appear.
  std::vector<Rgb> taken;
  std::vector<std::string> sections;
  for (const Key& k : kKeys) {
    taken.push_back(colors.Take(k.color));
    bool known = false;
    for (const std::string& s : sections) known = known || s == k.section;
    if (!known) sections.push_back(k.section);
  }
  std::string text = "; The Office 2007 look of the command-bars demo: colours as \"r g b\".\r\n";
  for (const std::string& section : sections) {
    text += "\r\n[" + section + "]\r\n";
    if (section == "Window") text += "FlatFrame = 0\r\n";
    for (const Value& v : kValues)
      if (section == v.section) text += std::string(v.key) + " = " + v.text + "\r\n";
    for (size_t i = 0; i < sizeof kKeys / sizeof kKeys[0]; ++i) {
      if (section != kKeys[i].section) continue;
      const Rgb c = taken[i];
      char line[128];
      snprintf(line, sizeof line, "%s = %d %d %d\r\n", kKeys[i].key, c.r, c.g, c.b);
      text += line;
    }
  }
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  return fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  UniqueColors colors;
  // The INI's colours first, so that they stay as chosen.
  if (!WriteIni(folder + "/office2007blue.ini", colors)) {
    fprintf(stderr, "cannot write the INI text into %s\n", folder.c_str());
    return 1;
  }
  for (const Image& image : kImages) {
    if (!DrawImage(folder, image, colors)) {
      fprintf(stderr, "cannot write %s into %s\n", image.name, folder.c_str());
      return 1;
    }
  }
  int salt = 0;
  for (const GlyphImage& image : kGlyphImages) {
    if (!DrawGlyphImage(folder, image, colors, salt)) {
      fprintf(stderr, "cannot write %s into %s\n", image.name, folder.c_str());
      return 1;
    }
  }
  if (!DrawContextImages(folder, colors)) {
    fprintf(stderr, "cannot write the context images into %s\n", folder.c_str());
    return 1;
  }
  if (!DrawSlantedTab(folder, colors)) {
    fprintf(stderr, "cannot write the slanted tab into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
