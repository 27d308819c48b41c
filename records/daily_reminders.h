// The daily reminders, the lower pane of the customer page's tab 每日提醒:
// for a chosen date, how many customer records are due for shooting, proof
// viewing, layout viewing and pick-up (work due on the date, or overdue when
// the date is not in the future), bridal make-up on the wedding day,
// partners' and babies' birthdays (solar or lunar), wedding anniversaries,
// and how many short messages wait in the SMS queue or failed. Each count
// shows on its button, tinted red above zero; a click loads exactly the
// records the button counted into the customer list.
#pragma once

#include <string>
#include <vector>

#include "app/res/records_ids.h"
#include "records/reminder_counts.h"
#include "controls/xp_button.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_sync.h"
#include "platform/afx/afx_win.h"


class dlg_meiritixing : public CDialog {
 public:
  enum { IDD = IDD_DLG_MEIRITIXING };
  explicit dlg_meiritixing(CWnd* pParent = nullptr);

  // The statement of one reminder for the chosen date `d`. afterToday picks
  // the due-on-the-day form of the four kinds of work over the due-or-overdue
  // form. `lunar` is the lunar month and day of `d` for the birthdays; null
  // when the date has none, and the solar month and day stand in.
  static std::string Query(ReminderKind kind, const ReminderDate& d, bool afterToday, const ReminderDate* lunar);
  // The statement of all eight counts (see ReminderCountsQuery).
  static std::string CountsQuery(const ReminderDate& d, bool afterToday, const ReminderDate* lunar);
  // The button's text for a count; a count not read (below 0) shows as a
  // mark.
  static CString CountText(ReminderKind kind, int count);
  // The texts of the count buttons, counts aside.
  static std::vector<CString> FixedTexts();

  // Shows the reminders' counts kept for the chosen date and counts the SMS
  // queue, without waiting for another connection's lock. Reminders' counts
  // not current (KeptReminderCounts) show as they were kept, or marked, and
  // are counted on the counter's thread; the pane shows them once counted.
  void RefreshSummary();
  // Whether a count of the reminders asked has not ended yet.
  bool CountingReminders() { return m_counter.Counting(); }
  // Whether the counts shown are still those of the data: nothing changed
  // in the file since they were counted (this program's writes and
  // another's alike), and the reminders' and the queue's were read then.
  // One look at the file, microseconds.
  bool ShowsCurrentCounts();

  CCriticalSection m_lock;
  CXPButton m_btnAnniversary;   // 1058
  CXPButton m_btnBabyBirthday;  // 1057
  CXPButton m_btnProof;         // 1048
  CXPButton m_btnPickup;        // 1052
  CXPButton m_btnShooting;      // 1102
  CXPButton m_btnBridal;        // 1054
  CXPButton m_btnBirthday;      // 1053
  CXPButton m_btnLayout;        // 1145
  CDateTimeCtrl m_date;         // 1047
  CXPButton m_btnSmsWaiting;    // 1170
  CXPButton m_btnSmsFailed;     // 1171

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDateChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnShooting();
  afx_msg void OnProof();
  afx_msg void OnLayout();
  afx_msg void OnPickup();
  afx_msg void OnBridal();
  afx_msg void OnBirthday();
  afx_msg void OnBabyBirthday();
  afx_msg void OnAnniversary();
  afx_msg void OnRecent();
  afx_msg void OnSmsWaiting();
  afx_msg void OnSmsFailed();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnRemindersCounted(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The picker's date, whether it lies after today, and its lunar month
  // and day.
  ReminderChoice ReadChosen();
  CXPButton& ButtonOf(ReminderKind kind);
  // Makes the quick-query buttons wide enough for their captions with the
  // widest count of as many digits as the largest shown so far (three at
  // least), in columns as the template sets them, and the SMS buttons for
  // theirs; the groups grow with them, the SMS group kept right of the
  // quick queries'. Only ever grows.
  void FitButtonsToCounts();
  // Fits again when a count shown has more digits than the buttons hold.
  void FitButtonsToShown(const int counts[], int n, int waiting, int failed);
  // The counts as RefreshSummary shows them; `askCount`: reminders' counts
  // not current are asked of the counter.
  void ShowSummary(bool askCount);
  // Loads the records of one reminder into the customer list. The birthday
  // kinds refuse a date without a lunar day.
  void ShowRecords(ReminderKind kind);

  // The global manager's data version the shown counts were counted at,
  // whether they were all read then, and whether the queue's were read
  // then (not the counts the queue window last told while its writer
  // worked, which it has counted again once it is done).
  unsigned m_nCountedVersion = 0;
  bool m_bCountsRead = false;
  bool m_bQueueCountsCurrent = false;
  // The reminders' counts shown were current then (not those kept while
  // they could not be vouched for, nor marks).
  bool m_bRemindersCurrent = false;
  // The counts the buttons are wide enough for (all nines), and the gap
  // the template leaves between the two groups.
  int m_nWidestReminder = 0;
  int m_nWidestSms = 0;
  int m_nGroupGap = 0;
  ReminderCounter m_counter;
};

// Recounts the reminders pane of the customer page, when both exist. The
// windows that change customer records or the SMS queue call it.
void RefreshReminderSummary();
// Recounts the reminders pane while it shows, when its counts are no longer
// current (ShowsCurrentCounts): the main panel calls it when the customer
// page is shown and at the queue window's ticks.
void RefreshShownReminders();
