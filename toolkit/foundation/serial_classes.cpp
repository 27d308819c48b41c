/*
 * Pairs a fixed table of class names with the runtime classes that register under them. A name's
 * position in the table is its slot, and the pointer array is indexed the same way. Registration
 * looks the name up, claims the slot atomically and only then enters the class in the class
 * library's list. Lookups by slot just read the two arrays and answer null outside the range.
 */
#include "toolkit/foundation/serial_classes.h"

#include <atomic>
#include <cstring>

namespace {

// The order is the slot number: "CKTPopupBar" is the fourth entry and so has slot 3. A name
// inserted in the middle renumbers those after it.
constexpr LPCSTR kClassNames[KT_SERIAL_CLASS_COUNT] = {
    "CKTControlComboBox",
    "CKTControlComboBoxPopupBar",
    "CKTControlComboBoxList",
    "CKTPopupBar",
    "CKTPopupToolBar",
    "CKTMenuBar",
    "CKTToolBar",
    "CKTControl",
    "CKTCommandBar",
    "CKTControlWindowList",
    "CKTControlToolbars",
    "CKTControlOleItems",
    "CKTControlRecentFileList",
    "CKTControlSelector",
    "CKTControlWorkspaceActions",
    "CKTControlLabel",
    "CKTControlCheckBox",
    "CKTControlRadioButton",
    "CKTControlMarkupLabel",
    "CKTControlBitmap",
    "CKTControlHyperlink",
    "CKTControlTabWorkspace",
    "CKTRibbonBar",
    "CKTRibbonBarControlQuickAccessPopup",
    "CKTControlPopup",
    "CKTControlEdit",
    "CKTControlProgress",
    "CKTControlGallery",
    "CKTControlComboBoxGalleryPopupBar",
    "CKTControlButton",
    "CKTControlCustom",
    "CKTRibbonTab",
    "CKTRibbonGroupPopupToolBar",
    "CKTRibbonGroup",
    "CKTRibbonGroupOption",
    "CKTRibbonGroupControlPopup",
    "CKTRibbonControlSystemButton",
    "CKTRibbonSystemPopupBar",
    "CKTRibbonControlSystemPopupBarButton",
    "CKTRibbonControlSystemPopupBarListItem",
    "CKTRibbonControlSystemPopupBarPinableListItem",
    "CKTRibbonControlSystemPopupBarListCaption",
    "CKTRibbonControlSystemRecentFileList",
    "CKTRibbonSystemPopupBarPage",
    "CKTRibbonBackstageView",
    "CKTRibbonBackstageCommand",
    "CKTRibbonBackstageTab",
    "CKTRibbonControlTab",
};

// Constant-initialised: classes fill their slots from static initialisers.
std::atomic<CRuntimeClass*> g_slots[KT_SERIAL_CLASS_COUNT];

}  // namespace

LPCSTR KTGetSerialClassName(int nSlot) {
  return nSlot >= 0 && nSlot < KT_SERIAL_CLASS_COUNT ? kClassNames[nSlot] : nullptr;
}

int KTFindSerialClassSlot(LPCSTR lpszClassName) {
  if (!lpszClassName) return -1;
  for (int i = 0; i < KT_SERIAL_CLASS_COUNT; ++i)
    if (strcmp(kClassNames[i], lpszClassName) == 0) return i;
  return -1;
}

BOOL KTRegisterSerialClass(CRuntimeClass* pClass) {
  if (!pClass || pClass->m_wSchema != KT_SERIAL_SCHEMA) return FALSE;
  int slot = KTFindSerialClassSlot(pClass->m_lpszClassName);
  if (slot < 0) return FALSE;
  CRuntimeClass* expected = nullptr;
  // A failed exchange stores the slot's holder in expected. The same class registering again
  // therefore still succeeds, while another class of that name is turned away before it reaches
  // the class list.
  if (!g_slots[slot].compare_exchange_strong(expected, pClass) && expected != pClass) return FALSE;
  AfxClassInit(pClass);
  return TRUE;
}

CRuntimeClass* KTGetSerialClass(int nSlot) {
  return nSlot >= 0 && nSlot < KT_SERIAL_CLASS_COUNT ? g_slots[nSlot].load() : nullptr;
}
