// The registered markup types, in registration order: one row per class
// with its tag (none, empty, or the name markup writes), the base the
// registry follows, how an instance is made and whether the class registers
// properties of its own. The rows' order is the order of the list of all
// types (RegisterAll walks it from the last row back) and decides which of
// two types with one tag the tag map keeps.
//
// The type objects live in static storage that is never freed, built in
// row order by the first request for any of them (static initialisation
// makes one); at process exit the registry releases them, which lets go of
// what they own (markup_type.cpp).
#include <new>

#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_builder.h"
#include "toolkit/markup/markup_buttons.h"
#include "toolkit/markup/markup_controls.h"
#include "toolkit/markup/markup_grid.h"
#include "toolkit/markup/markup_image.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_keyboard_navigation.h"
#include "toolkit/markup/markup_panels.h"
#include "toolkit/markup/markup_scroll_viewer.h"
#include "toolkit/markup/markup_path_geometry.h"
#include "toolkit/markup/markup_shapes.h"
#include "toolkit/markup/markup_styles.h"
#include "toolkit/markup/markup_text_block.h"

namespace {

// Builds one type object per table row in static storage and gives each class its StaticType and
// GetType. A single row list is expanded three times, into indexes, constant specifications and
// member functions, so the three cannot drift apart. A call to StaticType passes its row index to
// TypeOfRow, which makes sure that the whole table is built and then returns the object at that
// index. Base types are reached through callbacks rather than pointers, so they are resolved after
// building, when a type is first asked for its base.
template <class T>
CKTMarkupObject* Create() {
  // T needs a default constructor and must convert to CKTMarkupObject*. For CKTMarkupType itself
  // this runs the default constructor, which does not link the new object into the list of types
  // or the tag map; only the constructor used by BuildTypes does that.
  return new T;
}

// Gives a row its base as a function to call later, so a row may stand before the row of its base.
// CKTMarkupVisual, for example, comes before CKTMarkupInputElement. CKTMarkupType::GetBaseType
// makes the call once and caches the answer. The bases must not form a cycle, as the walks over
// them stop at a null base.
template <class T>
CKTMarkupType* BaseOf() {
  // Taking the address of the static object adds no reference, and the address stays valid for the
  // whole process.
  return &T::StaticType();
}

// Ends the base chain: the CKTMarkupObject row names void as its base, and void has no StaticType
// to call. The specialisation must be declared before kRows takes the address of BaseOf<void>, or
// the general template would be instantiated for void and fail to compile.
template <>
CKTMarkupType* BaseOf<void>() {
  return nullptr;
}

// With this callback CreateObject returns null. The CKTMarkupDependencyProperty row uses it, so
// such an object cannot be made through its type.
constexpr KTMARKUPCREATEPROC kNoCreate = nullptr;
// A type with this callback still has its bases' properties registered. CKTMarkupBold has none of
// its own, but EnsurePropertiesRegistered first goes up through CKTMarkupSpan and CKTMarkupInline
// to CKTMarkupObject, and then merely marks CKTMarkupBold as done.
constexpr KTMARKUPREGISTERPROC kNoProperties = nullptr;

}  // namespace

