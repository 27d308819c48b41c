// CDocument: the data one or more views show, with its title, its file
// and its modified flag. It is read and written through Serialize, asks
// before unsaved changes are lost, tells its views of changes and routes
// the commands its views pass on to itself and then to its template.
#pragma once

#include "platform/afx/afx_frame.h"

class CArchive;
class CFile;
class CFileException;
class CException;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  // ---- Attributes ----
  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  // Keeps the full path; the title becomes the file's name (and the file
  // goes onto the recent-file list when asked).
  virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
  void ClearPathName() { m_strPathName.Empty(); }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  // ---- Views ----
  virtual POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  virtual CView* GetNextView(POSITION& rPosition) const;
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  // OnUpdate on every view but the sender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
  // Renumbers the frames showing this document (":1", ":2" in the titles).
  virtual void UpdateFrameCounts();

  // ---- Life ----
  virtual void DeleteContents() {}
  virtual void OnChangedViewList();
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
  virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
  virtual void OnCloseDocument();
  virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
  virtual CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
  virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
  void Serialize(CArchive& ar) override;

  // ---- Closing ----
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  // Asks "是否保存对 %1 的更改?" when modified: Yes saves, No drops the
  // changes, Cancel keeps the document open (FALSE).
  virtual BOOL SaveModified();
  virtual void PreCloseFrame(CFrameWnd* pFrame);
  virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
  virtual BOOL DoFileSave();
  virtual HMENU GetDefaultMenu();
  virtual HACCEL GetDefaultAccelerator();
  virtual void OnIdle() {}

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  afx_msg void OnFileClose();
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  CPtrList m_viewList;  // CView*
  BOOL m_bModified = FALSE;
  BOOL m_bAutoDelete = TRUE;  // deleted when its last view goes
  BOOL m_bEmbedded = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()
};
