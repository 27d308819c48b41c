// Everything of the object model in one include: interfaces, BSTR, VARIANT,
// arrays, streams, the run time and the compiler-support wrappers.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/atl.h"
#include "platform/com/bstr_t.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/errorinfo.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/object.h"
#include "platform/com/runtime.h"
#include "platform/com/safearray.h"
#include "platform/com/stream.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/com/variant_t.h"

_COM_SMARTPTR_TYPEDEF(IUnknown, IID_IUnknown);
_COM_SMARTPTR_TYPEDEF(IDispatch, IID_IDispatch);
_COM_SMARTPTR_TYPEDEF(IStream, IID_IStream);
_COM_SMARTPTR_TYPEDEF(IErrorInfo, IID_IErrorInfo);
_COM_SMARTPTR_TYPEDEF(ICreateErrorInfo, IID_ICreateErrorInfo);
_COM_SMARTPTR_TYPEDEF(ISupportErrorInfo, IID_ISupportErrorInfo);
_COM_SMARTPTR_TYPEDEF(IClassFactory, IID_IClassFactory);
_COM_SMARTPTR_TYPEDEF(IEnumVARIANT, IID_IEnumVARIANT);