// ROW(class, tag, registry base, create callback, register-properties callback)
#define KT_MARKUP_TYPE_ROWS(ROW)                                                                             \
  ROW(CKTMarkupDependencyProperty, nullptr, CKTMarkupObject, kNoCreate, kNoProperties)                       \
  ROW(CKTMarkupType, nullptr, CKTMarkupObject, &Create<CKTMarkupType>, kNoProperties)                        \
  ROW(CKTMarkupObject, nullptr, void, &Create<CKTMarkupObject>, &CKTMarkupObject::RegisterProperties)        \
  ROW(CKTMarkupThickness, nullptr, CKTMarkupObject, &Create<CKTMarkupThickness>, kNoProperties)              \
  ROW(CKTMarkupInt, nullptr, CKTMarkupObject, &Create<CKTMarkupInt>, kNoProperties)                          \
  ROW(CKTMarkupDouble, nullptr, CKTMarkupObject, &Create<CKTMarkupDouble>, kNoProperties)                    \
  ROW(CKTMarkupEnum, nullptr, CKTMarkupObject, &Create<CKTMarkupEnum>, kNoProperties)                        \
  ROW(CKTMarkupBool, nullptr, CKTMarkupObject, &Create<CKTMarkupBool>, kNoProperties)                        \
  ROW(CKTMarkupColor, u"Color", CKTMarkupObject, &Create<CKTMarkupColor>, kNoProperties)                     \
  ROW(CKTMarkupString, nullptr, CKTMarkupObject, &Create<CKTMarkupString>, kNoProperties)                    \
  ROW(CKTMarkupCollection, nullptr, CKTMarkupObject, &Create<CKTMarkupCollection>, kNoProperties)            \
  ROW(CKTMarkupDoubleCollection, u"DoubleCollection", CKTMarkupObject, &Create<CKTMarkupDoubleCollection>,   \
      kNoProperties)                                                                                         \
  ROW(CKTMarkupBrush, nullptr, CKTMarkupObject, &Create<CKTMarkupBrush>, kNoProperties)                      \
  ROW(CKTMarkupSolidColorBrush, u"SolidColorBrush", CKTMarkupBrush, &Create<CKTMarkupSolidColorBrush>,       \
      &CKTMarkupSolidColorBrush::RegisterProperties)                                                         \
  ROW(CKTMarkupPoint, nullptr, CKTMarkupObject, &Create<CKTMarkupPoint>, kNoProperties)                      \
  ROW(CKTMarkupGradientStop, u"GradientStop", CKTMarkupObject, &Create<CKTMarkupGradientStop>,               \
      &CKTMarkupGradientStop::RegisterProperties)                                                            \
  ROW(CKTMarkupGradientStops, u"", CKTMarkupCollection, &Create<CKTMarkupGradientStops>, kNoProperties)      \
  ROW(CKTMarkupLinearGradientBrush, u"LinearGradientBrush", CKTMarkupBrush,                                  \
      &Create<CKTMarkupLinearGradientBrush>, &CKTMarkupLinearGradientBrush::RegisterProperties)              \
  ROW(CKTMarkupVisual, nullptr, CKTMarkupInputElement, &Create<CKTMarkupVisual>, kNoProperties)              \
  ROW(CKTMarkupUIElement, nullptr, CKTMarkupVisual, &Create<CKTMarkupUIElement>,                             \
      &CKTMarkupUIElement::RegisterProperties)                                                               \
  ROW(CKTMarkupInputElement, nullptr, CKTMarkupObject, &Create<CKTMarkupInputElement>,                       \
      &CKTMarkupInputElement::RegisterProperties)                                                            \
  ROW(CKTMarkupStackPanel, u"StackPanel", CKTMarkupPanel, &Create<CKTMarkupStackPanel>,                      \
      &CKTMarkupStackPanel::RegisterProperties)                                                              \
  ROW(CKTMarkupWrapPanel, u"WrapPanel", CKTMarkupPanel, &Create<CKTMarkupWrapPanel>,                         \
      &CKTMarkupWrapPanel::RegisterProperties)                                                               \
  ROW(CKTMarkupDockPanel, u"DockPanel", CKTMarkupPanel, &Create<CKTMarkupDockPanel>,                         \
      &CKTMarkupDockPanel::RegisterProperties)                                                               \
  ROW(CKTMarkupUniformGrid, u"UniformGrid", CKTMarkupPanel, &Create<CKTMarkupUniformGrid>,                   \
      &CKTMarkupUniformGrid::RegisterProperties)                                                             \
  ROW(CKTMarkupResourceDictionary, nullptr, CKTMarkupObject, &Create<CKTMarkupResourceDictionary>,           \
      kNoProperties)                                                                                         \
  ROW(CKTMarkupSetter, u"Setter", CKTMarkupObject, &Create<CKTMarkupSetter>,                                 \
      &CKTMarkupSetter::RegisterProperties)                                                                  \
  ROW(CKTMarkupSetterColection, nullptr, CKTMarkupCollection, &Create<CKTMarkupSetterColection>,             \
      kNoProperties)                                                                                         \
  ROW(CKTMarkupStyle, u"Style", CKTMarkupObject, &Create<CKTMarkupStyle>,                                    \
      &CKTMarkupStyle::RegisterProperties)                                                                   \
  ROW(CKTMarkupTrigger, u"Trigger", CKTMarkupObject, &Create<CKTMarkupTrigger>,                              \
      &CKTMarkupTrigger::RegisterProperties)                                                                 \
  ROW(CKTMarkupTriggerCollection, nullptr, CKTMarkupCollection, &Create<CKTMarkupTriggerCollection>,         \
      kNoProperties)                                                                                         \
  ROW(CKTMarkupScrollBar, nullptr, CKTMarkupControl, &Create<CKTMarkupScrollBar>, kNoProperties)             \
  ROW(CKTMarkupScrollBarGripper, nullptr, CKTMarkupUIElement, &Create<CKTMarkupScrollBarGripper>,            \
      kNoProperties)                                                                                         \
  ROW(CKTMarkupScrollViewer, u"ScrollViewer", CKTMarkupContentControl, &Create<CKTMarkupScrollViewer>,       \
      &CKTMarkupScrollViewer::RegisterProperties)                                                            \
  ROW(CKTMarkupTextBlock, u"TextBlock", CKTMarkupFrameworkElement, &Create<CKTMarkupTextBlock>,              \
      &CKTMarkupTextBlock::RegisterProperties)                                                               \
  ROW(CKTMarkupShape, u"Shape", CKTMarkupFrameworkElement, &Create<CKTMarkupShape>,                          \
      &CKTMarkupShape::RegisterProperties)                                                                   \
  ROW(CKTMarkupPointCollection, nullptr, CKTMarkupObject, &Create<CKTMarkupPointCollection>, kNoProperties)  \
  ROW(CKTMarkupPolygon, u"Polygon", CKTMarkupShape, &Create<CKTMarkupPolygon>,                               \
      &CKTMarkupPolygon::RegisterProperties)                                                                 \
  ROW(CKTMarkupPolyline, u"Polyline", CKTMarkupShape, &Create<CKTMarkupPolyline>,                            \
      &CKTMarkupPolyline::RegisterProperties)                                                                \
  ROW(CKTMarkupRectangle, u"Rectangle", CKTMarkupShape, &Create<CKTMarkupRectangle>,                         \
      &CKTMarkupRectangle::RegisterProperties)                                                               \
  ROW(CKTMarkupEllipse, u"Ellipse", CKTMarkupShape, &Create<CKTMarkupEllipse>, kNoProperties)                \
  ROW(CKTMarkupLine, u"Line", CKTMarkupShape, &Create<CKTMarkupLine>, &CKTMarkupLine::RegisterProperties)    \
  ROW(CKTMarkupPathGeometry, nullptr, CKTMarkupObject, &Create<CKTMarkupPathGeometry>, kNoProperties)        \
  ROW(CKTMarkupPath, u"Path", CKTMarkupShape, &Create<CKTMarkupPath>, &CKTMarkupPath::RegisterProperties)    \
  ROW(CKTMarkupPage, u"Page", CKTMarkupFrameworkElement, &Create<CKTMarkupPage>, kNoProperties)              \
  ROW(CKTMarkupWindowContainer, u"WindowContainer", CKTMarkupFrameworkElement,                               \
      &Create<CKTMarkupWindowContainer>, kNoProperties)                                                      \
  ROW(CKTMarkupFrameworkContentElement, u"FrameworkContentElement", CKTMarkupInputElement,                   \
      &Create<CKTMarkupFrameworkContentElement>, &CKTMarkupFrameworkContentElement::RegisterProperties)      \
  ROW(CKTMarkupTextElement, u"TextElement", CKTMarkupFrameworkContentElement, &Create<CKTMarkupTextElement>, \
      &CKTMarkupTextElement::RegisterProperties)                                                             \
  ROW(CKTMarkupInline, nullptr, CKTMarkupTextElement, &Create<CKTMarkupInline>,                              \
      &CKTMarkupInline::RegisterProperties)                                                                  \
  ROW(CKTMarkupRun, u"Run", CKTMarkupInline, &Create<CKTMarkupRun>, &CKTMarkupRun::RegisterProperties)       \
  ROW(CKTMarkupLineBreak, u"LineBreak", CKTMarkupRun, &Create<CKTMarkupLineBreak>, kNoProperties)            \
  ROW(CKTMarkupInlineCollection, nullptr, CKTMarkupCollection, &Create<CKTMarkupInlineCollection>,           \
      kNoProperties)                                                                                         \
  ROW(CKTMarkupSpan, u"Span", CKTMarkupInline, &Create<CKTMarkupSpan>, kNoProperties)                        \
  ROW(CKTMarkupBold, u"Bold", CKTMarkupSpan, &Create<CKTMarkupBold>, kNoProperties)                          \
  ROW(CKTMarkupHyperlink, u"Hyperlink", CKTMarkupSpan, &Create<CKTMarkupHyperlink>,                          \
      &CKTMarkupHyperlink::RegisterProperties)                                                               \
  ROW(CKTMarkupItalic, u"Italic", CKTMarkupSpan, &Create<CKTMarkupItalic>, kNoProperties)                    \
  ROW(CKTMarkupUnderline, u"Underline", CKTMarkupSpan, &Create<CKTMarkupUnderline>, kNoProperties)           \
  ROW(CKTMarkupInlineUIContainer, u"InlineUIContainer", CKTMarkupInline,                                     \
      &Create<CKTMarkupInlineUIContainer>, kNoProperties)                                                    \
  ROW(CKTMarkupButtonBase, nullptr, CKTMarkupContentControl, &Create<CKTMarkupButtonBase>,                   \
      &CKTMarkupButtonBase::RegisterProperties)                                                              \
  ROW(CKTMarkupButton, u"Button", CKTMarkupButtonBase, &Create<CKTMarkupButton>, kNoProperties)              \
  ROW(CKTMarkupToggleButton, nullptr, CKTMarkupButtonBase, &Create<CKTMarkupToggleButton>,                   \
      &CKTMarkupToggleButton::RegisterProperties)                                                            \
  ROW(CKTMarkupCheckBox, u"CheckBox", CKTMarkupToggleButton, &Create<CKTMarkupCheckBox>, kNoProperties)      \
  ROW(CKTMarkupRadioButton, u"RadioButton", CKTMarkupToggleButton, &Create<CKTMarkupRadioButton>,            \
      kNoProperties)                                                                                         \
  ROW(CKTMarkupControl, u"Control", CKTMarkupFrameworkElement, &Create<CKTMarkupControl>,                    \
      &CKTMarkupControl::RegisterProperties)                                                                 \
  ROW(CKTMarkupContentControl, nullptr, CKTMarkupControl, &Create<CKTMarkupContentControl>,                  \
      &CKTMarkupContentControl::RegisterProperties)                                                          \
  ROW(CKTMarkupPanel, u"Panel", CKTMarkupFrameworkElement, &Create<CKTMarkupPanel>,                          \
      &CKTMarkupPanel::RegisterProperties)                                                                   \
  ROW(CKTMarkupImage, u"Image", CKTMarkupFrameworkElement, &Create<CKTMarkupImage>,                          \
      &CKTMarkupImage::RegisterProperties)                                                                   \
  ROW(CKTMarkupGridLength, nullptr, CKTMarkupObject, &Create<CKTMarkupGridLength>, kNoProperties)            \
  ROW(CKTMarkupDefinitionBase, u"DefinitionBase", CKTMarkupObject, &Create<CKTMarkupDefinitionBase>,         \
      kNoProperties)                                                                                         \
  ROW(CKTMarkupColumnDefinition, u"ColumnDefinition", CKTMarkupDefinitionBase,                               \
      &Create<CKTMarkupColumnDefinition>, &CKTMarkupColumnDefinition::RegisterProperties)                    \
  ROW(CKTMarkupRowDefinition, u"RowDefinition", CKTMarkupDefinitionBase, &Create<CKTMarkupRowDefinition>,    \
      &CKTMarkupRowDefinition::RegisterProperties)                                                           \
  ROW(CKTMarkupDefinitionCollection, nullptr, CKTMarkupCollection, &Create<CKTMarkupDefinitionCollection>,   \
      kNoProperties)                                                                                         \
  ROW(CKTMarkupRowDefinitionCollection, nullptr, CKTMarkupDefinitionCollection,                              \
      &Create<CKTMarkupRowDefinitionCollection>, kNoProperties)                                              \
  ROW(CKTMarkupColumnDefinitionCollection, nullptr, CKTMarkupDefinitionCollection,                           \
      &Create<CKTMarkupColumnDefinitionCollection>, kNoProperties)                                           \
  ROW(CKTMarkupGrid, u"Grid", CKTMarkupPanel, &Create<CKTMarkupGrid>, &CKTMarkupGrid::RegisterProperties)    \
  ROW(CKTMarkupCanvas, u"Canvas", CKTMarkupPanel, &Create<CKTMarkupCanvas>,                                  \
      &CKTMarkupCanvas::RegisterProperties)                                                                  \
  ROW(CKTMarkupBorder, u"Border", CKTMarkupFrameworkElement, &Create<CKTMarkupBorder>,                       \
      &CKTMarkupBorder::RegisterProperties)                                                                  \
  ROW(CKTMarkupFrameworkElement, u"FrameworkElement", CKTMarkupUIElement,                                    \
      &Create<CKTMarkupFrameworkElement>, &CKTMarkupFrameworkElement::RegisterProperties)                    \
  ROW(CKTMarkupObjectProperty, nullptr, CKTMarkupObject, &Create<CKTMarkupObjectProperty>, kNoProperties)    \
  ROW(CKTMarkupColorKey, nullptr, CKTMarkupObject, &Create<CKTMarkupColorKey>, kNoProperties)                \
  ROW(CKTMarkupBrushKey, nullptr, CKTMarkupObject, &Create<CKTMarkupBrushKey>, kNoProperties)              \
  ROW(CKTMarkupKeyboardNavigation, u"KeyboardNavigation", CKTMarkupObject,                                   \
      &Create<CKTMarkupKeyboardNavigation>, &CKTMarkupKeyboardNavigation::RegisterProperties)

