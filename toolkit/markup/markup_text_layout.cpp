// The text block's layout: the content is cut into pieces of leaf inlines,
// words are collected and moved onto lines (wrapped, broken by characters,
// or trimmed with an ellipsis), and arrange aligns and justifies the lines
// and puts each piece on its line's baseline.
//
// Words: with wrapping on, a piece ends before every white-space position,
// so white space travels at the front of the next word; pending pieces of
// one word (across inlines) move onto a line together. Adjacent pieces of
// one inline merge on a line unless the text is justified.
#include <algorithm>
#include <deque>

#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_text_block.h"

MARKUP_TEXT_PIECE::MARKUP_TEXT_PIECE(CKTMarkupInline* pInline, int nFrom, int nTo) : nStart(nFrom), nEnd(nTo) {
  if (pInline) pInline->AddRef();
  inline_.Set(pInline);
}

class CKTMarkupTextLineBuilder {
 public:
  CKTMarkupTextLineBuilder(CKTMarkupTextBlock* pBlock, CKTMarkupDrawingContext* pDC, int nWrapWidth)
      : m_pBlock(pBlock), m_pDC(pDC), m_nWidth(nWrapWidth) {
    const int nWrapping = pBlock->GetTextWrapping();
    m_bWrap = nWrapping != kTextNoWrap;
    m_bBreakWords = nWrapping == kTextWrap;
    m_nTrimming = m_bWrap ? kTrimNone : pBlock->GetTextTrimming();
    m_bJustify = m_bWrap && pBlock->GetTextAlignment() == kTextAlignJustify;
  }

  void Build();
  int GetWidest() const { return m_nWidest; }
  int GetTotalHeight() const { return m_nTotalHeight; }

 private:
  void Measure(MARKUP_TEXT_PIECE& piece) {
    const SIZE size = piece.inline_->MeasurePiece(m_pDC, piece.nStart, piece.nEnd);
    piece.cx = size.cx;
    piece.cy = size.cy;
    piece.nDescent = piece.inline_->GetDescent();
  }
  int Next(const MARKUP_TEXT_PIECE& piece, int nPosition) const {
    return piece.inline_->GetNextPosition(nPosition);
  }
  void QueueFiller();
  void Flush();
  void Place(MARKUP_TEXT_PIECE piece);
  // Breaks a piece that does not fit by characters; the rest goes back to
  // the front of the queue.
  void BreakByCharacters(MARKUP_TEXT_PIECE piece);
  void FinishLine();
  void Trim();

  CKTMarkupTextBlock* m_pBlock;
  CKTMarkupDrawingContext* m_pDC;
  int m_nWidth;
  bool m_bWrap = false;
  bool m_bBreakWords = false;
  int m_nTrimming = kTrimNone;
  bool m_bJustify = false;

  int m_x = 0;
  int m_nTotalHeight = 0;
  int m_nWidest = 0;
  MARKUP_TEXT_LINE m_line;
  MARKUP_TEXT_PIECE m_current;
  std::deque<MARKUP_TEXT_PIECE> m_pending;
};

