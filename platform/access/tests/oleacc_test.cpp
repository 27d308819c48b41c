/*
 * Passes a counted stub through LresultFromObject and ObjectFromLresult and reads its reference
 * count between steps to see who holds it. The table of waiting references is shared by the whole
 * process, so one left there by a test is still waiting when the next test runs. Asking a null
 * window for its object and finding the functions through the module loader are covered as well.
 */
#include <gtest/gtest.h>

#include "platform/access/oleacc.h"
#include "platform/kernel/modules.h"

namespace {

// A counted object that answers IUnknown and IDispatch only.
class Counted : public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  // Never deletes, since the tests keep the object on the stack or static; the count can still be
  // read after a release.
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  ULONG refs = 1;
};

TEST(Oleacc, AnObjectHandedOutIsRedeemedOnceAndKeepsItsCount) {
  Counted obj;
  LRESULT ref = LresultFromObject(IID_IDispatch, 0, &obj);
  ASSERT_GT(ref, 0);
  EXPECT_EQ(obj.refs, 2u);  // the waiting reference holds it

  IDispatch* got = nullptr;
  // Redeeming queries the object, 2 to 3, and then releases the table's reference, 3 to 2.
  ASSERT_EQ(ObjectFromLresult(ref, IID_IDispatch, 0, reinterpret_cast<void**>(&got)), S_OK);
  EXPECT_EQ(got, static_cast<IDispatch*>(&obj));
  EXPECT_EQ(obj.refs, 2u);  // the waiting reference became the client's
  got->Release();

  void* again = &obj;
  EXPECT_EQ(ObjectFromLresult(ref, IID_IDispatch, 0, &again), E_INVALIDARG);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(obj.refs, 1u);
}

TEST(Oleacc, RefusalsAreFailureCodes) {
  Counted obj;
  // Failure codes are negative and references positive, so the sign alone tells a caller which it
  // got.
  EXPECT_EQ(LresultFromObject(IID_IDispatch, 0, nullptr), static_cast<LRESULT>(E_INVALIDARG));
  EXPECT_EQ(LresultFromObject(IID_IAccessible, 0, &obj), static_cast<LRESULT>(E_NOINTERFACE));
  EXPECT_EQ(obj.refs, 1u);

  // Redeeming for an interface the object lacks still uses up the reference.
  LRESULT ref = LresultFromObject(IID_IUnknown, 0, &obj);
  void* p = nullptr;
  EXPECT_EQ(ObjectFromLresult(ref, IID_IAccessible, 0, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(obj.refs, 1u);
  EXPECT_EQ(ObjectFromLresult(0, IID_IUnknown, 0, &p), E_INVALIDARG);
  EXPECT_EQ(ObjectFromLresult(ref, IID_IUnknown, 0, nullptr), E_POINTER);
}

TEST(Oleacc, ReferencesNeverRedeemedAreDroppedInTime) {
  // Outlives the test: the last references stay waiting.
  static Counted obj;
  for (int i = 0; i < 200; ++i) ASSERT_GT(LresultFromObject(IID_IUnknown, 0, &obj), 0);
  // One for the object's initial count plus at most 64 waiting: of the 200 handed out, at least
  // 136 have been released again.
  EXPECT_LE(obj.refs, 1u + 64u);
}

TEST(Oleacc, WindowWithoutAnObjectGivesFailure) {
  // Starts non-null, so the check below shows that the failing call cleared it.
  void* p = &p;
  EXPECT_EQ(AccessibleObjectFromWindow(nullptr, 0xFFFFFFFC, IID_IAccessible, &p), E_FAIL);
  EXPECT_EQ(p, nullptr);
}

TEST(Oleacc, LoadsOnDemandWithItsFunctions) {
  HMODULE lib = LoadLibraryA("oleacc.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(GetProcAddress(lib, "LresultFromObject"), nullptr);
  EXPECT_NE(GetProcAddress(lib, "AccessibleObjectFromWindow"), nullptr);
  EXPECT_TRUE(FreeLibrary(lib));
}

}  // namespace
