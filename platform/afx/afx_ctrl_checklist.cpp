// CCheckListBox: check states kept beside each item's own data. The item
// data the program sees stays its own: LB_GETITEMDATA and LB_SETITEMDATA
// are answered from the record the list box really holds.
#include <set>

#include "platform/afx/afx_ctrl_std.h"

// To read or store an item's real value the methods call DefWindowProc, because LB_GETITEMDATA
// sent to the window would be caught by this map and answered with the program's data. A record is
// made on the first write (SetCheck, Enable or LB_SETITEMDATA) and lives until DeleteItem or the
// destructor frees it.
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_MESSAGE(LB_GETITEMDATA, OnLBGetItemData)
  ON_MESSAGE(LB_SETITEMDATA, OnLBSetItemData)
END_MESSAGE_MAP()

namespace {

struct CheckData {
  // The defaults equal what GetCheck and IsEnabled report for an item without a record, so making
  // one changes nothing visible. DrawItem shows 1 as checked and 2 as the third state.
  int nCheck = 0;
  BOOL bEnabled = TRUE;
  DWORD_PTR dwUserData = 0;
};

using RecordSet = std::set<CheckData*>;

}  // namespace

// The records this box made; anything else in an item's data is the
// program's own value (items added before the box was attached).
static RecordSet& RecordsOf(void*& pRecords) {
  if (!pRecords) pRecords = new RecordSet;
  return *static_cast<RecordSet*>(pRecords);
}

namespace {

}  // namespace

CCheckListBox::~CCheckListBox() {
  // The window goes first, while DeleteItem and the set still exist to serve the deletions this
  // can cause; the loop then frees the records that were not released that way.
  DestroyWindow();
  if (m_pRecords) {
    for (CheckData* p : *static_cast<RecordSet*>(m_pRecords)) delete p;
    delete static_cast<RecordSet*>(m_pRecords);
  }
}

static CheckData* OursIn(RecordSet& records, LRESULT raw) {
  // The value is looked up as a pointer but not followed, since it may be a plain number of the
  // program's: 42 is not in the set and gives null.
  if (raw == LB_ERR || raw == 0) return nullptr;
  auto* p = reinterpret_cast<CheckData*>(raw);
  return records.count(p) ? p : nullptr;
}

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The box draws its items itself and needs their texts.
  if (!(dwStyle & LBS_OWNERDRAWVARIABLE)) dwStyle |= LBS_OWNERDRAWFIXED;
  dwStyle |= LBS_HASSTRINGS;
  return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

void CCheckListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  // Items must be tall enough for the box.
  if (m_hWnd && (GetStyle() & LBS_OWNERDRAWFIXED)) {
    // An item height of 13 is raised to 13 + 2 = 15. Items of variable height get the same minimum
    // in MeasureItem.
    int cy = GetItemHeight(0);
    if (cy != LB_ERR && cy < CheckBoxSize() + 2) SetItemHeight(0, CheckBoxSize() + 2);
  }
}

int CCheckListBox::CheckBoxSize() const { return 13; }

void CCheckListBox::SetCheckStyle(UINT nStyle) { m_nStyle = nStyle; }

int CCheckListBox::GetCheck(int nIndex) const {
  LRESULT raw = const_cast<CCheckListBox*>(this)->DefWindowProc(LB_GETITEMDATA, nIndex, 0);
  CheckData* p = OursIn(RecordsOf(const_cast<CCheckListBox*>(this)->m_pRecords), raw);
  return p ? p->nCheck : 0;
}

BOOL CCheckListBox::IsEnabled(int nIndex) const {
  LRESULT raw = const_cast<CCheckListBox*>(this)->DefWindowProc(LB_GETITEMDATA, nIndex, 0);
  CheckData* p = OursIn(RecordsOf(const_cast<CCheckListBox*>(this)->m_pRecords), raw);
  return p ? p->bEnabled : TRUE;
}

