// The scenic spots (外景地): their names in a sorted list box, add and
// delete, in the table and in g_ScenicSpots together. No rights check.
#pragma once

#include <list>

#include "app/res/records_ids.h"
#include "platform/afx/afx_win.h"

// A name is at least this many bytes (GBK) long, and at most ...
constexpr int kMinScenicSpotBytes = 2;
constexpr int kMaxScenicSpotBytes = 100;

class dlg_JingQu_M : public CDialog {
 public:
  enum { IDD = IDD_DLG_JINGQU_M };
  explicit dlg_JingQu_M(CWnd* pParent = nullptr);

  CListBox m_names;

  // The refusal for an entered name, or null: '|' first, then the length,
  // then a name already in the list.
  static const char* CheckName(const CString& name, const std::list<CString>& spots);

  afx_msg void OnAdd();
  afx_msg void OnDelete();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()
};
