// The named images of a bitmap style: a resource module (a style DLL or the
// application itself) with bitmap or PNG resources and one "TEXTFILE"
// resource in INI syntax that maps logical image names to resources and
// gives the style's colours, rectangles and numbers. The process-wide owner
// answers the INI lookups, loads images once and tells its listeners when
// the style changes.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afx_templ.h"
#include "platform/afx/afx_win.h"
#include "platform/kernel/sync.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/notify_connection.h"
#include "toolkit/foundation/resource_image.h"

// Sent to the listeners whenever the module or its INI text changes.
#define KT_EVENT_RESOURCE_IMAGES_CHANGED 10575

class CKTResourceImages : public CCmdTarget {
  DECLARE_DYNAMIC(CKTResourceImages)

 public:
  // A memory DC that puts back the bitmap it replaced.
  using CBitmapDC = CKTRememberingBitmapDC;

  CKTResourceImages();
  ~CKTResourceImages() override;

  BOOL SetHandle(HMODULE hResource, LPCTSTR lpszIniFileName = nullptr, BOOL bFreeOnRelease = FALSE);
  // "dll,ini" is accepted in place of the two names.
  BOOL SetHandle(LPCTSTR lpszDllFileName, LPCTSTR lpszIniFileName = nullptr);
  BOOL SetHandleFromResource(LPCTSTR lpszImageFile, LPCTSTR lpszType);
  BOOL LoadResources();
  BOOL IsValid() const { return m_lpTextFile != nullptr; }
  HMODULE GetHandle() const { return m_hResource; }

  CString GetImageString(LPCTSTR lpszSectionName, LPCTSTR lpszKeyName) const;
  COLORREF GetImageColor(LPCTSTR lpszSectionName, LPCTSTR lpszKeyName, COLORREF clrDefault = (COLORREF)-1) const;
  CRect GetImageRect(LPCTSTR lpszSectionName, LPCTSTR lpszKeyName, CRect rcDefault = CRect(0, 0, 0, 0)) const;
  int GetImageInt(LPCTSTR lpszSectionName, LPCTSTR lpszKeyName, int nDefault = -1) const;
  CString ResolveImageName(LPCTSTR lpszImageFile) const;

  // Cached: the caller does not release the image.
  CKTResourceImage* LoadImage(LPCTSTR lpszImageFile);
  void RemoveAll();
  CKTNotifyConnection* GetConnection();

  // Used by the images' drawing, under the lock.
  CRITICAL_SECTION* GetLock() { return &m_cs; }
  CBitmapDC& GetLayerDC() { return m_dc; }
  HBITMAP GetLayerBitmap() const { return m_hbmLayer; }
  LPBYTE GetLayerBits() const { return m_pLayerBits; }

  CString m_strDllFileName;
  CString m_strIniFileName;

 protected:
  HMODULE m_hResource = nullptr;
  const char* m_lpTextFile = nullptr;
  const char* m_lpTextFileEnd = nullptr;
  BOOL m_bFreeOnRelease = FALSE;
  CRITICAL_SECTION m_cs;
  BOOL m_bPremultiplyImages = FALSE;
  CBitmapDC m_dc;
  HBITMAP m_hbmLayer = nullptr;
  LPBYTE m_pLayerBits = nullptr;
  CKTNotifyConnection* m_pConnection = nullptr;
  CMap<CString, LPCSTR, CKTResourceImage*, CKTResourceImage*> m_mapImages;
};

// A variant that also keeps images by numeric id.
class CKTResourceImageList : public CKTResourceImages {
  DECLARE_DYNCREATE(CKTResourceImageList)

 public:
  CKTResourceImageList();
  ~CKTResourceImageList() override;

  CKTResourceImage* SetBitmap(HBITMAP hBitmap, UINT nID, BOOL bAlpha, BOOL bCopyBitmap = TRUE);
  BOOL LoadBitmapFile(LPCTSTR lpszPath, UINT nID);
  BOOL SetImage(CKTResourceImage* pImage, UINT nID, BOOL bAddRef = FALSE);
  CKTResourceImage* GetImage(UINT nID) const;
  BOOL Remove(UINT nID);
  void RemoveAll();

 protected:
  CMap<UINT, UINT, CKTResourceImage*, CKTResourceImage*> m_mapImageIds;
};

// The process-wide object, made on first use.
CKTResourceImages* GetResourceImages();
