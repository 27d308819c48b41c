// The common-control classes a dialog template names, registered before a
// dialog of the library is created from it (afx_dialog_controls.cpp).
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"
#include "platform/comctl/propsheet.h"

// The ICC_ flags of the common-control classes a dialog template's items
// name (0 for none or an unreadable template); nBytes 0 when the size is not
// known. AfxRegisterTemplateControlClasses registers those classes; every
// dialog the library creates runs it on its template first.
DWORD AfxTemplateControlClasses(const void* lpTemplate, size_t nBytes);
void AfxRegisterTemplateControlClasses(const void* lpTemplate, size_t nBytes);

// The same for the template of a page record (from its resource, or from
// memory with PSP_DLGINDIRECT); the sheet's pages run it as the engine is
// about to create them.
void AfxRegisterPageControlClasses(const PROPSHEETPAGEA* psp);
