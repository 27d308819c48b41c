/*
 * Appends formatted lines to a log file in the running program's folder. Open sets the path and
 * switches logging on; until then Write returns FALSE. Write formats into the shared message
 * buffer, then opens, extends and closes the file for each line, all under the lock that Open and
 * Enable also take.
 */
#include "app/log_file.h"

#include <cstdarg>
#include <cstring>

#include "platform/base/format.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/timeapi.h"

namespace {

// A short write counts as a failure even when WriteFile itself succeeds.
bool WriteAll(HANDLE file, const char* data, size_t size) {
  DWORD written = 0;
  return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

}  // namespace

CLogFile::CLogFile() : m_bEnabled(0), m_bTimeStamp(0), m_bModulePrefix(0) {
  m_szMessage[0] = '\0';
  InitializeCriticalSection(&m_lock);
}

CLogFile::~CLogFile() { DeleteCriticalSection(&m_lock); }

// Switches logging on even after an earlier Enable(0); a null name changes nothing.
void CLogFile::Open(const char* fileName) {
  if (fileName == nullptr) return;
  char program[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(nullptr, program, MAX_PATH);
  program[n < MAX_PATH ? n : MAX_PATH] = '\0';
  EnterCriticalSection(&m_lock);
  m_bEnabled = 1;
  m_strModuleName = FileTitleOf(program);
  m_strLogPath.Format("%s\\%s", static_cast<const char*>(FolderOf(program)), fileName);
  LeaveCriticalSection(&m_lock);
}

void CLogFile::Enable(int enabled) {
  EnterCriticalSection(&m_lock);
  m_bEnabled = enabled;
  LeaveCriticalSection(&m_lock);
}

BOOL CLogFile::Write(const char* format, ...) {
  // The checks too run under the lock: Open and Enable may run on another
  // thread.
  EnterCriticalSection(&m_lock);
  BOOL ok = FALSE;
  if (m_strLogPath.IsEmpty() || !m_bEnabled || format == nullptr) {
    // With a path set, switched-off logging counts as success; a missing path, or a null format
    // while enabled, gives FALSE.
    ok = !m_strLogPath.IsEmpty() && !m_bEnabled;
    LeaveCriticalSection(&m_lock);
    return ok;
  }
  va_list args;
  va_start(args, format);
  int full = platform::VFormat(m_szMessage, kMessageChars + 1, format, args);
  va_end(args);
  if (full >= 0) {
    // A cut must not leave half of a double-byte character behind.
    if (full > kMessageChars) {
      // A GBK trail byte can also lie in the lead range, so the last byte is dropped only if a
      // character starts there.
      size_t last = kMessageChars - 1;
      if (platform::MbCharStart(m_szMessage, last) == last && platform::IsGbkLead((unsigned char)m_szMessage[last]))
        m_szMessage[last] = '\0';
    }
    CString line;
    if (m_bModulePrefix) line.AppendFormat("%s : ", static_cast<const char*>(m_strModuleName));
    if (m_bTimeStamp) {
      SYSTEMTIME now;
      GetLocalTime(&now);
      line.AppendFormat("%02u/%02u/%04u %02u:%02u:%02u : ", now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute,
                        now.wSecond);
    }
    line += m_szMessage;
    // Lines end as the platform's run time writes text files.
    line += "\r\n";
    HANDLE file = CreateFileA(m_strLogPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      LARGE_INTEGER none{};
      // A newly opened file is positioned at 0, so without the move to its end the line would
      // overwrite the oldest text.
      ok = SetFilePointerEx(file, none, nullptr, FILE_END) && WriteAll(file, line, static_cast<size_t>(line.GetLength()));
      CloseHandle(file);
    }
  }
  LeaveCriticalSection(&m_lock);
  return ok;
}

// "C:\App\tool.exe" gives "C:\App"; a path without a separator, or with its only one in front,
// gives an empty string.
CString CLogFile::FolderOf(const CString& path) {
  int cut = path.ReverseFind('\\');
  if (cut < 0) cut = path.ReverseFind('/');
  if (cut <= 0) return CString();
  return path.Left(cut);
}

CString CLogFile::FileTitleOf(const CString& path) {
  int cut = path.ReverseFind('\\');
  if (cut < 0) cut = path.ReverseFind('/');
  CString title = path.Mid(cut + 1);
  int dot = title.ReverseFind('.');
  // Only the last extension goes: "a.b.exe" becomes "a.b", while ".cfg", with its dot at 0, stays
  // whole.
  if (dot > 0) title.Truncate(dot);
  return title;
}
