// Shared pieces of the layout, text and rendering tests: a device context
// that records every operation, a context that records repaint requests,
// a fixture whose texts use the fixed-metric test face (16 pixels high, 8
// per half-width character, ascent 12, descent 4), and helpers that lay a
// tree out, render it and read where an element landed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_device_context.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/tests/markup_fixture.h"

namespace markuptest {

// UTF-8 text in a narrow string (plain literals are GBK here).
inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

inline std::string RectText(const RECT& rc) {
  char sz[64];
  snprintf(sz, sizeof(sz), "%ld,%ld,%ld,%ld", (long)rc.left, (long)rc.top, (long)rc.right, (long)rc.bottom);
  return sz;
}

inline std::string ColorText(CKTMarkupBrush* pBrush) {
  if (!pBrush) return "none";
  char sz[16];
  const COLORREF clr = pBrush->GetColor();
  snprintf(sz, sizeof(sz), "#%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
  return sz;
}

// Logs each operation as one line, rectangles in the DC's coordinates
// before any origin move (so in the root's coordinates): "fill 0,0,10,10
// #FF0000", "frame ... t1,1,1,1", "text 0,0,40,16 Hello", "save-clip",
// "clip 0,0,5,5", "restore-clip". Measuring, fonts and clipping still act
// on the real DC.
class RecordingDeviceContext : public CKTMarkupDeviceContext {
 public:
  RecordingDeviceContext(HDC hDC, std::vector<std::string>* pLog) : CKTMarkupDeviceContext(hDC, hDC), m_pLog(pLog) {}

  void OffsetViewportOrg(POINT pt) override {
    m_origin.x += pt.x;
    m_origin.y += pt.y;
    CKTMarkupDeviceContext::OffsetViewportOrg(pt);
  }
  void FillRectangle(const RECT& rc, CKTMarkupBrush* pBrush) override {
    Log("fill " + Abs(rc) + " " + ColorText(pBrush));
  }
  void FillRoundRectangle(const RECT& rc, CKTMarkupBrush* pBrush, const MARKUP_CORNER_RADII* pRadii) override {
    Log("fill " + Abs(rc) + " " + ColorText(pBrush) + Radii(pRadii));
  }
  void DrawFrame(const RECT& rc, CKTMarkupBrush* pBrush, const CKTMarkupThickness* pThickness) override {
    Log("frame " + Abs(rc) + " " + ColorText(pBrush) + " t" + Thickness(pThickness));
  }
  void DrawRoundFrame(const RECT& rc, CKTMarkupBrush* pBrush, const CKTMarkupThickness* pThickness,
                      const MARKUP_CORNER_RADII* pRadii) override {
    Log("frame " + Abs(rc) + " " + ColorText(pBrush) + " t" + Thickness(pThickness) + Radii(pRadii));
  }
  void DrawString(const MARKUP_TEXT_RUN& run) override {
    Log("text " + Abs(run.rc) + " " + U8(std::u16string(run.lpszText, run.nLength).c_str()));
  }
  void SetTextColor(CKTMarkupBrush* pBrush) override {
    if (m_bLogColors) Log("color " + ColorText(pBrush));
    CKTMarkupDeviceContext::SetTextColor(pBrush);
  }
  void IntersectClipRect(const RECT& rc) override {
    Log("clip " + Abs(rc));
    CKTMarkupDeviceContext::IntersectClipRect(rc);
  }
  HRGN SaveClipRegion() override {
    Log("save-clip");
    return CKTMarkupDeviceContext::SaveClipRegion();
  }
  void RestoreClipRegion(HRGN hRgn) override {
    Log("restore-clip");
    CKTMarkupDeviceContext::RestoreClipRegion(hRgn);
  }

  bool m_bLogColors = false;

 private:
  void Log(const std::string& line) { m_pLog->push_back(line); }
  std::string Abs(RECT rc) const {
    ::OffsetRect(&rc, m_origin.x, m_origin.y);
    return RectText(rc);
  }
  static std::string Thickness(const CKTMarkupThickness* p) {
    if (!p) return "none";
    return std::to_string(p->left) + "," + std::to_string(p->top) + "," + std::to_string(p->right) + "," +
           std::to_string(p->bottom);
  }
  static std::string Radii(const MARKUP_CORNER_RADII* p) {
    if (!p) return "";
    char sz[128];
    snprintf(sz, sizeof(sz), " r%g,%g,%g,%g,%g,%g,%g,%g", p->dTopLeftVertical, p->dTopLeftHorizontal,
             p->dTopRightHorizontal, p->dTopRightVertical, p->dBottomRightVertical, p->dBottomRightHorizontal,
             p->dBottomLeftHorizontal, p->dBottomLeftVertical);
    return sz;
  }

  std::vector<std::string>* m_pLog;
  POINT m_origin = {0, 0};
};

// A context that records the repaint requests it gets (and still makes
// them).
class RecordingContext : public CKTMarkupContext {
 public:
  void OnInvalidateVisual(CKTMarkupObject* pElement) override {
    m_visual.push_back(pElement);
    CKTMarkupContext::OnInvalidateVisual(pElement);
  }
  void OnInvalidateArrange(CKTMarkupObject* pElement) override {
    m_arrange.push_back(pElement);
    CKTMarkupContext::OnInvalidateArrange(pElement);
  }
  std::vector<CKTMarkupObject*> m_visual, m_arrange;
};

// The test face's font record.
inline LOGFONT TestFont(int nHeight = 16) {
  LOGFONT lf;
  memset(&lf, 0, sizeof(lf));
  lf.lfHeight = -nHeight;
  lf.lfWeight = FW_NORMAL;
  strcpy(lf.lfFaceName, "TamsTest");
  return lf;
}

class MarkupLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pContext = new RecordingContext;
    m_pContext->SetDefaultFont(TestFont());
  }
  void TearDown() override {
    m_root.Release();
    m_pContext->Release();
  }

