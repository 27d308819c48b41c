/*
 * Supplies, reports and frees the library's pointer-thrown exceptions. A throw helper provides the
 * object, a CATCH block records its pointer in a per-thread chain of links, and the link's
 * destructor disposes of it when the TRY scope ends. Delete() and the CException destructor both
 * erase the pointer from that chain, which prevents a second free. Message text comes from the
 * virtual GetErrorMessage, and ReportError hands it to a replaceable sink shared by all threads.
 * OS and errno codes are first reduced to a CFileException cause, which later selects the message.
 */
#include "platform/afx/afx_exception.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/codepage.h"

// Each entry names the direct base class, and IsKindOf walks that chain at run time. The base
// given here must match the C++ base, because COleException::Process picks its status code through
// IsKindOf.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(COleException, CException)

namespace platform {
namespace {

// Innermost active TRY scope of this thread. It is per thread because the links live on the stack
// of the thread that runs the handlers, so a chain must never mix links of two threads.
thread_local AfxExceptionLink* t_linkTop = nullptr;

// Treats the text as GBK and writes it as UTF-8. A null text prints an empty line, and the style
// argument is ignored because there are no buttons to choose from.
int DefaultReportError(LPCSTR text, UINT) {
  std::string utf8 = GbkToUtf8(text ? text : "");
  fprintf(stderr, "%s\n", utf8.c_str());
  return 1;  // IDOK
}

// Null means no sink is installed. Atomic, so one thread can swap the sink while another is
// reporting.
std::atomic<AfxReportErrorSink> g_reportSink{nullptr};

// Copies text into a caller buffer of nMax bytes, truncated and terminated.
BOOL CopyMessage(LPCSTR text, LPSTR out, UINT nMax) {
  if (out == nullptr || nMax == 0) return FALSE;
  size_t n = strlen(text);
  // Keeps one byte for the terminator: with nMax 4, "hello" has n = 5, which becomes 3, and the
  // buffer ends up holding "hel" plus the zero byte.
  if (n >= nMax) n = nMax - 1;
  memcpy(out, text, n);
  out[n] = '\0';
  return TRUE;
}

// Replaces "%1" in a message with the file name (or a stand-in for none).
CString WithFileName(LPCSTR pattern, const CString& name) {
  CString text(pattern);
  // For example, "未找到 %1。" with the name a.txt becomes "未找到 a.txt。". A pattern without "%1" comes
  // back unchanged.
  text.Replace("%1", name.IsEmpty() ? "未命名文件" : name.GetString());
  return text;
}

}  // namespace

// Pushes this link on the thread's chain. Links must be destroyed in the reverse order of their
// creation, which the TRY macro ensures by making them local variables.
AfxExceptionLink::AfxExceptionLink() : m_pPrev(t_linkTop) { t_linkTop = this; }

AfxExceptionLink::~AfxExceptionLink() {
  // Unlinks before deleting, so the scans in Delete() and ~CException visit only the enclosing
  // handlers' links, not this one, which is going away.
  t_linkTop = m_pPrev;
  // Null here means that nothing was caught, that the handler already called Delete(), or that
  // THROW_LAST cleared the record to pass the exception on. In those cases there is nothing to
  // free.
  if (m_pException != nullptr) {
    CException* e = m_pException;
    m_pException = nullptr;
    e->Delete();
  }
}

// Returns the previous sink, so a caller can put it back later.
AfxReportErrorSink SetAfxReportErrorSink(AfxReportErrorSink sink) { return g_reportSink.exchange(sink); }

int AfxReportErrorText(LPCSTR lpszText, UINT nType) {
  AfxReportErrorSink sink = g_reportSink.load();
  // The sink is loaded once into a local, so the null test and the call see the same pointer even
  // if another thread replaces it in between.
  return (sink ? sink : DefaultReportError)(lpszText, nType);
}

}  // namespace platform

// ---- CException

CException::~CException() {
  // An exception freed by other means must not stay recorded in a handler.
  for (platform::AfxExceptionLink* p = platform::t_linkTop; p != nullptr; p = p->m_pPrev)
    if (p->m_pException == this) p->m_pException = nullptr;
}

