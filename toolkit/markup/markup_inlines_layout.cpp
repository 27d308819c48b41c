// The inline protocol: positions and character classes of runs and inline
// containers, the next leaf in document order, piece measuring and drawing,
// the run's font, and the hyperlink's click.
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_inlines.h"

namespace {

// A container measures its child against this size.
constexpr int kInlineContainerMeasureSize = 32000;

// Gives null when the Text value is unset or is not a string; the callers below treat that as a
// run without characters.
const CKTMarkupString* RunText(const CKTMarkupRun* pRun) {
  return MarkupDynamicCast<CKTMarkupString>(pRun->GetValue(CKTMarkupRun::m_pTextProperty));
}

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The default font of an element without a context: the system's message
// font.
LOGFONT SystemMessageFont() {
  NONCLIENTMETRICS ncm;
  // Zeroing first keeps the returned font defined, as all zeros, if the system call fails. The
  // call also needs cbSize filled in to know the size of the structure.
  memset(&ncm, 0, sizeof(ncm));
  ncm.cbSize = sizeof(ncm);
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  return ncm.lfMessageFont;
}

// Compares the fields GetLogFont can overwrite, plus width, underline and strikeout. Fonts that
// differ only in another field, such as escapement or pitch, count as equal. The face names are
// compared up to the terminator, so stray bytes behind it do not matter.
bool SameLogFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
         a.lfCharSet == b.lfCharSet && a.lfQuality == b.lfQuality &&
         strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

}  // namespace

// ---- Inline: the defaults

CKTMarkupInputElement* CKTMarkupInline::HitTestPoint(int /*x*/, int /*y*/) { return this; }
CKTMarkupInline* CKTMarkupInline::GetFirstInline() { return this; }
// -1 means "no position" throughout the inline protocol. With these defaults an inline holds no
// characters, takes no room and draws nothing unless its class overrides them.
int CKTMarkupInline::GetFirstPosition() const { return -1; }
int CKTMarkupInline::GetNextPosition(int /*nPosition*/) const { return -1; }
BOOL CKTMarkupInline::IsWhiteSpace(int /*nPosition*/) const { return FALSE; }
BOOL CKTMarkupInline::IsLineFeed(int /*nPosition*/) const { return FALSE; }
BOOL CKTMarkupInline::IsCarriageReturn(int /*nPosition*/) const { return FALSE; }
BOOL CKTMarkupInline::IsSpace(int /*nPosition*/) const { return FALSE; }
void CKTMarkupInline::ArrangePiece(const RECT& /*rc*/, int /*nStart*/, int /*nEnd*/) {}
SIZE CKTMarkupInline::MeasurePiece(CKTMarkupDrawingContext* /*pDC*/, int /*nStart*/, int /*nEnd*/) {
  return {0, 0};
}
void CKTMarkupInline::RenderPiece(CKTMarkupDrawingContext* /*pDC*/, const RECT& /*rc*/, int /*nStart*/,
                                  int /*nEnd*/) {}
void CKTMarkupInline::PrepareFont(CKTMarkupDrawingContext* /*pDC*/) {}
int CKTMarkupInline::GetDescent() const { return 0; }

CKTMarkupInline* CKTMarkupInline::GetNextInline() const {
  // Climbs until some level has a following sibling, then descends to that sibling's first leaf.
  // Take a span holding A and B, followed by C: from B the next index is 2, equal to the count, so
  // the walk moves to the span, whose next sibling is C. It ends with null once the collection's
  // parent is not a span.
  for (const CKTMarkupInline* pInline = this; pInline;) {
    const CKTMarkupInlineCollection* pOwner = MarkupDynamicCast<CKTMarkupInlineCollection>(pInline->GetLogicalParent());
    if (!pOwner) return nullptr;
    const int nNext = pInline->GetIndex() + 1;
    // The test above zero rejects an inline whose index is -1, which would otherwise restart at
    // item 0.
    if (nNext > 0 && nNext < pOwner->GetCount())
      if (CKTMarkupInline* pNext = MarkupDynamicCast<CKTMarkupInline>(pOwner->GetItem(nNext)))
        return pNext->GetFirstInline();
    // The last of its collection: go on after the span that holds it.
    pInline = MarkupDynamicCast<CKTMarkupSpan>(pOwner->GetLogicalParent());
  }
  return nullptr;
}

CKTMarkupInline* CKTMarkupSpan::GetFirstInline() {
  // An empty span stands for itself as a leaf, so the walk in GetNextInline still has an inline to
  // return and can go on from it.
  if (m_pInlines->GetCount() == 0) return this;
  CKTMarkupInline* pFirst = MarkupDynamicCast<CKTMarkupInline>(m_pInlines->GetItem(0));
  return pFirst ? pFirst->GetFirstInline() : this;
}

// ---- Run

int CKTMarkupRun::GetFirstPosition() const {
  const CKTMarkupString* pText = RunText(this);
  return pText && pText->GetLength() > 0 ? 0 : -1;
}

