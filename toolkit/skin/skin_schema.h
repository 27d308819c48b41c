// A loaded skin: what a package's scheme says about colours, metrics and
// images. Shared by the manager and the windows that use it, so it is
// reference counted.
#pragma once

#include "platform/base/wintypes.h"

class CKTSkinManagerSchema {
 public:
  CKTSkinManagerSchema() = default;
  CKTSkinManagerSchema(const CKTSkinManagerSchema&) = delete;
  CKTSkinManagerSchema& operator=(const CKTSkinManagerSchema&) = delete;

  LONG AddRef() { return ++m_refCount; }
  LONG Release() {
    LONG n = --m_refCount;
    if (n == 0) delete this;
    return n;
  }

 protected:
  virtual ~CKTSkinManagerSchema() = default;

 private:
  LONG m_refCount = 1;
};