void CException::Delete() {
  // An auto-delete object needs no unlinking here, because its destructor does that. After this
  // branch the object no longer exists, so no member may be touched.
  if (m_bAutoDelete > 0) {
    delete this;
  } else {
    // The object stays alive, but the handler's record is still cleared, so the end of the CATCH
    // block does not dispose of it again.
    for (platform::AfxExceptionLink* p = platform::t_linkTop; p != nullptr; p = p->m_pPrev)
      if (p->m_pException == this) p->m_pException = nullptr;
  }
}

// The base class has no text. It still sets the outputs to known values, so a caller that ignores
// the FALSE result reads an empty string and help context 0.
BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError != nullptr && nMaxError > 0) *lpszError = '\0';
  return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  char szMessage[512];
  // GetErrorMessage is virtual, so the derived class supplies the text. Messages longer than 511
  // bytes are cut to fit the buffer.
  if (GetErrorMessage(szMessage, sizeof(szMessage))) return platform::AfxReportErrorText(szMessage, nType);
  CString text;
  // The id itself is shown as the text, so id 123 gives "123". Id 0 means none was given and leads
  // to the general text below.
  if (nMessageID != 0) text.Format("%u", nMessageID);  // string tables come with the resources library
  if (text.IsEmpty()) text = "没有可用的错误消息。";
  return platform::AfxReportErrorText(text, nType);
}

// ---- Simple exceptions

CSimpleException::CSimpleException(LPCSTR lpszMessage, BOOL bAutoDelete) : CException(bAutoDelete) {
  // The text is kept inside the object, cut to 127 bytes plus the terminator. A null message is
  // stored as an empty one, which GetErrorMessage reports as having no message.
  platform::CopyMessage(lpszMessage ? lpszMessage : "", m_szMessage, sizeof(m_szMessage));
}

BOOL CSimpleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (m_szMessage[0] == '\0') {
    if (lpszError != nullptr && nMaxError > 0) *lpszError = '\0';
    return FALSE;
  }
  return platform::CopyMessage(m_szMessage, lpszError, nMaxError);
}

// Defines both constructors of a fixed-message class. The default one makes an auto-delete object
// for a plain throw new, while the BOOL form allows a shared object that Delete() must not free.
#define SIMPLE_EXCEPTION(class_name, text)                                            \
  class_name::class_name() : CSimpleException(text, TRUE) {}                          \
  class_name::class_name(BOOL bAutoDelete) : CSimpleException(text, bAutoDelete) {}

SIMPLE_EXCEPTION(CMemoryException, "内存不足。")
SIMPLE_EXCEPTION(CNotSupportedException, "不支持的操作。")
SIMPLE_EXCEPTION(CInvalidArgException, "遇到了不正确的参数。")
SIMPLE_EXCEPTION(CResourceException, "找不到所需的资源。")
SIMPLE_EXCEPTION(CUserException, "发生未知错误。")

// ---- CFileException

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName ? lpszArchiveName : "") {}

// Overwrites all three fields, so one CFileException object can be reused for several Open calls
// without keeping details of an earlier failure.
void CFileException::Init(int cause, LONG lOsError, LPCSTR lpszFileName) {
  m_cause = cause;
  m_lOsError = lOsError;
  m_strFileName = lpszFileName ? lpszFileName : "";
}