int CKTMarkupRun::GetNextPosition(int nPosition) const {
  const CKTMarkupString* pText = RunText(this);
  if (!pText || nPosition < 0 || nPosition >= pText->GetLength()) return -1;
  // A surrogate pair is one character.
  LPCWSTR lpsz = pText->GetText();
  // For "a" followed by a surrogate pair, the length is 3 and the positions run 0, 1, 3, then -1.
  // The end position 3 is itself returned once, as the end of the last piece. A high surrogate
  // without its partner counts as one character.
  if (IsHighSurrogate(lpsz[nPosition]) && nPosition + 1 < pText->GetLength() && IsLowSurrogate(lpsz[nPosition + 1]))
    return nPosition + 2;
  return nPosition + 1;
}

namespace {

// Positions outside the text, the end position included, read as 0, which is in none of the
// character classes below.
WCHAR CharAt(const CKTMarkupRun* pRun, int nPosition) {
  const CKTMarkupString* pText = RunText(pRun);
  return pText && nPosition >= 0 && nPosition < pText->GetLength() ? pText->GetText()[nPosition] : 0;
}

}  // namespace

BOOL CKTMarkupRun::IsWhiteSpace(int nPosition) const {
  const WCHAR c = CharAt(this, nPosition);
  // A carriage return is not white space here; only IsCarriageReturn reports it.
  return c == u' ' || c == u'\t' || c == u'\n';
}

BOOL CKTMarkupRun::IsLineFeed(int nPosition) const { return CharAt(this, nPosition) == u'\n'; }

BOOL CKTMarkupRun::IsCarriageReturn(int nPosition) const { return CharAt(this, nPosition) == u'\r'; }

BOOL CKTMarkupRun::IsSpace(int nPosition) const {
  const WCHAR c = CharAt(this, nPosition);
  return c == u' ' || c == u'\t';
}

SIZE CKTMarkupRun::MeasurePiece(CKTMarkupDrawingContext* pDC, int nStart, int nEnd) {
  const CKTMarkupString* pText = RunText(this);
  // Only negative positions are turned away. The end is not compared with the text's length, so
  // callers must pass positions obtained from GetFirstPosition and GetNextPosition.
  if (!pText || nStart < 0 || nEnd < 0) return {0, 0};
  // Uses the font stored by PrepareFont, which therefore has to run before measuring or drawing.
  pDC->SetFont(m_pFont);
  if (nEnd > nStart) return pDC->MeasureString(pText->GetText() + nStart, nEnd - nStart);
  // An empty piece has no width but keeps the height of a space, so a line without characters
  // still gets the font's height.
  return {0, pDC->MeasureString(u" ", 1).cy};
}

void CKTMarkupRun::RenderPiece(CKTMarkupDrawingContext* pDC, const RECT& rc, int nStart, int nEnd) {
  const CKTMarkupString* pText = RunText(this);
  if (!pText || nStart < 0 || nEnd < 0 || nStart == nEnd) return;
  pDC->SetFont(m_pFont);
  pDC->DrawString({pText->GetText() + nStart, nEnd - nStart, rc});
}

void CKTMarkupRun::GetLogFont(LOGFONT* pLogFont) const {
  CKTMarkupContext* pContext = GetMarkupContext();
  *pLogFont = pContext ? pContext->GetDefaultFont() : SystemMessageFont();
  using TE = CKTMarkupTextElement;
  // A negative height asks GDI for a character height rather than a cell height: size 12 becomes
  // -12. Each property that is unset leaves the base font's field as it is.
  if (const CKTMarkupInt* pSize = MarkupDynamicCast<CKTMarkupInt>(GetValue(TE::m_pFontSizeProperty)))
    pLogFont->lfHeight = -pSize->GetValue();
  if (const CKTMarkupEnum* pWeight = MarkupDynamicCast<CKTMarkupEnum>(GetValue(TE::m_pFontWeightProperty)))
    pLogFont->lfWeight = pWeight->GetValue();
  if (const CKTMarkupEnum* pStyle = MarkupDynamicCast<CKTMarkupEnum>(GetValue(TE::m_pFontStyleProperty)))
    pLogFont->lfItalic = pStyle->GetValue() != 0;
  if (const CKTMarkupEnum* pQuality = MarkupDynamicCast<CKTMarkupEnum>(GetValue(TE::m_pFontQualityProperty)))
    if (GetSystemVersion()->IsWinXPOrLater()) pLogFont->lfQuality = (BYTE)pQuality->GetValue();
  if (const CKTMarkupInt* pCharset = MarkupDynamicCast<CKTMarkupInt>(GetValue(TE::m_pFontCharsetProperty)))
    pLogFont->lfCharSet = (BYTE)pCharset->GetValue();
  if (const CKTMarkupString* pFamily = MarkupDynamicCast<CKTMarkupString>(GetValue(TE::m_pFontFamilyProperty))) {
    // In the system's ANSI code page, at most 31 bytes, never half a
    // double-byte character.
    char szFace[LF_FACESIZE * 2] = {0};
    ::WideCharToMultiByte(CP_ACP, 0, pFamily->GetText(), pFamily->GetLength(), szFace, sizeof(szFace) - 1,
                          nullptr, nullptr);
    int n = 0;
    // Advances by whole characters and records in n the last boundary that fits. With 30 single
    // bytes before a double-byte character, i is 30 and 30 + 2 exceeds 31, so the loop stops with
    // n at 30.
    for (int i = 0; szFace[i] && i < LF_FACESIZE - 1;) {
      const int nChar = ::IsDBCSLeadByte((BYTE)szFace[i]) && szFace[i + 1] ? 2 : 1;
      if (i + nChar > LF_FACESIZE - 1) break;
      i += nChar;
      n = i;
    }
    // Clearing the whole field supplies the terminator, since n is at most 31 of its 32 bytes.
    memset(pLogFont->lfFaceName, 0, sizeof(pLogFont->lfFaceName));
    memcpy(pLogFont->lfFaceName, szFace, n);
  }
}

