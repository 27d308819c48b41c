// Inline text elements, the content of a text block: runs of text, line
// breaks, spans that group inlines and format them (Bold, Italic,
// Underline, Hyperlink), and containers that put a UI element into the flow
// of text. Their formatting properties are registered on TextElement as
// attached properties, so they can be set on any element and are inherited
// down the tree (markup_inlines.cpp). The text block cuts their content
// into pieces and asks each inline, through the protocol below, for
// positions, character classes, piece sizes and piece drawing
// (markup_inlines_layout.cpp).
//
// A position is an opaque value of the inline, -1 meaning none; a piece
// covers the content from its start position up to, not including, its end
// position. A run's positions are character indexes that never fall inside
// a surrogate pair.
#pragma once

#include "toolkit/markup/markup_values.h"
#include "toolkit/markup/markup_input_element.h"

class CKTMarkupDrawingContext;
class CKTMarkupFont;
class CKTMarkupFrameworkElement;
class CKTMarkupUIElement;

class CKTMarkupFrameworkContentElement : public CKTMarkupInputElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupFrameworkContentElement)
 public:
  // The metadata's callback and the triggers; then, by the property's
  // flags, the framework element above is asked to measure, arrange or
  // repaint.
  void OnPropertyChanged(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOldValue,
                         CKTMarkupObject* pNewValue) override;
  // The nearest logical ancestor that is a framework element (normally the
  // text block), or null.
  CKTMarkupFrameworkElement* GetHostElement() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pTagProperty;
};

class CKTMarkupTextElement : public CKTMarkupFrameworkContentElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupTextElement)
 public:
  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pBackgroundProperty;
  static CKTMarkupDependencyProperty* m_pForegroundProperty;
  static CKTMarkupDependencyProperty* m_pFontSizeProperty;
  static CKTMarkupDependencyProperty* m_pFontWeightProperty;
  static CKTMarkupDependencyProperty* m_pFontFamilyProperty;
  static CKTMarkupDependencyProperty* m_pFontStyleProperty;
  static CKTMarkupDependencyProperty* m_pTextDecorationsProperty;
  static CKTMarkupDependencyProperty* m_pFontQualityProperty;
  static CKTMarkupDependencyProperty* m_pFontCharsetProperty;
};

// Values of BaselineAlignment.
enum KTMarkupBaselineAlignment {
  kBaselineTop = 0,
  kBaselineCenter = 1,
  kBaselineBottom = 2,
  kBaselineBaseline = 3,
  kBaselineTextTop = 4,
  kBaselineTextBottom = 5,
  kBaselineSubscript = 6,
  kBaselineSuperscript = 7
};

// Values of TextDecorations.
enum KTMarkupTextDecoration { kDecorationNone = 0, kDecorationUnderline = 1, kDecorationStrikethrough = 2 };

class CKTMarkupInline : public CKTMarkupTextElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupInline)
 public:
  // An inline answers itself.
  CKTMarkupInputElement* HitTestPoint(int x, int y) override;

  // ---- The inline protocol, in this order, after the input element's.
  // The first leaf inline of this one (a span's first child's), or itself.
  virtual CKTMarkupInline* GetFirstInline();
  virtual int GetFirstPosition() const;
  virtual int GetNextPosition(int nPosition) const;
  virtual BOOL IsWhiteSpace(int nPosition) const;
  virtual BOOL IsLineFeed(int nPosition) const;
  virtual BOOL IsCarriageReturn(int nPosition) const;
  virtual BOOL IsSpace(int nPosition) const;
  virtual void ArrangePiece(const RECT& rc, int nStart, int nEnd);
  virtual SIZE MeasurePiece(CKTMarkupDrawingContext* pDC, int nStart, int nEnd);
  virtual void RenderPiece(CKTMarkupDrawingContext* pDC, const RECT& rc, int nStart, int nEnd);
  virtual void PrepareFont(CKTMarkupDrawingContext* pDC);
  virtual int GetDescent() const;

  // The next leaf in document order, climbing out of spans; null at the
  // end of the text block's content.
  CKTMarkupInline* GetNextInline() const;

  // The place in the owning inline collection, -1 outside one.
  int GetIndex() const;
  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  int GetBaselineAlignment() const;  // Baseline when unset

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pBaselineAlignmentProperty;

 private:
  int m_nIndex = -1;
};

