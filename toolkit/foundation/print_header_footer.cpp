// Page headers and footers: the format string's codes replaced for a page,
// the three columns' widths chosen so that the worst column needs the
// fewest lines, and the texts drawn across the header's or footer's area.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/afx/afx_print_info.h"
#include "platform/locale/locale.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/print_options.h"

IMPLEMENT_DYNAMIC(CKTPrintPageHeaderFooter, CCmdTarget)

namespace {

// Used when the header or footer has no owner to ask for a locale.
const LCID kUserDefaultLcid = 1024;
// "&&" is held as this character while the other codes are replaced.
const char kAmpersandStandIn[] = "\x01";
const char kSeparator[] = "&b";
const WORD kUnknownPageCount = 0xFFFF;
// Each date or time text is at most this long.
const int kDateTimeChars = 200;
// Column steps tried when the widths are chosen, and the area's height for
// measuring a text.
const int kWidthStep = 15;
const int kMeasureHeight = 32000;
// Between the texts and the page body.
const int kGap = 3;
const UINT kTextFlags = DT_WORDBREAK | DT_NOPREFIX;

struct DateTimeCode {
  const char* code;
  bool date;
  DWORD flags;
};
const DateTimeCode kDateTimeCodes[] = {
    {"&d", true, DATE_SHORTDATE},
    {"&D", true, DATE_LONGDATE},
    {"&t", false, 0},
    {"&T", false, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER},
};

// Rounds up: a 101-pixel text in a 50-pixel column gives (101 + 49) / 50 = 3. It ignores word
// breaks, so it is an estimate, and columnWidth must be at least 1.
int LinesFor(int textWidth, int columnWidth) { return (textWidth + columnWidth - 1) / columnWidth; }

}  // namespace

CKTPrintPageHeaderFooter::CKTPrintPageHeaderFooter(CKTPrintOptions* pOwner, BOOL bHeader)
    : m_bHeader(bHeader), m_pOwner(pOwner) {
  GetIconTitleLogFont(&m_lfFont);
}

// Resets look and texts but leaves m_bHeader and m_pOwner, which tie the object to its place in
// the options.
void CKTPrintPageHeaderFooter::Clear() {
  GetIconTitleLogFont(&m_lfFont);
  m_clrColor = 0;
  m_strFormatString.Empty();
  m_strLeft.Empty();
  m_strCenter.Empty();
  m_strRight.Empty();
}

// Looks at the split texts, not at m_strFormatString, so a new format still counts as empty until
// FormatTexts has run.
BOOL CKTPrintPageHeaderFooter::IsEmpty() const {
  return m_strLeft.IsEmpty() && m_strCenter.IsEmpty() && m_strRight.IsEmpty();
}

// Copies content only. m_bHeader and m_pOwner stay, so a footer filled from a header remains a
// footer of its own options.
void CKTPrintPageHeaderFooter::Set(const CKTPrintPageHeaderFooter* pSrc) {
  if (!pSrc) return;
  m_lfFont = pSrc->m_lfFont;
  m_clrColor = pSrc->m_clrColor;
  m_strFormatString = pSrc->m_strFormatString;
  m_strLeft = pSrc->m_strLeft;
  m_strCenter = pSrc->m_strCenter;
  m_strRight = pSrc->m_strRight;
}

// ---- formatting ----

void CKTPrintPageHeaderFooter::FormatTexts(CPrintInfo* pInfo, LPCSTR pcszWndTitle, int nVirtualPage) {
  // Leaving here keeps the three texts as they were.
  if (m_strFormatString.IsEmpty() || !pInfo) return;
  const LCID lcid = m_pOwner ? m_pOwner->GetActiveLCID() : kUserDefaultLcid;
  CString format = m_strFormatString;
  format.Replace("&&", kAmpersandStandIn);
  CString page, pages;
  if (nVirtualPage > 0)
    page.Format("%d-%d", pInfo->m_nCurPage, nVirtualPage);
  else
    page.Format("%d", pInfo->m_nCurPage);
  if (pInfo->GetMaxPage() == kUnknownPageCount)
    pages = "*";
  else
    pages.Format("%d", pInfo->GetMaxPage());
  format.Replace("&p", page);
  format.Replace("&P", pages);
  // The format holds a backslash and the letter n as two characters; they become one real line
  // break here.
  format.Replace("\\n", "\n");
  // The split comes before the title is put in, so a window title containing "&b" cannot open a
  // new column.
  SplitSections(format);
  for (CString* text : {&m_strLeft, &m_strCenter, &m_strRight}) {
    // Dates go in before the title for the same reason: a title containing "&d" is shown as it is.
    ReplaceDateTime(*text, lcid);
    if (pcszWndTitle) text->Replace("&w", pcszWndTitle);
    text->Replace(kAmpersandStandIn, "&");
  }
}

