// DrawString of the GDI device context. On one DC the text goes out as it
// is. In print preview the output DC draws what the attribute DC (the
// printer) measured: each character takes the advance it has on the
// attribute DC, centred in it by its width on the output DC, and the
// printer font's break characters are not drawn but leave the gap the
// attribute DC measured for the run up to them.
#include <vector>

#include "toolkit/markup/markup_device_context.h"

void CKTMarkupDeviceContext::DrawString(const MARKUP_TEXT_RUN& run) {
  if (!m_hOutputDC || !run.lpszText || run.nLength <= 0) return;
  if (m_hOutputDC == m_hAttributeDC) {
    ::ExtTextOutW(m_hOutputDC, run.rc.left, run.rc.top, 0, &run.rc, run.lpszText, run.nLength, nullptr);
    return;
  }
  DrawPreviewString(run);
}

namespace {

// A character's width on a DC, the font's average width when it cannot be
// read.
int CharWidth(HDC hDC, WCHAR c, const TEXTMETRICW& tm) {
  INT nWidth = 0;
  if (!::GetCharWidth32W(hDC, c, c, &nWidth)) nWidth = tm.tmAveCharWidth;
  return nWidth;
}

}  // namespace

void CKTMarkupDeviceContext::DrawPreviewString(const MARKUP_TEXT_RUN& run) {
  // 1. Both fonts' metrics and the start.
  TEXTMETRICW tmAttribute, tmOutput;
  ::GetTextMetricsW(m_hAttributeDC, &tmAttribute);
  ::GetTextMetricsW(m_hOutputDC, &tmOutput);
  const UINT nAlign = ::GetTextAlign(m_hAttributeDC);
  POINT ptStart = {run.rc.left, run.rc.top};
  if (nAlign & TA_UPDATECP) ::GetCurrentPositionEx(m_hOutputDC, &ptStart);

  // 2.-3. The characters to draw and their advances.
  std::vector<WCHAR> text;
  std::vector<INT> advances;
  text.reserve(run.nLength);
  advances.reserve(run.nLength);
  int nStartCorrection = 0;
  int nPosition = 0;     // where the next character starts, from the start
  int nRunStart = 0;     // the first character after the last break
  int nRunPosition = 0;  // where that run starts
  for (int i = 0; i < run.nLength; ++i) {
    const WCHAR c = run.lpszText[i];
    if (c == tmAttribute.tmBreakChar) {
      SIZE size = {0, 0};
      ::GetTextExtentPoint32W(m_hAttributeDC, run.lpszText + nRunStart, i - nRunStart + 1, &size);
      const int nAfter = nRunPosition + size.cx - tmAttribute.tmOverhang;
      if (advances.empty())
        nStartCorrection += nAfter - nPosition;
      else
        advances.back() += nAfter - nPosition;
      nPosition = nRunPosition = nAfter;
      nRunStart = i + 1;
      continue;
    }
    const int nAdvance = CharWidth(m_hAttributeDC, c, tmAttribute) - tmAttribute.tmOverhang;
    text.push_back(c);
    advances.push_back(nAdvance);
    nPosition += nAdvance;
    if (advances.size() > 1) {
      const int nOutputWidth = CharWidth(m_hOutputDC, c, tmOutput) - tmOutput.tmOverhang;
      const int nHalf = (nAdvance - nOutputWidth) / 2;
      advances.back() -= nHalf;
      advances[advances.size() - 2] += nHalf;
    }
  }

  // 4. The start correction by the horizontal alignment.
  if ((nAlign & TA_CENTER) == TA_CENTER)
    ptStart.x += nStartCorrection / 2;
  else if (!(nAlign & TA_RIGHT))
    ptStart.x += nStartCorrection;
  if (nAlign & TA_UPDATECP) ::MoveToEx(m_hOutputDC, ptStart.x, ptStart.y, nullptr);
  if (text.empty()) return;
  ::ExtTextOutW(m_hOutputDC, ptStart.x, ptStart.y, 0, &run.rc, text.data(), (UINT)text.size(), advances.data());
}