// The item's record, made (keeping the program's data) when missing.
static CheckData* RecordOf(CCheckListBox* pBox, void*& pRecords, int nIndex) {
  LRESULT raw = pBox->DefWindowProc(LB_GETITEMDATA, nIndex, 0);
  if (raw == LB_ERR) return nullptr;
  RecordSet& records = RecordsOf(pRecords);
  if (CheckData* p = OursIn(records, raw)) return p;
  auto* p = new CheckData;
  p->dwUserData = (DWORD_PTR)raw;
  records.insert(p);
  // This must go past the message map: OnLBSetItemData would call RecordOf again before the
  // pointer is stored, and so on without end.
  pBox->DefWindowProc(LB_SETITEMDATA, nIndex, reinterpret_cast<LPARAM>(p));
  return p;
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
  if (CheckData* p = RecordOf(this, m_pRecords, nIndex)) {
    p->nCheck = nCheck;
    RECT rc;
    if (GetItemRect(nIndex, &rc) != LB_ERR) InvalidateRect(&rc, FALSE);
  }
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
  if (CheckData* p = RecordOf(this, m_pRecords, nIndex)) {
    p->bEnabled = bEnabled;
    RECT rc;
    if (GetItemRect(nIndex, &rc) != LB_ERR) InvalidateRect(&rc, FALSE);
  }
}

LRESULT CCheckListBox::OnLBGetItemData(WPARAM wParam, LPARAM) {
  // If an item holding 42 gets checked, the list box stores the record's address from then on, and
  // the answer here is still 42. Without a record the stored value is returned as it is.
  LRESULT raw = DefWindowProc(LB_GETITEMDATA, wParam, 0);
  if (CheckData* p = OursIn(RecordsOf(m_pRecords), raw)) return (LRESULT)p->dwUserData;
  return raw;
}

LRESULT CCheckListBox::OnLBSetItemData(WPARAM wParam, LPARAM lParam) {
  CheckData* p = RecordOf(this, m_pRecords, (int)wParam);
  if (!p) return LB_ERR;
  p->dwUserData = (DWORD_PTR)lParam;
  return LB_OKAY;
}

// Unused: items get their record when first checked or given data.
LRESULT CCheckListBox::OnLBAddString(WPARAM wParam, LPARAM lParam) { return DefWindowProc(LB_ADDSTRING, wParam, lParam); }
LRESULT CCheckListBox::OnLBInsertString(WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(LB_INSERTSTRING, wParam, lParam);
}

void CCheckListBox::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) {
  CheckData* p = OursIn(RecordsOf(m_pRecords), (LRESULT)lpDeleteItemStruct->itemData);
  if (p) {
    // The program's value is put back before the record is freed, so the base class is handed that
    // value and not a dead pointer.
    lpDeleteItemStruct->itemData = p->dwUserData;
    RecordsOf(m_pRecords).erase(p);
    delete p;
  }
  CListBox::DeleteItem(lpDeleteItemStruct);
}

BOOL CCheckListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return CListBox::OnChildNotify(message, wParam, lParam, pResult);
}

