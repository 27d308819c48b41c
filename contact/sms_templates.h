// The short-message templates and the composer ("发送短信 / 短信模板"). One
// dialog serves twice: in send mode the user picks a stored template or types
// freely, watches the counter of characters and message parts and confirms
// with "发送"; the compose page then queues the text for every listed
// recipient. In management mode (the main menu's "(&X)短信模板") only the
// template list with its add, edit and delete buttons shows. Templates live
// in table 短信模版; adding, editing and deleting need the rights bit 卡编.
#pragma once

#include <vector>

#include "app/delete_as_read.h"
#include "app/res/contact_ids.h"
#include "app/row_as_read.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

// Longest message the composer accepts and shortest, in bytes (GBK).
constexpr int kSmsMaxBytes = 250;
constexpr int kSmsMinBytes = 2;
// Bytes of one message part.
constexpr int kSmsPartBytes = 130;
// Width of the management window: only the template group shows.
constexpr int kTemplateManagerWidth = 185;

// The counter label's text for a message text: characters (a Chinese
// character 1, a one-byte character 0.5) and parts ("未知" when the text
// holds the greeting placeholder "$K", exact case).
CString SmsCounterText(const CString& text);

// One template in memory.
struct SmsTemplate {
  CString name;     // 名称
  CString content;  // 内容
  int ID = 0;       // 短信模版.ID
};

class dlg_msg_m : public CDialog {
 public:
  enum { IDD = IDD_DLG_MSG_M };
  explicit dlg_msg_m(CWnd* pParent = nullptr);
  ~dlg_msg_m() override;

  // The rows read at initialisation and those added since, owned.
  std::vector<SmsTemplate*> m_templates;
  // The composed text after OK, trimmed.
  CString m_strContent;
  // 1 = composer (the default), 0 = management.
  BYTE m_bSendMode = 1;
  CListBox m_listTemplates;  // 1116
  MyEdit m_editContent;      // 1117
  CButton m_btnSend;         // 1
  CString m_strContentText;  // exchanged with 1117, at most 250 bytes
  CStatic m_labelCounter;    // 1192

  void AddTemplate();
  void EditSelected();
  void DeleteSelected();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnAddClicked();
  afx_msg void OnEditClicked();
  afx_msg void OnDeleteClicked();
  afx_msg void OnTemplatePicked();
  afx_msg void OnContentChanged();
  DECLARE_MESSAGE_MAP()

 private:
  // Reads the stored templates into memory and the list; false when the
  // table could not be read (nothing is read then).
  bool LoadTemplates();
  // The templates as stored, in memory and in the list.
  void ShowTemplatesAgain();
  void Recount();
  // The first template of that name, null when none.
  SmsTemplate* FindByName(const CString& name);
  // The selected entry's text; false without a selection.
  bool SelectedName(int* index, CString* name);
  // "你无权执行该操作" and false without 卡编.
  bool MayEdit();
  // Gives the template buttons room for their captions; returns how far
  // the window widened for them.
  int FitTemplateButtons();
};

class Dlg_MsgEdit : public CDialog {
 public:
  enum { IDD = IDD_DLG_MSGEDIT };
  explicit Dlg_MsgEdit(CWnd* pParent = nullptr);

  CString m_strName;
  CString m_strContent;
  // -1 = a new template; else the ID being edited; after adding, the new ID.
  int m_nID = -1;
  CButton m_btnOk;          // 1
  MyEdit m_editContent;     // 1117
  MyEdit m_editTitle;       // 1118
  CString m_strTitleText;   // exchanged with 1118, at most 50 bytes
  CString m_strBodyText;    // exchanged with 1117, at most 250 bytes
  // The stored template as the manager read it (an edit): what the save
  // writes over; after the editor ends, the template as last read.
  RowAsRead m_rowAsRead;
  // Set when the save found the template deleted by another program.
  bool m_bGone = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  DECLARE_MESSAGE_MAP()

 private:
  // Writes the template, in one transaction with the check that no other
  // stored template has its title (an edit: over the template as read
  // only); false when the database did not take it, when the title is
  // taken (m_bTitleTaken), or, with check->state Changed or Deleted, when
  // another program changed or deleted the template meanwhile.
  bool Store(RowCheck* check);
  bool m_bTitleTaken = false;
};
