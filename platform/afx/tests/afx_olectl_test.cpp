// The control container: creating the movie control by class id, programmatic
// id and dialog template, and driving it through dispatch.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_olectl.h"
#include "platform/afx/afx_olestand.h"
#include "platform/controls/dialog.h"

namespace {

// A wrapper class as generated for a control: a CWnd with the container's
// members and the control's class id.
class CMovieWnd : public CWnd {
 public:
  AFX_CWND_CONTROL_CONTAINER_MEMBERS
  BOOL Create(const RECT& rect, CWnd* parent, UINT id) {
    // The class id is fixed here, so a caller gives only the place, the parent and the child id;
    // the control has no window text.
    return CreateControl(platform::CLSID_MovieStandIn, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
  }
  void SetMovie(LPCSTR path) {
    // Each VTS_ code names the type of one argument after the array. InvokeHelper reads its
    // variable arguments by these codes alone, so the codes and the arguments must agree in
    // number, order and type.
    static BYTE parms[] = VTS_BSTR;
    InvokeHelper(102, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, path);
  }
  // Reads the same dispatch id that SetMovie writes. With VT_BSTR as the return type the result
  // pointer must be a CString, which InvokeHelper fills.
  CString GetMovie() {
    CString result;
    InvokeHelper(102, DISPATCH_PROPERTYGET, VT_BSTR, &result, nullptr);
    return result;
  }
  void Play() { InvokeHelper(112, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
  int m_nRightClicks = 0;

 protected:
  // The base handler is not called, so the press is counted once and goes no further.
  void OnRButtonDown(UINT, CPoint) { ++m_nRightClicks; }  // swallowed, as the banner does
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMovieWnd, CWnd)
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

class OleCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                  nullptr, nullptr));
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp fails, and then there is no window to
    // destroy.
    if (m_parent.m_hWnd) m_parent.DestroyWindow();
  }
  CWnd m_parent;
};

TEST_F(OleCtlTest, MovieByClassIdTakesMovieAndPlays) {
  CMovieWnd movie;
  // The rectangle is given by its edges, so the control is 371 by 69 pixels (381 - 10 and 79 -
  // 10).
  ASSERT_TRUE(movie.Create(CRect(10, 10, 381, 79), &m_parent, 1109));
  EXPECT_EQ(::GetDlgItem(m_parent.m_hWnd, 1109), movie.m_hWnd);
  EXPECT_NE(movie.GetControlUnknown(), nullptr);
  EXPECT_TRUE(movie.GetMovie().IsEmpty());
  movie.SetMovie("Z:\\prog\\help\\top.swf?g=宋体");  // GBK text survives the trip through BSTR
  EXPECT_STREQ(movie.GetMovie(), "Z:\\prog\\help\\top.swf?g=宋体");

  // Starts as TRUE so that the FALSE below can only come from GetProperty writing the variable.
  BOOL playing = TRUE;
  movie.GetProperty(125, VT_BOOL, &playing);
  EXPECT_FALSE(playing);
  movie.Play();
  movie.GetProperty(125, VT_BOOL, &playing);
  EXPECT_TRUE(playing);

  // The wrapper's own message map sees the control's input (it subclassed it).
  ::SendMessageW(movie.m_hWnd, WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(movie.m_nRightClicks, 1);
  movie.DestroyWindow();
  // With the child gone GetDlgItem gives null, and the lookup must answer null for that too.
  EXPECT_EQ(platform::AfxGetControlSite(::GetDlgItem(m_parent.m_hWnd, 1109)), nullptr);
}

TEST_F(OleCtlTest, ByProgIdWithPropertyTypes) {
  CMovieWnd movie;
  // The control is named by its programmatic id here, through the base CreateControl that takes a
  // string, not the wrapper's own Create.
  ASSERT_TRUE(movie.CreateControl("ShockwaveFlash.ShockwaveFlash", "", WS_CHILD, CRect(0, 0, 50, 50), &m_parent,
                                  7));
  // Stored properties come back converted to the asked type.
  movie.SetProperty(200, VT_I4, 42);
  LONG n = 0;
  movie.GetProperty(200, VT_I4, &n);
  EXPECT_EQ(n, 42);
  // The property still holds the number 42; asking for VT_BSTR turns it into text on the way out.
  CString text;
  movie.GetProperty(200, VT_BSTR, &text);
  EXPECT_STREQ(text, "42");
  movie.SetProperty(201, VT_R8, 2.5);
  double d = 0;
  movie.GetProperty(201, VT_R8, &d);
  EXPECT_DOUBLE_EQ(d, 2.5);
  movie.SetProperty(202, VT_BOOL, TRUE);
  // A VARIANT's true has all 16 bits set, so TRUE stored as VT_BOOL reads as -1, not 1, when asked
  // for as a short.
  short s = 0;
  movie.GetProperty(202, VT_I2, &s);
  EXPECT_EQ(s, -1);
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = 7;
  // A VARIANT is passed by pointer, since the arguments travel through an ellipsis.
  movie.SetProperty(203, VT_VARIANT, static_cast<const VARIANT*>(&v));
  VARIANT out;
  ::VariantInit(&out);
  movie.GetProperty(203, VT_VARIANT, &out);
  EXPECT_EQ(out.vt, VT_I4);
  EXPECT_EQ(out.lVal, 7);
  // Several arguments arrive in order.
  static BYTE parms[] = VTS_I2 VTS_BSTR VTS_R8;
  movie.InvokeHelper(300, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, 3, "x", 1.0);
  // A value that does not convert raises the library's OLE exception.
  movie.SetProperty(204, VT_BSTR, "not a number");
  try {
    movie.GetProperty(204, VT_I4, &n);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    // MFC throws exceptions by pointer, so the handler that ends one must free it with Delete.
    e->Delete();
  }
}

TEST_F(OleCtlTest, UnknownClassFailsAndPlainWindowHasNoControl) {
  CMovieWnd wnd;
  EXPECT_FALSE(wnd.CreateControl("No.Such.Control", "", WS_CHILD, CRect(0, 0, 5, 5), &m_parent, 9));
  // A string in braces is read as a class id. This one is well formed, but no control is
  // registered under it.
  EXPECT_FALSE(wnd.CreateControl("{00000000-1111-2222-3333-444444444444}", "", WS_CHILD, CRect(0, 0, 5, 5),
                                 &m_parent, 9));
  // Neither failure may leave the wrapper attached to a half-made window.
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(platform::AfxGetControlUnknown(&m_parent), nullptr);
  LONG n = 0;
  try {
    // A property call has no way to return a failure, so a window without a control reports it by
    // throwing.
    platform::AfxGetProperty(&m_parent, 1, VT_I4, &n);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, E_UNEXPECTED);
    e->Delete();
  }
}