void CKTMarkupRun::PrepareFont(CKTMarkupDrawingContext* pDC) {
  LOGFONT lf;
  GetLogFont(&lf);
  // The font is replaced only when its description changed, so repeated calls with unchanged
  // properties keep the same object.
  if (!m_pFont || !SameLogFont(m_pFont->GetLogFont(), lf)) {
    CKTMarkupFont* pFont = nullptr;
    if (CKTMarkupContext* pContext = GetMarkupContext())
      pFont = pContext->GetFont(&lf);
    else
      pFont = new CKTMarkupFont(nullptr, lf);
    ReleaseFont();
    m_pFont = pFont;
  }
  // The font must be set before the metrics are read, because GetTextMetrics describes the font
  // selected in the device context. Without a context, the zeroed structure gives a descent of 0.
  pDC->SetFont(m_pFont);
  TEXTMETRIC tm;
  memset(&tm, 0, sizeof(tm));
  if (HDC hDC = pDC->GetAttributeDC()) ::GetTextMetrics(hDC, &tm);
  m_nDescent = tm.tmDescent;
}

// ---- Inline container

CKTMarkupInputElement* CKTMarkupInlineUIContainer::HitTestPoint(int x, int y) {
  // A point the child does not take still hits the container, so the result is not null.
  if (m_pChild)
    if (CKTMarkupInputElement* pHit = m_pChild->HitTestPoint(x, y)) return pHit;
  return this;
}

int CKTMarkupInlineUIContainer::GetFirstPosition() const { return m_pChild ? 0 : -1; }

// The child counts as a single character: 0 is its position and 1 the end behind it.
int CKTMarkupInlineUIContainer::GetNextPosition(int nPosition) const { return nPosition == 0 ? 1 : -1; }

BOOL CKTMarkupInlineUIContainer::IsWhiteSpace(int nPosition) const { return nPosition == 0 || nPosition == 1; }

void CKTMarkupInlineUIContainer::ArrangePiece(const RECT& rc, int nStart, int /*nEnd*/) {
  if (m_pChild && nStart == 0) m_pChild->Arrange(rc);
}

SIZE CKTMarkupInlineUIContainer::MeasurePiece(CKTMarkupDrawingContext* pDC, int nStart, int /*nEnd*/) {
  // A piece starting at 1 lies behind the child and is empty, so the child is measured just for
  // the piece that starts at 0.
  if (!m_pChild || nStart != 0) return {0, 0};
  m_pChild->Measure(pDC, kInlineContainerMeasureSize, kInlineContainerMeasureSize);
  return m_pChild->GetDesiredSize();
}

void CKTMarkupInlineUIContainer::RenderPiece(CKTMarkupDrawingContext* pDC, const RECT& /*rc*/, int nStart,
                                             int /*nEnd*/) {
  // The rectangle is not used: the child draws where ArrangePiece placed it, so arranging has to
  // come first.
  if (m_pChild && nStart == 0) m_pChild->Render(pDC);
}

// ---- Hyperlink

void CKTMarkupHyperlink::OnMouseLeftButtonDown(CKTMarkupMouseButtonEventArgs* pArgs) {
  // Both the link and the context note the press; a release without a noted press does not click.
  m_bPressed = TRUE;
  if (CKTMarkupContext* pContext = GetMarkupContext()) pContext->SetPressedHyperlink(this);
  if (pArgs) pArgs->m_bHandled = TRUE;
}

void CKTMarkupHyperlink::OnMouseLeftButtonUp(CKTMarkupMouseButtonEventArgs* pArgs) {
  if (!m_bPressed) return;
  // Cleared before the click, so a second release arriving while handlers run does not click
  // again.
  m_bPressed = FALSE;
  OnClick();
  // Touches only the arguments: once OnClick has dropped its hold, the link itself may be gone.
  if (pArgs) pArgs->m_bHandled = TRUE;
}

void CKTMarkupHyperlink::OnClick() {
  // Held while handlers run: one may let go of the tree.
  AddRef();
  CKTMarkupAutoPtr<CKTMarkupHyperlink> hold(this);
  // The arguments live on the stack, so a handler must not keep them beyond the call.
  CKTMarkupRoutedEventArgs args(m_pClickEvent, this);
  RaiseEvent(&args);
}
