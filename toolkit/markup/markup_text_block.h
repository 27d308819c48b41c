// The text block: the element that shows formatted text, a sequence of
// inline text elements. Here its content rules (strings become runs, UI
// elements inline containers), its properties and the Text shortcut
// (markup_text_block.cpp); breaking the text into lines, measuring and
// aligning them (markup_text_layout.cpp); drawing and hit testing them
// (markup_text_render.cpp).
#pragma once

#include <vector>

#include "toolkit/markup/markup_elements.h"

class CKTMarkupBrush;
class CKTMarkupInline;
class CKTMarkupInlineCollection;

// A piece of one leaf inline on one line.
struct MARKUP_TEXT_PIECE {
  CKTMarkupAutoPtr<CKTMarkupInline> inline_;  // one reference
  int nStart = -1, nEnd = -1;                 // positions of the inline
  int x = 0, y = 0;                           // left in the line, top of the line
  int xOffset = 0, yOffset = 0;               // set by arrange
  int cx = 0, cy = 0, nDescent = 0;
  BOOL bLineStart = FALSE;  // begins right after a line feed

  MARKUP_TEXT_PIECE() = default;
  MARKUP_TEXT_PIECE(CKTMarkupInline* pInline, int nFrom, int nTo);  // referenced here
  MARKUP_TEXT_PIECE(MARKUP_TEXT_PIECE&&) = default;
  MARKUP_TEXT_PIECE& operator=(MARKUP_TEXT_PIECE&&) = default;
  BOOL IsEmpty() const { return nStart == nEnd; }
  // Where the piece is drawn, in the text block's coordinates.
  RECT GetRect() const { return {x + xOffset, y + yOffset, x + xOffset + cx, y + yOffset + cy}; }
};

struct MARKUP_TEXT_LINE {
  std::vector<MARKUP_TEXT_PIECE> pieces;
  int cx = 0, cy = 0, nMaxDescent = 0;
  // Ended because the next word did not fit or a word was broken (not at a
  // line feed or the end of the text).
  BOOL bWrapped = FALSE;
};

// Values of TextWrapping, TextTrimming and TextAlignment.
enum KTMarkupTextWrapping { kTextNoWrap = 0, kTextWrap = 1, kTextWrapWithOverflow = 2 };
enum KTMarkupTextTrimming { kTrimNone = 0, kTrimCharacterEllipsis = 1, kTrimWordEllipsis = 2 };
enum KTMarkupTextAlignment {
  kTextAlignLeft = 0,
  kTextAlignRight = 1,
  kTextAlignCenter = 2,
  kTextAlignJustify = 3
};

class CKTMarkupTextBlock : public CKTMarkupFrameworkElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupTextBlock)
 public:
  // With an empty inline collection.
  CKTMarkupTextBlock();
  ~CKTMarkupTextBlock() override;

  // The inline collection is the text block's one logical child.
  int GetLogicalChildrenCount() const override { return 1; }
  CKTMarkupObject* GetLogicalChild(int nIndex) const override;
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  BOOL HasContentObject() const override;
  BOOL AllowWhiteSpaceContent() const override { return TRUE; }
  // Setting Text replaces the content by one run of the text.
  void OnPropertyChanged(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOldValue,
                         CKTMarkupObject* pNewValue) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  // The piece under the point passes the test to its inline.
  CKTMarkupInputElement* HitTestSelf(int x, int y) override;
  // The lines are built again at the next measure.
  void InvalidateMeasureIn(CKTMarkupDrawingContext* pDC) override;
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;

  const std::vector<MARKUP_TEXT_LINE>& GetLines() const { return m_lines; }
  // The union of the pieces of the inline and of the inlines inside it, in
  // local coordinates; empty when none is laid out.
  RECT GetInlineBounds(const CKTMarkupObject* pInline) const;

  CKTMarkupInlineCollection* GetInlines() const { return m_pInlines; }
  // The one run's text, else the empty string.
  LPCWSTR GetText() const;
  void SetText(LPCWSTR lpszText);

  int GetTextWrapping() const;
  int GetTextTrimming() const;
  int GetTextAlignment() const;
  const CKTMarkupThickness* GetPadding() const;
  // -12 and 400 when unset (the context's default font is used then).
  int GetFontSize() const;
  int GetFontWeight() const;
  CKTMarkupBrush* GetBackground() const;
  CKTMarkupBrush* GetForeground() const;
  // Wrap the colour in a solid brush.
  void SetBackground(COLORREF clr);
  void SetForeground(COLORREF clr);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pTextWrappingProperty;
  static CKTMarkupDependencyProperty* m_pTextTrimmingProperty;
  static CKTMarkupDependencyProperty* m_pTextAlignmentProperty;
  static CKTMarkupDependencyProperty* m_pPaddingProperty;
  static CKTMarkupDependencyProperty* m_pTextProperty;

 private:
  void ReplaceContent(CKTMarkupObject* pText);

  // Builds m_lines for the wrap width (markup_text_layout.cpp).
  friend class CKTMarkupTextLineBuilder;
  void BuildLines(CKTMarkupDrawingContext* pDC, int nWrapWidth);
  // A temporary run of the text with this block as parent, its font
  // prepared (the empty line's filler, the ellipsis).
  CKTMarkupInline* CreateHelperRun(CKTMarkupDrawingContext* pDC, LPCWSTR lpszText);

  CKTMarkupInlineCollection* m_pInlines;
  std::vector<MARKUP_TEXT_LINE> m_lines;
  // The width the lines were last built for; -1: no layout yet.
  int m_nLayoutWidth = -1;
  int m_nDesiredTextWidth = 0;
  int m_nDesiredTextHeight = 0;
};
