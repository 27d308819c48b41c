// The queue window's life: construction, initialisation (own connection,
// picture, layout, columns, tabs, the two loads), the tabs, the decoration,
// and destruction.
#include "contact/sms_queue_window.h"

#include <string>
#include <unordered_set>

#include "app/columns.h"
#include "app/db_file.h"
#include "app/frame/main_panel.h"
#include "app/list_loaders.h"
#include "app/program_paths.h"
#include "contact/sms_queue_window_internal.h"
#include "platform/afx/afx_dc.h"
#include "platform/gdiplus/gdiplus.h"

using namespace sms_queue;

BEGIN_MESSAGE_MAP(dlg_ShortMsgDengDai, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_MESSAGE(kMsgSmsResultsReady, OnResultsReady)
  ON_NOTIFY(TCN_SELCHANGE, IDC_SMSQUEUE_TABS, OnTabChanged)
  ON_NOTIFY(NM_RCLICK, IDC_SMSQUEUE_SENDING, OnSendingRightClick)
  ON_NOTIFY(NM_RCLICK, IDC_SMSQUEUE_FAILED, OnFailedRightClick)
END_MESSAGE_MAP()

dlg_ShortMsgDengDai::dlg_ShortMsgDengDai()
    : CDialog(IDD, nullptr), SmsWorker(&SMS_Sender::ForWorker(), kSmsRingCapacity) {
  FillSmsQueueColumns();
  for (ColumnDef& column : g_ColSmsQueue) column.strValue.Empty();
}

dlg_ShortMsgDengDai::~dlg_ShortMsgDengDai() {
  StopSending();
  {
    CSingleLock lock(&m_lock, TRUE);
    delete m_pPicture;
    m_pPicture = nullptr;
    if (m_pDb) {
      m_pDb->Close();
      delete m_pDb;
      m_pDb = nullptr;
    }
  }
  // The window goes while this object is whole; the controls, the lock and
  // the rings follow with the members.
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_ShortMsgDengDai::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SMSQUEUE_SENDING, m_listSending);
  DDX_Control(pDX, IDC_SMSQUEUE_FAILED, m_listFailed);
  DDX_Control(pDX, IDC_SMSQUEUE_TABS, m_tabs);
}

BOOL dlg_ShortMsgDengDai::OnInitDialog() {
  CDialog::OnInitDialog();
  CSingleLock lock(&m_lock, TRUE);
  OpenOwnConnection();
  if (m_pDb) m_pDb->Execute(kSqlUnconfirmLeftovers);
  LoadPicture();
  PlaceControls();
  InsertColumns();
  m_tabs.InsertItem(kTabSending, kTabSendingText);
  m_tabs.InsertItem(kTabFailed, kTabFailedText);
  m_tabs.SetCurSel(kTabSending);
  if (!m_bFillListsWhenNeeded) EnsureListsFilled();
  CenterWindow();
  ShowSelectedList();
  StartSending();
  return TRUE;
}

void dlg_ShortMsgDengDai::OnOK() {}

// The same file and password as the main connection, with a small cache:
// the window reads only the queue. Without it the window
// carries on: its lists still load, but nothing can be queued or changed.
void dlg_ShortMsgDengDai::OpenOwnConnection() {
  m_pDb = new CDbManager;
  m_pDb->m_nCacheKb = kOwnConnectionCacheKb;
  if (!m_pDb->Open(ProgramPath(kDbRelativePath), kDbPassword)) {
    delete m_pDb;
    m_pDb = nullptr;
    AfxMessageBox(kMsgOwnConnectionFailed, MB_OK);
  }
}

void dlg_ShortMsgDengDai::LoadPicture() {
  CStringW path(ProgramPath(kPicturePath));
  m_pPicture = Gdiplus::Image::FromFile(path.GetString());
  if (m_pPicture && m_pPicture->GetLastStatus() != Gdiplus::Ok) {
    delete m_pPicture;
    m_pPicture = nullptr;
  }
}

// Both lists inside the tab control, below its tabs; under the tab control
// a strip for the decoration.
void dlg_ShortMsgDengDai::PlaceControls() {
  CRect client;
  GetClientRect(&client);
  for (CListCtrl* list : {&m_listSending, &m_listFailed}) {
    list->MoveWindow(client.left + kListInsetX, client.top + kListTop, client.Width() - 2 * kListInsetX,
                     client.Height() - kListTop - kListBottomMargin);
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  }
  m_tabs.MoveWindow(client.left, client.top, client.Width(), client.Height() - kTabsBottomMargin);
  // The lists lie above the tab control (they come first in the template);
  // the tab control must not paint its body over the shown one.
  m_tabs.ModifyStyle(0, WS_CLIPSIBLINGS);
}

void dlg_ShortMsgDengDai::InsertColumns() {
  for (int i = 0; i < kColSmsQueueCount; ++i) {
    const ColumnDef& column = g_ColSmsQueue[i];
    m_listSending.InsertColumn(i, column.szCaption, LVCFMT_LEFT, column.nWidth);
    m_listFailed.InsertColumn(i, column.szCaption, LVCFMT_LEFT, column.nWidth);
  }
  m_listFailed.InsertColumn(kFailedColState, kStateCaption, LVCFMT_LEFT, kFailedColStateWidth);
}

