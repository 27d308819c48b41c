// The class library's non-window base in one include: objects and run-time
// classes, diagnostics, exceptions, collections, files, archives and times.
#pragma once

#include "platform/afx/afx_archive.h"
#include "platform/afx/afx_coll.h"
#include "platform/afx/afx_debug.h"
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_file.h"
#include "platform/afx/afx_memfile.h"
#include "platform/afx/afx_object.h"
#include "platform/afx/afx_oledatetime.h"
#include "platform/afx/afx_stdiofile.h"
#include "platform/afx/afx_templ.h"
#include "platform/afx/afx_time.h"
