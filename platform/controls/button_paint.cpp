// The button's classic look: raised and pushed push buttons with the
// default button's black frame, check boxes and radio buttons beside their
// text, group boxes with an etched frame, images, owner drawing, and the
// focus rectangle and prefix underlines as the UI state allows.
#include <string>

#include "platform/controls/button_internal.h"
#include "platform/controls/dialog_internal.h"
#include "platform/user/originals.h"

namespace platform::button {
namespace {

// Width and height of the check or radio glyph in pixels. It is fixed, so the glyph does not grow
// with the font or the window.
constexpr int kCheckSize = 13;

// Style, state and UI flags read once at the start of Paint, so the steps of one drawing agree
// even if a parent's colour handler changes the button meanwhile. The caption and image are not
// kept here; they are read while drawing.
struct Look {
  DWORD style;
  // One value to compare as a whole, not a set of flags: BS_DEFPUSHBUTTON is 1 and
  // BS_AUTORADIOBUTTON is 9, so a bit test would confuse them.
  DWORD type;
  // The low two bits hold the check value (0, BST_CHECKED or BST_INDETERMINATE); BST_PUSHED and
  // BST_FOCUS sit above them.
  LONG_PTR state;
  bool enabled;
  bool hideFocus;
  bool hideAccel;
};

Look LookOf(HWND h) {
  Look l{};
  l.style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  l.type = l.style & BS_TYPEMASK;
  l.state = State(h);
  l.enabled = IsWindowEnabled(h) != FALSE;
  LRESULT ui = SendMessageW(h, WM_QUERYUISTATE, 0, 0);
  l.hideFocus = (ui & UISF_HIDEFOCUS) != 0;
  l.hideAccel = (ui & UISF_HIDEACCEL) != 0;
  return l;
}

// Sending the message also lets the parent set colours on `dc`, which is why some callers ignore
// the brush but still call this. A button without a parent asks itself, and a null answer falls
// back to the default procedure. The caller must not delete the brush.
HBRUSH ControlBrush(HWND h, HDC dc, UINT msg) {
  HWND parent = GetParent(h);
  if (!parent) parent = h;
  auto b = reinterpret_cast<HBRUSH>(
      SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  if (!b)
    b = reinterpret_cast<HBRUSH>(platform::original::DefWindowProcW(parent, msg, reinterpret_cast<WPARAM>(dc),
                                                                     reinterpret_cast<LPARAM>(h)));
  return b;
}

// The horizontal DT_* alignment from BS_LEFT/RIGHT/CENTER, with a default.
UINT HorzAlign(DWORD style, UINT fallback) {
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask too. With neither bit set
  // the caller's default applies: centred for push buttons, left for check boxes.
  switch (style & BS_CENTER) {
    case BS_LEFT: return DT_LEFT;
    case BS_RIGHT: return DT_RIGHT;
    case BS_CENTER: return DT_CENTER;
    default: return fallback;
  }
}

enum class VAlign { Top, Center, Bottom };
VAlign VertAlign(DWORD style) {
  // BS_VCENTER is BS_TOP and BS_BOTTOM together; both bits or neither mean centred.
  switch (style & BS_VCENTER) {
    case BS_TOP: return VAlign::Top;
    case BS_BOTTOM: return VAlign::Bottom;
    default: return VAlign::Center;
  }
}

// Draws the caption or image into `area` and returns the rectangle it took
// (for the focus rectangle).
RECT DrawLabel(HWND h, HDC dc, const Look& l, RECT area, UINT defaultHorz) {
  UINT horz = HorzAlign(l.style, defaultHorz);
  VAlign valign = VertAlign(l.style);
  HANDLE image = reinterpret_cast<HANDLE>(GetWindowLongPtrW(h, kImageOffset));
  // With an image style but no image set, the caption is drawn instead.
  if ((l.style & (BS_BITMAP | BS_ICON)) && image) {
    int w = 0, ht = 0;
    UINT kind;
    if (l.style & BS_ICON) {
      ICONINFO ii{};
      kind = DST_ICON;
      // GetIconInfo hands over copies of the bitmaps. They are needed only for measuring and must
      // be deleted here, or each paint would leak two of them.
      if (GetIconInfo(static_cast<HICON>(image), &ii)) {
        BITMAP bm{};
        GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
        w = bm.bmWidth;
        // An icon without a colour bitmap stacks its two masks in one bitmap of double height, so
        // a 32 by 64 mask means a 32 by 32 icon.
        ht = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
        if (ii.hbmMask) DeleteObject(ii.hbmMask);
      }
    } else {
      BITMAP bm{};
      kind = DST_BITMAP;
      GetObjectW(image, sizeof bm, &bm);
      w = bm.bmWidth;
      ht = bm.bmHeight;
    }
    // Centring example: an area from 3 to 97 and a width of 32 give (3 + 97 - 32) / 2 = 34.
    int x = horz == DT_LEFT ? area.left : horz == DT_RIGHT ? area.right - w : (area.left + area.right - w) / 2;
    int y = valign == VAlign::Top ? area.top : valign == VAlign::Bottom ? area.bottom - ht
                                                                        : (area.top + area.bottom - ht) / 2;
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, x, y, w, ht,
               kind | (l.enabled ? DSS_NORMAL : DSS_DISABLED));
    return RECT{x, y, x + w, y + ht};
  }
  std::u16string text = platform::dlg::WindowTextW(h);
  // The zero width tells PaintCheck that there is nothing to put a focus rectangle around.
  if (text.empty()) return RECT{area.left, area.top, area.left, area.top};
  UINT fmt = horz | (l.hideAccel ? DT_HIDEPREFIX : 0);
  fmt |= (l.style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  // DT_CALCRECT overwrites the rectangle it is given, so it gets a copy and `area` stays intact
  // for the alignment below.
  RECT calc = area;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, fmt | DT_CALCRECT);
  int tw = calc.right - calc.left, th = calc.bottom - calc.top;
  RECT r = area;
  if (valign == VAlign::Top)
    r.bottom = r.top + th;
  else if (valign == VAlign::Bottom)
    r.top = r.bottom - th;
  else
    r.top = (area.top + area.bottom - th) / 2, r.bottom = r.top + th;
  if (horz == DT_CENTER)
    r.left = (area.left + area.right - tw) / 2;
  else if (horz == DT_RIGHT)
    r.left = area.right - tw;
  r.right = r.left + tw;
  // The text is drawn across the full width so that DrawTextW aligns each line of a multiline
  // caption itself; `r` stays tight for the focus rectangle.
  RECT draw = r;
  draw.left = area.left;
  draw.right = area.right;
  SetBkMode(dc, TRANSPARENT);
  if (!l.enabled) {
    // The classic engraved look of disabled text.
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    // The highlight copy goes one pixel down and right and must come first; drawn second, it would
    // cover parts of the grey text.
    RECT shadow = draw;
    OffsetRect(&shadow, 1, 1);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow, fmt);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &draw, fmt);
    SetTextColor(dc, old);
  } else {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &draw, fmt);
  }
  return r;
}

