// Run-time classes, the class list, checked casts and the exception macros.
#include <gtest/gtest.h>

#include "platform/afx/afx.h"

namespace {

// Builds a small class tree with the run-time class macros, one class for each level of support
// and CKitten as the one left unlisted, and checks look-up, creation and casts on it; the rest
// follows exceptions from throw to deletion. The class list is shared by the whole process: CPuppy
// is entered by its macro, CDog when a case calls AfxClassInit. CountLiveExceptions is the other
// shared state and has to be back at zero when a case ends. Cases that replace a sink put the old
// one back.
class CAnimal : public CObject {
  DECLARE_DYNAMIC(CAnimal)
};
IMPLEMENT_DYNAMIC(CAnimal, CObject)

class CDog : public CAnimal {
  DECLARE_DYNCREATE(CDog)
};
IMPLEMENT_DYNCREATE(CDog, CAnimal)

// Never entered in the class list by any case (CDog is, and stays so for
// the process's life).
class CKitten : public CAnimal {
  DECLARE_DYNCREATE(CKitten)
};
IMPLEMENT_DYNCREATE(CKitten, CAnimal)

class CPuppy : public CDog {
  DECLARE_SERIAL(CPuppy)
 public:
  // A value other than zero shows that creation by name ran the constructor.
  int m_age = 1;
};
// The 3 is the schema number, found again in m_wSchema.
IMPLEMENT_SERIAL(CPuppy, CDog, 3)

TEST(RuntimeClassTest, RecordsAndDerivation) {
  CRuntimeClass* p = RUNTIME_CLASS(CPuppy);
  EXPECT_STREQ(p->m_lpszClassName, "CPuppy");
  EXPECT_EQ(p->m_nObjectSize, (int)sizeof(CPuppy));
  EXPECT_EQ(p->m_wSchema, 3u);
  EXPECT_EQ(p->m_pBaseClass, RUNTIME_CLASS(CDog));
  // The test climbs the base class pointers: CPuppy, CDog, CAnimal, CObject. It holds upwards
  // only, and a null class matches nothing.
  EXPECT_TRUE(p->IsDerivedFrom(RUNTIME_CLASS(CAnimal)));
  EXPECT_TRUE(p->IsDerivedFrom(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(RUNTIME_CLASS(CAnimal)->IsDerivedFrom(RUNTIME_CLASS(CDog)));
  EXPECT_FALSE(p->IsDerivedFrom(nullptr));

  CPuppy puppy;
  // Going through the base type leaves the answer to the virtual GetRuntimeClass and not to the
  // static type.
  const CObject& ob = puppy;
  EXPECT_EQ(ob.GetRuntimeClass(), RUNTIME_CLASS(CPuppy));
  EXPECT_TRUE(ob.IsKindOf(RUNTIME_CLASS(CDog)));
  EXPECT_TRUE(ob.IsSerializable());
  CDog dog;
  EXPECT_FALSE(dog.IsSerializable());
  EXPECT_FALSE(dog.IsKindOf(RUNTIME_CLASS(CPuppy)));
}

TEST(RuntimeClassTest, CreationByClassAndByName) {
  CObject* p = RUNTIME_CLASS(CDog)->CreateObject();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CDog));
  delete p;
  // Dynamic-only classes have no factory.
  EXPECT_EQ(RUNTIME_CLASS(CAnimal)->CreateObject(), nullptr);

  // Serialisable classes are in the class list; others only once entered.
  EXPECT_EQ(CRuntimeClass::FromName("CPuppy"), RUNTIME_CLASS(CPuppy));
  EXPECT_EQ(CRuntimeClass::FromName(u"CPuppy"), RUNTIME_CLASS(CPuppy));
  EXPECT_EQ(CRuntimeClass::FromName("CKitten"), nullptr);
  // Names are compared with regard to case.
  EXPECT_EQ(CRuntimeClass::FromName("cpuppy"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName((LPCSTR) nullptr), nullptr);
  AfxClassInit(RUNTIME_CLASS(CDog));
  AfxClassInit(RUNTIME_CLASS(CDog));  // entering twice keeps one entry
  EXPECT_EQ(CRuntimeClass::FromName("CDog"), RUNTIME_CLASS(CDog));
  int seen = 0;
  // The callback is a plain function pointer, so the lambda cannot capture, and the counter
  // travels through the context argument.
  AfxDoForAllClasses(
      [](const CRuntimeClass* c, void* ctx) {
        if (c == RUNTIME_CLASS(CDog)) ++*static_cast<int*>(ctx);
      },
      &seen);
  EXPECT_EQ(seen, 1);

  // Looks the name up in the class list and creates from the record found. The caller owns the
  // object and deletes it.
  CObject* q = CRuntimeClass::CreateObject("CPuppy");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(static_cast<CPuppy*>(q)->m_age, 1);
  delete q;
  EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
  // The library's own serialisable classes are listed as well.
  EXPECT_EQ(CRuntimeClass::FromName("CStringArray"), RUNTIME_CLASS(CStringArray));
}

TEST(RuntimeClassTest, CheckedCasts) {
  CPuppy puppy;
  CDog dog;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CDog, &puppy), &puppy);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CPuppy, &dog), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CPuppy, (CObject*)nullptr), nullptr);
  EXPECT_EQ(STATIC_DOWNCAST(CDog, &puppy), &puppy);

  // A wrong static cast asserts; the assertion is logged, not fatal.
  static int s_hits;
  // The counter is static because the sink below cannot capture; it is reset in case the test runs
  // more than once in a process.
  s_hits = 0;
  auto old = platform::SetAfxAssertSink([](LPCSTR, int) { ++s_hits; });
  // The failure count runs for the whole process, so the difference is compared and not the value.
  long before = platform::AfxAssertFailureCount();
  AfxStaticDownCast(RUNTIME_CLASS(CPuppy), &dog);
  platform::SetAfxAssertSink(old);
