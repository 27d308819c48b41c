// The dock state: its records, screen scaling, and its profile and exchange
// forms.
#include <algorithm>

#include "platform/kernel/mathapi.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/monitor_helper.h"

namespace {

// Keeps one record per toolbar of where it was docked or floating and how wide it was, and moves
// the records to and from two stores, the application profile and a property exchange. LoadProfile
// empties the state, notes the screen size of the saved data, then bounds and scales each record.
// DoPropExchange uses the same calls for reading and writing, the exchange object giving the
// direction, and bounds records without scaling them. The saved screen size has to be set before a
// point or rectangle is scaled. The records are heap objects owned by the array.
constexpr int kNoMRUWidth = CKTDockState::kNoMRUWidth;
// From this version the exchange form carries the dialog-bar sizes.
constexpr int kVersionDialogBars = 7;

CString SectionName(LPCTSTR lpszProfileName, LPCTSTR lpszSuffix, int nIndex = -1) {
  CString strName;
  // The default index of -1 means no number: "Main" with "Summary" gives "Main-Summary", while
  // "Main" with "Bar" and 0 gives "Main-Bar0".
  if (nIndex < 0)
    strName.Format("%s-%s", lpszProfileName, lpszSuffix);
  else
    strName.Format("%s-%s%d", lpszProfileName, lpszSuffix, nIndex);
  return strName;
}

// A record as read, its positions and lengths brought into the range the
// bars are laid out in.
void BoundStoredInfo(CKTDockState::BarInfo& info) {
  info.ptPos = CPoint(KTBoundStoredCoord(info.ptPos.x), KTBoundStoredCoord(info.ptPos.y));
  CRect& rc = info.rcMRUDockPos;
  // The edges are bounded one by one, so a rectangle that reaches out of range may change its
  // size.
  rc = CRect(KTBoundStoredCoord(rc.left), KTBoundStoredCoord(rc.top), KTBoundStoredCoord(rc.right),
             KTBoundStoredCoord(rc.bottom));
  info.ptMRUFloatPos = CPoint(KTBoundStoredCoord(info.ptMRUFloatPos.x), KTBoundStoredCoord(info.ptMRUFloatPos.y));
  info.nMRUWidth = KTBoundStoredLength(info.nMRUWidth);
  for (CSize* size : {&info.szDockingClient, &info.szFloatingClient})
    *size = CSize(KTBoundStoredLength(size->cx), KTBoundStoredLength(size->cy));
}

int ReadInt(CWinApp* pApp, LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  // The profile call returns an unsigned value; the cast brings back negative entries, so
  // 0xFFFFFFFF reads as -1.
  return static_cast<int>(pApp->GetProfileInt(lpszSection, lpszEntry, nDefault));
}

}  // namespace

CKTDockState::CKTDockState()
    : m_szScreen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)), m_szSavedScreen(0, 0) {}

void CKTDockState::Clear() {
  // The array holds bare pointers, so the records are deleted before the list is emptied. Pointers
  // obtained from Add are invalid afterwards.
  for (INT_PTR i = 0; i < m_arrInfos.GetSize(); ++i) delete m_arrInfos[i];
  m_arrInfos.RemoveAll();
}

CKTDockState::BarInfo* CKTDockState::Add() {
  // Allocated singly, so a record keeps its address when the array grows. The state still owns it
  // and the caller must not delete it.
  BarInfo* pInfo = new BarInfo;
  m_arrInfos.Add(pInfo);
  return pInfo;
}

void CKTDockState::SetSavedScreenSize(CSize size) {
  m_szSavedScreen = size;
  // Both saved sizes are divisors in the scaling, so a zero, as read from a profile without a
  // summary, turns scaling off. Equal screens need none.
  m_bScaling = size.cx != 0 && size.cy != 0 && size != m_szScreen;
}

void CKTDockState::ScalePoint(CPoint& pt) const {
  if (m_bScaling) {
    // MulDiv forms the product in 64 bits and rounds. From a saved 800 x 600 to a screen of 1600 x
    // 1200, (100, 50) becomes (200, 100).
    pt.x = ::MulDiv(pt.x, m_szScreen.cx, m_szSavedScreen.cx);
    pt.y = ::MulDiv(pt.y, m_szScreen.cy, m_szSavedScreen.cy);
  }
  CKTMonitorHelper monitors;
  const CRect rcWork = monitors.GetWorkArea(static_cast<POINT>(pt));
  // Done with or without scaling: room for one icon is left before the right and bottom edges.
  // With a right edge at 1920 and icons 32 wide, x is at most 1888.
  pt.x = std::min(pt.x, rcWork.right - ::GetSystemMetrics(SM_CXICON));
  pt.y = std::min(pt.y, rcWork.bottom - ::GetSystemMetrics(SM_CYICON));
}

