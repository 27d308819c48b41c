// The engine behind the edit control, the rich edit windows and the
// windowless text services: the text in the window's own units (GBK bytes
// for an ANSI window, UTF-16 units for a wide one), the selection, line
// layout with word wrap, scrolling, one level of undo and drawing. A window
// (or the windowless host) derives and answers the notifications.
#pragma once

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/edit.h"

namespace platform::edit {

struct Line {
  int start = 0;  // first unit
  int end = 0;    // end of the visible text (before a line break)
  int next = 0;   // start of the following line
};

class EditCore {
 public:
  EditCore(HWND hwnd, bool ansi, DWORD style);
  virtual ~EditCore();
  EditCore(const EditCore&) = delete;
  EditCore& operator=(const EditCore&) = delete;

  // ---- Notifications and host services -----------------------------------
  virtual void Notify(WORD code);
  virtual bool Windowed() const { return hwnd_ != nullptr; }

  // ---- Text units -----------------------------------------------------------
  bool Ansi() const { return ansi_; }
  int Length() const { return static_cast<int>(text_.size()); }
  const std::u16string& Units() const { return text_; }
  // Units from the caller's string form and back.
  std::u16string FromAnsi(const char* s, size_t n) const;
  std::u16string FromWide(const WCHAR* s, size_t n) const;
  std::u16string FromCaller(LPARAM p, bool callerAnsi) const;
  std::string ToAnsi(int a, int b) const;
  std::u16string ToWide(int a, int b) const;
  int CharLen(int pos) const;    // units of the character at pos
  int CharStart(int pos) const;  // snaps a position inside a character to its start
  int PrevChar(int pos) const;
  int NextChar(int pos) const;
  char32_t CharAt(int pos) const;  // as a code point, for measuring and classes
  int WordLeft(int pos) const;
  int WordRight(int pos) const;
  void WordAt(int pos, int* a, int* b) const;

  // ---- Editing ------------------------------------------------------------------
  // Replaces the selection. `user` marks typing (limits beep, undo merges).
  // Returns false when nothing could be inserted or deleted.
  bool ReplaceSel(std::u16string ins, bool undoable, bool user);
  void SetText(std::u16string text, bool notify);
  bool Undo();
  bool CanUndo() const { return undoValid_; }
  void EmptyUndo() { undoValid_ = false; typing_ = false; }
  void SetSel(int anchor, int caret, bool scroll = true);
  int SelMin() const { return std::min(anchor_, caret_); }
  int SelMax() const { return std::max(anchor_, caret_); }
  int Caret() const { return caret_; }
  int Anchor() const { return anchor_; }
  UINT Limit() const { return limit_; }
  void SetLimit(UINT limit) { limit_ = limit; }
  bool Modified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }
  DWORD Style() const { return style_; }
  void SetStyle(DWORD s);
  bool Multi() const { return (style_ & ES_MULTILINE) != 0; }
  WCHAR PasswordChar() const { return (style_ & ES_PASSWORD) ? password_ : 0; }
  void SetPasswordChar(WCHAR c);

  // ---- Font, layout and geometry -------------------------------------------------
  void SetFont(HFONT font, bool redraw);
  HFONT Font() const { return font_; }
  void SetMargins(UINT which, int left, int right);
  int LeftMargin() const { return leftMargin_; }
  int RightMargin() const { return rightMargin_; }
  void SetClientRect(const RECT& rc);  // the window (or the drawing bounds) changed
  // A multi-line box starts its first line below the top edge as a
  // single-line one does: the edit control's own boxes. The rich edit and
  // the windowless text services keep a multi-line box's text at the top.
  void InsetMultiLineText();
  RECT FormatRect() const { return format_; }
  void SetFormatRect(const RECT* rc, bool redraw);
  int LineHeight() const { return lineHeight_; }
  int AveCharWidth() const { return aveChar_; }
  const std::vector<Line>& Lines();
  int LineCount() { return static_cast<int>(Lines().size()); }
  int LineFromPos(int pos);
  int XInLine(int line, int pos);   // from the line's left edge
  int LineWidth(int line);
  int LineLeft(int line);  // client x of the line's start with alignment and scrolling
  POINT PosToPoint(int pos);
  int PosFromPoint(POINT pt, int* line = nullptr);
  int MaxLineWidth();
  int TopLine() const { return topLine_; }
  int XOffset() const { return xOffset_; }
  int VisibleLines() const;
  // Scrolls so that the caret is visible; answers whether anything moved.
  bool ScrollCaretIntoView();
  bool ScrollTo(int topLine, int xOffset);
  int Advance(char32_t c);

  // ---- Drawing ------------------------------------------------------------------------
  // Draws the visible lines into the format rectangle; the DC's text and
  // background colours are the normal ones.
  void DrawText(HDC hdc, bool showSelection);
  bool Focused() const { return focused_; }

  // Reformats and redraws after a change: EN_UPDATE, repaint, EN_CHANGE.
  void Changed(bool notify);
  virtual void Invalidate();
  virtual void UpdateScrollBars();
  virtual void UpdateCaret();

 protected:
  void Relayout();
  void LayoutParagraph(int a, int b, int next);
  bool FitsWithoutScrolling(const std::u16string& candidate);
  void Fold(std::u16string& ins) const;

  HWND hwnd_;
  bool ansi_;
  DWORD style_;
  std::u16string text_;
  UINT limit_ = kEditDefaultLimit;
  int anchor_ = 0, caret_ = 0;
  bool modified_ = false;
  // Undo: the text that stood at undoPos_ before the last change, and the
  // length of what replaced it.
  bool undoValid_ = false;
  int undoPos_ = 0, undoInsLen_ = 0;
  std::u16string undoRemoved_;
  bool typing_ = false;
  WCHAR password_ = u'*';
  HFONT font_ = nullptr;
  HDC mdc_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  int lineHeight_ = 16, aveChar_ = 8;
  int leftMargin_ = 0, rightMargin_ = 0;
  RECT client_{};
  RECT format_{};
  bool formatSet_ = false;
  bool insetMultiLine_ = false;
  int topLine_ = 0, xOffset_ = 0;
  bool focused_ = false;
  bool layoutDirty_ = true;
  int wrapWidth_ = 0;
  std::vector<Line> lines_;
  std::unordered_map<char32_t, int> advances_;
  void RecomputeFormat();
};

}  // namespace platform::edit