#ifndef NDEBUG
  // The cast is checked only in builds without NDEBUG, so only there is a hit expected.
  EXPECT_EQ(s_hits, 1);
  EXPECT_EQ(platform::AfxAssertFailureCount(), before + 1);
#else
  (void)before;
#endif
}

// Adds delta to the number of live exceptions and returns the new number; 0 just reads it.
int CountLiveExceptions(int delta) {
  static int live = 0;
  live += delta;
  return live;
}

class CCountedException : public CException {
 public:
  CCountedException() { CountLiveExceptions(+1); }
  ~CCountedException() override { CountLiveExceptions(-1); }
};

// Follows the heap exception through each way out of a handler. The count tells the outcomes
// apart: 1 is a live object, 0 one deletion, and a second deletion would take it below zero.
TEST(ExceptionTest, CatchMacrosDeleteTheCaughtException) {
  int path = 0;
  TRY { throw new CCountedException; }
  // The handlers are tried in order by run-time class. A CCountedException is no CFileException,
  // so the second one takes it.
  CATCH(CFileException, e) { path = 1; }
  AND_CATCH(CException, e) {
    path = 2;
    EXPECT_EQ(CountLiveExceptions(0), 1);
  }
  // The macro deletes the exception here, after the handler's body, which is why it still counts
  // as alive inside.
  END_CATCH
  EXPECT_EQ(path, 2);
  EXPECT_EQ(CountLiveExceptions(0), 0);

  // Delete inside the handler does not lead to a second delete.
  TRY { throw new CCountedException; }
  CATCH_ALL(e) { e->Delete(); }
  END_CATCH_ALL
  EXPECT_EQ(CountLiveExceptions(0), 0);

  // THROW_LAST passes the same object on, alive.
  CException* outer = nullptr;
  // The plain C++ try stands outside the macros to receive what THROW_LAST passes on.
  try {
    TRY { throw new CCountedException; }
    CATCH_ALL(e) { THROW_LAST(); }
    END_CATCH_ALL
  } catch (CException* e) {
    outer = e;
  }
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(CountLiveExceptions(0), 1);
  // No macro guards a plain catch, so the handler must delete the exception itself.
  outer->Delete();
  EXPECT_EQ(CountLiveExceptions(0), 0);

  // END_TRY swallows library exceptions.
  TRY { AfxThrowUserException(); }
  END_TRY
}

// Both throws use one shared object. With m_bAutoDelete false, Delete leaves it in place, so the
// second throw can hand out the same address.
TEST(ExceptionTest, SharedMemoryExceptionIsNeverFreed) {
  CMemoryException* first = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    first = e;
    e->Delete();
  }
  try {
    AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    EXPECT_EQ(e, first);
    EXPECT_FALSE(e->m_bAutoDelete);
    e->Delete();
  }
}

TEST(ExceptionTest, MessagesAndReportError) {
  CFileException fe(CFileException::fileNotFound, 2, "C:\\data\\a.txt");
  char buf[256];
  ASSERT_TRUE(fe.GetErrorMessage(buf, sizeof(buf)));
  EXPECT_NE(strstr(buf, "C:\\data\\a.txt"), nullptr);
  // Truncated to the buffer, always terminated.
  char small[5];
  // Five bytes hold four characters and the terminator.
  ASSERT_TRUE(fe.GetErrorMessage(small, sizeof(small)));
  EXPECT_EQ(strlen(small), 4u);

  CArchiveException ae(CArchiveException::badSchema);
  ASSERT_TRUE(ae.GetErrorMessage(buf, sizeof(buf)));

  static CString s_reported;
  // The sink takes the text in place of a display, and its return value becomes the result of
  // ReportError.
  auto old = platform::SetAfxReportErrorSink([](LPCSTR text, UINT) {
    s_reported = text;
    return 1;
  });
  // This exception lives on the stack, so Delete is not called on it.
  CMemoryException me;
  EXPECT_EQ(me.ReportError(), 1);
  EXPECT_STREQ(s_reported, "内存不足。");
  platform::SetAfxReportErrorSink(old);

  // Process turns an exception into an HRESULT: a memory exception has a fixed one, a
  // COleException gives the code it carries.
  EXPECT_EQ(COleException::Process(&me), E_OUTOFMEMORY);
  COleException oe(E_ACCESSDENIED);
  EXPECT_EQ(COleException::Process(&oe), E_ACCESSDENIED);
}

// Runs one table of system error codes through the mapping. The last row is a code without a cause
// of its own and falls to genericException.
TEST(ExceptionTest, OsErrorsMapToCauses) {
  struct Case {
    LONG err;
    int cause;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
      {ERROR_PATH_NOT_FOUND, CFileException::badPath},
      {ERROR_ACCESS_DENIED, CFileException::accessDenied},
      {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
      {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
      {ERROR_DISK_FULL, CFileException::diskFull},
      {ERROR_HANDLE_EOF, CFileException::endOfFile},
      {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
      {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
      {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
      {ERROR_SUCCESS, CFileException::none},
      {12345, CFileException::genericException},
  };
  // The code is printed on failure, as the loop would otherwise not tell which row failed.
  for (const Case& c : cases) EXPECT_EQ(CFileException::OsErrorToException(c.err), c.cause) << c.err;
}

}  // namespace