CRect CCheckListBox::OnGetCheckPosition(CRect rectItem, CRect rectCheckBox) {
  (void)rectItem;
  return rectCheckBox;
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if ((int)lpMeasureItemStruct->itemHeight < CheckBoxSize() + 2) lpMeasureItemStruct->itemHeight = CheckBoxSize() + 2;
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  HDC hDC = lpDrawItemStruct->hDC;
  RECT rcItem = lpDrawItemStruct->rcItem;
  int nIndex = (int)lpDrawItemStruct->itemID;
  int cx = CheckBoxSize();
  // The box sits at the left, outside the selection highlight.
  CRect rectCheck(rcItem.left + 1, rcItem.top + (rcItem.bottom - rcItem.top - cx) / 2, rcItem.left + 1 + cx,
                  rcItem.top + (rcItem.bottom - rcItem.top - cx) / 2 + cx);
  // For an item 16 high with its top at 0, the box starts at (16 - 13) / 2 = 1 and ends at 14. The
  // returned rectangle also moves the text, which starts 2 pixels to its right.
  rectCheck = OnGetCheckPosition(CRect(rcItem), rectCheck);
  RECT rcText = rcItem;
  rcText.left = rectCheck.right + 2;

  // itemID is -1 when the list is empty and just the focus is to be shown; no item is read then.
  if (nIndex >= 0 && (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    RECT rcBox = {rcItem.left, rcItem.top, rcText.left, rcItem.bottom};
    ::FillRect(hDC, &rcBox, ::GetSysColorBrush(COLOR_WINDOW));
    int nCheck = GetCheck(nIndex);
    UINT state = DFCS_BUTTONCHECK;
    if (nCheck == 1) state |= DFCS_CHECKED;
    // Assigned, not added, because the third state is a different kind of button and not a flag on
    // the check box.
    if (nCheck == 2) state = DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (!IsEnabled(nIndex) || !IsWindowEnabled()) state |= DFCS_INACTIVE;
    RECT rc = rectCheck;
    ::DrawFrameControl(hDC, &rc, DFC_BUTTON, state);

    BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    COLORREF crBk = ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF crText = ::GetSysColor(!IsEnabled(nIndex)  ? COLOR_GRAYTEXT
                                    : bSelected         ? COLOR_HIGHLIGHTTEXT
                                                        : COLOR_WINDOWTEXT);
    COLORREF crOldBk = ::SetBkColor(hDC, crBk);
    COLORREF crOldText = ::SetTextColor(hDC, crText);
    CString text;
    if (GetStyle() & LBS_HASSTRINGS) GetText(nIndex, text);
    ::ExtTextOutA(hDC, rcText.left + 1, rcText.top, ETO_OPAQUE, &rcText, text, (UINT)text.GetLength(), nullptr);
    ::SetBkColor(hDC, crOldBk);
    ::SetTextColor(hDC, crOldText);
  }
  if (lpDrawItemStruct->itemAction & ODA_FOCUS || (lpDrawItemStruct->itemState & ODS_FOCUS)) {
    if (lpDrawItemStruct->itemState & ODS_FOCUS) ::DrawFocusRect(hDC, &rcText);
  }
}

void CCheckListBox::SetSelectionCheck(int nIndex) {
  if (!IsEnabled(nIndex)) return;
  if (m_nStyle != BS_AUTOCHECKBOX && m_nStyle != BS_AUTO3STATE) {
    // Plain check boxes only tell the parent; the program decides.
  } else {
    int nModulo = (m_nStyle == BS_AUTO3STATE) ? 3 : 2;
    // The clicked item's next state serves for all selected items: if it is 0 and another is 1,
    // both end at 1. With BS_AUTO3STATE the states run 0, 1, 2 and back, as (2 + 1) % 3 = 0.
    int nCheck = (GetCheck(nIndex) + 1) % nModulo;
    // In a multiple-selection box a click on a selected item checks all
    // selected items alike.
    if ((GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) && GetSel(nIndex) > 0) {
      int nCount = GetCount();
      for (int i = 0; i < nCount; ++i)
        if (GetSel(i) > 0 && IsEnabled(i)) SetCheck(i, nCheck);
    } else {
      SetCheck(nIndex, nCheck);
    }
  }
  // Sent after the states are stored, so a handler that calls GetCheck sees the new ones, and sent
  // once however many items changed.
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckListBox::OnLButtonDown(UINT nFlags, CPoint point) {
  // Focus is taken here because a click on the box returns before the base class could do it.
  SetFocus();
  BOOL bOutside = TRUE;
  UINT nIndex = ItemFromPoint(point, bOutside);
  if (!bOutside) {
    RECT rcItem;
    // The zone is 1 + 13 + 2 = 16 pixels wide: with rcItem.left 0, x up to 15 counts as the box.
    if (GetItemRect((int)nIndex, &rcItem) != LB_ERR && point.x < rcItem.left + 1 + CheckBoxSize() + 2) {
      // A click on the box checks without changing the selection.
      SetSelectionCheck((int)nIndex);
      return;
    }
  }
  CListBox::OnLButtonDown(nFlags, point);
}

// Windows sends a double click in place of the second button-down, so without this handler every
// second click of a quick series on a box would be lost.
void CCheckListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
  BOOL bOutside = TRUE;
  UINT nIndex = ItemFromPoint(point, bOutside);
  RECT rcItem;
  if (!bOutside && GetItemRect((int)nIndex, &rcItem) != LB_ERR &&
      point.x < rcItem.left + 1 + CheckBoxSize() + 2) {
    SetSelectionCheck((int)nIndex);  // the second click of a double click on the box
    return;
  }
  CListBox::OnLButtonDblClk(nFlags, point);
}

void CCheckListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_SPACE) {
    int nIndex = GetCaretIndex();
    if (nIndex != LB_ERR && nIndex >= 0) {
      SetSelectionCheck(nIndex);
      return;
    }
  }
  CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}