// Maps a Windows error number to a cause. Several numbers share one cause, so the mapping can't be
// reversed; m_lOsError is what preserves the exact code.
int CFileException::OsErrorToException(LONG lOsError) {
  struct Entry {
    LONG error;
    int cause;
  };
  static const Entry kMap[] = {
      {0, none},
      {2, fileNotFound},          // ERROR_FILE_NOT_FOUND
      {3, badPath},               // ERROR_PATH_NOT_FOUND
      {4, tooManyOpenFiles},      // ERROR_TOO_MANY_OPEN_FILES
      {5, accessDenied},          // ERROR_ACCESS_DENIED
      {6, fileNotFound},          // ERROR_INVALID_HANDLE
      {11, invalidFile},          // ERROR_BAD_FORMAT
      {12, accessDenied},         // ERROR_INVALID_ACCESS
      {15, badPath},              // ERROR_INVALID_DRIVE
      {16, removeCurrentDir},     // ERROR_CURRENT_DIRECTORY
      {17, badPath},              // ERROR_NOT_SAME_DEVICE
      {18, fileNotFound},         // ERROR_NO_MORE_FILES
      {19, accessDenied},         // ERROR_WRITE_PROTECT
      {20, hardIO},               // ERROR_BAD_UNIT
      {21, hardIO},               // ERROR_NOT_READY
      {22, hardIO},               // ERROR_BAD_COMMAND
      {23, hardIO},               // ERROR_CRC
      {24, badSeek},              // ERROR_BAD_LENGTH
      {25, badSeek},              // ERROR_SEEK
      {26, invalidFile},          // ERROR_NOT_DOS_DISK
      {27, badSeek},              // ERROR_SECTOR_NOT_FOUND
      {29, accessDenied},         // ERROR_WRITE_FAULT
      {30, badSeek},              // ERROR_READ_FAULT
      {32, sharingViolation},     // ERROR_SHARING_VIOLATION
      {33, lockViolation},        // ERROR_LOCK_VIOLATION
      {34, badPath},              // ERROR_WRONG_DISK
      {36, tooManyOpenFiles},     // ERROR_SHARING_BUFFER_EXCEEDED
      {38, endOfFile},            // ERROR_HANDLE_EOF
      {39, diskFull},             // ERROR_HANDLE_DISK_FULL
      {52, badPath},              // ERROR_DUP_NAME
      {53, badPath},              // ERROR_BAD_NETPATH
      {54, accessDenied},         // ERROR_NETWORK_BUSY
      {55, badPath},              // ERROR_DEV_NOT_EXIST
      {65, accessDenied},         // ERROR_NETWORK_ACCESS_DENIED
      {67, badPath},              // ERROR_BAD_NET_NAME
      {80, accessDenied},         // ERROR_FILE_EXISTS
      {82, accessDenied},         // ERROR_CANNOT_MAKE
      {86, accessDenied},         // ERROR_INVALID_PASSWORD
      {108, lockViolation},       // ERROR_DRIVE_LOCKED
      {111, badPath},             // ERROR_BUFFER_OVERFLOW
      {112, diskFull},            // ERROR_DISK_FULL
      {123, badPath},             // ERROR_INVALID_NAME
      {124, badPath},             // ERROR_INVALID_LEVEL
      {131, badSeek},             // ERROR_NEGATIVE_SEEK
      {132, badSeek},             // ERROR_SEEK_ON_DEVICE
      {145, removeCurrentDir},    // ERROR_DIR_NOT_EMPTY
      {161, badPath},             // ERROR_BAD_PATHNAME
      {167, lockViolation},       // ERROR_LOCK_FAILED
      {170, accessDenied},        // ERROR_BUSY
      {183, accessDenied},        // ERROR_ALREADY_EXISTS
      {191, invalidFile},         // ERROR_INVALID_EXE_SIGNATURE
      {193, invalidFile},         // ERROR_BAD_EXE_FORMAT
      {206, badPath},             // ERROR_FILENAME_EXCED_RANGE
      {267, badPath},             // ERROR_DIRECTORY
      {995, hardIO},              // ERROR_OPERATION_ABORTED
  };
  // For example, error 32 yields sharingViolation, while error 1 has no entry, falls through the
  // loop and yields genericException.
  for (const Entry& e : kMap)
    if (e.error == lOsError) return e.cause;
  return genericException;
}

