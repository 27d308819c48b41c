// A loaded skin: the scheme text of a package read once into typed values
// keyed by class, part, state and property, answered with a fixed fallback
// chain (state, part, class, then GLOBALS). The schema owns the class
// objects that cache its answers, the skin metrics, and draws part
// backgrounds and scroll bars from its values. It is reference counted:
// the manager and the windows drawn from it hold references.
//
// The files of the schema are listed in skin_schema_internal.h.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/afx/afx_cmdtarget.h"
#include "platform/afx/afx_dc.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "toolkit/skin/skin_scrollbar_info.h"

class CKTSkinManager;
class CKTSkinManagerClass;
class CKTSkinManagerMetrics;
class CKTSkinManagerResourceFile;
class CKTSkinObjectFrame;

// The transparent pixels of one piece of a window frame, found once per
// border geometry: the run at the piece's start (near), the runs in its
// far sizing margin (far, relative to that margin's start), the margins the
// scan used, and the rows (caption, bottom) or columns (left, right) that
// are transparent all the way, counted from the window's outer edge.
struct KTSkinFramePiece {
  HRGN nearRegion = nullptr;
  HRGN farRegion = nullptr;
  RECT margins = {};
  int transparentCount = 0;
};

struct FRAMEREGION {
  int topBorder = 0;
  int borderWidth = 0;
  BOOL toolWindow = FALSE;
  BOOL uncached = FALSE;
  KTSkinFramePiece pieces[4];  // left, caption, right, bottom
  FRAMEREGION() = default;
  ~FRAMEREGION();
  FRAMEREGION(const FRAMEREGION&) = delete;
  FRAMEREGION& operator=(const FRAMEREGION&) = delete;
};

// One parsed value of the scheme.
class CKTSkinManagerSchemaProperty {
 public:
  CKTSkinManagerSchemaProperty() = default;
  ~CKTSkinManagerSchemaProperty() { ClearValue(); }
  CKTSkinManagerSchemaProperty(const CKTSkinManagerSchemaProperty&) = delete;
  CKTSkinManagerSchemaProperty& operator=(const CKTSkinManagerSchemaProperty&) = delete;

  // Parses `value` as a value of `kind` for the property named `name`
  // (enumerations are looked up by it). Null when the kind makes no value
  // (integer lists and unknown kinds) or memory runs out.
  static CKTSkinManagerSchemaProperty* Create(LPCTSTR name, int kind, LPCTSTR value);

  // Frees an owned text or font and sets the kind to 0.
  void ClearValue();
  bool IsEqual(const CKTSkinManagerSchemaProperty& other) const;

  int m_nKind = 0;  // KTSkinValueKind
  int m_nPropertyId = 0;
  union {
    LPSTR text;       // owned, zero-terminated
    int number;       // integer, boolean, colour (COLORREF), enumeration
    RECT rect;        // margins: left, top, right, bottom as named
    LOGFONT* font;    // owned
    POINT position;
  } m_value = {};
};

class CKTSkinManagerSchema : public CCmdTarget {
 public:
  // Made only by the package reader's CreateSchema; holds a reference on
  // the reader and takes its manager.
  explicit CKTSkinManagerSchema(CKTSkinManagerResourceFile* reader);

  // Fills the values from the reader's scheme text (earlier ones are
  // dropped). Nothing in the text stops the reading; always S_OK.
  HRESULT ReadProperties();

  // The value stored for (class, part, state, property) by the fallback
  // chain, or null.
  const CKTSkinManagerSchemaProperty* GetProperty(int classCode, int part, int state, int propertyId) const;
  // Typed look-ups: S_OK with the value, E_FAIL when no value is found,
  // E_INVALIDARG when the value found has another kind. Colours pass the
  // manager's colour filters.
  HRESULT GetStringProperty(int classCode, int part, int state, int propertyId, CString& value) const;
  HRESULT GetIntProperty(int classCode, int part, int state, int propertyId, int& value) const;
  HRESULT GetBoolProperty(int classCode, int part, int state, int propertyId, BOOL& value) const;
  HRESULT GetColorProperty(int classCode, int part, int state, int propertyId, COLORREF& value) const;
  HRESULT GetRectProperty(int classCode, int part, int state, int propertyId, RECT& value) const;
  HRESULT GetEnumProperty(int classCode, int part, int state, int propertyId, int& value) const;
  HRESULT GetFontProperty(int classCode, int part, int state, int propertyId, LOGFONT& value) const;
  HRESULT GetPositionProperty(int classCode, int part, int state, int propertyId, POINT& value) const;

  // ---- The name tables (skin_schema_names.cpp); names ignore case ----
  // 0 when the name is not known.
  static int GetClassCode(LPCTSTR className);
  static int GetPartCode(LPCTSTR className, LPCTSTR partName);
  // States are grouped by the part (or class) they belong to.
  static int GetStateCode(LPCTSTR groupName, LPCTSTR stateName);
  // The property's id, 0 when unknown; *pKind its value kind.
  static int GetPropertyCode(LPCTSTR propertyName, int* pKind);
  // -1 when the value is not one of the property's.
  static int GetEnumCode(LPCTSTR propertyName, LPCTSTR valueName);

  // The key of (class, part, state) with property 0 for a section name
  // such as "BUTTON.PUSHBUTTON(HOT)"; 0 when it is not recognised.
  static UINT GetSectionKey(LPCTSTR sectionName);
  static UINT MakeKey(int classCode, int part, int state, int propertyId);