void CKTDockState::ScaleRect(CRect& rc) const {
  if (m_bScaling) {
    // Only the top left corner is scaled and the rectangle moved there, so a bar keeps its size in
    // pixels. At double the screen size, (100, 50, 300, 80) becomes (200, 100, 400, 130).
    CPoint pt(::MulDiv(rc.left, m_szScreen.cx, m_szSavedScreen.cx), ::MulDiv(rc.top, m_szScreen.cy, m_szSavedScreen.cy));
    rc.OffsetRect(pt - rc.TopLeft());
  }
  CKTMonitorHelper monitors;
  const CRect rcWork = monitors.GetWorkArea(static_cast<const RECT*>(&rc));
  if (rc.left > rcWork.right) rc.OffsetRect(rcWork.right - rc.left, 0);
  if (rc.top > rcWork.bottom) rc.OffsetRect(0, rcWork.bottom - rc.top);
}

void CKTDockState::SaveProfile(LPCTSTR lpszProfileName) const {
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return;
  for (int i = 0; i < GetCount(); ++i) {
    const BarInfo& info = *m_arrInfos[i];
    const CString strSection = SectionName(lpszProfileName, "Bar", i);
    // A null entry name deletes the whole section. This has to come first, because default values
    // are not written below: an old Visible=0 would otherwise survive for a bar that is now shown.
    pApp->WriteProfileString(strSection, nullptr, nullptr);
    pApp->WriteProfileInt(strSection, "BarID", static_cast<int>(info.nBarID));
    // Values left out here must equal the defaults LoadProfile passes when it reads them: visible,
    // not floating, -1 for each position and kNoMRUWidth.
    if (!info.bVisible) pApp->WriteProfileInt(strSection, "Visible", 0);
    if (info.bFloating) pApp->WriteProfileInt(strSection, "Floating", info.bFloating);
    if (info.ptPos.x != -1) pApp->WriteProfileInt(strSection, "XPos", info.ptPos.x);
    if (info.ptPos.y != -1) pApp->WriteProfileInt(strSection, "YPos", info.ptPos.y);
    if (info.nMRUWidth != kNoMRUWidth) pApp->WriteProfileInt(strSection, "MRUWidth", info.nMRUWidth);
    pApp->WriteProfileInt(strSection, "MRUDockID", info.nMRUDockID);
    pApp->WriteProfileInt(strSection, "MRUDockLeftPos", info.rcMRUDockPos.left);
    pApp->WriteProfileInt(strSection, "MRUDockTopPos", info.rcMRUDockPos.top);
    pApp->WriteProfileInt(strSection, "MRUDockRightPos", info.rcMRUDockPos.right);
    pApp->WriteProfileInt(strSection, "MRUDockBottomPos", info.rcMRUDockPos.bottom);
    pApp->WriteProfileInt(strSection, "MRUFloatXPos", info.ptMRUFloatPos.x);
    pApp->WriteProfileInt(strSection, "MRUFloatYPos", info.ptMRUFloatPos.y);
    pApp->WriteProfileInt(strSection, "DialogBar", info.bDialogBar);
    if (info.bDialogBar) {
      pApp->WriteProfileInt(strSection, "DialogBarDockingClientCx", info.szDockingClient.cx);
      pApp->WriteProfileInt(strSection, "DialogBarDockingClientCy", info.szDockingClient.cy);
      pApp->WriteProfileInt(strSection, "DialogBarFloatingClientCx", info.szFloatingClient.cx);
      pApp->WriteProfileInt(strSection, "DialogBarFloatingClientCy", info.szFloatingClient.cy);
    }
  }
  const CString strSummary = SectionName(lpszProfileName, "Summary");
  // The count limits what is read back. Sections of a longer earlier save may remain in the
  // profile, but loading stops before them.
  pApp->WriteProfileInt(strSummary, "Bars", GetCount());
  // The current screen is written; on the next load it becomes the saved screen that positions are
  // scaled from.
  pApp->WriteProfileInt(strSummary, "ScreenCX", m_szScreen.cx);
  pApp->WriteProfileInt(strSummary, "ScreenCY", m_szScreen.cy);
}

