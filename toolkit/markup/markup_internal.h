// The markup engine's map of files, by stage, and the helpers they share.
// Nothing outside toolkit/markup/ includes this header; the rest of the
// toolkit uses markup_api.h.
//
// ---- API and context (markup_api.cpp, markup_context.cpp, markup_routing.cpp) ----
//   The free functions KTMarkup*, the markup context (lifetime, default
//   font, font cache, delegates and handlers, object creation, repaint
//   requests) and its tooltip context; the routing of the host window's
//   mouse, cursor, wheel, capture and tooltip messages to elements.
//
// ---- Object model (markup_object.cpp, markup_type.cpp, markup_property.cpp,
//      markup_type_registry.cpp) ----
//   The object base with its value store and change notification; the type
//   objects with the tag map and RegisterAll; the dependency properties with
//   the from-name map; the table of registered types in registration order.
//
// ---- Values (markup_values.cpp, markup_converters.cpp, markup_color_names.cpp) ----
//   Thickness, integer, double, enumeration, boolean, colour, string, the
//   collections and the shared instances; the text syntaxes (numbers,
//   colours), the metadata converters and the colour tables.
//
// ---- Parse (markup_parser.cpp) ----
//   The tokenizer over 8-bit or UTF-16 text.
//
// ---- Build (markup_builder.cpp, markup_builder_extensions.cpp) ----
//   Tokens to a tree: elements, attributes, content and white space,
//   property elements and errors; markup extensions, static members and
//   resource references.
//
// ---- Input elements (markup_input_element.cpp) ----
//   The input element base: its properties, routed events, handler tables,
//   event attributes, the value lookup order and the class handlers.
//
// ---- Styles (markup_styles.cpp, markup_triggers.cpp) ----
//   Resource dictionaries and resource lookup, setters, styles and their
//   validation and sealing, triggers; applying styles and updating triggers
//   on an element.
//
// ---- Element classes (markup_brushes.cpp, markup_elements.cpp,
//      markup_panels.cpp, markup_grid.cpp, markup_border.cpp,
//      markup_text_block.cpp, markup_inlines.cpp, markup_controls.cpp,
//      markup_shapes.cpp, markup_buttons.cpp, markup_image.cpp,
//      markup_scroll_viewer.cpp) ----
//   Brushes and points; visual, UI and framework elements; the panels; the
//   grid and its definitions; decorator and border; the text block; inline
//   text elements; control, content control, page and window container;
//   shapes, point lists and the path element; buttons, check boxes and
//   radio buttons with their press-and-click state; the image and its
//   loading; the scroll viewer with its offsets and the gripper. Their data
//   models, properties and content rules.
//
// ---- Interaction (markup_scroll_bar.cpp, markup_keyboard_navigation.cpp) ----
//   The scroll bar's geometry, hover, press tracking loop with repeat and
//   thumb dragging, and its drawing; the keyboard navigation's attached
//   properties and Tab traversal.
//
// ---- Layout (markup_layout.cpp, markup_panels_layout.cpp,
//      markup_grid_layout.cpp, markup_border_layout.cpp,
//      markup_text_layout.cpp, markup_inlines_layout.cpp,
//      markup_controls_layout.cpp, markup_shapes_layout.cpp,
//      markup_buttons_layout.cpp) ----
//   Measure and arrange with their caches, invalidation, margins, alignment
//   and clip, the render pass and hit testing; each element's content steps;
//   the text block's line building and the inline protocol.
//
// ---- Render (markup_drawing_context.cpp, markup_device_context.cpp,
//      markup_device_gradient.cpp, markup_device_text.cpp,
//      markup_path_geometry.cpp, markup_path_data.cpp,
//      markup_text_render.cpp, the OnDraw steps of the layout files) ----
//   The drawing context over one device context; the GDI device context:
//   fills, frames, shapes, paths, rounded outlines, text, fonts, clip and
//   origin; its software gradient and the print-preview text spacing; path
//   geometries, their builder and the path-data language; drawing the text
//   block's pieces and decorations.
//
// ---- GDI+ (markup_gdiplus_api.cpp, markup_gdiplus_device_context.cpp,
//      markup_gdiplus_extended.cpp) ----
//   The process-wide loader of the GDI+ module and its entry points; the
//   device context that draws shapes, gradients and translucent fills with
//   GDI+ on a graphics object made per primitive; the one that draws
//   everything on a caller's graphics object.
//
// Tree invariants (asserted in debug builds, which the sanitizer test build
// is): every logical child reports its logical parent as the object that
// lists it; a collection that sets parents is the parent of each item; a
// decorator, page, content control or inline container is the parent of its
// one child.
#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "toolkit/markup/markup_object.h"
// After the standard headers, whose wide-string functions it overloads.
#include "platform/base/widestr.h"