// Through the main connection, oldest first, so that the newest row ends on
// top of each list.
void dlg_ShortMsgDengDai::LoadSendingList() {
  CDbManager* db = m_pDb ? m_pDb : g_pDb;
  FillListFromQueryQuiet(db, kSqlLoadSending, g_ColSmsQueue, kColSmsQueueCount, &m_listSending, false);
}

void dlg_ShortMsgDengDai::LoadFailedList() {
  CDbManager* db = m_pDb ? m_pDb : g_pDb;
  FillListFromQueryQuiet(db, kSqlLoadFailed, g_ColSmsQueue, kColSmsQueueCount, &m_listFailed, false);
  // The unconfirmed rows above the failed ones, their state shown.
  int added = FillListFromQueryQuiet(db, kSqlLoadUnconfirmed, g_ColSmsQueue, kColSmsQueueCount, &m_listFailed, true);
  for (int row = 0; row < added; ++row) m_listFailed.SetItemText(row, kFailedColState, kStateUnconfirmed);
}

void dlg_ShortMsgDengDai::EnsureListsFilled() {
  CSingleLock lock(&m_lock, TRUE);
  if (m_bListsFilled) return;
  m_bListsFilled = true;
  LoadSendingList();
  // A window filled at creation fills both; one filled when first needed
  // leaves the failed list to its tab (ShowSelectedList).
  if (!m_bFillListsWhenNeeded) EnsureFailedFilled();
  // A fill shows the list it filled: only the selected tab's stays.
  ShowSelectedList();
}

void dlg_ShortMsgDengDai::EnsureFailedFilled() {
  CSingleLock lock(&m_lock, TRUE);
  if (m_bFailedFilled || !m_listFailed.GetSafeHwnd()) return;
  m_bFailedFilled = true;
  LoadFailedList();
  // The rows a send moved here meanwhile are in the table already: they
  // leave the places the fill gave them (none when the fill was refused),
  // in one pass, and go on top in the order they came, with their states.
  if (!m_failedBeforeFill.empty()) {
    std::unordered_set<std::string> moved;
    for (const FailedRow& row : m_failedBeforeFill) moved.insert(row.cells[kQueueColId].GetString());
    for (int row = m_listFailed.GetItemCount() - 1; row >= 0; --row)
      if (moved.count(m_listFailed.GetItemText(row, kQueueColId).GetString())) m_listFailed.DeleteItem(row);
    for (const FailedRow& row : m_failedBeforeFill) {
      InsertRowOnTop(m_listFailed, row.cells.data());
      if (!row.state.IsEmpty()) m_listFailed.SetItemText(0, kFailedColState, row.state.GetString());
    }
    m_failedBeforeFill.clear();
  }
  ShowSelectedList();
}

void dlg_ShortMsgDengDai::OnShowWindow(BOOL bShow, UINT nStatus) {
  if (bShow) EnsureListsFilled();
  CDialog::OnShowWindow(bShow, nStatus);
}

void ShowSmsQueueWindow(int tab) {
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  if (!panel || !panel->m_pQueueWindow || !panel->m_pQueueWindow->GetSafeHwnd()) return;
  panel->m_pQueueWindow->ShowTab(tab);
  panel->m_pQueueWindow->ShowWindow(SW_SHOW);
}

void dlg_ShortMsgDengDai::ShowTab(int tab) {
  if (!m_tabs.GetSafeHwnd()) return;
  m_tabs.SetCurSel(tab);
  ShowSelectedList();
}

void dlg_ShortMsgDengDai::ShowSelectedList() {
  CSingleLock lock(&m_lock, TRUE);
  if (!m_tabs.GetSafeHwnd()) return;
  int tab = m_tabs.GetCurSel();
  if (tab == kTabFailed && m_bListsFilled && !m_bFailedFilled) {
    EnsureFailedFilled();  // shows the selected list itself
    return;
  }
  m_listSending.ShowWindow(tab == kTabSending ? SW_SHOW : SW_HIDE);
  m_listFailed.ShowWindow(tab == kTabFailed ? SW_SHOW : SW_HIDE);
}

void dlg_ShortMsgDengDai::OnTabChanged(NMHDR*, LRESULT* result) {
  ShowSelectedList();
  *result = 0;
}

void dlg_ShortMsgDengDai::OnPaint() {
  CPaintDC dc(this);
  if (!m_pPicture) return;
  CRect client;
  GetClientRect(&client);
  Gdiplus::Graphics graphics(dc.GetSafeHdc());
  graphics.DrawImage(m_pPicture,
                     Gdiplus::Rect(client.right - kDecorationFromRight, client.bottom - kDecorationFromBottom,
                                   kDecorationWidth, kDecorationHeight),
                     kDecorationCellX, kDecorationCellY, kDecorationWidth, kDecorationHeight, Gdiplus::UnitPixel);
}
