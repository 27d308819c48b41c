// The image element: one picture named by its Source (a file, a resource of
// the program, or the command id of an image the toolkit's image manager
// holds), sized by Stretch and drawn by the image manager's icon.
#pragma once

#include "toolkit/markup/markup_elements.h"

class CKTImageManager;
class CKTImageManagerIcon;

class CKTMarkupImage : public CKTMarkupFrameworkElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupImage)
 public:
  ~CKTMarkupImage() override;

  // Loads the picture again, then sizes it for the available size.
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;

  // "file://path", "res://name", "res://#number" or a command id.
  LPCWSTR GetSource() const;
  void SetSource(LPCWSTR lpszSource);
  int GetStretch() const;
  void SetStretch(int nStretch);
  // The picture held since the last measure, or null.
  CKTImageManagerIcon* GetIcon() const { return m_pIcon; }

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pSourceProperty;
  static CKTMarkupDependencyProperty* m_pStretchProperty;

 private:
  void ReleasePicture();
  void LoadPicture(int nWidth);
  // The picture's size for an available or final size.
  SIZE ComputeSize(int cx, int cy) const;

  CKTImageManager* m_pImageManager = nullptr;  // referenced
  CKTImageManagerIcon* m_pIcon = nullptr;      // referenced
};
