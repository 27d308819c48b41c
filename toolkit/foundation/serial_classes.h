// The toolkit's serialisable command-bar, control and ribbon classes: saved
// bars and controls name them, and loading re-creates them by name, so each
// must be in the class library's class list before anything is loaded. Each
// class has a fixed slot in the table below; its implementation fills the
// slot through KT_IMPLEMENT_SERIAL from a static initialiser.
#pragma once

#include "platform/afx/afx_win.h"

// Every one of these classes stores its version number itself.
#define KT_SERIAL_SCHEMA (VERSIONABLE_SCHEMA | 38)
#define KT_SERIAL_CLASS_COUNT 48

// The class name of a slot (0 to 47, in registration order); null outside.
LPCSTR KTGetSerialClassName(int nSlot);
// The slot of a class name, or -1 when the class has none.
int KTFindSerialClassSlot(LPCSTR lpszClassName);
// Fills the class's slot and enters the class in the class list. FALSE for a
// class without a slot, with another schema, or whose slot another class of
// the same name holds already.
BOOL KTRegisterSerialClass(CRuntimeClass* pClass);
// The class in a slot; null while the slot is empty.
CRuntimeClass* KTGetSerialClass(int nSlot);

// IMPLEMENT_SERIAL with the toolkit's schema, filling the class's slot.
#define KT_IMPLEMENT_SERIAL(class_name, base_class_name)   \
  IMPLEMENT_SERIAL(class_name, base_class_name, KT_SERIAL_SCHEMA) \
  [[maybe_unused]] static const BOOL _ktSerialSlot_##class_name = KTRegisterSerialClass(RUNTIME_CLASS(class_name));