class CKTMarkupRun : public CKTMarkupInline {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupRun)
 public:
  ~CKTMarkupRun() override;
  int GetFirstPosition() const override;
  int GetNextPosition(int nPosition) const override;
  BOOL IsWhiteSpace(int nPosition) const override;
  BOOL IsLineFeed(int nPosition) const override;
  BOOL IsCarriageReturn(int nPosition) const override;
  BOOL IsSpace(int nPosition) const override;
  SIZE MeasurePiece(CKTMarkupDrawingContext* pDC, int nStart, int nEnd) override;
  void RenderPiece(CKTMarkupDrawingContext* pDC, const RECT& rc, int nStart, int nEnd) override;
  // Takes the font for the run's properties from the context's cache,
  // selects it and reads its descent.
  void PrepareFont(CKTMarkupDrawingContext* pDC) override;
  int GetDescent() const override { return m_nDescent; }
  // The context's default font with the text properties in force applied.
  virtual void GetLogFont(LOGFONT* pLogFont) const;
  // A string sets Text; other content is refused as by any object.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  BOOL HasContentObject() const override;
  void OnFinalRelease() override;

  // The text, or null when unset.
  LPCWSTR GetText() const;
  void SetText(LPCWSTR lpszText);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pTextProperty;

 protected:
  // The font of the context's cache the run draws with, and its descent;
  // set by PrepareFont.
  CKTMarkupFont* m_pFont = nullptr;
  int m_nDescent = 0;

 private:
  void ReleaseFont();
};

class CKTMarkupLineBreak : public CKTMarkupRun {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupLineBreak)
 public:
  // A run whose text is one line feed.
  CKTMarkupLineBreak();
};

// The inlines of a text block or span.
class CKTMarkupInlineCollection : public CKTMarkupCollection {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupInlineCollection)
 public:
  CKTMarkupInlineCollection();
  // Strings become runs, inlines are added, UI elements are wrapped in an
  // inline container; the owner must be an input element.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  void OnChanged() override;
};

class CKTMarkupSpan : public CKTMarkupInline {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupSpan)
 public:
  CKTMarkupSpan();
  ~CKTMarkupSpan() override;
  // The first child's first leaf; itself without children (no positions).
  CKTMarkupInline* GetFirstInline() override;

  // The inline collection is the span's one logical child.
  int GetLogicalChildrenCount() const override { return 1; }
  CKTMarkupObject* GetLogicalChild(int nIndex) const override;
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  BOOL HasContentObject() const override;
  BOOL AllowWhiteSpaceContent() const override { return TRUE; }

  CKTMarkupInlineCollection* GetInlines() const { return m_pInlines; }

 private:
  CKTMarkupInlineCollection* m_pInlines;
};

class CKTMarkupBold : public CKTMarkupSpan {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupBold)
 public:
  CKTMarkupBold();  // FontWeight 700, a local value
};

class CKTMarkupItalic : public CKTMarkupSpan {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupItalic)
 public:
  CKTMarkupItalic();  // FontStyle 1
};

class CKTMarkupUnderline : public CKTMarkupSpan {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupUnderline)
 public:
  CKTMarkupUnderline();  // TextDecorations 1
};

class CKTMarkupHyperlink : public CKTMarkupSpan {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupHyperlink)
 public:
  BOOL IsPressed() const { return m_bPressed; }
  // A press is remembered and handled; a release after a press clicks.
  void OnMouseLeftButtonDown(CKTMarkupMouseButtonEventArgs* pArgs) override;
  void OnMouseLeftButtonUp(CKTMarkupMouseButtonEventArgs* pArgs) override;
  // Raises Click.
  virtual void OnClick();
  // Forgets a press (the context calls it for a release elsewhere, the
  // mouse leaving the host window or the host losing capture).
  void CancelPress() { m_bPressed = FALSE; }

  // Registers Click and gives the type its default style: underlined, blue,
  // the hand cursor, red while the mouse is over it.
  static void RegisterProperties();
  static CKTMarkupRoutedEvent* m_pClickEvent;

 protected:
  BOOL m_bPressed = FALSE;
};

class CKTMarkupInlineUIContainer : public CKTMarkupInline {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupInlineUIContainer)
 public:
  ~CKTMarkupInlineUIContainer() override;
  // The child's answer, or the container itself.
  CKTMarkupInputElement* HitTestPoint(int x, int y) override;
  // Positions 0 and 1 around the child, both white space.
  int GetFirstPosition() const override;
  int GetNextPosition(int nPosition) const override;
  BOOL IsWhiteSpace(int nPosition) const override;
  void ArrangePiece(const RECT& rc, int nStart, int nEnd) override;
  SIZE MeasurePiece(CKTMarkupDrawingContext* pDC, int nStart, int nEnd) override;
  void RenderPiece(CKTMarkupDrawingContext* pDC, const RECT& rc, int nStart, int nEnd) override;

  int GetLogicalChildrenCount() const override { return m_pChild ? 1 : 0; }
  CKTMarkupObject* GetLogicalChild(int nIndex) const override;
  // A UI element replaces the child; anything else is a build error.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;

  // Borrowed; referenced here.
  void SetChild(CKTMarkupUIElement* pChild);
  CKTMarkupUIElement* GetChild() const { return m_pChild; }

 private:
  CKTMarkupUIElement* m_pChild = nullptr;
};
