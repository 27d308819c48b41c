#include "app/startup/init_thread.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "app/card_levels.h"
#include "app/columns.h"
#include "app/costume_tree.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/db_presence.h"
#include "app/db_schema.h"
#include "app/page_globals.h"
#include "app/frame/print_info.h"
#include "app/program_paths.h"
#include "app/startup/database_wait.h"
#include "app/startup/first_screen_glyphs.h"
#include "app/startup/heap_warmup.h"
#include "app/startup/sms_gateway.h"
#include "app/startup_data.h"
#include "app/startup/startup_dlg.h"
#include "app/startup/tams_app.h"
#include "app/text_scrambler.h"
#include "cards/card_search.h"
#include "contact/sms_queue_store.h"
#include "platform/afx/afx_win.h"
#include "platform/data/sqlquote.h"
#include "platform/kernel/fileapi.h"
#include "records/reminder_counts.h"
#include "records/staff_lists.h"

namespace {

constexpr UINT kHandCursor = 164;
// The cache of the connection the start marks leftover messages through,
// as small as the SMS queue's own connections'.
constexpr int kLeftoverMarkingCacheKb = 2048;

// A text kept scrambled in the program; it is decoded at start and not
// used further.
constexpr const char kScrambledText[] = "0859a3d697fea2ce5539086aa39397a0a2f155eb";

void Status(const char* text) {
  if (CTAMSDlg* dlg = ZV_Common::Singleton<CTAMSDlg>::Instance()) dlg->SetStatus(text);
}

// "自动升级数据库 37%" while the database file is converted (with the
// indexes it lacks, made on the copy) and what the copy did not get is
// made: the conversion takes the first kConversionShare percent, the
// indexes the rest. Each percentage is shown once, rising, from the plain
// status on (ShowFromNow): a conversion begun before it is shown then at
// the percentage it has reached. Told from the converting threads and the
// initialisation thread, one at a time.
class UpgradePercent {
 public:
  void ShowFromNow() {
    std::lock_guard<std::mutex> g(lock_);
    showing_ = true;
    if (reached_ >= 0) Show(reached_);
  }
  void Converted(int percent) { Reach(percent * kConversionShare / 100); }
  void Indexed(int done, int total) {
    if (total > 0) Reach(kConversionShare + (100 - kConversionShare) * done / total);
  }

 private:
  static constexpr int kConversionShare = 95;
  void Reach(int percent) {
    std::lock_guard<std::mutex> g(lock_);
    if (percent <= reached_) return;
    reached_ = percent;
    if (showing_) Show(percent);
  }
  void Show(int percent) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %d%%", kStatusUpgrade, percent);
    if (CTAMSDlg* dlg = ZV_Common::Singleton<CTAMSDlg>::Instance()) dlg->SetProgressStatus(text);
  }
  std::mutex lock_;
  bool showing_ = false;
  int reached_ = -1;
};

// The conversion of a database file of the earlier storage format, with no
// connection or transaction on it. An existing file is converted on a
// thread of its own from the start's first step, while the statuses before
// the database's are shown (a conversion takes seconds, they a few tenths);
// a file the seeding makes is converted where the conversion's turn comes.
// A wait for another program's lock on the way is said on the splash.
class DatabaseConversion {
 public:
  explicit DatabaseConversion(UpgradePercent* percent) : m_pPercent(percent) {}
  DatabaseConversion(const DatabaseConversion&) = delete;
  DatabaseConversion& operator=(const DatabaseConversion&) = delete;

  void BeginIfTheFileExists() {
    if (::GetFileAttributesA(ProgramPath(kDbRelativePath)) == INVALID_FILE_ATTRIBUTES) return;
    m_thread = std::jthread([this] {
      DatabaseWaitWatch waiting([] { Status(kWaitingForDatabaseText); });
      m_bConverted = Convert();
      m_bWaited = waiting.Waited();
    });
  }
  // Converts (on the calling thread, whose watch tells a wait), or waits
  // for the conversion begun; whether the file was converted.
  bool Finish() {
    if (!m_thread.joinable()) return Convert();
    m_thread.join();
    return m_bConverted;
  }
  // Whether a statement of the conversion's own thread waited long enough
  // to be said.
  bool Waited() const { return m_bWaited; }

