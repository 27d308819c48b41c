// The image manager owns every toolbar and menu icon of the toolkit: icon
// sets (one per command id, with icons of several widths, each with up to
// eight state images), image lists mapped onto runs of command ids, and the
// shared resource bitmaps the images are packed into. Painters ask it for
// the icon of a command at a width and draw that icon in a state.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afx_oledrop.h"
#include "platform/afx/afx_templ.h"
#include "platform/afx/afx_win.h"
#include "platform/comctl/imagelist.h"
#include "toolkit/foundation/icon_image.h"
#include "toolkit/foundation/registered_messages.h"

class CKTPropExchange;
class CKTImageManagerIconSet;
class CKTImageManagerImageList;

// Image states of an icon.
#define KT_IMAGE_NORMAL 0
#define KT_IMAGE_DISABLED 1
#define KT_IMAGE_HOT 2
#define KT_IMAGE_CHECKED 3
#define KT_IMAGE_PRESSED 4

// Places of an id array without an image (separators and placeholders).
#define KT_ID_PLACEHOLDER 0xDEADBEAF

// The first custom id handed out is one above this.
#define KT_FIRST_CUSTOM_ID_BASE 68266

// Clipboard formats of icons: KTGetToolBarImageFormat and
// KTGetAlphaBitmapFormat (registered_messages.h).

class CKTImageManagerIcon : public CCmdTarget {
 public:
  CKTImageManagerIcon(UINT nID, int nWidth, int nHeight, CKTImageManagerIconSet* pIconSet = nullptr);
  ~CKTImageManagerIcon() override;

  UINT GetID() const { return m_nID; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }
  BOOL IsAlpha() const { return m_imageNormal.IsAlpha(); }
  CKTImageManagerIconImage& GetNormalImage() { return m_imageNormal; }
  CKTImageManager* GetImageManager() const;
  CKTImageManagerIconSet* GetIconSet() const { return m_pIconSet; }
  CKTImageManagerImageList* GetImageList() const { return m_pImageList; }

  CKTImageManagerIconImage& GetImage(int nState);
  CKTImageManagerIconImage& GetHotImage();
  CKTImageManagerIconImage& GetCheckedImage();
  CKTImageManagerIconImage& GetPressedImage();
  CKTImageManagerIconImage& GetDisabledImage(BOOL bCreate = TRUE);
  BOOL HasDisabledImage() const;
  CKTImageManagerIconImage& GetFadedImage();
  CKTImageManagerIconImage& GetShadowImage();

  void SetIcon(const CKTImageManagerIconImage& image);
  void SetHotIcon(const CKTImageManagerIconImage& image);
  void SetCheckedIcon(const CKTImageManagerIconImage& image);
  void SetPressedIcon(const CKTImageManagerIconImage& image);
  void SetDisabledIcon(const CKTImageManagerIconImage& image);
  BOOL SetImage(const CKTImageManagerIconImage& image, int nState);
  void SetNormalIcon(const CKTImageManagerIconImage& image);

  void Clear(BOOL bAll = TRUE);
  void Refresh();
  void Copy(CKTImageManagerIcon* pIcon);
  BOOL LoadIcon(UINT nIDResourceIcon, int cx, int cy);

  // Generated looks.
  void CreateFadedImage();
  void CreateShadowImage();
  void CreateDisabledImage(COLORREF clrLight = (COLORREF)-1, COLORREF clrDark = (COLORREF)-1);

  void Draw(CDC* pDC, CPoint pt, CKTImageManagerIconImage& image, CSize sz = CSize(0, 0), COLORREF clrBK = CLR_NONE,
            COLORREF clrFG = CLR_NONE, UINT uiFlags = 0);
  void DrawAtSize(CDC* pDC, CPoint pt, CSize sz);
  void DrawAt(CDC* pDC, CPoint pt);
  void DrawMonochrome(CDC* pDC, CPoint pt, CKTImageManagerIconImage& image, CSize sz, COLORREF clr);

  // Persistence (the icon payload of the settings and the clipboard).
  void Serialize(CArchive& ar) override;
  void SerializeImage(CKTImageManagerIconImage& image, CArchive& ar, int nSchema);
  // A bitmap record into a new DIB section; null for an empty or unusable
  // record, whose bytes are consumed all the same.
  static HBITMAP ReadBitmapRecord(CArchive& ar, LPBYTE* ppBits);
  static void WriteBitmapRecord(CArchive& ar, HBITMAP hBitmap);

