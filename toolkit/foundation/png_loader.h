// A bitmap decoded from PNG data (a file, a "PNG" resource or any readable
// file object): a 32-bit top-down DIB section with straight blue, green,
// red, alpha bytes, and whether the picture carries an alpha channel.
#pragma once

#include "platform/afx/afx_file.h"
#include "platform/afx/afx_gdi.h"
#include "platform/resources/resources.h"

class CKTGraphicBitmapPng : public CBitmap {
 public:
  CKTGraphicBitmapPng() = default;
  ~CKTGraphicBitmapPng() override;

  // Each load first drops any bitmap held before; FALSE leaves none.
  BOOL LoadFromFile(LPCTSTR lpszFileName);
  BOOL LoadFromResource(HMODULE hModule, HRSRC hRes);
  BOOL LoadFromStream(CFile* pFile);

  // TRUE when the decoded image has four channels. Without it the alpha
  // bytes are 0 and the bitmap is meant to be drawn opaque.
  BOOL IsAlpha() const { return m_bAlpha; }

  BOOL m_bAlpha = FALSE;
};
