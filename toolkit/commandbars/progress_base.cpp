// The range and position of a progress bar.
#include "toolkit/commandbars/progress_base.h"

void CKTProgressBase::SetRange(int nLower, int nUpper) {
  if (nLower == m_nLower && nUpper == m_nUpper) return;
  m_nLower = nLower;
  m_nUpper = nUpper;
  RedrawProgress();
}

void CKTProgressBase::SetPos(int nPos) {
  if (nPos < m_nLower) nPos = m_nLower;
  if (nPos > m_nUpper) nPos = m_nUpper;
  // Compared after clamping: in a range of 0 to 100, positions 130 and then 150 both become 100,
  // so the second redraws nothing.
  if (nPos == m_nPos) return;
  m_nPos = nPos;
  RedrawProgress();
}
