// The handle of one visual-style class (BUTTON, EDIT, WINDOW...) of a
// loaded schema: typed property queries for (part, state, property) with a
// per-class cache, the class's images, and the drawing of a part's
// background and text and its size. Skin objects get it from the manager
// by class name; the visual-style replacements hand it out as the theme
// handle. It lives as long as its schema.
#pragma once

#include <unordered_map>

#include "platform/afx/afx_dc.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "toolkit/skin/skin_image.h"

class CKTSkinManagerSchema;
class CKTSkinManagerSchemaProperty;

// Size kinds of GetThemePartSize.
enum KTSkinPartSize { ktSkinPartSizeMin = 0, ktSkinPartSizeTrue = 1, ktSkinPartSizeDraw = 2 };

class CKTSkinManagerClass {
 public:
  CKTSkinManagerClass(CKTSkinManagerSchema* schema, const CString& className, int classCode);
  virtual ~CKTSkinManagerClass();
  CKTSkinManagerClass(const CKTSkinManagerClass&) = delete;
  CKTSkinManagerClass& operator=(const CKTSkinManagerClass&) = delete;

  // Each getter answers the default when the schema has no value of that
  // id for the part and state, or the value found has another kind.
  CString GetThemeString(int part, int state, int propertyId, LPCTSTR defaultValue);
  int GetThemeInt(int part, int state, int propertyId, int defaultValue);
  BOOL GetThemeBool(int part, int state, int propertyId, BOOL defaultValue);
  // A found colour passes the manager's colour filters; the default does not.
  COLORREF GetThemeColor(int part, int state, int propertyId, COLORREF defaultValue);
  RECT GetThemeRect(int part, int state, int propertyId, const RECT& defaultValue);
  int GetThemeEnumValue(int part, int state, int propertyId, int defaultValue);
  POINT GetThemePosition(int part, int state, int propertyId, POINT defaultValue);

  BOOL DrawThemeBackground(CDC* pDC, int part, int state, const RECT* pRect);
  // The text in the part's text colour, alignment, caption margins and
  // single shadow; TRUE.
  BOOL DrawThemeText(CDC* pDC, int part, int state, const CString& text, UINT format, const RECT* pRect);
  // The same in a colour the caller chose (the part's own is not asked).
  BOOL DrawThemeText(CDC* pDC, int part, int state, const CString& text, UINT format, const RECT* pRect,
                     COLORREF textColor);
  // The size of an image part: its frame (true size), or what it takes in
  // `pRect` (draw size). FALSE for parts without an image.
  BOOL GetThemePartSize(int part, int state, const RECT* pRect, int sizeKind, SIZE* pSize);

  // The file name of the part's background image: IMAGEFILE, or with
  // selection by size IMAGEFILE1 (IMAGEFILE when that is empty). Empty
  // when there is none.
  CString GetBackgroundImageFile(int part, int state);
  // The image of a file name of this class, loaded on first use; null when
  // it cannot be had.
  CKTSkinImage* GetImage(LPCTSTR fileName);
  // The image of GetBackgroundImageFile, kept per part and state once
  // found (every paint asks for the same few); null when there is none.
  CKTSkinImage* GetBackgroundImage(int part, int state);
  // The size of one frame of the part's image (IMAGECOUNT, IMAGELAYOUT).
  CSize GetFrameSize(CKTSkinImage* image, int part, int state);

  // Empties the property and image caches (a new reading, new filters).
  void ResetCaches();

  CKTSkinManagerSchema* GetSchema() const { return m_pSchema; }
  const CString& GetName() const { return m_strClassName; }
  int GetClassCode() const { return m_nClassCode; }
  CKTSkinImages& GetImages() { return m_images; }
  // How many answers (misses included) the property cache holds.
  size_t GetCachedCount() const { return m_mapPropertyCache.size(); }

  // The key of the property cache: property + part x 0x4000 + state x
  // 0x100000.
  static UINT CacheKey(int part, int state, int propertyId);

 protected:
  // The value for the key from the cache or the schema, or null; a value of
  // another kind than `kind` is answered null and not cached.
  const CKTSkinManagerSchemaProperty* FindProperty(int part, int state, int propertyId, int kind);

  CKTSkinManagerSchema* m_pSchema;
  CString m_strClassName;
  int m_nClassCode;
  CKTSkinImages m_images;
  // Null entries are cached misses.
  std::unordered_map<UINT, const CKTSkinManagerSchemaProperty*> m_mapPropertyCache;
  // Background images by CacheKey(part, state, 0), found in the images'
  // generation m_nBackgroundGeneration; null entries are parts without a
  // file name.
  std::unordered_map<UINT, CKTSkinImage*> m_mapBackgroundImage;
  unsigned m_nBackgroundGeneration = 0;
};