// The counterpart of OsErrorToException for C runtime errors. The two number spaces differ, so a
// code must go to the function that matches its source: 17 in the Windows table means badPath,
// whatever errno gives that value.
int CFileException::ErrnoToException(int nErrno) {
  switch (nErrno) {
    case 0: return none;
    case EPERM:
    case EACCES:
    case EROFS:
    case EEXIST:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case EDEADLK: return sharingViolation;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EXDEV: return badPath;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    case ESPIPE:
    case EINVAL: return badSeek;
    case ENOTEMPTY: return removeCurrentDir;
    default: return genericException;
  }
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName) {
  // Code 0 would map to none, whose message says no error happened. An exception is being thrown
  // all the same, so 0 takes the generic cause instead.
  if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
  AfxThrowFileException(genericException, lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName) {
  // m_lOsError receives the errno value here, not a Windows error number, so code that reads the
  // field must know which helper threw.
  AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  // Indexed by m_cause, so the order must follow the enum in the class: accessDenied is 5 and
  // selects the sixth text. A new cause needs a text at the same position.
  static const char* const kText[] = {
      "没有错误发生。",
      "访问 %1 时发生未知错误。",
      "未找到 %1。",
      "%1 包含无效路径。",
      "由于打开的文件太多，无法打开 %1。",
      "拒绝访问 %1。",
      "使用了无效的文件句柄访问 %1。",
      "由于 %1 是当前目录，因此无法将其删除。",
      "由于目录已满，无法创建 %1。",
      "在 %1 上查找失败。",
      "访问 %1 时遇到硬件 I/O 错误。",
      "访问 %1 时发生共享冲突。",
      "试图锁定 %1 中已锁定的区域时发生锁定冲突。",
      "访问 %1 时磁盘已满。",
      "试图访问 %1 时越过了其结尾。",
  };
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  // m_cause is a public int that can hold any value. Out-of-range values such as -1 or 15 use the
  // generic text instead of reading outside the table.
  int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
  return platform::CopyMessage(platform::WithFileName(kText[cause], m_strFileName), lpszError, nMaxError);
}

// ---- CArchiveException

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName ? lpszArchiveName : "") {}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  // Follows the CArchiveException enum, which numbers its causes differently from CFileException:
  // endOfFile is 3 here and 14 there, so causes can't be passed from one class to the other.
  static const char* const kText[] = {
      "没有错误发生。",
      "访问 %1 时发生未知错误。",
      "试图写入正在读取的 %1。",
      "试图访问 %1 时越过了其结尾。",
      "试图从正在写入的 %1 中读取。",
      "%1 的格式不正确。",
      "%1 包含意外的对象。",
      "%1 包含不正确的架构。",
      "%1 的缓冲区已满。",
  };
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  int cause = (m_cause >= 0 && m_cause <= bufferFull) ? m_cause : genericException;
  return platform::CopyMessage(platform::WithFileName(kText[cause], m_strFileName), lpszError, nMaxError);
}

// ---- COleException

SCODE COleException::Process(const CException* pAnyException) {
  if (pAnyException == nullptr) return E_UNEXPECTED;
  // IsKindOf also accepts derived classes, and it makes the static_cast below valid.
  if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
    return static_cast<const COleException*>(pAnyException)->m_sc;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException))) return E_OUTOFMEMORY;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException))) return E_NOTIMPL;
  return E_UNEXPECTED;
}

BOOL COleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  char text[64];
  // The cast gives %X the unsigned type it expects and keeps the bit pattern, so E_NOTIMPL prints
  // as 0x80004001.
  snprintf(text, sizeof(text), "OLE 错误 0x%08X。", (unsigned)m_sc);
  return platform::CopyMessage(text, lpszError, nMaxError);
}

// ---- Throw helpers

void AfxThrowMemoryException() {
  // Shared and never freed: throwing must not need memory.
  static CMemoryException* s_pException = new CMemoryException(FALSE);
  // Handlers in several threads may hold this same pointer at once. Because it was built with
  // FALSE, Delete() only clears the record in the calling thread's links and the object stays
  // valid for the others.
  throw s_pException;
}
// This helper and the ones below allocate a new auto-delete object for each throw, so whoever
// catches it must call Delete() or use the CATCH macros, or it leaks.
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowUserException() { throw new CUserException; }
void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}
void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}
void AfxThrowOleException(SCODE sc) { throw new COleException(sc); }
