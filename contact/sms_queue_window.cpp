// The queue window's life: construction, initialisation (own connection,
// picture, layout, columns, tabs), the tabs, the cells of the virtual
// lists, the decoration, and destruction.
#include "contact/sms_queue_window.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/columns.h"
#include "app/db_file.h"
#include "app/db_presence.h"
#include "app/frame/main_panel.h"
#include "app/program_paths.h"
#include "contact/sms_queue_store.h"
#include "contact/sms_queue_window_internal.h"
#include "platform/afx/afx_dc.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/program_presence.h"
#include "records/daily_reminders.h"

using namespace sms_queue;

BEGIN_MESSAGE_MAP(dlg_ShortMsgDengDai, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_MESSAGE(kMsgSmsResultsReady, OnResultsReady)
  ON_MESSAGE(kMsgSmsGoOn, OnGoOn)
  ON_MESSAGE(kMsgSmsStored, OnStored)
  ON_NOTIFY(LVN_GETDISPINFO, IDC_SMSQUEUE_SENDING, OnGetDispInfo)
  ON_NOTIFY(LVN_GETDISPINFO, IDC_SMSQUEUE_FAILED, OnGetDispInfo)
  ON_NOTIFY(TCN_SELCHANGE, IDC_SMSQUEUE_TABS, OnTabChanged)
  ON_NOTIFY(NM_RCLICK, IDC_SMSQUEUE_SENDING, OnSendingRightClick)
  ON_NOTIFY(NM_RCLICK, IDC_SMSQUEUE_FAILED, OnFailedRightClick)
END_MESSAGE_MAP()

dlg_ShortMsgDengDai::dlg_ShortMsgDengDai()
    : CDialog(IDD, nullptr), SmsWorker(&SMS_Sender::ForWorker(), kSmsRingCapacity), m_pPresence(g_pPresence) {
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
  DDX_Control(pDX, IDC_SMSQUEUE_NOTE, m_note);
}

BOOL dlg_ShortMsgDengDai::OnInitDialog() {
  CDialog::OnInitDialog();
  CSingleLock lock(&m_lock, TRUE);
  // Done behind the splash as a rule; here for a window made without it,
  // by the writer, before the lists are read (their pages wait for the
  // job). While another program runs the rows handed over may be its own,
  // and nothing is marked (as at the ticks): the lists wait for no job that
  // could wait for its lock.
  if (OpenOwnConnection() && m_pPresence && !m_pPresence->OthersPresent()) {
    auto changed = std::make_shared<long>(0);
    const platform::ProgramPresence* presence = m_pPresence;
    m_writer.Submit([presence, changed](CDbManager* db) { UnconfirmLeftoverSends(db, presence, {}, changed.get()); },
                    [changed] {
                      if (*changed > 0) RefreshReminderSummary();
                    });
  }
  LoadPicture();
  PlaceControls();
  InsertColumns();
  m_tabs.InsertItem(kTabSending, kTabSendingText);
  m_tabs.InsertItem(kTabFailed, kTabFailedText);
  m_tabs.SetCurSel(kTabSending);
  m_sending.Attach(&m_listSending);
  m_failed.Attach(&m_listFailed);
  if (!m_bFillListsWhenNeeded) {
    StartFill(kTabSending);
    StartFill(kTabFailed);
  }
  CenterWindow();
  ShowSelectedList();
  StartSending();
  return TRUE;
}

void dlg_ShortMsgDengDai::OnOK() {}

// The same file and password as the main connection, with a small cache:
// the window reads only the queue. Without it the window carries on: its
// lists still load, but nothing can be queued, changed or sent; the note
// under the lists says so, and the next tick opens it again.
bool dlg_ShortMsgDengDai::OpenOwnConnection() {
  auto* db = new CDbManager;
  db->m_nCacheKb = kOwnConnectionCacheKb;
  const bool opened = db->Open(ProgramPath(kDbRelativePath), kDbPassword) != 0;
  m_ownConnection = opened ? OwnConnection::Open
                    : db->LastFailure() == DbFailure::Locked ? OwnConnection::Busy
                                                            : OwnConnection::Failed;
  if (opened) {
    m_pDb = db;
    m_writer.Start(db->m_strPath, db->m_strPassword, m_hWnd, kMsgSmsStored);
    // The lists read after this follow what other programs change later.
    FollowTheFile();
  } else {
    delete db;
  }
  UpdateNote();
  return opened;
}

bool dlg_ShortMsgDengDai::KeepUpWithDatabase() {
  CSingleLock lock(&m_lock, TRUE);
  // While another program keeps the file from being read, nothing here
  // would do but wait for it: the next tick tries again.
  if (g_pDb && !g_pDb->ReadableNow()) return false;
  if (OwnConnectionMissing()) OpenOwnConnection();
  // The counts shown follow the file once the writer's connection has
  // looked at it (FollowTheFile), else now.
  if (!FollowTheFile())
    if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->RefreshShownCounts();
  return true;
}

CString dlg_ShortMsgDengDai::OwnConnectionNote() const {
  CString note;
  if (OwnConnectionMissing())
    note.Format(kNoteQueueNotOpen, m_ownConnection == OwnConnection::Busy ? kDbBusyText : "");
  return note;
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
// a strip for the note and the decoration.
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
  m_note.MoveWindow(client.left + kListInsetX, client.bottom - kTabsBottomMargin + 1,
                    client.Width() - kListInsetX - kDecorationFromRight, kTabsBottomMargin - 1);
}

void dlg_ShortMsgDengDai::InsertColumns() {
  for (CListCtrl* list : {&m_listSending, &m_listFailed}) {
    for (int i = 0; i < kColSmsQueueCount; ++i) {
      const ColumnDef& column = g_ColSmsQueue[i];
      list->InsertColumn(i, column.szCaption, LVCFMT_LEFT, column.nWidth);
    }
    list->InsertColumn(kColState, kStateCaption, LVCFMT_LEFT, kColStateWidth);
    FitColumns(*list);
  }
}

// Both lists have a column more than the queue's, and a number of eleven
// digits is wider than the queue's number column: so that a row's number
// and state show without scrolling, with a vertical scroll bar as well, the
// room they need comes first from the time column, down to what its text
// needs, then from the text's column.
void dlg_ShortMsgDengDai::FitColumns(CListCtrl& list) {
  CRect client;
  list.GetClientRect(&client);
  int room = client.Width();
  if (!(list.GetStyle() & WS_VSCROLL)) room -= ::GetSystemMetrics(SM_CXVSCROLL);
  const int state = std::max(kColStateWidth, list.GetStringWidth(kWidestState) + kCellTextMargin);
  const int number =
      std::max(g_ColSmsQueue[kQueueColNumber].nWidth, list.GetStringWidth(kWidestNumber) + kCellTextMargin);
  list.SetColumnWidth(kColState, state);
  list.SetColumnWidth(kQueueColNumber, number);
  int over = state + number - g_ColSmsQueue[kQueueColNumber].nWidth - room;
  for (int c = 0; c < kColSmsQueueCount; ++c) over += g_ColSmsQueue[c].nWidth;
  if (over <= 0) return;
  const int timeNeeds = list.GetStringWidth(kWidestTime) + kCellTextMargin;
  const int fromTime = std::min(over, std::max(0, g_ColSmsQueue[kQueueColTime].nWidth - timeNeeds));
  list.SetColumnWidth(kQueueColTime, g_ColSmsQueue[kQueueColTime].nWidth - fromTime);
  list.SetColumnWidth(kQueueColContent, g_ColSmsQueue[kQueueColContent].nWidth - (over - fromTime));
}

void dlg_ShortMsgDengDai::OnShowWindow(BOOL bShow, UINT nStatus) {
  if (bShow) ShownAgain();
  CDialog::OnShowWindow(bShow, nStatus);
}

void dlg_ShortMsgDengDai::ShownAgain() {
  if (!m_tabs.GetSafeHwnd()) return;
  StartFill(m_tabs.GetCurSel());
  if (FollowTheFile()) m_bShownBeforeLook = true;
  UpdateNote();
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
  ShownAgain();
}

void dlg_ShortMsgDengDai::ShowSelectedList() {
  if (!m_tabs.GetSafeHwnd()) return;
  int tab = m_tabs.GetCurSel();
  m_listSending.ShowWindow(tab == kTabSending ? SW_SHOW : SW_HIDE);
  m_listFailed.ShowWindow(tab == kTabFailed ? SW_SHOW : SW_HIDE);
  UpdateNote();
}

// A tab clicked shows its list as the file holds it now.
void dlg_ShortMsgDengDai::OnTabChanged(NMHDR*, LRESULT* result) {
  ShowSelectedList();
  ShownAgain();
  *result = 0;
}

// The virtual lists ask for each cell they draw or are asked for.
void dlg_ShortMsgDengDai::OnGetDispInfo(NMHDR* nmhdr, LRESULT* result) {
  *result = 0;
  auto* info = reinterpret_cast<NMLVDISPINFOA*>(nmhdr);
  LVITEMA& item = info->item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  const SmsQueueList& rows = nmhdr->idFrom == IDC_SMSQUEUE_FAILED ? m_failed : m_sending;
  const CString& text = rows.Text(item.iItem, item.iSubItem);
  lstrcpynA(item.pszText, text.GetString(), item.cchTextMax);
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