// At most two separators count. "A&bB&bC&bD" gives "A", "B" and "C&bD"; without a separator the
// whole format is the left text.
void CKTPrintPageHeaderFooter::SplitSections(const CString& strFormat) {
  m_strLeft = strFormat;
  m_strCenter.Empty();
  m_strRight.Empty();
  const int sepLength = static_cast<int>(sizeof kSeparator) - 1;
  int first = strFormat.Find(kSeparator);
  if (first < 0) return;
  m_strLeft = strFormat.Left(first);
  CString rest = strFormat.Mid(first + sepLength);
  int second = rest.Find(kSeparator);
  if (second < 0) {
    m_strCenter = rest;
    return;
  }
  m_strCenter = rest.Left(second);
  m_strRight = rest.Mid(second + sepLength);
}

void CKTPrintPageHeaderFooter::ReplaceDateTime(CString& strText, LCID lcid) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  for (const DateTimeCode& code : kDateTimeCodes) {
    if (strText.Find(code.code) < 0) continue;
    // The extra zeroed character keeps the text terminated even when all kDateTimeChars are used.
    char text[kDateTimeChars + 1] = {};
    if (code.date)
      ::GetDateFormatA(lcid, code.flags, &now, nullptr, text, kDateTimeChars);
    else
      ::GetTimeFormatA(lcid, code.flags, &now, nullptr, text, kDateTimeChars);
    strText.Replace(code.code, text);
  }
}

// ---- column widths ----

int CKTPrintPageHeaderFooter::TextHeight(CDC* pDC, const CString& strText, int nW, UINT nAlign) {
  if (strText.IsEmpty()) return 0;  // an empty column takes no height
  // With DT_CALCRECT and word breaks, DrawText keeps the width nW and sets the rectangle's height
  // to that of the wrapped lines; nothing is drawn.
  CRect rc(0, 0, nW, kMeasureHeight);
  pDC->DrawText(strText, &rc, DT_CALCRECT | DT_WORDBREAK | nAlign);
  return rc.Height();
}

int CKTPrintPageHeaderFooter::CalcSingleColSize(CDC* pDC, int nW, int& rnW1, int& rnW2, int& rnW3) {
  const CString* texts[] = {&m_strLeft, &m_strCenter, &m_strRight};
  const UINT aligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  int* widths[] = {&rnW1, &rnW2, &rnW3};
  int only = -1;
  for (int i = 0; i < 3; ++i) {
    // Trimming a copy decides whether the text is blank while the text itself keeps its leading
    // spaces for measuring and drawing.
    CString trimmed = *texts[i];
    trimmed.TrimLeft();
    if (trimmed.IsEmpty()) continue;
    // The widths have not been written yet, so on -1 the caller's values are unchanged.
    if (only >= 0) return -1;  // two or more
    only = i;
  }
  if (only < 0) return -1;
  for (int i = 0; i < 3; ++i) *widths[i] = i == only ? nW : 0;
  return TextHeight(pDC, *texts[only], nW, aligns[only]);
}

