// The main panel: the dialog that fills the frame's view. A banner across
// the top, the logged-in user and his rights drawn beside it, the reader
// check box and the SMS balance label, and a tab control over the seven
// pages of customers, cards, follow-ups, prospects and the three statistics.
// It also owns the side windows other pages show on demand (the SMS queue
// window, the compose page, the print list), hands the one progress window
// its parent, keeps the program's icon in the tray, and polls the IC card
// reader every 50 ms so that a card laid on it brings up its customer's
// records or the card.
//
// One panel exists (Singleton<dlg_main>); other windows reach the pages
// through its members. A page whose data another page changed is reloaded
// when its tab is shown next (the reload flags of app/page_globals.h).
//
// Files: main_panel.cpp (life, pages and tabs, check boxes, balance),
// main_panel_paint.cpp (layout and the status texts), main_panel_tray.cpp
// (the tray icon and its menu), main_panel_card_poll.cpp (the card poll);
// main_panel_internal.h holds their shared numbers.
#pragma once

#include <string>
#include <vector>

#include "app/frame/movie_ctrl.h"
#include "app/res/main_panel_ids.h"
#include "app/singleton.h"
#include "controls/xp_button.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"
#include "platform/user/notifyicon.h"

class dlg_printdata;
class dlg_msgsend;
class dlg_ShortMsgDengDai;
class Dlg_YuanGongYeJi;
class dlg_YingLouYeJi;
class dlg_zhun_gu_ke;
class dlg_laiyuanfenxi;
class dlg_clientdata;
class dlg_kawnd;
class dlg_dianhuahuifang;

class dlg_main : public CDialog, public ZV_Common::Singleton<dlg_main> {
 public:
  enum { IDD = IDD_DLG_MAIN };
  // The tabs, in the tab control's order.
  enum Tab {
    kTabCustomers = 0,
    kTabCards = 1,
    kTabFollowUps = 2,
    kTabProspects = 3,
    kTabStaffComparison = 4,
    kTabIndividualResults = 5,
    kTabSourceAnalysis = 6,
    kTabCount = 7
  };

  explicit dlg_main(CWnd* pParent = nullptr);
  ~dlg_main() override;

  // Selects `tab` in the tab control and shows its page.
  void SelectTab(int tab);
  // Records the tab, makes the page's window when it is first shown (the
  // card page and the statistics pages), reloads a flagged list page (the
  // flag cleared first) or recomputes a statistics page, then shows that
  // page alone. A tab outside 0..6 hides all seven. Asked through the pump
  // of a running work (controls/running_work.h), it does nothing and the
  // tab control goes back to the page shown.
  void ShowPage(int tab);
  // The kept counts the shown page shows follow what changed in the file
  // since they were counted, this program's writes and another's alike:
  // the customer page's reminders while they show, the card page's quick
  // queries. Cheap while nothing changed. ShowPage and the SMS queue
  // window's ticks call it.
  void RefreshShownCounts();
  // The program's icon in the tray, with its tip: added at the panel's
  // initialisation (and again should a close be refused after all), taken
  // out when the program leaves the screen at its close and when the
  // panel's window goes.
  void AddTrayIcon();
  void RemoveTrayIcon();
  // "剩余短信:未激活" for -900, else "剩余短信:<count>".
  void SetSmsBalance(int count);
  // "剩余短信:获取失败": the gateway gave no balance.
  void ShowSmsBalanceFailed();
  // Moves the tab control and the pages over the client area; nothing
  // before the first paint.
  void LayoutPages();
  // The pages' place in the panel's client area.
  CRect PageRect();

  // A tab's caption; empty outside 0..6.
  static const char* TabCaption(int tab);

  // One status text of the panel at its pixel position.
  struct StatusText {
    int x = 0;
    int y = 0;
    std::string text;
  };
  // The six texts drawn beside the banner for a user and his rights word.
  static std::vector<StatusText> StatusTexts(const char* userName, DWORD rights);
  // Keeps each column of texts clear of the one before it: a column (the
  // texts of one x) starts at its own x or, where the widest text of the
  // column before would reach it, a gap after that text. `widths` are the
  // texts' drawn widths, in order.
  static void KeepColumnsApart(std::vector<StatusText>& texts, const std::vector<int>& widths);
  // The user name as the panel shows it: longer than 8 bytes, it is cut at
  // the last whole character within 8 bytes and ".." follows.
  static std::string ShortUserName(const char* userName);
  // Whether `msg`, just handled, was a tick of the card poll that read no
  // card and so changed nothing on the screen.
  static bool IsQuietCardPoll(const MSG& msg);

  // The page of a tab (null outside 0..6 or before the pages exist). The
  // card page and the statistics pages have no window until their tab is
  // first shown.
  CWnd* PageOfTab(int tab) const;

  NOTIFYICONDATAA m_nid{};
  HICON m_hIcon = nullptr;
  dlg_printdata* m_pPrintList = nullptr;
  dlg_msgsend* m_pComposePage = nullptr;
  dlg_ShortMsgDengDai* m_pQueueWindow = nullptr;
  Dlg_YuanGongYeJi* m_pStaffComparison = nullptr;
  dlg_YingLouYeJi* m_pIndividualResults = nullptr;
  dlg_zhun_gu_ke* m_pProspects = nullptr;
  dlg_laiyuanfenxi* m_pSourceAnalysis = nullptr;
  dlg_clientdata* m_pCustomers = nullptr;
  dlg_kawnd* m_pCards = nullptr;
  dlg_dianhuahuifang* m_pFollowUps = nullptr;
  CXPButton m_btnNewSms;
  CStatic m_banner;
  WFlahCtrl m_movie;
  // 0 until the first paint has laid the pages out.
  int m_bLaidOut = 0;
  CTabCtrl m_tabs;
  CButton m_chkReader;
  CButton m_chkGateway;
  CStatic m_balance;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter leaves the panel alone. (Esc's command never reaches the
  // dialog's cancel: the map sends it to OnNothing first.)
  void OnOK() override;
  // Recomputes statistics tab 4, 5 or 6 (its two operations).
  virtual void RefreshStatistics(int tab);

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  // The card poll.
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnReaderCheck();
  afx_msg void OnGatewayCheck();
  // Enter, Esc, the new-SMS button and command 1120: nothing.
  afx_msg void OnNothing();
  DECLARE_MESSAGE_MAP()

 private:
  // The panel whose last card poll read no card (none while one runs).
  static HWND s_hwndQuietPoll;

  // ---- life (main_panel.cpp) ----
  void CreatePages();
  // Makes the window of the tab's page if it has none yet, laid out.
  void MakePageWindow(int tab);
  void InsertTabs();
  void CheckCardPoints();
  void StartBanner();
  void DeletePages();

  // ---- painting (main_panel_paint.cpp) ----
  void DrawStatusTexts(CDC* dc);

  // ---- tray (main_panel_tray.cpp) ----
  void RestoreFrame();
  void TrackTrayMenu();

  // ---- card poll (main_panel_card_poll.cpp) ----
  // Whether a card was read (and shown).
  bool PollCardReader();
  void ShowCustomerRecordsOfCard(const CString& number);
  void ShowCard(const CString& number, bool referrer);
};