  BOOL m_bCompositedDrawing = FALSE;

 protected:
  friend class CKTImageManagerIconSet;
  friend class CKTImageManagerImageList;
  friend class CKTImageManager;
  CKTImageManager* ImagesManager() const;

  UINT m_nID;
  int m_nWidth;
  int m_nHeight;
  CKTImageManagerIconImage m_imageNormal;
  CKTImageManagerIconImage m_imageFaded;
  CKTImageManagerIconImage m_imageShadow;
  CKTImageManagerIconImage m_imageHot;
  CKTImageManagerIconImage m_imageChecked;
  CKTImageManagerIconImage m_imagePressed;
  CKTImageManagerIconImage m_imageDisabled;
  CKTImageManagerIconImage m_imageDisabledMade;
  CKTImageManagerIconSet* m_pIconSet;
  CKTImageManagerImageList* m_pImageList = nullptr;
};

class CKTImageManagerIconSet : public CCmdTarget {
 public:
  CKTImageManagerIconSet(UINT nID, CKTImageManager* pImageManager);
  ~CKTImageManagerIconSet() override;

  CKTImageManagerIcon* GetIcon(UINT nWidth);
  CKTImageManagerIcon* FindIcon(UINT nWidth, BOOL bScaled = TRUE) const;
  void SetIcon(const CKTImageManagerIconImage& image, UINT nWidth);
  void SetDisabledIcon(const CKTImageManagerIconImage& image, UINT nWidth);
  void SetHotIcon(const CKTImageManagerIconImage& image, UINT nWidth);
  void SetCheckedIcon(const CKTImageManagerIconImage& image, UINT nWidth);
  void SetPressedIcon(const CKTImageManagerIconImage& image, UINT nWidth);
  void RemoveAll();
  void RefreshAll();

  UINT GetID() const { return m_nID; }
  CKTImageManager* GetImageManager() const { return m_pImageManager; }
  CMap<UINT, UINT, CKTImageManagerIcon*, CKTImageManagerIcon*>& GetIcons() { return m_mapIcons; }

 protected:
  CMap<UINT, UINT, CKTImageManagerIcon*, CKTImageManagerIcon*> m_mapIcons;
  UINT m_nID;
  CKTImageManager* m_pImageManager;
};

class CKTImageManagerImageList {
 public:
  CKTImageManagerImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bOwnsHandle, CKTImageManager* pManager);
  ~CKTImageManagerImageList();
  CKTImageManagerImageList(const CKTImageManagerImageList&) = delete;
  CKTImageManagerImageList& operator=(const CKTImageManagerImageList&) = delete;

  BOOL Contains(UINT nCommand) const;
  CKTImageManagerIcon* GetIcon(UINT nCommand);
  void RemoveAll();
  CSize GetIconSize() const;

  HIMAGELIST m_hImageList;
  BOOL m_bOwnsHandle;
  UINT m_nBaseCommand;
  CKTImageManager* m_pImageManager;
  CMap<UINT, UINT, CKTImageManagerIcon*, CKTImageManagerIcon*> m_mapIcons;
};

class CKTImageManager : public CCmdTarget {
 public:
  CKTImageManager();
  ~CKTImageManager() override;

  // ---- Lookup
  CKTImageManagerIcon* GetImage(UINT nCommand, int nWidth = 16) const;
  CKTImageManagerIconSet* FindIconSet(UINT nCommand) const;
  BOOL HasImage(UINT nCommand, int nWidth) const;
  BOOL HasImageId(UINT nCommand) const;
  CKTImageManagerImageList* FindImageList(UINT nCommand) const;
  CKTImageManagerResource* GetResource(int cx, int cy);