void CKTDockState::LoadProfile(LPCTSTR lpszProfileName) {
  // Emptied before anything can fail, so an early return leaves no records from before.
  Clear();
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return;
  const CString strSummary = SectionName(lpszProfileName, "Summary");
  const int nBars = ReadInt(pApp, strSummary, "Bars", 0);
  // Set before the first record is read, because ScalePoint and ScaleRect in the loop depend on
  // it.
  SetSavedScreenSize(CSize(ReadInt(pApp, strSummary, "ScreenCX", 0), ReadInt(pApp, strSummary, "ScreenCY", 0)));
  // A count beyond what any frame keeps is a damaged profile.
  if (nBars <= 0 || static_cast<DWORD>(nBars) > kKTMaxStoredItems) return;
  for (int i = 0; i < nBars; ++i) {
    const CString strSection = SectionName(lpszProfileName, "Bar", i);
    BarInfo& info = *Add();
    info.nBarID = static_cast<UINT>(ReadInt(pApp, strSection, "BarID", 0));
    info.bVisible = ReadInt(pApp, strSection, "Visible", TRUE);
    info.bFloating = ReadInt(pApp, strSection, "Floating", FALSE);
    info.ptPos = CPoint(ReadInt(pApp, strSection, "XPos", -1), ReadInt(pApp, strSection, "YPos", -1));
    info.nMRUWidth = ReadInt(pApp, strSection, "MRUWidth", kNoMRUWidth);
    info.nMRUDockID = ReadInt(pApp, strSection, "MRUDockID", 0);
    info.rcMRUDockPos = CRect(ReadInt(pApp, strSection, "MRUDockLeftPos", 0),
                              ReadInt(pApp, strSection, "MRUDockTopPos", 0),
                              ReadInt(pApp, strSection, "MRUDockRightPos", 0),
                              ReadInt(pApp, strSection, "MRUDockBottomPos", 0));
    info.ptMRUFloatPos = CPoint(ReadInt(pApp, strSection, "MRUFloatXPos", 0),
                                ReadInt(pApp, strSection, "MRUFloatYPos", 0));
    info.bDialogBar = ReadInt(pApp, strSection, "DialogBar", FALSE);
    if (info.bDialogBar) {
      // The defaults are the record's own initial sizes, so a missing entry leaves them as they
      // were.
      info.szDockingClient = CSize(ReadInt(pApp, strSection, "DialogBarDockingClientCx", info.szDockingClient.cx),
                                   ReadInt(pApp, strSection, "DialogBarDockingClientCy", info.szDockingClient.cy));
      info.szFloatingClient =
          CSize(ReadInt(pApp, strSection, "DialogBarFloatingClientCx", info.szFloatingClient.cx),
                ReadInt(pApp, strSection, "DialogBarFloatingClientCy", info.szFloatingClient.cy));
    }
    // Bounded before scaling, so that the scaling's sums stay in range, and
    // again after, as a small saved screen scales positions up.
    BoundStoredInfo(info);
    ScalePoint(info.ptPos);
    ScaleRect(info.rcMRUDockPos);
    ScalePoint(info.ptMRUFloatPos);
    BoundStoredInfo(info);
  }
}

void CKTDockState::DoPropExchange(CKTPropExchange* pPX) {
  // The version goes first because it decides below which fields are exchanged. Data without one
  // loads as 0 and so has no dialog-bar fields.
  PX_Int(pPX, "Version", nVersion, 0);
  // Storing hands over the current screen; loading starts from zero, which means unknown and turns
  // scaling off.
  CSize szScreen = pPX->IsLoading() ? CSize(0, 0) : m_szScreen;
  PX_Size(pPX, "ScreenSize", szScreen, CSize(0, 0));
  if (pPX->IsLoading()) {
    Clear();
    m_szSavedScreen = szScreen;
    // The same rule as in SetSavedScreenSize. The records read below are not scaled here.
    m_bScaling = szScreen.cx != 0 && szScreen.cy != 0 && szScreen != m_szScreen;
  }
  short nCount = static_cast<short>(GetCount());
  PX_Short(pPX, "Count", nCount, 0);
  // A count out of range loads as no bars, rather than adding records for damaged data.
  if (pPX->IsLoading() && (nCount < 0 || static_cast<DWORD>(nCount) > kKTMaxStoredItems)) nCount = 0;
  for (int i = 0; i < nCount; ++i) {
    CString strName;
    strName.Format("BarInfo%i", i);
    KTSectionPtr pSectionHolder(pPX->GetSection(strName));
    CKTPropExchange* pSection = pSectionHolder.get();
    // Tested before Add, so a missing section leaves no blank record. Records already read are
    // kept, and there may then be fewer than the stored count.
    if (!pSection) break;
    // Loading fills a newly added record; storing refers to the existing one, so the calls below
    // serve both directions.
    BarInfo& info = pPX->IsLoading() ? *Add() : *m_arrInfos[i];
    PX_UInt(pSection, "BarId", info.nBarID, 0);
    PX_Bool(pSection, "Visible", info.bVisible, TRUE);
    PX_Bool(pSection, "Floating", info.bFloating, FALSE);
    PX_Int(pSection, "MRUWidth", info.nMRUWidth);
    PX_Int(pSection, "MRUDockPosition", info.nMRUDockID, 0);
    PX_Point(pSection, "PointPos", info.ptPos, CPoint(0, 0));
    PX_Rect(pSection, "MRUDockPos", info.rcMRUDockPos, 0, 0, 0, 0);
    PX_Point(pSection, "MRUFloatPos", info.ptMRUFloatPos, CPoint(0, 0));
    // Applies to storing as well: the version written above must match the fields that follow it.
    if (nVersion >= kVersionDialogBars) {
      PX_Bool(pSection, "DialogBar", info.bDialogBar, FALSE);
      if (info.bDialogBar) {
        PX_Size(pSection, "DialogBarDockingClientSize", info.szDockingClient, CSize(0, 0));
        PX_Size(pSection, "DialogBarFloatingClientSize", info.szFloatingClient, CSize(0, 0));
      }
    }
    // Only data that came from outside is bounded; storing leaves the records untouched.
    if (pPX->IsLoading()) BoundStoredInfo(info);
  }
  // Raised only after the loop, which needs the loaded version. The records are then in the
  // current form, and a later store writes that version.
  if (pPX->IsLoading()) nVersion = kVersion;
}
