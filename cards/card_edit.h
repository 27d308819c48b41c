// The card edit dialog: adds or edits one row of 会员卡, a member card of
// some level or a referrer (level '推荐人'). It keeps card numbers, holder
// pairs and serial numbers unique, carries a changed card number or level
// into the customer records and the points history, shows whether the card
// is due for an upgrade or a free re-shoot, and can hand the card number to
// the issuing wizard.
//
// The opener and the dialog exchange the card through the values of
// g_ColCard: an empty ID value means add, any other edit that row. For an
// edit, the row is the target list's selection mark (its old number and
// level are read there). On IDOK the values hold what the opener's row must
// show; in add mode the ID value is the new row's ID.
//
// Files: card_edit.cpp (the dialog, its hints and buttons),
// card_edit_save.cpp (validation, storing and the cascades).
#pragma once

#include "app/columns.h"
#include "app/res/cards_ids.h"
#include "app/row_as_read.h"
#include "app/row_digest.h"
#include "controls/my_edit.h"
#include "controls/xp_button.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

// The card as the questions about another program's change name it.
inline constexpr char kWhatCard[] = "这张会员卡";

class dlg_kaedit : public CDialog {
 public:
  enum { IDD = IDD_DLG_KAEDIT };
  explicit dlg_kaedit(CWnd* pParent = nullptr);

  // The card's 发卡日期 as the list shows it, or "未填写".
  CString m_strIssueDate;
  // The list whose row is edited or receives the new row; g_pCardList when
  // the opener leaves it null.
  CListCtrl* m_pTargetList = nullptr;
  // The control of each column of g_ColCard, null where it has none.
  CWnd* m_pColumnControls[kColCardCount] = {};

  MyEdit m_editHusband;
  MyEdit m_editWife;
  MyEdit m_editCardNumber;
  MyEdit m_editSerial;
  MyEdit m_editHusbandPhone;
  MyEdit m_editWifePhone;
  CComboBox m_comboLevel;
  CStatic m_upgradeHint;
  CXPButton m_btnReshootDate;
  CStatic m_reshootHint;
  CString m_strHusband;
  CString m_strCardNumber;
  CString m_strWife;
  CString m_strSerial;
  // The card's number and level as stored when the dialog read the card
  // (edit mode), or as stored when the user chose about another program's
  // change: what a changed number or level is carried from.
  CString m_strOldNumber;
  CString m_strOldLevel;
  // The stored card as the dialog read it (edit mode): the fields the save
  // writes, by the names the dialog shows them.
  RowAsRead m_rowAsRead;
  // The card as its save left it stored, every column of it (read in the
  // save's transaction): the target list keeps it from the save on, and an
  // opener that lists the card elsewhere as well keeps it there.
  RowDigest m_storedRow;

  // Validates and stores the card (the whole of OK but ending the dialog).
  // False when a check refused the input or the database did not store the
  // row; the user has been told either way.
  bool SaveCard();
  // Shows "可免费重拍" or "不能免费重拍" for the issue date and the date button.
  void UpdateReshootHint();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnReshootDate();
  afx_msg void OnIssueCards();
  DECLARE_MESSAGE_MAP()

 private:
  bool IsEditMode() const;
  enum class ReadResult { Read, Gone, Failed };
  // Reads the stored card into the values of g_ColCard (as a list shows
  // them) and the row as read.
  ReadResult ReadStoredCard();
  void ShowCardForEdit();
  // The other program's texts of the fields it changed go into the
  // controls.
  void LoadOtherChange(const RowCheck& check);
  // The stored number and level become those a change is carried from.
  void TakeStoredNumberAndLevel(const RowCheck& check);
  void PrepareAdd();
  // Selects the level by its exact name, adding it when the combo lacks it.
  void SelectLevel(const CString& name);

  // ---- card_edit_save.cpp ----
  // Reads the controls into the values; false (after the message) when the
  // serial is empty.
  bool ReadInput();
  // What a stored number or level change shows in the customer page.
  void ShowNumberChange(const CString& oldNumber, const CString& newNumber);
  void ShowLevelChange(const CString& number, const CString& newLevel);
};

// The writes of a card's save, from the current values of g_ColCard, in one
// transaction. First the three uniqueness checks against every other card
// (卡号, the holders' names, 编号), under the write lock the writes hold, so
// that of two programs storing one number at once the second is refused:
// false, nothing stored, with the check's text ("卡号重复！") in *refusal
// (when given). Likewise a level given to a new card, or changed, that has
// no rule as stored (another program deleted it): the levels are read
// again. Then the row added (id 0) or written, and for an edit a number
// that changed from a non-empty `oldNumber` carried into the customers'
// 卡号 and 推荐人卡号 and the points history, and a level that changed from
// `oldLevel` into the customers' 卡名称 and the card's upgrade mark. False,
// with nothing stored and *refusal empty, when any of it was refused or a
// check could not run. A new card's ID, points and issue date go into
// g_ColCard (the issue date also into *issueDate). An edit given the card
// as read (`asRead`) compares it with the stored card before writing, into
// *check: false, nothing stored, with check->state Changed or Deleted when
// another program got there first.
// The card as stored at the commit, every column of it, into *stored
// (when given).
bool StoreCardRecord(int id, const CString& oldNumber, const CString& oldLevel, CString* issueDate,
                     CString* refusal = nullptr, const RowAsRead* asRead = nullptr, RowCheck* check = nullptr,
                     RowDigest* stored = nullptr);
