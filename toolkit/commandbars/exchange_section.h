// Holders for what a settings exchange hands out, so that a damaged stream
// that throws half-way leaves nothing behind.
#pragma once

#include <memory>

#include "toolkit/foundation/prop_exchange.h"

// Gives a section's reference back however the block is left.
struct KTSectionRelease {
  void operator()(CKTPropExchange* pPX) const {
    if (pPX) pPX->InternalRelease();
  }
};
using KTSectionPtr = std::unique_ptr<CKTPropExchange, KTSectionRelease>;
using KTEnumeratorPtr = std::unique_ptr<CKTPropExchangeEnumerator>;
