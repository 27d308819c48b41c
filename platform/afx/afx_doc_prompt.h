// Where the documents ask the user for a file name (File Open, Save As):
// the file dialogs install the prompt; without one the question is
// answered "cancelled" and nothing is opened or saved.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CDocTemplate;

namespace platform {
// rFileName holds the proposed name and receives the chosen one; nIDSTitle
// is the dialog's title string; bOpenFileDialog chooses Open over Save As;
// pTemplate (null: every template) gives the filters. FALSE: cancelled.
using AfxPromptFileNameFn = BOOL (*)(CString& rFileName, UINT nIDSTitle, BOOL bOpenFileDialog,
                                     CDocTemplate* pTemplate);
void SetAfxPromptFileNameHook(AfxPromptFileNameFn pfn);
BOOL AfxPromptFileName(CString& rFileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate* pTemplate);
}  // namespace platform

#define AFX_IDS_OPENFILE 0xF004