// Raises a builder error (a thrown CKTMarkupBuilderException*) with a
// message formatted from UTF-16 arguments (%ls for texts).
[[noreturn]] void KTMarkupThrow(LPCWSTR lpszFormat, ...);

// A 64-bit intermediate of pixel arithmetic, held to the int range.
inline int KTMarkupClampToInt(long long n) { return (int)std::clamp<long long>(n, INT_MIN, INT_MAX); }

// The characters the markup language counts as white space.
inline bool KTMarkupIsWhiteSpace(WCHAR c) { return c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

// A child listed by a parent points back at it.
inline void KTMarkupAssertChildOf(const CKTMarkupObject* pChild, const CKTMarkupObject* pParent) {
  assert(pChild->GetLogicalParent() == pParent && "a logical child must point back at its parent");
  (void)pChild;
  (void)pParent;
}

// Replaces the one child held in a slot: the new child (borrowed) gains a
// reference and pParent as its logical parent; the old one loses both.
template <class T>
void KTMarkupReplaceChild(CKTMarkupObject* pParent, T*& slot, T* pChild) {
  if (pChild == slot) return;
  if (pChild) pChild->AddRef();
  T* pOld = slot;
  slot = pChild;
  if (pChild) {
    pChild->SetLogicalParent(pParent);
    KTMarkupAssertChildOf(pChild, pParent);
  }
  if (pOld) {
    if (pOld->GetLogicalParent() == pParent) pOld->SetLogicalParent(nullptr);
    pOld->Release();
  }
}

// A new object of the type in the element's markup context (made plainly
// when the element has none), one reference for the caller.
CKTMarkupObject* KTMarkupCreateInContextOf(const CKTMarkupObject* pElement, const CKTMarkupType& type);

class CKTMarkupUIElement;
// Content that must be a UI element: the element, or the builder error that
// names the content's and the owner's classes.
CKTMarkupUIElement* KTMarkupUIElementContent(const CKTMarkupObject* pOwner, CKTMarkupObject* pContent);
// The builder error of an owner that takes one child and has it already.
[[noreturn]] void KTMarkupThrowOnlyOneChild(const CKTMarkupObject* pOwner, const CKTMarkupObject* pContent);

// Where KTMarkupDrawText puts an element of the size in the rectangle:
// DT_CENTER or DT_RIGHT across, DT_VCENTER or DT_BOTTOM down (halves
// truncated toward zero), else the left and top edges.
RECT KTMarkupAlignInRect(SIZE size, const RECT& rc, UINT nFormat);

// Whole, case-insensitive comparison of a UTF-16 text with an ASCII name.
bool KTMarkupNameEquals(LPCWSTR lpszText, LPCWSTR lpszName);

// One name of an enumeration's text form.
struct KTMarkupEnumName {
  LPCWSTR lpszName;
  int nValue;
};
// The enumeration value of the entry a string value names, without regard
// to case; nullptr for any other value.
CKTMarkupObject* KTMarkupConvertEnumName(CKTMarkupObject* pValue, const KTMarkupEnumName* pTable,
                                         size_t nCount);
template <size_t N>
CKTMarkupObject* KTMarkupConvertEnumName(CKTMarkupObject* pValue, const KTMarkupEnumName (&table)[N]) {
  return KTMarkupConvertEnumName(pValue, table, N);
}

// ---- Shared by the device contexts (markup_device_gradient.cpp) ----

class CKTMarkupBrush;
class CKTMarkupLinearGradientBrush;

// One gradient stop of the sorted table: the colour word (alpha on top),
// the offset, the stop's place in its brush's list.
struct KTMarkupGradientEntry {
  DWORD clr;
  double offset;
  int index;
};
// The brush's stops by offset, equal offsets in list order.
std::vector<KTMarkupGradientEntry> KTMarkupSortedStops(const CKTMarkupLinearGradientBrush* pBrush);
// The brush's start and end points relative to the filled rectangle,
// (0, 0) and (1, 1) when unset.
void KTMarkupGradientPoints(const CKTMarkupLinearGradientBrush* pBrush, double* pStartX, double* pStartY,
                            double* pEndX, double* pEndY);
