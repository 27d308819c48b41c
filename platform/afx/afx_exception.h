// The class library's exceptions. They are thrown as pointers
// (throw new CFileException(...)) and caught as CException*; the catcher
// disposes of them with Delete(), which frees only auto-delete objects (the
// out-of-memory exception is a shared object that is never freed). The
// TRY/CATCH macros map onto C++ try/catch and, like the library's, delete the
// caught exception at END_CATCH unless THROW_LAST passed it on.
#pragma once

#include "platform/afx/afx_object.h"
#include "platform/base/cstring.h"

typedef LONG SCODE;

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
  ~CException() override;

  // Frees the exception when it was allocated to be freed; safe inside a
  // CATCH block (the block then does not free it a second time).
  void Delete();

  // Copies the message (truncated, always terminated) into the buffer;
  // FALSE when there is none.
  virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
  // Shows the message to the user (through the report sink: a message box
  // once windows exist, standard error before). nType is a message-box
  // style, nMessageID a string id used when there is no message.
  virtual int ReportError(UINT nType = 0 /* MB_OK */, UINT nMessageID = 0);

  BOOL m_bAutoDelete;
};

// An exception with a fixed message.
class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  explicit CSimpleException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
  CSimpleException(LPCSTR lpszMessage, BOOL bAutoDelete);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

 protected:
  char m_szMessage[128] = {};
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException();
  explicit CMemoryException(BOOL bAutoDelete);
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  CNotSupportedException();
  explicit CNotSupportedException(BOOL bAutoDelete);
};

class CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  CInvalidArgException();
  explicit CInvalidArgException(BOOL bAutoDelete);
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  CResourceException();
  explicit CResourceException(BOOL bAutoDelete);
};

// Thrown after the user was already told; handlers drop it silently.
class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
 public:
  CUserException();
  explicit CUserException(BOOL bAutoDelete);
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  // The older name of genericException.
  static constexpr int generic = genericException;

  explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszArchiveName = nullptr);

  // Sets cause, OS error and name (for the CFile::Open out-parameter).
  void Init(int cause, LONG lOsError, LPCSTR lpszFileName);

  static int OsErrorToException(LONG lOsError);
  static int ErrnoToException(int nErrno);
  [[noreturn]] static void ThrowOsError(LONG lOsError, LPCSTR lpszFileName = nullptr);
  [[noreturn]] static void ThrowErrno(int nErrno, LPCSTR lpszFileName = nullptr);

  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum {
    none,
    genericException,
    readOnly,
    endOfFile,
    writeOnly,
    badIndex,
    badClass,
    badSchema,
    bufferFull
  };
  static constexpr int generic = genericException;

  explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

  int m_cause;
  CString m_strFileName;
};

// An OLE/COM failure code wrapped as a library exception.
class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(SCODE sc = 0) : m_sc(sc) {}
  // The status code an exception stands for: its own for COleException,
  // E_OUTOFMEMORY for memory, E_NOTIMPL for not supported, else E_UNEXPECTED.
  static SCODE Process(const CException* pAnyException);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

  SCODE m_sc;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCSTR lpszFileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = nullptr);
[[noreturn]] void AfxThrowOleException(SCODE sc);

namespace platform {
// Where CException::ReportError sends its text; returns the button id. The
// window layer installs a message box here. Null restores the default, which
// writes to standard error and answers IDOK (1).
typedef int (*AfxReportErrorSink)(LPCSTR lpszText, UINT nType);
AfxReportErrorSink SetAfxReportErrorSink(AfxReportErrorSink sink);
int AfxReportErrorText(LPCSTR lpszText, UINT nType);

// The CATCH macros' record of the exception being handled, so END_CATCH can
// delete it and Delete() inside the handler does not lead to a double free.
struct AfxExceptionLink {
  AfxExceptionLink();
  ~AfxExceptionLink();
  AfxExceptionLink(const AfxExceptionLink&) = delete;
  AfxExceptionLink& operator=(const AfxExceptionLink&) = delete;
  CException* m_pException = nullptr;
  AfxExceptionLink* m_pPrev = nullptr;
};
}  // namespace platform

#define TRY                                         \
  {                                                 \
    ::platform::AfxExceptionLink _afxExceptionLink; \
    try
#define CATCH(class_name, e) \
  catch (class_name * e) {   \
    _afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) \
  }                              \
  catch (class_name * e) {       \
    _afxExceptionLink.m_pException = e;
#define END_CATCH \
  }               \
  }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
#define END_TRY                           \
  catch (CException * _afxTryException) { \
    _afxExceptionLink.m_pException = _afxTryException; \
  }                                       \
  }
#define THROW(e) throw(e)
#define THROW_LAST()                          \
  do {                                        \
    _afxExceptionLink.m_pException = nullptr; \
    throw;                                    \
  } while (0)
