// The text block: the element that shows formatted text, a sequence of
// inline text elements. Here its content rules (strings become runs, UI
// elements inline containers), its properties and the Text shortcut;
// breaking the text into lines, measuring, aligning and drawing it come
// with the text layout and rendering stages.
#pragma once

#include "toolkit/markup/markup_elements.h"

class CKTMarkupBrush;
class CKTMarkupInlineCollection;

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

  CKTMarkupInlineCollection* m_pInlines;
  // The width the lines were last built for; -1: no layout yet.
  int m_nLayoutWidth = -1;
};