  // ---- Storing
  BOOL SetIcon(const CKTImageManagerIconImage& image, UINT nCommand, CSize szIcon = CSize(0, 0), int nState = 0);
  UINT AddCustomIcon(const CKTImageManagerIconImage& image);
  void RemoveIcon(UINT nCommand);
  BOOL SetImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bOwnsHandle);

  // ---- Loaders
  BOOL SetImageListFromResource(UINT nIDBitmap, int cx, UINT nBaseCommand, COLORREF clrMask);
  BOOL SetIconsFromImageList(HIMAGELIST hImageList, const UINT* pCommands, int nCount, CSize szIcon, int nState);
  BOOL SetIconsFromBitmap(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon, int nState,
                          BOOL bAlpha);
  BOOL SetIcons(LPCTSTR lpszBitmapName, const UINT* pCommands, int nCount, CSize szIcon, int nState);
  BOOL SetIconsById(UINT nIDBitmap, const UINT* pCommands, int nCount, CSize szIcon, int nState);
  // The command ids of an RT_TOOLBAR resource without separators, allocated
  // with new[] for the caller.
  BOOL LoadToolBarResource(UINT nIDToolBar, UINT*& pItems, int& nCount, CSize& szItem);
  BOOL SetIconsFromToolBar(UINT nIDToolBar, HBITMAP hBitmap, int nState);
  BOOL SetIconsFromToolBarImageList(UINT nIDToolBar, HIMAGELIST hImageList, int nState);
  BOOL SetIconsFromToolBarResource(UINT nIDToolBar, UINT nIDBitmap, int nState);
  BOOL SetIconsFromToolBarResource(UINT nIDToolBar, int nState = 0) {
    return SetIconsFromToolBarResource(nIDToolBar, nIDToolBar, nState);
  }
  BOOL SetIconsFromResource(HMODULE hModule, LPCTSTR lpszName, UINT nCommand, CSize szIcon, int nState);
  BOOL SetIconsFromResource(LPCTSTR lpszName, UINT nCommand, CSize szIcon, int nState);
  BOOL SetIconsFromResource(UINT nIDIcon, UINT nCommand, CSize szIcon, int nState);
  BOOL SetIconFromIcoFile(LPCTSTR lpszPath, UINT nCommand, CSize szIcon, int nState);
  void AddIcons(CKTImageManager* pOther);

  // ---- Maintenance
  void RefreshAll();
  void RemoveAll();
  COLORREF SetMaskColor(COLORREF clrMask) {
    COLORREF old = m_clrMask;
    m_clrMask = clrMask;
    return old;
  }
  COLORREF GetMaskColor() const { return m_clrMask; }
  UINT GetCustomIdCounter() const { return m_nextCustomId; }
  // Whether icons are drawn mirrored on the DC (mirror mode 1, or mode 2 on
  // a right-to-left layout).
  BOOL IsMirroredDC(HDC hDC) const;

  // ---- Persistence and clipboard
  void Serialize(CArchive& ar) override;
  void DoPropExchange(CKTPropExchange* pPX);
  void ExchangeIconSet(UINT nCommand, CKTPropExchange* pPX);
  BOOL CopyIconToClipboard(UINT nCommand);
  UINT PasteIconFromClipboard(COleDataObject* pData);
  // The archive form of one icon set, as the clipboard carries it; null
  // (and 0) when the set cannot be written.
  HGLOBAL CopyIconSetToGlobal(UINT nCommand);
  UINT PasteIconSetFromGlobal(HGLOBAL hGlobal);

  // ---- Blending shared by all image drawing
  static BOOL AlphaBlend(HDC hdcDest, const CRect& rcDest, HDC hdcSrc, const CRect& rcSrc);
  static BOOL AlphaBlend(HDC hdcDest, const CRect& rcDest, HDC hdcSrc, const CRect& rcSrc, BYTE nConstantAlpha);
  // The per-pixel blend from a premultiplied 32-bit bitmap without a DC
  // holding it; FALSE, with nothing drawn, where that cannot be done here
  // (the caller then blends through a DC).
  static BOOL AlphaBlendBitmap(HDC hdcDest, const CRect& rcDest, HBITMAP hbmSrc, const CRect& rcSrc);
  static BOOL TransparentBlt(HDC hdcDest, const CRect& rcDest, HDC hdcSrc, const CRect& rcSrc,
                             UINT clrTransparent);

  BOOL m_bUseResources = TRUE;
  COLORREF m_clrMask = (COLORREF)-1;
  CMap<UINT, UINT, CKTImageManagerIconSet*, CKTImageManagerIconSet*> m_mapImages;
  CArray<CKTImageManagerImageList*, CKTImageManagerImageList*> m_imageLists;
  CMap<DWORD, DWORD, CKTImageManagerResource*, CKTImageManagerResource*> m_mapResources;
  UINT m_nextCustomId = KT_FIRST_CUSTOM_ID_BASE;
  int m_nMirrorMode = 2;
};

// The process-wide manager, made on first use.
CKTImageManager* GetImageManager();
