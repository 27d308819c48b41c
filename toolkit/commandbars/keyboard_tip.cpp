/*
 * Works out the key letters of a set of tips and shows each in a small popup window.
 * KTLabelKeyboardTips gives a tip its first character, then adds a second one where several tips
 * begin alike. KTKeyboardTipSize and KTKeyboardTipOrigin turn a text extent and an anchor point
 * into a window's size and place. Labelling has to come before CreateTip, which hands over the
 * tip's text as the window text; a later change of m_strTip does not reach the window by itself.
 */
#include "toolkit/commandbars/keyboard_tip.h"

#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The smallest tip, and what a tip adds around its text.
constexpr int kMinWidth = 16;
constexpr int kMinHeight = 15;
constexpr int kPadWidth = 6;
constexpr int kPadHeight = 2;
// What the used-letters string starts with: neither can be a tip's second
// character.
constexpr char kNeverSecond[] = "& ";

BOOL IsLead(char ch) { return ::IsDBCSLeadByte(static_cast<BYTE>(ch)); }

// IsLead asks about the system ANSI code page, this about the OEM one, so a caption can pass one
// test and fail the other. If the code page cannot be queried the answer is FALSE and single bytes
// are assumed.
BOOL OemIsMultiByte() {
  CPINFO info{};
  return ::GetCPInfo(CP_OEMCP, &info) && info.MaxCharSize > 1;
}

// The tip's first character from its caption: after the mnemonic, else the
// first; a lead byte brings its trail byte when the OEM code page is a
// multi-byte one.
CString FirstCharacter(const CString& strCaption) {
  const int nMnemonic = GetMnemonicIndex(strCaption);
  const int nAt = nMnemonic >= 0 ? nMnemonic + 1 : 0;
  // Catches an empty caption as well as a mnemonic mark at the very end. For "E&XIT" the mark is
  // at 1, nAt becomes 2 and the result is "X".
  if (nAt >= strCaption.GetLength()) return CString();
  CString strText(strCaption[nAt]);
  // A lead byte with its trail byte makes a text of length 2, which the labelling below takes as
  // complete and does not extend.
  if (nAt + 1 < strCaption.GetLength() && IsLead(strCaption[nAt]) && OemIsMultiByte())
    strText += strCaption[nAt + 1];
  return strText;
}

// A second character for a tip whose text is one character: a letter after
// a space, else another letter of the caption (past a leading "&" and past
// the first letter when that is the tip's), not yet used; 0 when none.
char SecondCharacter(const CKTCommandBarKeyboardTip* pTip, const CString& strUsed) {
  const CString& strCaption = pTip->m_strCaption;
  const int nLength = strCaption.GetLength();
  // "SAVE AS" yields the A after the space, so the tip reads "SA". If "SAVE ALL" comes next, A is
  // used; the second loop then starts past the S, rejects A and returns V for "SV".
  for (int i = 0; i + 1 < nLength; ++i) {
    // Both bytes of a double-byte character are stepped over, so that a trail byte is not mistaken
    // for a space or a letter.
    if (IsLead(strCaption[i])) {
      ++i;
      continue;
    }
    if (strCaption[i] != ' ') continue;
    const char ch = strCaption[i + 1];
    if (!IsLead(ch) && strUsed.Find(ch) < 0) return ch;
  }
  int nStart = 0;
  if (nStart < nLength && strCaption[nStart] == '&') ++nStart;
  if (nStart < nLength && strCaption[nStart] == pTip->m_strTip[0]) ++nStart;
  for (int i = nStart; i < nLength; ++i) {
    if (IsLead(strCaption[i])) {
      ++i;
      continue;
    }
    if (strUsed.Find(strCaption[i]) < 0) return strCaption[i];
  }
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTCommandBarKeyboardTip, CWnd)
  ON_WM_PAINT()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CKTCommandBarKeyboardTip::CKTCommandBarKeyboardTip(CKTCommandBars* pCommandBars, CCmdTarget* pOwner,
                                                   LPCTSTR lpszCaption, CPoint pt, DWORD dwAlign, BOOL bEnabled)
    : m_strCaption(lpszCaption ? lpszCaption : ""),
      m_pOwner(pOwner),
      m_pt(pt),
      m_bEnabled(bEnabled),
      m_pCommandBars(pCommandBars),
      m_dwAlign(dwAlign) {}

