// The toolbar's state, shared by its message handling, layout, painting,
// mouse handling and its built-in images.
#pragma once

#include <string>
#include <vector>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/toolbar.h"

namespace platform::toolbar {

// Widths the layout adds for drop-down arrows and the painting draws in, so
// that a click and a drawing cannot disagree.
constexpr int kSplitArrow = 14;  // a separate arrow (TBSTYLE_EX_DRAWDDARROWS)
constexpr int kWholeArrow = 10;  // the arrow of a whole drop-down button

struct Button {
  int image = 0;
  int id = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = BTNS_BUTTON;
  DWORD_PTR data = 0;
  INT_PTR iString = -1;  // as the caller gave it: a pool index or a text pointer
  bool ownText = false;  // iString was text; the copy is in `text`
  std::u16string text;
  std::string textA;  // the copy handed back to ANSI callers of TB_GETBUTTON
  int cx = 0;         // a width set with TBIF_SIZE; 0 lays out by itself
  RECT rc{};          // laid out; empty when hidden

  bool IsSep() const { return (style & BTNS_SEP) != 0; }
  bool Visible() const { return !(state & TBSTATE_HIDDEN); }
};

// A bitmap added with TB_ADDBITMAP, so that adding it again answers the same
// first index.
struct AddedBitmap {
  HINSTANCE inst;
  UINT_PTR id;
  int first;
  int count;
};

enum class ImageKind { Normal = 0, Hot = 1, Disabled = 2 };

struct Toolbar : cc::CommonState {
  HWND hwnd = nullptr;
  std::vector<Button> buttons;
  std::vector<std::u16string> strings;
  std::vector<AddedBitmap> added;
  SIZE bitmap{16, 15};
  SIZE buttonSet{0, 0};  // TB_SETBUTTONSIZE; 0: computed
  SIZE button{23, 22};   // laid out
  int minWidth = 0, maxWidth = 0;  // TB_SETBUTTONWIDTH
  SIZE padding{7, 6};
  int cxBarPad = 0, cyBarPad = 0;
  int cxSpacing = 0, cySpacing = 0;
  int listGap = 4;
  int indent = 0;
  DWORD exStyle = 0;
  int maxTextRows = 1;
  DWORD dtMask = 0, dtFlags = 0;
  HIMAGELIST lists[3] = {nullptr, nullptr, nullptr};
  HIMAGELIST ownList = nullptr;  // made for TB_ADDBITMAP
  HWND tooltip = nullptr;
  bool ownTooltip = false;
  int rows = 1;
  int hot = -1;
  int pressed = -1;        // the button held down with the mouse
  bool pressedInside = false;
  int dropPressed = -1;    // the button whose drop-down is open
  bool anchorHighlight = false;
  bool trackingLeave = false;
  bool inAutoSize = false;
  std::u16string tipText;  // the last tooltip text handed out
  std::string tipTextA;
  COLORREF insertMarkColor = CLR_DEFAULT;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  int Count() const { return static_cast<int>(buttons.size()); }
  int IndexOf(int id) const;
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  HIMAGELIST List(ImageKind k) const { return lists[static_cast<int>(k)]; }
  bool HotTracking() const { return (Style() & (TBSTYLE_FLAT | TBSTYLE_LIST)) != 0; }
  HFONT Font() const;
  // The text the button shows (from its own copy or the string pool).
  std::u16string TextOf(const Button& b) const;
  // Whether the button's text is drawn (mixed buttons show only some).
  bool ShowsText(const Button& b) const;
  bool HasDropArrow(const Button& b) const;

  // Layout (toolbar_layout.cpp). Layout places the buttons and moves the
  // tooltip's tool rectangles after them.
  void Layout();
  void AutoSize();
  int TopMargin() const;
  int HitTest(POINT pt) const;  // button index, or -(nearest + 1)
  bool OnDropArrow(int index, POINT pt) const;
  SIZE MaxSize() const;
  void PlaceToolRects();
  void SetRows(int rows, bool larger, RECT* out);

  // Notifications.
  LRESULT Notify(UINT code, NMHDR* nm);
  LRESULT NotifyToolbar(UINT codeA, UINT codeW, int index, int id);
  bool SetHot(int index, DWORD reason);
  void Command(int index);
  void InvalidateButton(int index);

  // Painting (toolbar_paint.cpp).
  void Paint(HDC dc);
  bool EraseBackground(HDC dc);
};

Toolbar* FromHwnd(HWND hwnd);

// Mouse (toolbar_mouse.cpp): true when handled.
bool OnMouse(Toolbar* tb, UINT msg, WPARAM wp, LPARAM lp);
void CancelPress(Toolbar* tb);
// Tooltip text requests from the toolbar's own tooltip.
LRESULT OnToolTipNotify(Toolbar* tb, NMHDR* nm);

// Images (toolbar_images.cpp).
// Adds a bitmap (TB_ADDBITMAP / TB_LOADIMAGES); the index of its first image or -1.
int AddBitmap(Toolbar* tb, int count, const TBADDBITMAP* ab);
// Draws built-in image `index` of bitmap `which` (IDB_*) into a DC.
void DrawStandardImage(HDC dc, int which, int index, int x, int y, int size);
int StandardImageCount(int which);

}  // namespace platform::toolbar