  // Builds the text (which must build) as the tree under test.
  CKTMarkupUIElement* Load(const std::string& utf8) {
    Built built = BuildWide(m_pContext, U16(utf8));
    EXPECT_TRUE(built) << built.error;
    m_root.Set(MarkupDynamicCast<CKTMarkupUIElement>(built.root.Detach()));
    return m_root;
  }
  template <class T = CKTMarkupUIElement>
  T* Find(const char16_t* name) const {
    return MarkupDynamicCast<T>(m_root->FindName(name));
  }
  SIZE Measure(int cx, int cy, CKTMarkupUIElement* pElement = nullptr) {
    CKTMarkupDrawingContext dc(m_pContext);
    (pElement ? pElement : m_root.Get())->Measure(&dc, cx, cy);
    return (pElement ? pElement : m_root.Get())->GetDesiredSize();
  }
  // Measured with the size, arranged at the origin.
  void Layout(int cx, int cy) {
    Measure(cx, cy);
    m_root->Arrange({0, 0, cx, cy});
  }
  // Where an element landed: its origin in the root's coordinates and its
  // render size.
  static RECT Placed(const CKTMarkupVisual* pVisual) {
    POINT pt = {0, 0};
    for (const CKTMarkupObject* p = pVisual; p; p = p->GetLogicalParent())
      if (const CKTMarkupVisual* pAncestor = MarkupDynamicCast<CKTMarkupVisual>(p)) {
        pt.x += pAncestor->GetVisualOffset().x;
        pt.y += pAncestor->GetVisualOffset().y;
      }
    return {pt.x, pt.y, pt.x + pVisual->GetRenderSize().cx, pt.y + pVisual->GetRenderSize().cy};
  }
  std::string PlacedText(const char16_t* name) const { return RectText(Placed(Find<CKTMarkupVisual>(name))); }
  // Lays the tree out in (0, 0, cx, cy) and renders it into a bitmap of
  // that size; the recorded operations.
  std::vector<std::string> Render(int cx, int cy, bool bLogColors = false) {
    std::vector<std::string> log;
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    {
      RecordingDeviceContext* pDevice = new RecordingDeviceContext(hDC, &log);
      pDevice->m_bLogColors = bLogColors;
      CKTMarkupDrawingContext dc(pDevice);
      m_root->Arrange({0, 0, cx, cy});
      m_root->Render(&dc);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return log;
  }

  RecordingContext* m_pContext = nullptr;
  CKTMarkupAutoPtr<CKTMarkupUIElement> m_root;
};

}  // namespace markuptest