BOOL CKTCommandBarKeyboardTip::CreateTip(CWnd* pParent, const CRect& rc, BOOL bTranslucent) {
  LPCTSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS, nullptr, nullptr, nullptr);
  const DWORD dwExStyle = WS_EX_TOOLWINDOW | (bTranslucent ? WS_EX_LAYERED : 0);
  if (!CreateEx(dwExStyle, lpszClass, m_strTip, WS_POPUP, rc.left, rc.top, rc.Width(), rc.Height(),
                pParent ? pParent->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  // Must precede the drawing below, which depends on the window's enabled state.
  if (!m_bEnabled) EnableWindow(FALSE);
  SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  CKTPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : CKTPaintManager::GetCurrent();
  pPaintManager->DrawKeyboardTip(nullptr, this, TRUE);
  // A layered window stays invisible until its attributes are set. An alpha of 150 out of 255 is
  // about 59 percent opacity.
  if (bTranslucent) ::SetLayeredWindowAttributes(m_hWnd, 0, kDisabledAlpha, LWA_ALPHA);
  return TRUE;
}

void CKTCommandBarKeyboardTip::OnPaint() {
  CPaintDC dc(this);
  CKTPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : CKTPaintManager::GetCurrent();
  pPaintManager->DrawKeyboardTip(&dc, this, FALSE);
}

LRESULT CKTCommandBarKeyboardTip::OnNcHitTest(CPoint) { return HTTRANSPARENT; }

// ---- Labels and places

void KTLabelKeyboardTips(CTypedPtrArray<CPtrArray, CKTCommandBarKeyboardTip*>& arrTips) {
  // Runs backwards because RemoveAt shifts the later elements down; the indices still to be
  // visited keep their tips.
  for (INT_PTR i = arrTips.GetSize() - 1; i >= 0; --i) {
    CKTCommandBarKeyboardTip* pTip = arrTips[i];
    // Whether a text is explicit is judged by its presence alone, so a set of tips should be
    // labelled once: a second run would take the generated letters for explicit ones.
    pTip->m_bExplicit = !pTip->m_strTip.IsEmpty();
    if (!pTip->m_bExplicit && pTip->m_strCaption.IsEmpty()) {
      if (pTip->GetSafeHwnd()) pTip->DestroyWindow();
      delete pTip;
      arrTips.RemoveAt(i);
      continue;
    }
    // Upper-cased before the first letter is taken, so that "file" and "Find" fall into the same
    // group.
    pTip->m_strCaption.MakeUpper();
    if (pTip->m_bExplicit) continue;
    pTip->m_strTip = !pTip->m_strPrefix.IsEmpty() ? pTip->m_strPrefix : FirstCharacter(pTip->m_strCaption);
  }

  const INT_PTR nCount = arrTips.GetSize();
  for (INT_PTR i = 0; i < nCount; ++i) {
    if (arrTips[i]->m_strTip.IsEmpty()) continue;
    const char chFirst = arrTips[i]->m_strTip[0];
    CArray<CKTCommandBarKeyboardTip*, CKTCommandBarKeyboardTip*> arrGroup;
    arrGroup.Add(arrTips[i]);
    CString strUsed(kNeverSecond);
    for (INT_PTR j = i + 1; j < nCount; ++j) {
      CKTCommandBarKeyboardTip* pTip = arrTips[j];
      if (pTip->m_strTip.IsEmpty() || pTip->m_strTip[0] != chFirst) continue;
      arrGroup.Add(pTip);
      if (pTip->m_strTip.GetLength() == 2) strUsed += pTip->m_strTip[1];
    }
    if (arrGroup.GetSize() < 2) continue;
    int nCounter = 1;
    for (INT_PTR g = 0; g < arrGroup.GetSize(); ++g) {
      CKTCommandBarKeyboardTip* pTip = arrGroup[g];
      // Length alone decides who is extended. Once a group is done it has no one-character text
      // left, so meeting the same first letter again at a later i changes nothing.
      if (pTip->m_strTip.GetLength() != 1) continue;
      const char ch = SecondCharacter(pTip, strUsed);
      if (ch) {
        strUsed += ch;
        pTip->m_strTip += ch;
      } else {
        CString strNumber;
        // Reached when the caption offers no unused letter: two tips with the caption "S" become
        // "S1" and "S2".
        strNumber.Format("%i", nCounter++);
        pTip->m_strTip += strNumber[0];
      }
    }
  }
}

// A text of 20 by 13 gives 26 by 15, while one of 7 by 10 is raised to the minimum of 16 by 15.
CSize KTKeyboardTipSize(CSize szText) {
  return CSize(std::max(kMinWidth, static_cast<int>(szText.cx) + kPadWidth),
               std::max(kMinHeight, static_cast<int>(szText.cy) + kPadHeight));
}

// A 16 by 15 tip at (100, 50), centred horizontally and with its bottom edge at the point, gets dx
// 8 and dy 15 and so starts at (92, 35). Right-to-left layout acts like the right-edge bit, and
// centring wins over both.
CPoint KTKeyboardTipOrigin(CPoint pt, CSize size, DWORD dwAlign, BOOL bRightToLeft) {
  int dy = 0;
  if (dwAlign & KT_TIP_CENTRED_VERTICALLY)
    dy = size.cy / 2;
  else if (dwAlign & KT_TIP_BOTTOM_EDGE_AT_POINT)
    dy = size.cy;
  int dx = 0;
  if (dwAlign & KT_TIP_CENTRED_HORIZONTALLY)
    dx = size.cx / 2;
  else if ((dwAlign & KT_TIP_RIGHT_EDGE_AT_POINT) || bRightToLeft)
    dx = size.cx;
  return CPoint(pt.x - dx, pt.y - dy);
}
