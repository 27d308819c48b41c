// The class library's standard strings the frames and documents show, in
// the pinned system's language, behind the program's own string table (a
// program that defines one of these ids replaces the text).
#include <cstring>

#include "platform/afx/afx_frame.h"

namespace {

// Finds message text by id, then fills it in or displays it. A lookup tries the resource module,
// then the program's instance, then the built-in table, and the first match wins. Formatting and
// the message box both start from that lookup; substring extraction works on text the caller
// already holds.
struct StandardString {
  UINT nID;
  const char* text;
};

constexpr StandardString kStandardStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "就绪"},
    {AFX_IDS_HELPMODEMESSAGE, "选择一个对象以获取帮助"},
    {AFX_IDS_UNTITLED, "无标题"},
    {AFX_IDS_ALLFILTER, "所有文件(*.*)"},
    {AFX_IDS_MDICHILD, "激活该窗口"},
    {AFX_IDS_SCSIZE, "更改窗口大小"},
    {AFX_IDS_SCMOVE, "更改窗口位置"},
    {AFX_IDS_SCMINIMIZE, "将窗口缩小为图标"},
    {AFX_IDS_SCMAXIMIZE, "将窗口放大到最大尺寸"},
    {AFX_IDS_SCNEXTWINDOW, "切换到下一个文档窗口"},
    {AFX_IDS_SCPREVWINDOW, "切换到前一个文档窗口"},
    {AFX_IDS_SCCLOSE, "关闭活动窗口并提示保存文档"},
    {AFX_IDS_SCRESTORE, "将窗口恢复到正常大小"},
    {AFX_IDS_SCTASKLIST, "激活任务列表"},
    {AFX_IDP_INVALID_FILENAME, "无效的文件名。"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "打开文档失败。"},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "保存文档失败。"},
    {AFX_IDP_ASK_TO_SAVE, "是否保存对 %1 的更改?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "创建空文档失败。"},
    {AFX_IDP_COMMAND_FAILURE, "命令执行失败。"},
};

}  // namespace

namespace platform {

BOOL AfxLoadStandardString(UINT nID, CString& rString) {
  char szBuffer[1024];
  int n = ::LoadStringA(AfxGetResourceHandle(), nID, szBuffer, (int)sizeof szBuffer);
  // When both handles are equal, a second search could only repeat the first.
  if (n <= 0 && AfxGetResourceHandle() != AfxGetInstanceHandle())
    n = ::LoadStringA(AfxGetInstanceHandle(), nID, szBuffer, (int)sizeof szBuffer);
  if (n > 0) {
    rString = szBuffer;
    return TRUE;
  }
  for (const StandardString& s : kStandardStrings)
    if (s.nID == nID) {
      rString = s.text;
      return TRUE;
    }
  // An unknown id clears the caller's old text too.
  rString.Empty();
  return FALSE;
}

// Fields count from 0: splitting "Open\nTip" at '\n', index 1 gives "Tip" and index 2 gives FALSE.
// An empty field, as after "Open\n", still returns TRUE. The source must not point into rString,
// which is emptied first.
BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep) {
  rString.Empty();
  if (!lpszFullString) return FALSE;
  while (iSubString--) {
    lpszFullString = strchr(lpszFullString, chSep);
    if (!lpszFullString) return FALSE;
    lpszFullString++;
  }
  const char* lpchEnd = strchr(lpszFullString, chSep);
  int nLen = lpchEnd ? (int)(lpchEnd - lpszFullString) : (int)strlen(lpszFullString);
  rString = CString(lpszFullString, nLen);
  return TRUE;
}

// lpsz1 must not point into rString, which is overwritten before lpsz1 is read.
void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) {
  CString strFormat;
  AfxLoadStandardString(nIDS, strFormat);
  // Only the first "%1" is a placeholder; the inserted text is not
  // scanned again.
  int nAt = strFormat.Find("%1");
  if (nAt < 0) {
    rString = strFormat;
    return;
  }
  // For "Save %1?" nAt is 5: Left keeps "Save " and Mid(7) resumes at "?".
  rString = strFormat.Left(nAt);
  rString += lpsz1 ? lpsz1 : "";
  rString += strFormat.Mid(nAt + 2);
}

// An id without text still brings up the box, with an empty prompt.
int AfxStandardMessageBox(UINT nIDPrompt, UINT nType) {
  CString strPrompt;
  AfxLoadStandardString(nIDPrompt, strPrompt);
  return AfxMessageBox(strPrompt, nType, nIDPrompt);
}

}  // namespace platform