// `pushlike` marks a check box or radio button drawn as a push button: there a check of either
// kind holds the face down just as a press does.
void PaintPush(HWND h, HDC dc, const Look& l, bool pushlike) {
  ControlBrush(h, dc, WM_CTLCOLORBTN);
  RECT rc;
  GetClientRect(h, &rc);
  bool pushed = (l.state & BST_PUSHED) || (pushlike && (l.state & 3));
  bool def = l.type == BS_DEFPUSHBUTTON;
  // The frame uses up one pixel on each side, so face, label and focus rectangle all move in with
  // `rc`.
  if (def) {
    FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&rc, -1, -1);
  }
  RECT face = rc;
  if (pushed && !pushlike) {
    // A pressed default button is a flat face with a shadow line inside the black frame; other
    // pressed buttons get the sunken edge. BS_FLAT plays no part in either.
    if (def) {
      FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
      FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW));
    } else {
      DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    }
  } else {
    UINT st = DFCS_BUTTONPUSH | ((l.style & BS_FLAT) ? DFCS_FLAT : 0);
    // An indeterminate button is drawn pushed but without DFCS_CHECKED, which sets it apart from a
    // checked one.
    if (pushed) st |= DFCS_PUSHED | ((l.state & 3) == BST_CHECKED ? DFCS_CHECKED : 0);
    DrawFrameControl(dc, &face, DFC_BUTTON, st);
  }
  RECT area = rc;
  InflateRect(&area, -3, -3);
  // Only the label moves with the press; the focus rectangle below is taken from the unmoved `rc`.
  if (pushed) OffsetRect(&area, 1, 1);
  // Set after WM_CTLCOLORBTN, so this replaces a text colour the parent chose.
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawLabel(h, dc, l, area, DT_CENTER);
  if ((l.state & BST_FOCUS) && !l.hideFocus) {
    RECT f = rc;
    InflateRect(&f, -3, -3);
    DrawFocusRect(dc, &f);
  }
}