 private:
  bool Convert() {
    // The blocks the conversion's threads free go back to the system
    // rather than stay in their heaps (a later start has no such threads).
    LargeBlocksMappedApart mapped;
    return ConvertDatabaseFile(ProgramPath(kDbRelativePath), kDbPassword, [this](int p) {
      m_pPercent->Converted(p);
      if (TaMS_InitThread::s_conversionWatcher) TaMS_InitThread::s_conversionWatcher(p);
    });
  }

  UpgradePercent* m_pPercent;
  bool m_bConverted = false;
  bool m_bWaited = false;
  // Last, so that it is joined before the members it writes go.
  std::jthread m_thread;
};

// Messages a stopped program had handed over, marked here rather than when
// the queue window is made with the main window, where thousands of them
// held up the login; none while another program runs, whose messages they
// may be. Marked through a connection of their own with the queue's small
// cache, closed at once: the thousands of rows of a large queue lie on
// most of its table's pages, which the main connection would keep in its
// cache for the whole run (megabytes that no later start holds, where
// nothing is left to mark). Through the main connection when the other
// does not open.
void MarkLeftoverSends() {
  CDbManager marking;
  marking.m_nCacheKb = kLeftoverMarkingCacheKb;
  CDbManager* db = marking.Open(ProgramPath(kDbRelativePath), kDbPassword) ? &marking : g_pDb;
  UnconfirmLeftoverSends(db, g_pPresence);
}

// A start made while the program's last run still ended (out of sight,
// storing what it held: the settings, the SMS queue's last writes) waits
// here for that run's end, before anything reads or writes the program's
// files, and says so on the splash; a run still not over after
// kLastRunWaitMs ends the start, saying why.
bool AwaitTheLastRun() {
  CTAMSApp& app = theApp;
  if (!app.m_bLastRunEnding) return true;
  Status(kStatusAwaitingLastRun);
  if (!AwaitSingleInstance(kInstanceMutexName, &app.m_hMutex, kLastRunWaitMs)) {
    Status(kStatusLastRunNotOver);
    Sleep(kFailureDisplayMs);
    return false;
  }
  app.m_bLastRunEnding = false;
  return true;
}

// The integer of dbset's row `name`, 0 when the row is missing.
int OptionFlag(const char* name) {
  if (!FormatSql("select * from dbset where 变量名='%s'", platform::data::SqlEscape(name).c_str())) return 0;
  g_pDb->Query(g_szSql);
  return g_pDb->GetRecordCount() > 0 ? g_pDb->GetFieldInt("值") : 0;
}

}  // namespace

void SeedDatabase() {
  CString templ = ProgramPath(kDbTemplateFile);
  CString database = ProgramPath(kDbRelativePath);
  // A fresh folder may lack the database's folder; the copy needs it.
  CreateDirectoryA(ProgramPath("data"), nullptr);
  // The copy is made under a temporary name and renamed when complete, so a
  // start killed halfway leaves no partial database; the temporary it left
  // is removed by this call at the next start.
  CopyFileA(templ, database, TRUE);
}

namespace {

int CALLBACK TakeEveryFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM) { return 1; }

// Lists the installed faces once: the first listing learns which of them
// draw pictures from their files, which the main window's themes would
// otherwise wait for when they look their preferred face up.
void ListInstalledFaces() {
  HDC dc = ::CreateCompatibleDC(nullptr);
  if (!dc) return;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  ::EnumFontFamiliesExA(dc, &lf, reinterpret_cast<FONTENUMPROCA>(&TakeEveryFace), 0, 0);
  ::DeleteDC(dc);
}

}  // namespace

std::function<void(int)> TaMS_InitThread::s_conversionWatcher;