namespace {

// Indexes shared by kRows and g_typeStorage. They follow from the position in the row list, so
// kRow_CKTMarkupDependencyProperty is 0, kRow_CKTMarkupType is 1 and kRow_CKTMarkupObject is 2.
// Inserting or moving a row renumbers those after it, which is harmless here because the indexes
// are not written out anywhere by hand.
enum Row {
#define KT_MARKUP_ROW_ENUM(cls, tag, base, create, reg) kRow_##cls,
  // Each expanded row ends with its own comma, so kRowCount can follow directly and takes the
  // number of rows as its value.
  KT_MARKUP_TYPE_ROWS(KT_MARKUP_ROW_ENUM)
#undef KT_MARKUP_ROW_ENUM
      kRowCount
};

// One row in the form the CKTMarkupType constructor takes, without the C++ class itself. It holds
// just pointers to literals and functions, which lets the whole table be a compile-time constant.
struct RowSpec {
  // When not null or empty, this becomes a key of the tag map. The map assigns by key, so of two
  // rows with one tag the later row replaces the earlier one.
  LPCWSTR lpszTag;
  LPCWSTR lpszClassName;
  // Called for each CreateObject, so it must return a new instance every time and not a shared
  // one.
  KTMARKUPCREATEPROC pfnCreate;
  // Must not be called before the table is built, as it returns the address of another row's
  // object. The constructor just stores it.
  KTMARKUPBASETYPEPROC pfnBaseType;
  // Runs once per type, after the base's registration. The type is marked as registered before the
  // call, so a callback that comes back to its own type does not start again.
  KTMARKUPREGISTERPROC pfnRegister;
};

// Being constexpr, the table is ready before any dynamic initialiser runs, so an early StaticType
// call from another source file can read it. The class name is made by joining an empty u""
// literal to the stringised class, which turns it into a UTF-16 literal: the CKTMarkupBold row
// starts with u"Bold", u"CKTMarkupBold". The array size comes from the same row list, so no entry
// is left blank.
constexpr RowSpec kRows[kRowCount] = {
#define KT_MARKUP_ROW_SPEC(cls, tag, base, create, reg) {tag, u"" #cls, create, &BaseOf<base>, reg},
    KT_MARKUP_TYPE_ROWS(KT_MARKUP_ROW_SPEC)
#undef KT_MARKUP_ROW_SPEC
};

// Zero-initialised before any code runs; filled by BuildTypes.
alignas(CKTMarkupType) unsigned char g_typeStorage[kRowCount][sizeof(CKTMarkupType)];
// Constant-initialised like the storage, so it reads false even when a static initialiser
// elsewhere asks for a type before this file's own initialisers have run. It is a plain flag
// without locking; g_typeRegistrar sees to it that building is over by the end of static
// initialisation.
bool g_bTypesBuilt = false;

// Constructs all rows on the first call and does nothing afterwards. Asking for one type builds
// them all, which keeps the order of the type list the same whichever class is asked for first.
void BuildTypes() {
  if (g_bTypesBuilt) return;
  // Set before the loop so that a call coming back here during construction returns at once.
  // Otherwise it would construct the rows a second time over the same storage and link them into
  // the list twice.
  g_bTypesBuilt = true;
  // Rows must be built in ascending order, because each constructor puts its object at the head of
  // the list. After the first three rows the list reads CKTMarkupObject, CKTMarkupType,
  // CKTMarkupDependencyProperty; after the last, GetFirstType returns CKTMarkupKeyboardNavigation.
  for (int i = 0; i < kRowCount; ++i) {
    const RowSpec& row = kRows[i];
    // Placement new, so the objects are not heap blocks and must not be deleted. The constructor
    // marks them static, and OnFinalRelease then lets go of the class style instead of freeing the
    // object. Each slot is properly aligned, as the array is aligned for CKTMarkupType and the
    // size of a type is a multiple of its alignment.
    new (g_typeStorage[i])
        CKTMarkupType(row.lpszTag, row.lpszClassName, row.pfnCreate, row.pfnBaseType, row.pfnRegister);
  }
}

// Sole way from a row index to its object. kRowCount has the same enum type but is no valid
// argument, as it lies one past the last slot.
CKTMarkupType& TypeOfRow(Row row) {
  // Needed on every call, since a static initialiser in another source file may get here before
  // g_typeRegistrar is constructed. Without it the caller would get a reference to zeroed bytes.
  // Once the table is built, the cost is one test of the flag.
  BuildTypes();
  // The storage is declared as bytes, so std::launder is needed to get a valid pointer to the
  // object that placement new created there.
  return *std::launder(reinterpret_cast<CKTMarkupType*>(g_typeStorage[row]));
}

// The registrations run during static initialisation, as every class's
// type must be on the list before the first context registers properties.
struct TypeRegistrar {
  // Does nothing when an earlier StaticType call has already built the table. Without it, a class
  // whose type nobody had asked for would be missing from the tag map, and markup naming its tag
  // would not find it.
  TypeRegistrar() { BuildTypes(); }
} g_typeRegistrar;

}  // namespace

// Defines both functions for each class in the list, so a class needs a row as well as the two
// declarations; without the row its StaticType stays undefined at link time. GetType gives the
// same address as StaticType on each call, so types can be compared by pointer, as
// IsDerivedFromSlowly does.
#define KT_MARKUP_ROW_TYPE(cls, tag, base, create, reg)              \
  CKTMarkupType& cls::StaticType() { return TypeOfRow(kRow_##cls); } \
  CKTMarkupType* cls::GetType() const { return &StaticType(); }
// This expansion stands outside the unnamed namespace because it defines members of classes
// declared in the headers. It can still use TypeOfRow and the row indexes, which are visible in
// the rest of this source file.
KT_MARKUP_TYPE_ROWS(KT_MARKUP_ROW_TYPE)
#undef KT_MARKUP_ROW_TYPE