// Tries left and centre widths in steps of kWidthStep and gives the right column the rest. With nW
// = 900, m is 100 and l runs from 100 to 350; if each text is 200 pixels wide, one line is enough
// and the widths nearest to 300 win: 295, 295 and 310. The font must already be selected into pDC,
// as Draw does.
int CKTPrintPageHeaderFooter::Calc3ColSizes(CDC* pDC, int nW, int& rnW1, int& rnW2, int& rnW3) {
  const int single = CalcSingleColSize(pDC, nW, rnW1, rnW2, rnW3);
  if (single >= 0) return single;
  // These widths stand if the area is empty or the search finds no split.
  rnW1 = rnW2 = rnW3 = 1;
  if (nW <= 0 || IsEmpty()) return 0;
  const int left = std::max(1, static_cast<int>(pDC->GetTextExtent(m_strLeft).cx));
  const int centre = std::max(1, static_cast<int>(pDC->GetTextExtent(m_strCenter).cx));
  const int right = std::max(1, static_cast<int>(pDC->GetTextExtent(m_strRight).cx));
  const int m = nW / 9, third = nW / 3;
  // A column is never narrower than one pixel (a narrow area has m = 0).
  const int least = std::max(m, 1);
  int bestLines = INT_MAX, bestDistance = INT_MAX;
  for (int l = least; l <= nW / 2 - m; l += kWidthStep) {
    for (int c = least; c <= nW - m - l; c += kWidthStep) {
      const int r = nW - l - c;
      // With nW = 2, l and c are both 1 and r is 0; stopping here keeps LinesFor from dividing by
      // zero.
      if (r < 1) break;
      const int rightLines = LinesFor(right, r);
      if (rightLines > bestLines) break;  // a wider centre only narrows the right
      const int centreLines = LinesFor(centre, c);
      // Unlike the test above this one goes on, because a wider centre may need fewer lines.
      if (centreLines > bestLines) continue;
      const int lines = std::max({LinesFor(left, l), centreLines, rightLines});
      const int distance = std::abs(third - l) + std::abs(third - c) + std::abs(third - r);
      // Fewer lines win first; on a tie the split closest to equal thirds wins, and the earlier
      // one is kept if the distances match too.
      if (lines < bestLines || (lines == bestLines && distance < bestDistance)) {
        bestLines = lines;
        bestDistance = distance;
        rnW1 = l;
        rnW2 = c;
        rnW3 = r;
      }
    }
  }
  // The search worked with estimates, so the height is measured again with real word breaks at the
  // chosen widths.
  return std::max({TextHeight(pDC, m_strLeft, rnW1, DT_LEFT), TextHeight(pDC, m_strCenter, rnW2, DT_CENTER),
                   TextHeight(pDC, m_strRight, rnW3, DT_RIGHT)});
}

// ---- drawing ----

int CKTPrintPageHeaderFooter::Draw(CDC* pDC, CRect& rcRect, BOOL bCalculateOnly) {
  if (!pDC || !pDC->GetSafeHdc()) return 0;
  CFont font;
  font.CreateFontIndirect(&m_lfFont);
  // Declared after font and so destroyed before it, which ends the wrapper's use of the font
  // before the font object goes.
  CKTFontDC fontDC(pDC, &font, m_clrColor);
  int w1 = 0, w2 = 0, w3 = 0;
  const int height = Calc3ColSizes(pDC, rcRect.Width(), w1, w2, w3);
  // Empty texts take no gap, so the area collapses to nothing. A height of 20 gives an extent of
  // 23, while the return value stays 20.
  const int extent = height ? height + kGap : 0;
  if (m_bHeader)
    rcRect.bottom = rcRect.top + extent;
  else
    rcRect.top = rcRect.bottom - extent;
  if (!bCalculateOnly) {
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect left(rcRect.left, rcRect.top, rcRect.left + w1, rcRect.bottom);
    pDC->DrawText(m_strLeft, &left, kTextFlags);
    CRect centre(left.right, rcRect.top, left.right + w2, rcRect.bottom);
    pDC->DrawText(m_strCenter, &centre, kTextFlags | DT_CENTER);
    // Placed from the right edge rather than from the centre column, so the text stays flush right
    // even if the widths do not add up to the area.
    CRect right(rcRect.right - w3, rcRect.top, rcRect.right, rcRect.bottom);
    pDC->DrawText(m_strRight, &right, kTextFlags | DT_RIGHT);
    pDC->SetBkMode(oldMode);
  }
  return height;
}
