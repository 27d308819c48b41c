// Drawing the text block: its background, each piece inside the clip box
// with its inline's background, colour and decoration; hit testing the
// pieces; and the bounds of an inline for tooltips and repaints.
#include <algorithm>

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_text_block.h"

namespace {

// Paints a laid-out text block and answers where its inlines are, all from m_lines, whose pieces
// each hold a rectangle, an inline and the range of it to render. OnDraw fills the block first,
// then takes each visible piece through background, text and decoration, so later steps lie on
// top. HitTestSelf and GetInlineBounds walk the same rectangles, so hits and bounds agree with
// what was drawn while m_lines is unchanged. With no lines, the results are the bare background,
// the block itself and an empty rectangle.
CKTMarkupBrush* BrushValue(const CKTMarkupObject* pObject, const CKTMarkupDependencyProperty* pProperty) {
  return pObject ? MarkupDynamicCast<CKTMarkupBrush>(pObject->GetValue(pProperty)) : nullptr;
}

// Underline or strike-through bar of a piece, in the foreground of the
// element that holds the decoration.
void DrawDecoration(CKTMarkupDrawingContext* pDC, const MARKUP_TEXT_LINE& line, const MARKUP_TEXT_PIECE& piece,
                    CKTMarkupBrush* pDefault) {
  using TE = CKTMarkupTextElement;
  const int nDecoration = KTMarkupEnumValue(piece.inline_->GetValue(TE::m_pTextDecorationsProperty), kDecorationNone);
  if (nDecoration != kDecorationUnderline && nDecoration != kDecorationStrikethrough) return;
  const RECT r = piece.GetRect();
  const int D = line.nMaxDescent, H = line.cy, d = piece.nDescent;
  const int nBar = std::max(1, D / 3);
  // The baseline is r.bottom - d. With H = 20, D = 4, d = 4 and r.bottom = 20, nBar is 1, the
  // underline starts at 17 and the strike-through at 20 - 4 + 4 - 8 = 12.
  const int nTop = nDecoration == kDecorationUnderline ? r.bottom - d + nBar : r.bottom - d + D - (H - D) / 2;
  CKTMarkupBrush* pBrush = BrushValue(piece.inline_->FindValueOwner(TE::m_pTextDecorationsProperty),
                                      TE::m_pForegroundProperty);
  pDC->FillRectangle({r.left, nTop, r.right, nTop + nBar}, pBrush ? pBrush : pDefault);
}

}  // namespace

void CKTMarkupTextBlock::OnDraw(CKTMarkupDrawingContext* pDC) {
  using TE = CKTMarkupTextElement;
  CKTMarkupBrush* pBackground = GetBackground();
  if (pBackground) pDC->FillRectangle({0, 0, m_szRender.cx, m_szRender.cy}, pBackground);
  CKTMarkupContext* pContext = GetMarkupContext();
  CKTMarkupAutoPtr<CKTMarkupBrush> defaultBrush(
      new CKTMarkupSolidColorBrush(pContext ? pContext->GetDefaultTextColor() : RGB(0, 0, 0)));

  const RECT rcClip = pDC->GetClipBox();
  CKTMarkupBrush* pTextBrush = nullptr;
  for (const MARKUP_TEXT_LINE& line : m_lines) {
    for (const MARKUP_TEXT_PIECE& piece : line.pieces) {
      const RECT rc = piece.GetRect();
      RECT rcVisible;
      if (!::IntersectRect(&rcVisible, &rc, &rcClip)) continue;
      CKTMarkupBrush* pPieceBackground = BrushValue(piece.inline_, TE::m_pBackgroundProperty);
      // A brush equal to the block's own has already been filled; a second fill would darken a
      // translucent one.
      if (pPieceBackground && pPieceBackground != pBackground) pDC->FillRectangle(rc, pPieceBackground);
      CKTMarkupBrush* pForeground = BrushValue(piece.inline_, TE::m_pForegroundProperty);
      if (!pForeground) pForeground = defaultBrush;
      // Neighbouring pieces often share a brush, so the context is told only when it changes.
      if (pForeground != pTextBrush) {
        pDC->SetTextColor(pForeground);
        pTextBrush = pForeground;
      }
      piece.inline_->RenderPiece(pDC, rc, piece.nStart, piece.nEnd);
      DrawDecoration(pDC, line, piece, defaultBrush);
    }
  }
  // defaultBrush is local to this call, so the context must not go on using it afterwards.
  pDC->SetTextColor(nullptr);
}

CKTMarkupInputElement* CKTMarkupTextBlock::HitTestSelf(int x, int y) {
  const POINT pt = {x, y};
  for (const MARKUP_TEXT_LINE& line : m_lines)
    for (const MARKUP_TEXT_PIECE& piece : line.pieces) {
      const RECT rc = piece.GetRect();
      // PtInRect leaves out the right and bottom edges, so a point on a shared edge belongs to one
      // piece.
      if (::PtInRect(&rc, pt)) return piece.inline_->HitTestPoint(x, y);
    }
  return this;
}

RECT CKTMarkupTextBlock::GetInlineBounds(const CKTMarkupObject* pInline) const {
  // UnionRect ignores an empty rectangle, so this start value does not pull the bounds towards the
  // origin.
  RECT rcBounds = {0, 0, 0, 0};
  if (!pInline) return rcBounds;
  for (const MARKUP_TEXT_LINE& line : m_lines)
    for (const MARKUP_TEXT_PIECE& piece : line.pieces) {
      // The piece's inline or one of its ancestors up to the block.
      bool bInside = false;
      for (const CKTMarkupObject* p = piece.inline_; p && p != this; p = p->GetLogicalParent())
        if (p == pInline) {
          bInside = true;
          break;
        }
      if (!bInside) continue;
      const RECT rc = piece.GetRect();
      ::UnionRect(&rcBounds, &rcBounds, &rc);
    }
  return rcBounds;
}
