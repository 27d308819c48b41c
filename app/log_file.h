// Appends formatted lines to a text file beside the program, from any
// thread. Each line opens and closes the file, so another program can read
// the log between writes. Nothing in the program creates one; it stands
// ready for diagnostics.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/kernel/sync.h"

class CLogFile {
 public:
  CLogFile();
  ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // Enables the log and points it at `fileName` in the program's folder.
  void Open(const char* fileName);
  void Enable(int enabled);
  // FALSE before Open, for a null or refused format, or when the file
  // cannot be opened; TRUE without writing while disabled. The message is
  // cut to its first 100 characters.
  BOOL Write(const char* format, ...);

  // The folder part of a path (before its last backslash, else its last
  // slash); empty without one or when it is the first character.
  static CString FolderOf(const CString& path);
  // The file name of a path without its extension; a leading '.' is kept.
  static CString FileTitleOf(const CString& path);

 protected:
  static constexpr int kMessageChars = 100;

  char m_szMessage[3000];
  CString m_strModuleName;
  CString m_strLogPath;
  CRITICAL_SECTION m_lock;
  int m_bEnabled;
  // Line prefixes; no operation sets them, so lines carry the message only.
  int m_bTimeStamp;
  int m_bModulePrefix;
};
