// The web browser control, in three files:
//
//   afx_htmlview.cpp           the control: its window (layout, scrolling,
//                              links, painting), navigation, and the
//                              interfaces a host drives it through (dispatch,
//                              automation, the embedded object's client site)
//   afx_htmlview_document.cpp  the page's source in parts (what comes before
//                              the body's content, the content, what follows),
//                              "about:" pages, and the document and body
//                              objects a host reads and fills
//   afx_htmlview_render.cpp    the layout engine's container: fonts, text,
//                              images, backgrounds and borders through GDI,
//                              the body's old presentation attributes
//
// Pages are held as UTF-8, the layout engine's text.
#pragma once

#include <memory>
#include <string>

#include "platform/afx/afx_olestand.h"
#include "platform/com/web_browser.h"

#ifndef LITEHTML_UTF8
#define LITEHTML_UTF8
#endif
#include <litehtml/litehtml.h>

namespace platform::htmlview {

// ASCII letters lowered, other characters kept: tag names and URL schemes.
inline std::string LowerAscii(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}
inline std::u16string LowerAscii(std::u16string s) {
  for (auto& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return s;
}

// ---- Page sources (afx_htmlview_document.cpp) ----

// A page split around its body's content, so the content can be replaced
// and the page laid out again with the same head and body attributes.
// A page without a body tag is all content.
struct PageParts {
  std::string before;   // up to and with the body's start tag
  std::string content;  // the body's content
  std::string after;    // from the body's end tag on
  std::string Whole() const { return before + content + after; }
};
PageParts SplitPage(const std::string& page);

// The HTML an "about:" URL carries ("about:blank" is an empty page); false
// for any other URL.
bool AboutPageOf(const std::u16string& url, std::string* html);

// Paths of pages: "file:" URLs lose their scheme, relative paths hang off
// `base` or the program's folder. Answers a Windows-form path.
std::u16string ResolvePath(std::u16string url, const std::u16string& base);
std::u16string FolderOf(const std::u16string& path);
bool ReadWholeFile(const std::u16string& path, std::string& out);
// A page file's bytes as UTF-8: the system's code page unless it says
// otherwise or carries a UTF-8 byte-order mark.
std::string PageToUtf8(const std::string& bytes);

class HtmlView;
// The document of the view's page, as its dispatch interface.
IDispatch* NewDocumentObject(HtmlView* view);

// ---- Rendering (afx_htmlview_render.cpp) ----

// What the renderer asks of the window that shows the page.
class PageHost {
 public:
  virtual HWND PageWindow() const = 0;
  // The width pages are laid out at: the client area less a scroll bar
  // where the view shows one.
  virtual int LayoutWidth() const = 0;
  // A link was clicked; `url` is absolute, or an in-page "#anchor".
  virtual void OnLinkClicked(const std::u16string& url) = 0;

 protected:
  ~PageHost() = default;
};

// The layout engine's context with the default style sheet, shared.
litehtml::context& SharedContext();
// A container drawing pages of one view; `base` is the shown page's folder.
struct PageContainerDeleter {
  void operator()(litehtml::document_container* container) const;
};
using PageContainerPtr = std::unique_ptr<litehtml::document_container, PageContainerDeleter>;
PageContainerPtr NewPageContainer(PageHost* host, const std::u16string& base);

// ---- The control (afx_htmlview.cpp) ----

class HtmlView : public StandInControl, public IWebBrowser2, public IOleObject, private PageHost {
 public:
  HtmlView();

  // IUnknown and IDispatch, one object for every interface.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return StandInControl::QueryInterface(riid, ppv);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return StandInControl::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return StandInControl::Release(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
    return StandInControl::GetTypeInfoCount(pctinfo);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID lcid, ITypeInfo** pp) override {
    return StandInControl::GetTypeInfo(i, lcid, pp);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override {
    return StandInControl::GetIDsOfNames(riid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override;

  // IWebBrowser2
  HRESULT STDMETHODCALLTYPE Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override;
  HRESULT STDMETHODCALLTYPE get_Document(IDispatch** ppDisp) override;
  HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* pUrl) override;
  HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL* pBusy) override;
  HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE* pState) override;

  // IOleObject
  HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pSite) override;
  HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppSite) override;

  // The body's content and extent, for the document objects.
  const std::string& BodyHtml() const { return m_page.content; }
  void SetBodyHtml(const std::string& html);
  // The laid-out content's height, and its width or the view's where the
  // content is narrower.
  SIZE ScrollExtent();

  // Shows the page at `url` (see IWebBrowser2::Navigate).
  void Go(const std::u16string& url);

 protected:
  ~HtmlView() override;
  const char16_t* ClassName() const override { return u"TamsHtmlView"; }
  DISPID IdOfName(std::u16string_view name) const override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool QueryOther(REFIID riid, void** ppv) override;

 private:
  // PageHost
  HWND PageWindow() const override { return m_hwnd; }
  int LayoutWidth() const override;
  void OnLinkClicked(const std::u16string& url) override { m_pendingLink = url; }

  bool ShowsScrollBar() const { return !(m_hostFlags & DOCHOSTUIFLAG_SCROLL_NO); }
  // Lays the page out again (the source changed).
  void Load();
  void Layout();
  void ScrollTo(int pos);
  void OnScroll(UINT code);
  void Paint();
  void FollowPendingLink();
  void ReleaseSite();

  std::u16string m_url;
  std::u16string m_folder;
  PageParts m_page;
  int m_scroll = 0;
  int m_laidOutWidth = -1;  // the width the document was last laid out at
  std::u16string m_pendingLink;
  IOleClientSite* m_pSite = nullptr;  // one reference
  DWORD m_hostFlags = 0;              // the site's DOCHOSTUIINFO flags
  PageContainerPtr m_container;
  litehtml::document::ptr m_doc;
};

}  // namespace platform::htmlview