void TaMS_InitThread::run() {
  // The pages of the memory the main window will be made on, the
  // installed faces and the glyphs of the first screen's own texts, made
  // ready beside the steps while the splash shows (after a conversion,
  // nothing is left to do once the steps are done).
  std::thread ready([] {
    StartupHeapWarmup().Touch();
    ListInstalledFaces();
    MakeFirstScreenGlyphs();
  });
  // Both outcomes end with "done"; a failure is flagged first, so that the
  // splash never sees "done" without the failure it belongs to.
  bool ok = Run();
  ready.join();
  if (!ok) m_pVars->m_bAbort = true;
  m_pVars->cancel();
  m_pVars->finish();
}

bool TaMS_InitThread::Run() {
  if (!AwaitTheLastRun()) return false;
  UpgradePercent percent;
  DatabaseConversion conversion(&percent);
  conversion.BeginIfTheFileExists();
  Status(kStatusEnvironment);
  AllocateSqlBuffer();
  {
    char unused[50] = {};
    UnscrambleHex(kScrambledText, unused, sizeof unused);
  }
  Status(kStatusDataStructures);
  if (!FillProspectColumns() || !FillPointsDetailColumns() || !FillFollowUpColumns() || !FillRedeemColumns() ||
      !FillCardLevelColumns() || !FillCardColumns() || !FillCustomerColumns())
    return false;
  ReadWritePrintInfo(false);

  Status(kStatusUpgrade);
  percent.ShowFromNow();
  // From here on a statement that waits for another program's lock says so
  // on the splash.
  DatabaseWaitWatch waiting([] { Status(kWaitingForDatabaseText); });
  g_pDb = new CDbManager;
  SeedDatabase();
  // A database of the earlier storage format is converted before it is
  // opened.
  const bool converted = conversion.Finish();
  if (!g_pDb->Open(ProgramPath(kDbRelativePath), kDbPassword)) {
    Status(g_pDb->LastFailure() == DbFailure::Locked ? kStatusOpenBusy : kStatusOpenFailed);
    Sleep(kFailureDisplayMs);
    return false;
  }
  // Another program on the file knows from here on that this one runs.
  TakeProgramPresence(ProgramPath(kDbRelativePath));
  if (waiting.Waited() || conversion.Waited()) Status(kStatusUpgrade);
  // After a conversion the percentage goes on over the indexes the copy
  // did not get, which a large database takes seconds to make.
  FilterIndexProgress indexed;
  if (converted) indexed = [&percent](int done, int total) { percent.Indexed(done, total); };
  std::string problem = CheckDatabaseVersion(indexed);
  if (!problem.empty()) {
    Status(problem.c_str());
    Sleep(kFailureDisplayMs);
    return false;
  }
  // A database made before some of the filter indexes existed gains them
  // now (once: the others are found in place).
  EnsureFilterIndexes(indexed);

  Status(kStatusSettings);
  g_bPrintReceipt = OptionFlag("打印小票");
  g_bPrintVoucher = OptionFlag("打印凭证");
  g_bPrintOrder = OptionFlag("打印订单");
  g_bSmsToReferrer = OptionFlag("给推荐人短信");

  // A list that cannot be read now is read again by its first reader.
  LoadScenicSpots();

  g_pDb->Query("select * from dbset where 变量名='短信发送速度'");
  if (g_pDb->GetRecordCount() < 1) {
    if (FormatSql("INSERT INTO dbset (变量名,值) VALUES('短信发送速度','%d')", kDefaultSmsInterval))
      g_pDb->Execute(g_szSql);
    g_nSmsInterval = kDefaultSmsInterval;
  } else {
    g_nSmsInterval = g_pDb->GetFieldInt("值");
  }

  g_pStaffLists = AllocateStaffLists();
  g_CardLevels.Load();
  g_pCostumeTree = new CCostumeTree;
  g_pCostumeTree->Load();
  g_hHandCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kHandCursor));

  Status(kStatusSms);
  CreateSmsGateway();
  MarkLeftoverSends();
  // The customer page shows today's reminders first, and the card page its
  // quick queries' counts when it is first shown: counted here, behind the
  // splash, they are ready when asked (the last statements here, so that
  // nothing changes the data between).
  CountTodaysReminders();
  CountQuickQueries();
  // What the customer page lists first is drawn without making its glyphs
  // at the login.
  MakeNewestRecordGlyphs();
  return true;
}