void CKTMarkupTextLineBuilder::Build() {
  CKTMarkupInlineCollection* pInlines = m_pBlock->GetInlines();
  if (pInlines->GetCount() == 0) {
    // An empty text block is one line high.
    QueueFiller();
    Flush();
    FinishLine();
    return;
  }
  CKTMarkupInline* pFirst = MarkupDynamicCast<CKTMarkupInline>(pInlines->GetItem(0));
  for (CKTMarkupInline* pLeaf = pFirst ? pFirst->GetFirstInline() : nullptr; pLeaf; pLeaf = pLeaf->GetNextInline()) {
    pLeaf->PrepareFont(m_pDC);
    int p = pLeaf->GetFirstPosition();
    m_current = MARKUP_TEXT_PIECE(pLeaf, p, p);
    while (p != -1) {
      m_current.nEnd = p;
      if (pLeaf->IsCarriageReturn(p)) {
        p = pLeaf->GetNextPosition(p);
        if (p == -1) break;
      }
      if (m_bWrap && pLeaf->IsWhiteSpace(p)) {
        Measure(m_current);
        Flush();
      }
      if (!pLeaf->IsLineFeed(p)) {
        p = pLeaf->GetNextPosition(p);
        continue;
      }
      Measure(m_current);
      Flush();
      if (m_line.pieces.empty()) {
        QueueFiller();
        Flush();
      }
      FinishLine();
      p = pLeaf->GetNextPosition(p);
      m_current = MARKUP_TEXT_PIECE(pLeaf, p, p);
      m_current.bLineStart = TRUE;
    }
    // The word may go on in the next inline: queued, not flushed.
    if (!m_current.IsEmpty() || m_current.bLineStart) {
      Measure(m_current);
      m_pending.push_back(std::move(m_current));
    }
    m_current = MARKUP_TEXT_PIECE();
  }
  Flush();
  FinishLine();
}

void CKTMarkupTextLineBuilder::QueueFiller() {
  CKTMarkupAutoPtr<CKTMarkupInline> filler(m_pBlock->CreateHelperRun(m_pDC, u" "));
  MARKUP_TEXT_PIECE piece(filler, 0, 0);
  Measure(piece);
  m_pending.push_back(std::move(piece));
}

void CKTMarkupTextLineBuilder::Flush() {
  if (m_current.inline_ && (!m_current.IsEmpty() || m_current.bLineStart)) {
    const int nEnd = m_current.nEnd;
    CKTMarkupInline* pInline = m_current.inline_;
    m_pending.push_back(std::move(m_current));
    m_current = MARKUP_TEXT_PIECE(pInline, nEnd, nEnd);
  }
  if (m_bWrap && m_x > 0) {
    long long nWord = 0;
    for (const MARKUP_TEXT_PIECE& piece : m_pending) nWord += piece.cx;
    if (m_x + nWord > m_nWidth) {
      m_line.bWrapped = TRUE;
      FinishLine();
    }
  }
  while (!m_pending.empty()) {
    MARKUP_TEXT_PIECE piece = std::move(m_pending.front());
    m_pending.pop_front();
    if (m_x == 0 && m_nTotalHeight > 0 && piece.inline_->IsSpace(piece.nStart)) {
      // Leading blanks of every line but the first are dropped.
      while (!piece.IsEmpty() && piece.inline_->IsSpace(piece.nStart)) {
        const int nNext = Next(piece, piece.nStart);
        piece.nStart = nNext == -1 || nNext > piece.nEnd ? piece.nEnd : nNext;
      }
      if (piece.IsEmpty()) continue;
      Measure(piece);
    }
    if (m_bBreakWords && !piece.IsEmpty() && (long long)m_x + piece.cx > m_nWidth) {
      BreakByCharacters(std::move(piece));
      continue;
    }
    Place(std::move(piece));
  }
}

void CKTMarkupTextLineBuilder::BreakByCharacters(MARKUP_TEXT_PIECE piece) {
  // The first character always, then as many more as fit.
  int nCut = Next(piece, piece.nStart);
  if (nCut == -1 || nCut > piece.nEnd) nCut = piece.nEnd;
  while (nCut < piece.nEnd) {
    const int nNext = Next(piece, nCut);
    if (nNext == -1 || nNext > piece.nEnd) break;
    MARKUP_TEXT_PIECE trial(piece.inline_, piece.nStart, nNext);
    Measure(trial);
    if ((long long)m_x + trial.cx > m_nWidth) break;
    nCut = nNext;
  }
  MARKUP_TEXT_PIECE rest(piece.inline_, nCut, piece.nEnd);
  piece.nEnd = nCut;
  Measure(piece);
  Place(std::move(piece));
  m_line.bWrapped = TRUE;
  FinishLine();
  if (!rest.IsEmpty()) {
    Measure(rest);
    m_pending.push_front(std::move(rest));
  }
}

