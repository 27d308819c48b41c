/*
 * Checks the COM runtime: class registration and creation, smart pointers, initialization by
 * thread, GUID text and streams over global memory. A static object registers the test class
 * before the tests run, and a count of live instances lets them prove that references were
 * released. Fixture tests run between CoInitialize and CoUninitialize, while the initialization
 * test starts a thread of its own to get a clean state. The stream tests look at the bytes both
 * through the interface and through the block's handle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/com/com.h"

namespace {

struct ICounter : IUnknown {
  virtual LONG STDMETHODCALLTYPE Next() = 0;
};

}  // namespace

DECLARE_UUIDOF(ICounter, "6A1C9F40-3B1D-4E7A-9C51-0D2E8F4B7A10");
// Defines ICounterPtr, the smart pointer the tests below use; it needs the interface ID declared
// above it.
_COM_SMARTPTR_TYPEDEF(ICounter, uuidof<ICounter>());

namespace {

constexpr CLSID CLSID_TestCounter = platform::com::ParseGuid("{0D1B6E52-7C4A-4F0B-8E3D-2A9C5B1F6E73}");
// Counters alive now: the constructor adds one and the destructor takes one away, so 0 means that
// no reference leaked.
int g_live = 0;

class Counter final : public platform::com::ComObject<ICounter> {
 public:
  Counter() { ++g_live; }
  ~Counter() override { --g_live; }
  LONG STDMETHODCALLTYPE Next() override { return ++m_n; }

 private:
  LONG m_n = 0;
};

// Its one instance, g_registration, is built during static initialization, so no test has to
// register the class itself.
struct Registration {
  Registration() {
    platform::com::RegisterClassFactory(CLSID_TestCounter, "Tams.TestCounter", [](IUnknown* outer, REFIID iid, void** ppv) {
      // Refused before anything is created, so there is nothing to undo.
      if (outer) return CLASS_E_NOAGGREGATION;
      auto* c = new Counter;
      HRESULT hr = c->QueryInterface(iid, ppv);
      // Drops the creation reference. After a successful query the caller's is the only one left;
      // after a failed one this destroys the object.
      c->Release();
      return hr;
    });
    platform::com::RegisterProgId("Tams.TestCounter.1", CLSID_TestCounter);
  }
} g_registration;

class ComRuntime : public ::testing::Test {
 protected:
  // SUCCEEDED also accepts S_FALSE, which a thread that is already initialized gets and which
  // still needs its CoUninitialize.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

}  // namespace

TEST_F(ComRuntime, CreatesRegisteredClassByClsidAndProgId) {
  {
    ICounter* raw = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, uuidof<ICounter>(), reinterpret_cast<void**>(&raw)),
              S_OK);
    // A count starts at 0, so 1 shows that this is a fresh instance.
    EXPECT_EQ(raw->Next(), 1);
    raw->Release();
    EXPECT_EQ(g_live, 0);

    ICounterPtr p;
    ASSERT_EQ(p.CreateInstance("Tams.TestCounter"), S_OK);
    EXPECT_EQ(p->Next(), 1);
    ICounterPtr q("tams.testcounter.1");  // identifiers are case-blind
    EXPECT_EQ(q->Next(), 1);
    ICounterPtr r(CLSID_TestCounter);
    EXPECT_TRUE(static_cast<bool>(r));
    ICounterPtr s("{0D1B6E52-7C4A-4F0B-8E3D-2A9C5B1F6E73}");
    EXPECT_TRUE(static_cast<bool>(s));
    // One each for p, q, r and s; raw's object is already gone.
    EXPECT_EQ(g_live, 4);

    IUnknownPtr unk = p;  // query through the smart pointer
    // Compares object identity, so pointers of different interface types are equal when they lead
    // to the same object.
    EXPECT_TRUE(unk == p);
    EXPECT_FALSE(unk == q);
    // Counter has no IStream, and the failed query leaves the pointer null instead of throwing.
    IStreamPtr notAStream = p;
    EXPECT_FALSE(static_cast<bool>(notAStream));
  }
  // The inner block has ended, so the smart pointers have let go before the count is read and
  // before TearDown uninitializes COM.
  EXPECT_EQ(g_live, 0);

  CLSID c;
  ASSERT_EQ(CLSIDFromProgID(u"Tams.TestCounter", &c), S_OK);
  EXPECT_EQ(c, CLSID_TestCounter);
  LPOLESTR name = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_TestCounter, &name), S_OK);
  EXPECT_EQ(std::u16string(name), u"Tams.TestCounter");
  // The name was allocated for the caller, who frees it with the COM task allocator.
  CoTaskMemFree(name);
  // Just has to be non-null: the class's creator tests it and returns without calling through it.
  IUnknown* outer = reinterpret_cast<IUnknown*>(&c);
  void* pv = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, outer, CLSCTX_ALL, IID_IUnknown, &pv), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(pv, nullptr);
}

TEST_F(ComRuntime, UnknownClassesAndNullPointers) {
  // Starts as junk so that the null check below proves a failed creation clears the output.
  void* pv = reinterpret_cast<void*>(1);
  CLSID unknown = platform::com::ParseGuid("11111111-2222-3333-4444-555555555555");
  EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_ALL, IID_IUnknown, &pv), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(CLSIDFromProgID(u"No.Such.Thing", &unknown), CO_E_CLASSSTRING);
  ICounterPtr p;
  EXPECT_EQ(p.CreateInstance("No.Such.Thing"), CO_E_CLASSSTRING);
  EXPECT_THROW(ICounterPtr("No.Such.Thing"), _com_error);
  try {
    // The smart pointer checks for null in its arrow operator and throws, so Next is not reached.
    p->Next();
    FAIL() << "called through null";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_POINTER);
  }
  EXPECT_THROW(p.Release(), _com_error);
}

TEST_F(ComRuntime, ClassObjectsRegisteredByTheProgram) {
  // A class factory the test registers at run time; made counts the objects requested through it.
  struct Factory final : platform::com::ComObject<IClassFactory> {
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID iid, void** ppv) override {
      auto* c = new Counter;
      HRESULT hr = c->QueryInterface(iid, ppv);
      c->Release();
      ++made;
      return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
    int made = 0;
  };
  // The test keeps its own reference until f->Release below, so made can be read whatever the
  // registration holds.
  auto* f = new Factory;
  CLSID own = platform::com::ParseGuid("21111111-2222-3333-4444-555555555555");
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(own, f, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  ICounterPtr p(own);
  EXPECT_EQ(f->made, 1);
  EXPECT_EQ(OleRun(p), S_OK);
  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
  // The cookie is spent after the first revoke.
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  f->Release();
  void* pv;
  EXPECT_EQ(CoCreateInstance(own, nullptr, CLSCTX_ALL, IID_IUnknown, &pv), REGDB_E_CLASSNOTREG);
}

TEST(ComInit, PerThreadCountsAndModes) {
  // A new thread has not been initialized, whatever the main thread did. Joining keeps the
  // expectations inside the test's lifetime.
  std::thread([] {
    void* pv = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_IUnknown, &pv), CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE still counts, so two CoUninitialize calls are needed. The refused mode change below
    // does not count, and the second call brings the thread back to uninitialized.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    EXPECT_TRUE(platform::com::IsInitializedOnThread());
    CoUninitialize();
    EXPECT_FALSE(platform::com::IsInitializedOnThread());
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
  }).join();
}

TEST(Guid, TextRoundTrip) {
  GUID g;
  ASSERT_EQ(CoCreateGuid(&g), S_OK);
  // 38 characters with braces and hyphens, plus the terminator. A buffer of 38 is too small and
  // gives 0.
  OLECHAR buf[39];
  ASSERT_EQ(StringFromGUID2(g, buf, 39), 39);
  GUID back;
  ASSERT_EQ(CLSIDFromString(buf, &back), S_OK);
  EXPECT_EQ(g, back);
  EXPECT_EQ(StringFromGUID2(g, buf, 38), 0);

  LPOLESTR s = nullptr;
  ASSERT_EQ(StringFromCLSID(IID_IDispatch, &s), S_OK);
  EXPECT_EQ(std::u16string(s), u"{00020400-0000-0000-C000-000000000046}");
  CoTaskMemFree(s);
  IID iid;
  // Lower-case digits are accepted, though the text written above is in capitals.
  ASSERT_EQ(IIDFromString(u"{0000000c-0000-0000-c000-000000000046}", &iid), S_OK);
  EXPECT_EQ(iid, IID_IStream);
  // One digit short here; the next text has the right length but ends in G, which is not a
  // hexadecimal digit.
  EXPECT_EQ(IIDFromString(u"{0000000C-0000-0000-C000-00000000004}", &iid), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromString(u"{0000000C-0000-0000-C000-00000000004G}", &iid), CO_E_CLASSSTRING);
}

TEST(HGlobalStream, WriteSeekReadGrow) {
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
  std::string big(100000, 'x');
  for (int i = 0; i < 10; ++i) {
    ULONG put = 0;
    ASSERT_EQ(s->Write(big.data(), 10000, &put), S_OK);
    EXPECT_EQ(put, 10000u);
  }
  ULONG put;
  // Two GBK characters of two bytes each, which brings the total to 100004.
  ASSERT_EQ(s->Write("宋体", 4, &put), S_OK);
  STATSTG st;
  ASSERT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(st.cbSize.QuadPart, 100004u);

  HGLOBAL h = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(s, &h), S_OK);
  // The handle must report the exact length, not any spare capacity behind it.
  EXPECT_EQ(GlobalSize(h), 100004u);
  const char* p = static_cast<const char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p + 100000, "宋体", 4), 0);
  GlobalUnlock(h);

  LARGE_INTEGER off;
  off.QuadPart = -4;
  ULARGE_INTEGER pos;
  ASSERT_EQ(s->Seek(off, STREAM_SEEK_END, &pos), S_OK);
  EXPECT_EQ(pos.QuadPart, 100000u);
  // Eight zeroed bytes, so the four that are read are followed by a terminator for the string
  // comparison.
  char buf[8] = {};
  ULONG got = 0;
  ASSERT_EQ(s->Read(buf, sizeof buf, &got), S_OK);
  EXPECT_EQ(got, 4u);  // a short read at the end is not an error
  EXPECT_STREQ(buf, "宋体");
  off.QuadPart = -1;
  EXPECT_EQ(s->Seek(off, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);

  // Writing past the end leaves zeros in the gap.
  off.QuadPart = 100010;
  // The end is at 100004, so bytes 100004 to 100009 become the gap and "!" lands at 100010.
  // Reading 7 bytes from 100004 covers both.
  s->Seek(off, STREAM_SEEK_SET, nullptr);
  s->Write("!", 1, nullptr);
  off.QuadPart = 100004;
  s->Seek(off, STREAM_SEEK_SET, nullptr);
  char gap[7];
  s->Read(gap, 7, &got);
  EXPECT_EQ(std::memcmp(gap, "\0\0\0\0\0\0!", 7), 0);

  ULARGE_INTEGER size;
  size.QuadPart = 3;
  ASSERT_EQ(s->SetSize(size), S_OK);
  IStream* clone = nullptr;
  ASSERT_EQ(s->Clone(&clone), S_OK);
  off.QuadPart = 0;
  // The clone starts at the position of s, 100011 after the last read, which is now past the end;
  // it must go back to 0 to read anything.
  clone->Seek(off, STREAM_SEEK_SET, nullptr);
  clone->Read(buf, 8, &got);
  EXPECT_EQ(got, 3u);
  s->Release();  // the clone keeps the block alive
  clone->Stat(&st, STATFLAG_NONAME);
  EXPECT_EQ(st.cbSize.QuadPart, 3u);
  clone->Release();
  EXPECT_EQ(GlobalSize(h), 0u);  // freed with the last stream
}

TEST(HGlobalStream, OverCallersBlockAndCopyTo) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(h), "hello", 5);
  GlobalUnlock(h);
  IStreamPtr s;
  ASSERT_EQ(CreateStreamOnHGlobal(h, FALSE, &s), S_OK);
  IStreamPtr dst;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &dst), S_OK);
  ULARGE_INTEGER all, read, written;
  // The largest possible count means copying until the source ends, here after 5 bytes.
  all.QuadPart = ~0ull;
  ASSERT_EQ(s->CopyTo(dst, all, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 5u);
  EXPECT_EQ(written.QuadPart, 5u);
  // A borrowed handle: dst owns the block and frees it.
  HGLOBAL dh;
  GetHGlobalFromStream(dst, &dh);
  EXPECT_EQ(std::memcmp(GlobalLock(dh), "hello", 5), 0);
  GlobalUnlock(dh);
  // Releases the only stream over h; created with FALSE, it must leave the block to the caller.
  s = nullptr;
  EXPECT_EQ(GlobalSize(h), 5u);  // not ours to free
  GlobalFree(h);
}