void PaintCheck(HWND h, HDC dc, const Look& l) {
  RECT rc;
  GetClientRect(h, &rc);
  HBRUSH b = ControlBrush(h, dc, WM_CTLCOLORSTATIC);
  // Redraw paints without an erase message, so the old glyph and text must be covered here.
  // DrawFocusRect inverts pixels, and a second call over an old rectangle would remove it.
  if (b) FillRect(dc, &rc, b);
  bool radio = l.type == BS_RADIOBUTTON || l.type == BS_AUTORADIOBUTTON;
  bool leftText = (l.style & BS_LEFTTEXT) != 0;
  RECT box;
  VAlign va = VertAlign(l.style);
  // In a client area 20 high, the centred glyph starts at (20 - 13) / 2 = 3.
  int top = va == VAlign::Top ? rc.top : va == VAlign::Bottom ? rc.bottom - kCheckSize
                                                               : (rc.top + rc.bottom - kCheckSize) / 2;
  box.left = leftText ? rc.right - kCheckSize : rc.left;
  box.top = top;
  box.right = box.left + kCheckSize;
  box.bottom = top + kCheckSize;
  UINT st = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  LONG_PTR check = l.state & 3;
  // Indeterminate replaces the shape chosen above instead of adding to it.
  if (check == BST_INDETERMINATE) st = DFCS_BUTTON3STATE | DFCS_CHECKED;
  else if (check) st |= DFCS_CHECKED;
  if (l.state & BST_PUSHED) st |= DFCS_PUSHED;
  if (!l.enabled) st |= DFCS_INACTIVE;
  if (l.style & BS_FLAT) st |= DFCS_FLAT;
  DrawFrameControl(dc, &box, DFC_BUTTON, st);
  RECT area = rc;
  if (leftText)
    area.right = box.left - 4;
  else
    area.left = box.right + 4;
  RECT used = DrawLabel(h, dc, l, area, DT_LEFT);
  if ((l.state & BST_FOCUS) && !l.hideFocus && used.right > used.left) {
    RECT f = used;
    // The rectangle stands one pixel clear of the text, then is clipped to the client area so that
    // no side is lost at the window's edge.
    InflateRect(&f, 1, 1);
    IntersectRect(&f, &f, &rc);
    DrawFocusRect(dc, &f);
  }
}

void PaintGroup(HWND h, HDC dc, const Look& l) {
  RECT rc;
  GetClientRect(h, &rc);
  // The brush clears only the strip behind the caption. The inside of the box is not filled, so
  // what is already painted there stays.
  HBRUSH b = ControlBrush(h, dc, WM_CTLCOLORSTATIC);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  std::u16string text = platform::dlg::WindowTextW(h);
  RECT frame = rc;
  // Starts the frame at half the text height, so its top line runs through the middle of the
  // caption.
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;
  UINT fmt = DT_SINGLELINE | (l.hideAccel ? DT_HIDEPREFIX : 0);
  RECT calc{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, fmt | DT_CALCRECT);
  int tw = calc.right - calc.left;
  int x;
  switch (l.style & BS_CENTER) {
    case BS_RIGHT: x = rc.right - 9 - tw; break;
    case BS_CENTER: x = (rc.left + rc.right - tw) / 2; break;
    default: x = rc.left + 9; break;
  }
  // Two pixels of gap on each side of the caption interrupt the frame: a left-aligned caption 40
  // wide starts at 9, and 7 to 51 is cleared.
  RECT tr{x - 2, rc.top, x + tw + 2, rc.top + tm.tmHeight};
  if (b) FillRect(dc, &tr, b);
  RECT draw{x, rc.top, x + tw, rc.top + tm.tmHeight};
  SetBkMode(dc, TRANSPARENT);
  if (!l.enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &draw, fmt);
}

void PaintOwnerDraw(HWND h, HDC dc, const Look& l, UINT action) {
  HWND parent = GetParent(h);
  if (!parent) return;
  // The brush is not used; the call lets the parent set up the DC before it is asked to draw.
  ControlBrush(h, dc, WM_CTLCOLORBTN);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemAction = action;
  if (l.state & BST_PUSHED) dis.itemState |= ODS_SELECTED;
  if (l.state & BST_FOCUS) dis.itemState |= ODS_FOCUS;
  if (!l.enabled) dis.itemState |= ODS_DISABLED;
  if (l.hideAccel) dis.itemState |= ODS_NOACCEL;
  if (l.hideFocus) dis.itemState |= ODS_NOFOCUSRECT;
  dis.hwndItem = h;
  dis.hDC = dc;
  GetClientRect(h, &dis.rcItem);
  // Whatever the parent selects into or sets on the DC is undone by RestoreDC in Paint.
  SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

}  // namespace

// `action` matters only to owner-drawn buttons, whose parent receives it as itemAction.
void Paint(HWND h, HDC dc, UINT action) {
  if (!dc) return;
  Look l = LookOf(h);
  int saved = SaveDC(dc);
  HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtrW(h, kFontOffset));
  // Must precede the drawing, since label and group box take their measurements from the selected
  // font.
  if (font) SelectObject(dc, font);
  switch (l.type) {
    case BS_OWNERDRAW:
      PaintOwnerDraw(h, dc, l, action);
      break;
    case BS_GROUPBOX:
      PaintGroup(h, dc, l);
      break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
      if (l.style & BS_PUSHLIKE)
        PaintPush(h, dc, l, true);
      else
        PaintCheck(h, dc, l);
      break;
    default:
      PaintPush(h, dc, l, false);
      break;
  }
  RestoreDC(dc, saved);
}

// Paints at once through GetDC instead of waiting for WM_PAINT, so a press or focus change shows
// immediately. It leaves the update region alone.
void Redraw(HWND h, UINT action) {
  if (!IsWindowVisible(h)) return;
  HDC dc = GetDC(h);
  if (!dc) return;
  Paint(h, dc, action);
  ReleaseDC(h, dc);
}

}  // namespace platform::button