  // The metrics' colour for a system colour index.
  COLORREF GetMetricsColor(int index) const;

  // The class object of a class name, made on first request; null when
  // the name is not a class of the schema. Lives as long as the schema.
  CKTSkinManagerClass* GetSkinClass(LPCTSTR className);
  BOOL OwnsClass(const CKTSkinManagerClass* skinClass) const;
  // Empties the property and image caches of every class.
  void ResetClassCaches();

  // ---- Drawing (skin_schema_draw.cpp, skin_schema_scrollbar.cpp) ----
  // Paints one part of a class in one state into the rectangle: TRUE when
  // something or nothing was to be drawn, FALSE when the image is missing.
  virtual BOOL DrawThemeBackground(CDC* pDC, CKTSkinManagerClass* skinClass, int part, int state, const RECT* pRect);
  // Recomputes the metrics (and drops what depends on them).
  virtual void RefreshMetrics();
  // Paints a laid-out scroll bar from the SCROLLBAR class.
  virtual void DrawThemeScrollBar(CDC* pDC, const KTSkinScrollBarDrawState& state, const SCROLLBARPOSINFO* pInfo);
  // The colour of the box between two scroll bars.
  virtual COLORREF GetScrollBarSizeBoxColor() const;

  // ---- Window frames (skin_schema_frame.cpp, skin_schema_region.cpp) ----
  // Border widths (left, top, right, bottom; top with the caption) of a
  // window of these styles.
  virtual RECT CalcFrameBorders(DWORD style, DWORD exStyle);
  virtual RECT CalcWindowBorders(HWND hwnd);
  // Paints the non-client area into a window device context.
  virtual void DrawThemeFrame(CDC* pDC, CKTSkinObjectFrame* frame);
  // A new region for a window of that size (the caller owns it).
  virtual HRGN CalcFrameRegion(CKTSkinObjectFrame* frame, int width, int height);
  // One-pixel border units of these styles.
  int CalcBorderCount(DWORD style, DWORD exStyle) const;
  // Lays out and draws the frame's caption buttons; the title's right limit.
  int LayoutCaptionButtons(CDC* pDC, CKTSkinObjectFrame* frame);
  CSize GetCaptionButtonSize(CKTSkinObjectFrame* frame, int height);
  static HICON GetWindowIcon(HWND hwnd, BOOL small);
  static void FillFrameBands(CDC* pDC, const RECT& rc, int width, COLORREF color);
  static void FillFrameBandsBrush(CDC* pDC, const RECT& rc, int width, HBRUSH brush);
  size_t GetFrameRegionCount() const { return m_arrFrameRegions.size(); }

  CKTSkinManager* GetManager() const { return m_pManager; }
  CKTSkinManagerResourceFile* GetResourceFile() const { return m_pResourceFile; }
  CKTSkinManagerMetrics* GetMetrics() const { return m_pMetrics.get(); }
  BOOL IsPremultiplyImages() const { return m_bPremultiplyImages; }
  size_t GetPropertyCount() const { return m_mapProperties.size(); }

 protected:
  ~CKTSkinManagerSchema() override;

  // ---- Reading (skin_schema_read.cpp) ----
  void ReadLine(CString line, UINT& keyBase);
  void StoreProperty(UINT key, int propertyId, CKTSkinManagerSchemaProperty* value);
  void RemoveAllProperties();

  HRESULT FindTyped(int classCode, int part, int state, int propertyId, int kind,
                    const CKTSkinManagerSchemaProperty** found) const;
  const CKTSkinManagerSchemaProperty* Lookup(int classCode, int part, int state, int propertyId) const;

  BOOL m_bPremultiplyImages = TRUE;
  std::unordered_map<UINT, std::unique_ptr<CKTSkinManagerSchemaProperty>> m_mapProperties;
  CKTSkinManager* m_pManager = nullptr;
  CKTSkinManagerResourceFile* m_pResourceFile = nullptr;
  std::unique_ptr<CKTSkinManagerMetrics> m_pMetrics;
  int m_nGlobalsCode = 0;
  int m_nWindowCode = 0;
  std::map<CString, std::unique_ptr<CKTSkinManagerClass>> m_mapClasses;

  // ---- Frames ----
  void DrawFrameBorders(CDC* pDC, RECT rc, HWND hwnd);
  void DrawClientEdge(CDC* pDC, const RECT& rc, HWND hwnd, CKTSkinObjectFrame* frame);
  void DrawCaptionButton(CDC* pDC, CKTSkinObjectFrame* frame, CKTSkinManagerClass* windowClass, int index);
  // The title's colour on the caption already drawn in pDC: the caption's
  // own text colour for the state where it reads on the faces under the
  // title's line, else the first of the scheme's other text colours that
  // does.
  COLORREF ReadableCaptionTextColor(CDC* pDC, CKTSkinManagerClass* windowClass, int part, BOOL active,
                                    const RECT& text);
  FRAMEREGION* GetFrameRegion(CKTSkinObjectFrame* frame, int width, int height);
  // Renders the first frame of a part into a new 32-bit bitmap of the key
  // colour; the key colour and the part's sizing margins come back with it.
  HBITMAP RenderFramePart(CKTSkinObjectFrame* frame, int part, BOOL vertical, int size, RECT& margins,
                          COLORREF& key, SIZE& extent);
  std::vector<std::unique_ptr<FRAMEREGION>> m_arrFrameRegions;
  std::mutex m_frameLock;
};