void CKTMarkupTextLineBuilder::Place(MARKUP_TEXT_PIECE piece) {
  if (!m_bJustify && !m_line.pieces.empty()) {
    MARKUP_TEXT_PIECE& last = m_line.pieces.back();
    if (last.inline_.Get() == piece.inline_.Get() && last.nEnd == piece.nStart && !piece.bLineStart) {
      last.nEnd = piece.nEnd;
      Measure(last);
      m_x = last.x + last.cx;
      return;
    }
  }
  piece.x = m_x;
  piece.y = m_nTotalHeight;
  m_x += piece.cx;
  m_line.pieces.push_back(std::move(piece));
}

void CKTMarkupTextLineBuilder::FinishLine() {
  if (m_line.pieces.empty()) return;
  if (m_nTrimming != kTrimNone && m_x > m_nWidth) Trim();
  int nWidth = 0, nMaxDescent = 0, nMaxAscent = 0;
  for (const MARKUP_TEXT_PIECE& piece : m_line.pieces) {
    nWidth += piece.cx;
    nMaxDescent = std::max(nMaxDescent, piece.nDescent);
  }
  for (const MARKUP_TEXT_PIECE& piece : m_line.pieces) nMaxAscent = std::max(nMaxAscent, piece.cy - piece.nDescent);
  m_line.cx = nWidth;
  m_line.nMaxDescent = nMaxDescent;
  m_line.cy = nMaxAscent + nMaxDescent;
  m_nWidest = std::max(m_nWidest, nWidth);
  m_x = 0;
  m_nTotalHeight += m_line.cy;
  m_pBlock->m_lines.push_back(std::move(m_line));
  m_line = MARKUP_TEXT_LINE();
}

void CKTMarkupTextLineBuilder::Trim() {
  CKTMarkupAutoPtr<CKTMarkupInline> ellipsis(m_pBlock->CreateHelperRun(m_pDC, u"..."));
  MARKUP_TEXT_PIECE dots(ellipsis, 0, 3);
  Measure(dots);
  const int nRoom = m_nWidth - dots.cx;
  std::vector<MARKUP_TEXT_PIECE>& pieces = m_line.pieces;
  int c = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    MARKUP_TEXT_PIECE& piece = pieces[i];
    if (c + piece.cx <= nRoom) {
      c += piece.cx;
      continue;
    }
    // The longest prefix that fits, character by character.
    int nCut = piece.nStart;
    int nLastWhiteSpace = -1;
    for (int p = piece.nStart; p != -1 && p < piece.nEnd;) {
      if (piece.inline_->IsWhiteSpace(p)) nLastWhiteSpace = p;
      const int nNext = Next(piece, p);
      if (nNext == -1 || nNext > piece.nEnd) break;
      MARKUP_TEXT_PIECE trial(piece.inline_, piece.nStart, nNext);
      Measure(trial);
      if (c + trial.cx > nRoom) break;
      nCut = nNext;
      p = nNext;
    }
    if (m_nTrimming == kTrimWordEllipsis) {
      // Back to before the last white space inside the prefix; without
      // one, a later piece goes whole and the line's first keeps the prefix.
      if (nLastWhiteSpace != -1 && nLastWhiteSpace < nCut)
        nCut = nLastWhiteSpace;
      else if (i != 0)
        nCut = piece.nStart;
    }
    piece.nEnd = nCut;
    Measure(piece);
    pieces.erase(pieces.begin() + i + 1, pieces.end());
    c += piece.cx;
    break;
  }
  dots.x = c;
  dots.y = m_nTotalHeight;
  pieces.push_back(std::move(dots));
}

// ---- Text block

CKTMarkupInline* CKTMarkupTextBlock::CreateHelperRun(CKTMarkupDrawingContext* pDC, LPCWSTR lpszText) {
  CKTMarkupRun* pRun = static_cast<CKTMarkupRun*>(KTMarkupCreateInContextOf(this, CKTMarkupRun::StaticType()));
  pRun->SetText(lpszText);
  // Not a child of the block, but it reads the block's text properties.
  pRun->SetLogicalParent(this);
  pRun->PrepareFont(pDC);
  return pRun;
}

