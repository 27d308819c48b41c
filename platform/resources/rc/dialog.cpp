// The DIALOG and DIALOGEX statements: the dialog's optional statements, its
// controls (CONTROL and the shorthand statements with their implied classes
// and default styles), written as the dialog manager's binary templates with
// texts in UTF-16.
#include <string.h>
#include <strings.h>

#include "platform/resources/rc/bytes.h"
#include "platform/resources/rc/parser.h"

namespace rc {
namespace {

using namespace bytes;

constexpr uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsPopup = 0x80000000, kWsBorder = 0x00800000,
                   kWsSysMenu = 0x00080000, kWsCaption = 0x00C00000, kWsGroup = 0x00020000, kWsTabStop = 0x00010000,
                   kDsSetFont = 0x40;

enum : uint16_t { kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85 };

// A text or a 16-bit ordinal (0xFFFF and the value in the template).
struct TextOrOrdinal {
  bool ordinal = false;
  uint16_t id = 0;
  std::u16string text;
};

struct Control {
  uint32_t helpId = 0, exStyle = 0, style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  TextOrOrdinal cls, title;
  std::vector<uint8_t> data;
};

struct Dialog {
  bool ex = false;
  uint32_t helpId = 0, exStyle = 0, style = kWsPopup | kWsBorder | kWsSysMenu;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  TextOrOrdinal menu, cls;
  std::u16string caption;
  bool font = false;
  uint16_t pointSize = 0, weight = 0;
  uint8_t italic = 0, charset = 1;  // DEFAULT_CHARSET unless the script says otherwise
  std::u16string face;
  std::vector<Control> controls;
};

// The shorthand control statements: class, the styles they add to
// WS_CHILD | WS_VISIBLE, and whether a text comes first.
struct Shorthand {
  const char* keyword;
  uint16_t cls;
  uint32_t style;
  bool text;
};
const Shorthand kShorthands[] = {
    {"LTEXT", kStatic, 0x0 | kWsGroup, true},                          // SS_LEFT
    {"RTEXT", kStatic, 0x2 | kWsGroup, true},                          // SS_RIGHT
    {"CTEXT", kStatic, 0x1 | kWsGroup, true},                          // SS_CENTER
    {"PUSHBUTTON", kButton, 0x0 | kWsTabStop, true},                   // BS_PUSHBUTTON
    {"DEFPUSHBUTTON", kButton, 0x1 | kWsTabStop, true},                // BS_DEFPUSHBUTTON
    {"CHECKBOX", kButton, 0x2 | kWsTabStop, true},                     // BS_CHECKBOX
    {"AUTOCHECKBOX", kButton, 0x3 | kWsTabStop, true},                 // BS_AUTOCHECKBOX
    {"RADIOBUTTON", kButton, 0x4 | kWsTabStop, true},                  // BS_RADIOBUTTON
    {"STATE3", kButton, 0x5 | kWsTabStop, true},                       // BS_3STATE
    {"AUTO3STATE", kButton, 0x6 | kWsTabStop, true},                   // BS_AUTO3STATE
    {"GROUPBOX", kButton, 0x7, true},                                  // BS_GROUPBOX
    {"AUTORADIOBUTTON", kButton, 0x9 | kWsTabStop, true},              // BS_AUTORADIOBUTTON
    {"PUSHBOX", kButton, 0xA | kWsTabStop, true},                      // BS_PUSHBOX
    {"EDITTEXT", kEdit, 0x0 | kWsBorder | kWsTabStop, false},          // ES_LEFT
    {"COMBOBOX", kComboBox, 0x1 | kWsTabStop, false},                  // CBS_SIMPLE
    {"LISTBOX", kListBox, 0x1 | kWsBorder, false},                     // LBS_NOTIFY
    {"SCROLLBAR", kScrollBar, 0x0, false},                             // SBS_HORZ
    {"ICON", kStatic, 0x3, true},                                      // SS_ICON
};

// The predefined classes, written as ordinals whatever the spelling's case.
const struct {
  const char* name;
  uint16_t ordinal;
} kPredefined[] = {{"BUTTON", kButton},       {"EDIT", kEdit},         {"STATIC", kStatic},
                   {"LISTBOX", kListBox},     {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox}};

TextOrOrdinal ClassFromName(const std::u16string& name) {
  for (const auto& p : kPredefined) {
    std::string ascii;
    for (char16_t c : name) ascii.push_back(c < 0x80 ? (char)c : '?');
    if (ascii.size() == name.size() && strcasecmp(ascii.c_str(), p.name) == 0) return {true, p.ordinal, {}};
  }
  return {false, 0, name};
}

void Comma(Parser& p) {
  if (!p.AcceptComma()) p.Fail("',' expected");
}

int16_t Coordinate(Parser& p) {
  const Token& at = p.Peek();
  Value v = p.Expression();
  if (v.v < -32768 || v.v > 0xFFFF) p.Fail(at, "coordinate " + std::to_string(v.v) + " out of range");
  return (int16_t)(uint16_t)v.v;
}

uint32_t Dword(Parser& p) {
  const Token& at = p.Peek();
  Value v = p.Expression();
  if (v.v < INT32_MIN || v.v > (int64_t)UINT32_MAX) p.Fail(at, "value " + std::to_string(v.v) + " does not fit in 32 bits");
  return (uint32_t)v.v;
}

uint8_t Byte(Parser& p) {
  const Token& at = p.Peek();
  Value v = p.Expression();
  if (v.v < -128 || v.v > 0xFF) p.Fail(at, "value " + std::to_string(v.v) + " does not fit in 8 bits");
  return (uint8_t)v.v;
}

// A style: the bits named are added to `base`, and "NOT x" terms clear
// theirs from what stands to their left, so "NOT WS_TABSTOP" removes a
// default. The expression is first read to find its extent (the parser's
// tokens are one contiguous vector), then evaluated as "base | <its tokens>",
// which gives a leading NOT that meaning too.
uint32_t Style(Parser& p, uint32_t base) {
  const Token* begin = &p.Peek();
  p.Expression();
  if (p.AtEnd()) p.Fail("END expected");
  const Token* end = &p.Peek();
  std::vector<Token> tokens;
  Token b = *begin;
  b.kind = Tok::Number;
  b.number = base;
  b.isLong = false;
  b.text = std::to_string(base);
  Token bar = *begin;
  bar.kind = Tok::Punct;
  bar.text = "|";
  tokens.push_back(b);
  tokens.push_back(bar);
  tokens.insert(tokens.end(), begin, end);
  size_t pos = 0;
  return (uint32_t)ParseExpression(tokens, pos, false).v;
}

// A control's text: a string, an ordinal (icons and bitmaps by id), or an
// undefined name standing for a resource name.
TextOrOrdinal Text(Parser& p) {
  if (p.IsString()) return {false, 0, p.StringValue()};
  const Token& t = p.Peek();
  if (t.kind == Tok::Ident && !p.IsKeyword("NOT")) {
    p.Next();
    return {false, 0, std::u16string(t.text.begin(), t.text.end())};
  }
  return {true, p.Word(), {}};
}

TextOrOrdinal ControlClass(Parser& p) {
  if (p.IsString()) return ClassFromName(p.StringValue());
  const Token& t = p.Peek();
  if (t.kind == Tok::Ident && !p.IsKeyword("NOT")) {
    p.Next();
    return ClassFromName(std::u16string(t.text.begin(), t.text.end()));
  }
  return {true, p.Word(), {}};
}

uint32_t ControlId(Parser& p, bool ex) { return ex ? Dword(p) : p.Word(); }

// The arguments after the rectangle: [, style [, exstyle [, helpId]]], and
// for DIALOGEX a creation-data block.
void Tail(Parser& p, Control& c, bool ex, bool withStyle) {
  bool more = true;
  if (withStyle) {
    more = p.AcceptComma();
    if (more) c.style = Style(p, c.style);
  }
  if (more && p.AcceptComma()) {
    c.exStyle = Style(p, 0);
    if (p.AcceptComma()) {
      const Token& at = p.Peek();
      uint32_t help = Dword(p);
      if (!ex) p.Fail(at, "a control's help id needs DIALOGEX");
      c.helpId = help;
    }
  }
  if (ex && p.IsBegin()) {
    const Token& at = p.Peek();
    c.data = p.DataBlock();
    if (c.data.size() > 0xFFFF) p.Fail(at, "creation data too large");
  }
}

void Rectangle(Parser& p, Control& c, bool sizeOptional) {
  c.x = Coordinate(p);
  Comma(p);
  c.y = Coordinate(p);
  if (sizeOptional && !p.IsPunct(",")) return;
  if (sizeOptional) {
    // ICON's size may be left out while a style follows only after it.
    p.Next();
    c.cx = Coordinate(p);
    Comma(p);
    c.cy = Coordinate(p);
    return;
  }
  Comma(p);
  c.cx = Coordinate(p);
  Comma(p);
  c.cy = Coordinate(p);
}

Control ParseControl(Parser& p, bool ex) {
  const Token& kw = p.Peek();
  Control c;
  if (p.IsKeyword("CONTROL")) {
    p.Next();
    c.title = Text(p);
    Comma(p);
    c.id = ControlId(p, ex);
    Comma(p);
    c.cls = ControlClass(p);
    Comma(p);
    c.style = Style(p, kWsChild | kWsVisible);
    Comma(p);
    Rectangle(p, c, false);
    Tail(p, c, ex, false);
    return c;
  }
  for (const Shorthand& s : kShorthands) {
    if (!p.IsKeyword(s.keyword)) continue;
    p.Next();
    c.cls = {true, s.cls, {}};
    c.style = kWsChild | kWsVisible | s.style;
    if (s.text) {
      c.title = Text(p);
      Comma(p);
    }
    c.id = ControlId(p, ex);
    Comma(p);
    Rectangle(p, c, strcmp(s.keyword, "ICON") == 0);
    Tail(p, c, ex, true);
    return c;
  }
  p.Fail(kw, "unknown control statement '" + kw.text + "'");
}

void PutTextOrOrdinal(std::vector<uint8_t>& d, const TextOrOrdinal& t) {
  if (t.ordinal) {
    Put16(d, 0xFFFF);
    Put16(d, t.id);
  } else {
    PutText(d, t.text);
  }
}

std::vector<uint8_t> Write(const Dialog& g) {
  std::vector<uint8_t> d;
  if (g.ex) {
    Put16(d, 1);
    Put16(d, 0xFFFF);
    Put32(d, g.helpId);
    Put32(d, g.exStyle);
    Put32(d, g.style);
  } else {
    Put32(d, g.style);
    Put32(d, g.exStyle);
  }
  Put16(d, (uint16_t)g.controls.size());
  for (int16_t v : {g.x, g.y, g.cx, g.cy}) Put16(d, (uint16_t)v);
  // An empty menu or class is a single zero word, the same as an empty text.
  PutTextOrOrdinal(d, g.menu);
  PutTextOrOrdinal(d, g.cls);
  PutText(d, g.caption);
  if (g.font) {
    Put16(d, g.pointSize);
    if (g.ex) {
      Put16(d, g.weight);
      Put8(d, g.italic);
      Put8(d, g.charset);
    }
    PutText(d, g.face);
  }
  for (const Control& c : g.controls) {
    AlignTo(d, 4);
    if (g.ex) {
      Put32(d, c.helpId);
      Put32(d, c.exStyle);
      Put32(d, c.style);
    } else {
      Put32(d, c.style);
      Put32(d, c.exStyle);
    }
    for (int16_t v : {c.x, c.y, c.cx, c.cy}) Put16(d, (uint16_t)v);
    if (g.ex)
      Put32(d, c.id);
    else
      Put16(d, (uint16_t)c.id);
    PutTextOrOrdinal(d, c.cls);
    PutTextOrOrdinal(d, c.title);
    Put16(d, (uint16_t)c.data.size());
    d.insert(d.end(), c.data.begin(), c.data.end());
  }
  return d;
}

void ParseDialog(Parser& p, const ResId& name, const Token& keyword) {
  Dialog g;
  g.ex = strcasecmp(keyword.text.c_str(), "DIALOGEX") == 0;
  uint16_t flags = p.MemoryOptions(0x1030, false);
  Control rect;
  Rectangle(p, rect, false);
  g.x = rect.x;
  g.y = rect.y;
  g.cx = rect.cx;
  g.cy = rect.cy;
  if (p.IsPunct(",")) {
    if (!g.ex) p.Fail("a dialog's help id needs DIALOGEX");
    p.Next();
    g.helpId = Dword(p);
  }
  bool caption = false;
  while (!p.IsBegin()) {
    if (p.AtEnd()) p.Fail(keyword, "BEGIN expected");
    const Token& t = p.Peek();
    if (p.IsKeyword("STYLE")) {
      p.Next();
      g.style = Style(p, 0);
    } else if (p.IsKeyword("EXSTYLE")) {
      p.Next();
      g.exStyle = Style(p, 0);
    } else if (p.IsKeyword("CAPTION")) {
      p.Next();
      g.caption = p.StringValue();
      caption = true;
    } else if (p.IsKeyword("FONT")) {
      p.Next();
      g.font = true;
      g.pointSize = p.Word();
      Comma(p);
      g.face = p.StringValue();
      // Weight, italic and character set: DIALOGEX writes them, DIALOG
      // has no room for them and reads past them.
      if (p.AcceptComma()) {
        g.weight = p.Word();
        if (p.AcceptComma()) {
          g.italic = Byte(p);
          if (p.AcceptComma()) g.charset = Byte(p);
        }
      }
    } else if (p.IsKeyword("MENU")) {
      p.Next();
      ResId m = p.NameOrId();
      g.menu = {m.isId, m.id, m.name};
    } else if (p.IsKeyword("CLASS")) {
      p.Next();
      if (p.IsString())
        g.cls = {false, 0, p.StringValue()};
      else
        g.cls = {true, p.Word(), {}};
    } else if (p.IsKeyword("LANGUAGE") || p.IsKeyword("VERSION") || p.IsKeyword("CHARACTERISTICS")) {
      p.MemoryOptions(0, true);
    } else {
      p.Fail(t, "unexpected '" + t.text + "' in the dialog's statements");
    }
  }
  if (caption) g.style |= kWsCaption;
  // The font block is present exactly when DS_SETFONT is set: a style
  // asking for it without a FONT statement would make the reader take the
  // first control for a font.
  if (g.font)
    g.style |= kDsSetFont;
  else
    g.style &= ~kDsSetFont;
  p.ExpectBegin();
  while (!p.IsEnd()) {
    if (p.AtEnd()) p.Fail(keyword, "END of the dialog missing");
    g.controls.push_back(ParseControl(p, g.ex));
    if (g.controls.size() > 0xFFFF) p.Fail("too many controls");
  }
  p.Next();
  p.AddResource(ResId::Id(kRtDialog), name, flags, Write(g), keyword);
}

}  // namespace

RC_STATEMENT("DIALOG", ParseDialog);
RC_STATEMENT("DIALOGEX", ParseDialog);

}  // namespace rc