// An in-memory dialog template with one item of the given class name.
std::vector<WORD> DialogWith(const char16_t* itemClass, DWORD dlgStyle) {
  std::vector<WORD> t;
  // Templates are a run of WORDs in memory, so a DWORD goes in low half first.
  auto dword = [&](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto text = [&](const char16_t* s) {
    for (; *s; ++s) t.push_back(*s);
    t.push_back(0);
  };
  // No font fields are written after the title, so dlgStyle must not contain DS_SETFONT.
  dword(WS_POPUP | dlgStyle);
  dword(0);
  t.push_back(1);  // items
  for (WORD v : {0, 0, 200, 100}) t.push_back(v);
  // A single zero word stands for "none" here, and for the default dialog class in the next field.
  t.push_back(0);  // menu
  t.push_back(0);  // class
  text(u"dlg");
  // Up to here there are 11 words of header and 4 for "dlg" with its zero, 15 in all; one more
  // makes 16 words, or 32 bytes.
  if (t.size() % 2) t.push_back(0);  // items start on a DWORD boundary
  dword(WS_CHILD | WS_VISIBLE);
  dword(0);
  for (WORD v : {5, 5, 100, 40}) t.push_back(v);
  t.push_back(1109);
  text(itemClass);
  text(u"");
  t.push_back(0);  // no creation data
  return t;
}

// FALSE for each message leaves all the handling to the dialog manager.
INT_PTR CALLBACK NoDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(OleCtlTest, DialogTemplateCreatesControlOrFails) {
  std::vector<WORD> good = DialogWith(u"{d27cdb6e-ae6d-11cf-96b8-444553540000}", 0);
  HWND dlg = ::CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(good.data()),
                                          m_parent.m_hWnd, &NoDlgProc, 0);
  ASSERT_NE(dlg, nullptr);
  HWND item = ::GetDlgItem(dlg, 1109);
  ASSERT_NE(item, nullptr);
  EXPECT_NE(platform::AfxGetControlSite(item), nullptr);

  // Bound with DDX_Control, the wrapper drives the template's control.
  CMovieWnd movie;
  {
    // The CDialog only borrows the window for the exchange. Detach must come before the block
    // ends, or its destructor would destroy the dialog still in use below.
    CDialog owner;
    owner.Attach(dlg);
    CDataExchange dx(&owner, FALSE);
    DDX_Control(&dx, 1109, movie);
    owner.Detach();
  }
  movie.SetMovie("a.swf");
  EXPECT_STREQ(movie.GetMovie(), "a.swf");
  ::DestroyWindow(dlg);
  EXPECT_EQ(platform::AfxGetControlSite(item), nullptr);

  // Without DS_NOFAILCREATE one item that cannot be created fails the whole dialog; with it,
  // further down, the dialog appears and only the item is missing.
  std::vector<WORD> bad = DialogWith(u"{00000000-1111-2222-3333-444444444444}", 0);
  EXPECT_EQ(::CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bad.data()), m_parent.m_hWnd,
                                         &NoDlgProc, 0),
            nullptr);
  std::vector<WORD> tolerant = DialogWith(u"{00000000-1111-2222-3333-444444444444}", DS_NOFAILCREATE);
  HWND dlg2 = ::CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(tolerant.data()),
                                           m_parent.m_hWnd, &NoDlgProc, 0);
  EXPECT_NE(dlg2, nullptr);
  EXPECT_EQ(::GetDlgItem(dlg2, 1109), nullptr);
  ::DestroyWindow(dlg2);
}

}  // namespace