void CKTMarkupTextBlock::BuildLines(CKTMarkupDrawingContext* pDC, int nWrapWidth) {
  m_nLayoutWidth = nWrapWidth;
  m_lines.clear();
  CKTMarkupTextLineBuilder builder(this, pDC, nWrapWidth);
  builder.Build();
  m_nDesiredTextWidth = builder.GetWidest();
  m_nDesiredTextHeight = builder.GetTotalHeight();
}

void CKTMarkupTextBlock::InvalidateMeasureIn(CKTMarkupDrawingContext* pDC) {
  m_nLayoutWidth = -1;
  CKTMarkupFrameworkElement::InvalidateMeasureIn(pDC);
}

SIZE CKTMarkupTextBlock::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int /*cy*/) {
  const CKTMarkupThickness* pPadding = GetPadding();
  const int nWrapWidth = std::max(0, KTMarkupSaturatingAdd(cx, -pPadding->HorizontalSum()));
  const bool bWrapOrTrim = GetTextWrapping() != kTextNoWrap || GetTextTrimming() != kTrimNone;
  // Lines stand while the wrap width does (or whatever the width when
  // nothing wraps or trims); a print builds them again.
  const bool bKeep = nWrapWidth == m_nLayoutWidth || (!bWrapOrTrim && m_nLayoutWidth != -1);
  if (!bKeep || pDC->IsPrinting()) BuildLines(pDC, nWrapWidth);
  return {KTMarkupSaturatingAdd(pPadding->HorizontalSum(), m_nDesiredTextWidth),
          KTMarkupSaturatingAdd(pPadding->VerticalSum(), m_nDesiredTextHeight)};
}

SIZE CKTMarkupTextBlock::ArrangeContent(int cx, int cy) {
  const CKTMarkupThickness* pPadding = GetPadding();
  const int nAlignment = GetTextAlignment();
  for (MARKUP_TEXT_LINE& line : m_lines) {
    const int nFree = cx - line.cx - pPadding->HorizontalSum();
    int nRunning = nAlignment == kTextAlignRight ? nFree : nAlignment == kTextAlignCenter ? nFree / 2 : 0;
    const bool bJustify = nAlignment == kTextAlignJustify && line.bWrapped && cx - line.cx > 0;
    int nGaps = -1;
    for (const MARKUP_TEXT_PIECE& piece : line.pieces)
      if (!piece.bLineStart) ++nGaps;
    int nRemaining = nFree;
    bool bFirst = true;
    for (MARKUP_TEXT_PIECE& piece : line.pieces) {
      piece.xOffset = pPadding->left + nRunning;
      if (bJustify && !piece.bLineStart) {
        if (bFirst) {
          bFirst = false;
        } else if (nGaps > 0 && nRemaining > 0) {
          const int nShare = std::max(1, nRemaining / nGaps);
          piece.xOffset += nShare;
          nRunning += nShare;
          nRemaining -= nShare;
          --nGaps;
        }
      }
      // On the line's bottom, then by the baseline alignment.
      const int D = line.nMaxDescent, d = piece.nDescent;
      int y = pPadding->top + line.cy - piece.cy;
      switch (piece.inline_->GetBaselineAlignment()) {
        case kBaselineTop:
        case kBaselineTextTop:
          y = pPadding->top;
          break;
        case kBaselineCenter:
          y += (piece.cy - line.cy) / 2;
          break;
        case kBaselineBottom:
        case kBaselineTextBottom:
          break;
        case kBaselineSubscript:
          y += d - D / 2;
          break;
        case kBaselineSuperscript:
          y = pPadding->top + D / 2 - d;
          break;
        default:
          y += d - D;
          break;
      }
      piece.yOffset = y;
      piece.inline_->ArrangePiece(piece.GetRect(), piece.nStart, piece.nEnd);
    }
  }
  (void)cy;
  return {cx, cy};
}
