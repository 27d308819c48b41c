// The object model: counting, value lookup with inheritance and defaults,
// change notification, refused values, property lookup through the
// registry's bases, and the registered types.
#include <set>

#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_grid.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_styles.h"
#include "toolkit/markup/markup_text_block.h"
#include "toolkit/markup/tests/markup_fixture.h"

namespace markuptest {
namespace {

using MarkupObject = MarkupTest;

// An object that records its change notifications and has logical children.
class Recorder : public CKTMarkupObject {
 public:
  // A child starts with one reference from new, which m_children owns, so releasing each child
  // here drops the whole subtree once its root goes.
  ~Recorder() override {
    for (Recorder* pChild : m_children) pChild->Release();
  }
  // The pair is recorded before the base runs, so an object's own entry precedes whatever the base
  // call leads to. Dropping the base call would take the class's ordinary handling of a change out
  // of the tests.
  void OnPropertyChanged(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOld,
                         CKTMarkupObject* pNew) override {
    changes.push_back({pOld, pNew});
    CKTMarkupObject::OnPropertyChanged(pProperty, pOld, pNew);
  }
  int GetLogicalChildrenCount() const override { return (int)m_children.size(); }
  CKTMarkupObject* GetLogicalChild(int nIndex) const override { return m_children[nIndex]; }
  // Returns a borrowed pointer: the parent keeps the only reference, so a caller must not release
  // it and may use it only while the parent lives. The upward link has to be set by hand, because
  // value lookup climbs logical parents while m_children serves only the way down.
  Recorder* AddChild() {
    Recorder* pChild = new Recorder;
    pChild->SetLogicalParent(this);
    m_children.push_back(pChild);
    return pChild;
  }

  // Old value first, new value second, as bare pointers without references. An entry may name an
  // object that has since gone, so compare addresses and never look inside.
  std::vector<std::pair<CKTMarkupObject*, CKTMarkupObject*>> changes;

 private:
  std::vector<Recorder*> m_children;
};

// An integer that says when it goes.
class TrackedInt : public CKTMarkupInt {
 public:
  // The flag belongs to the caller and has to outlive the object, which writes to it on its last
  // release.
  explicit TrackedInt(bool* pbGone) : CKTMarkupInt(5), m_pbGone(pbGone) {}
  // The flag is written before the base call, since the base may end the object and m_pbGone could
  // not be read afterwards.
  void OnFinalRelease() override {
    *m_pbGone = true;
    CKTMarkupInt::OnFinalRelease();
  }

 private:
  bool* m_pbGone;
};

// Registered once for these tests, after the registry's own properties.
CKTMarkupDependencyProperty* InheritingTestProperty() {
  // A function static registers the property at the first call and hands the same one to every
  // later caller, so the tests don't depend on which of them runs first. The default of 7 differs
  // from the fallback of 0 the tests pass to KTMarkupIntValue, so a lookup that finds nothing
  // cannot pass for the default.
  static CKTMarkupDependencyProperty* pProperty = CKTMarkupDependencyProperty::Register(
      u"TestInherited", CKTMarkupInt::StaticType(), CKTMarkupObject::StaticType(),
      new CKTMarkupPropertyMetadata(new CKTMarkupInt(7), KT_MARKUP_INHERITS));
  return pProperty;
}

TEST_F(MarkupObject, AnInheritingPropertyReadsTheNearestAncestorElseTheDefault) {
  CKTMarkupDependencyProperty* pProperty = InheritingTestProperty();
  CKTMarkupAutoPtr<Recorder> root(new Recorder);
  Recorder* pMiddle = root->AddChild();
  Recorder* pLeaf = pMiddle->AddChild();
  // Nobody on the chain holds a value yet, so the leaf reads the default 7. A default has no
  // owner, hence the null from FindValueOwner.
  EXPECT_EQ(KTMarkupIntValue(pLeaf->GetValue(pProperty), 0), 7);
  EXPECT_EQ(pLeaf->FindValueOwner(pProperty), nullptr);
  root->SetValue(pProperty, new CKTMarkupInt(3));
  pMiddle->SetValue(pProperty, new CKTMarkupInt(4));
  // Root holds 3 and the middle 4. The climb from the leaf stops at the first holder, so 4 wins
  // and the middle is named as the owner.
  EXPECT_EQ(KTMarkupIntValue(pLeaf->GetValue(pProperty), 0), 4);
  EXPECT_EQ(pLeaf->FindValueOwner(pProperty), pMiddle);
  // Clearing removes the middle's entry rather than storing a null there. A stored null would stop
  // the climb; instead the leaf sees through to the root's 3.
  pMiddle->SetValue(pProperty, nullptr);
  EXPECT_EQ(KTMarkupIntValue(pLeaf->GetValue(pProperty), 0), 3);
  EXPECT_EQ(pLeaf->FindValueOwner(pProperty), root.Get());

  // Through the real tree: a font size on a grid reaches the runs.
  Built built = Build("<Grid TextElement.FontSize='20'><Border><TextBlock>x</TextBlock></Border></Grid>");
  ASSERT_TRUE(built) << built.error;
  CKTMarkupTextBlock* pText = MarkupDynamicCast<CKTMarkupTextBlock>(
      MarkupDynamicCast<CKTMarkupBorder>(MarkupDynamicCast<CKTMarkupGrid>(built.root)->GetVisualChildAt(0))
          ->GetChild());
  ASSERT_TRUE(pText);
  // The text x became the first inline of the text block. Nothing was set on that run, so its 20
  // must come up through the text block and the border from the grid.
  CKTMarkupObject* pRun = pText->GetInlines()->GetItem(0);
  EXPECT_EQ(KTMarkupIntValue(pRun->GetValue(CKTMarkupTextElement::m_pFontSizeProperty), 0), 20);
}

TEST_F(MarkupObject, ChangesAreNotifiedAndPassedDownTheSubtree) {
  CKTMarkupDependencyProperty* pName = CKTMarkupObject::m_pNameProperty;
  CKTMarkupAutoPtr<Recorder> object(new Recorder);
  // Clearing a value that was never there does nothing.
  EXPECT_TRUE(object->SetValue(pName, nullptr));
  // The store is made only when there is something to keep: clearing on a fresh object still
  // answers true but leaves it without a store and without a notification.
  EXPECT_EQ(object->GetProperties(), nullptr);
  EXPECT_TRUE(object->changes.empty());
  // The same object twice: two notifications, the second with old == new.
  CKTMarkupAutoPtr<CKTMarkupString> name(CreateString(u"a"));
  // SetValue takes over the reference it is given, so AddRefGet hands it one of its own while the
  // name pointer keeps the test's.
  object->SetValue(pName, name.AddRefGet());
  object->SetValue(pName, name.AddRefGet());
  ASSERT_EQ(object->changes.size(), 2u);
  EXPECT_EQ(object->changes[1].first, name.Get());
  EXPECT_EQ(object->changes[1].second, name.Get());
  EXPECT_EQ(name->GetLogicalParent(), object.Get());
  // One reference is the test's and one the store's. Had the second set kept the reference from
  // the first, this would read 3.
  EXPECT_EQ(name->GetRefCount(), 2);
  object->SetValue(pName, nullptr);
  // Clearing must undo both effects of storing: the parent link, which would otherwise point at an
  // object that no longer holds the value, and the store's reference.
  EXPECT_EQ(name->GetLogicalParent(), nullptr);
  EXPECT_EQ(name->GetRefCount(), 1);

  // Inheriting: every descendant hears, those with a value of their own too.
  CKTMarkupDependencyProperty* pInherited = InheritingTestProperty();
  CKTMarkupAutoPtr<Recorder> root(new Recorder);
  Recorder* pChild = root->AddChild();
  Recorder* pGrandChild = pChild->AddChild();
  pChild->SetValue(pInherited, new CKTMarkupInt(1));
  // Setting the child's own value has already notified the child and, through inheritance, the
  // grandchild. Both lists are emptied so that the counts below belong to the root's change alone.
  pChild->changes.clear();
  pGrandChild->changes.clear();
  root->SetValue(pInherited, new CKTMarkupInt(2));
  EXPECT_EQ(root->changes.size(), 1u);
  // The child's effective value stays 1, since its own entry hides the root's 2, yet it is told
  // once. A listener therefore can't take an inherited notification as proof that its own value
  // differs.
  EXPECT_EQ(pChild->changes.size(), 1u);
  EXPECT_EQ(pGrandChild->changes.size(), 1u);
}

// The old value reaches the change notification alive, although the store
// has let go of it by then.
TEST_F(MarkupObject, TheOldValueOutlivesTheNotificationThatReportsIt) {
  class Reader : public CKTMarkupObject {
   public:
    void OnPropertyChanged(CKTMarkupDependencyProperty*, CKTMarkupObject* pOld, CKTMarkupObject*) override {
      // Reading the text is the point: a released old value would be used here after its end. On
      // the first set the old value is null, the cast gives null and nothing is recorded.
      if (const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pOld))
        seen.push_back(U8(pString->GetText()));
    }
    std::vector<std::string> seen;
  };
  CKTMarkupAutoPtr<Reader> object(new Reader);
  // The test keeps no reference to these strings, so nothing outside the object holds them up
  // while they are replaced.
  object->SetValue(CKTMarkupObject::m_pNameProperty, CreateString(u"first"));
  object->SetValue(CKTMarkupObject::m_pNameProperty, CreateString(u"second"));
  object->SetValue(CKTMarkupObject::m_pNameProperty, nullptr);
  // Three calls give two entries: the second set reports first as the old value, and the clear
  // reports second.
  EXPECT_EQ(object->seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(MarkupObject, AWrongTypedValueIsRefusedAndReleased) {
  CKTMarkupAutoPtr<Recorder> object(new Recorder);
  bool bGone = false;
  // The Name property holds strings, so an integer is refused. SetValue consumes the reference on
  // failure too, so a caller must not release the value after a false answer; the flag proves the
  // object went.
  EXPECT_FALSE(object->SetValue(CKTMarkupObject::m_pNameProperty, new TrackedInt(&bGone)));
  EXPECT_TRUE(bGone);
  EXPECT_EQ(object->GetValue(CKTMarkupObject::m_pNameProperty), nullptr);
  EXPECT_TRUE(object->changes.empty());
  bGone = false;
  // A null property is refused in the same way, and the value is released here as well. The flag
  // was reset above so that the first refusal can't answer for the second.
  EXPECT_FALSE(object->SetValue(nullptr, new TrackedInt(&bGone)));
  EXPECT_TRUE(bGone);
}

TEST_F(MarkupObject, ReleaseAtZeroAnswersZeroWithoutAnotherFinalRelease) {
  class Counted : public CKTMarkupObject {
   public:
    // Only counts and leaves out the base call, which is what lets the object live on the stack
    // and be examined after its count has reached zero.
    void OnFinalRelease() override { ++nFinal; }
    int nFinal = 0;
  } counted;
  // An object starts with one reference, so this makes two. The releases then answer 1 and 0, and
  // the final release runs once, on the step to zero. The third release starts from zero and must
  // neither go negative nor run it again.
  counted.AddRef();
  EXPECT_EQ(counted.Release(), 1);
  EXPECT_EQ(counted.Release(), 0);
  EXPECT_EQ(counted.nFinal, 1);
  EXPECT_EQ(counted.Release(), 0);
  EXPECT_EQ(counted.nFinal, 1);
}

TEST_F(MarkupObject, PropertiesAreFoundThroughTheRegistryBases) {
  using DP = CKTMarkupDependencyProperty;
  // Key and Name for every type, with and without the x: prefix.
  for (CKTMarkupType* pType = CKTMarkupType::GetFirstType(); pType; pType = pType->GetNext()) {
    // The lookup answers the shared property object itself, so comparing addresses shows that no
    // type has a separate Key or Name of its own.
    EXPECT_EQ(DP::FindProperty(pType, u"x:Key"), CKTMarkupObject::m_pKeyProperty)
        << U8(pType->GetClassName());
    EXPECT_EQ(DP::FindProperty(pType, u"Name"), CKTMarkupObject::m_pNameProperty)
        << U8(pType->GetClassName());
  }
  const CKTMarkupType* pBold = CKTMarkupType::LookupTag(u"Bold");
  ASSERT_TRUE(pBold);
  // The four properties found through Bold are declared by four different classes, so one lookup
  // on the type itself would not do. Margin is the counterexample: a name that neither Bold nor
  // what it builds on offers gives null.
  EXPECT_EQ(DP::FindProperty(pBold, u"BaselineAlignment"), CKTMarkupInline::m_pBaselineAlignmentProperty);
  EXPECT_EQ(DP::FindProperty(pBold, u"FontSize"), CKTMarkupTextElement::m_pFontSizeProperty);
  EXPECT_EQ(DP::FindProperty(pBold, u"Tag"), CKTMarkupFrameworkElement::m_pTagProperty);
  EXPECT_EQ(DP::FindProperty(pBold, u"Cursor"), CKTMarkupInputElement::m_pCursorProperty);
  EXPECT_EQ(DP::FindProperty(pBold, u"Margin"), nullptr);
  // Attached properties only under their owner; added owners find theirs.
  EXPECT_EQ(DP::FindProperty(&CKTMarkupBorder::StaticType(), u"Row"), nullptr);
  EXPECT_EQ(DP::FindProperty(&CKTMarkupGrid::StaticType(), u"Row"), CKTMarkupGrid::m_pRowProperty);
  // An added owner finds the very property the declaring class registered, not a copy. That
  // identity matters for inheritance, because values are stored and looked up by property. Border
  // was not added for Foreground, so the same name gives null there.
  EXPECT_EQ(DP::FindProperty(&CKTMarkupTextBlock::StaticType(), u"Foreground"),
            CKTMarkupTextElement::m_pForegroundProperty);
  EXPECT_EQ(DP::FindProperty(&CKTMarkupTextBlock::StaticType(), u"Padding"),
            CKTMarkupBorder::m_pPaddingProperty);
  EXPECT_EQ(DP::FindProperty(&CKTMarkupBorder::StaticType(), u"Foreground"), nullptr);
  EXPECT_EQ(DP::FindProperty(nullptr, u"Key"), nullptr);
}

TEST_F(MarkupObject, TheRegisteredTagsAndNothingElse) {
  const std::set<std::u16string> kTags = {u"Color",
                                          u"DoubleCollection",
                                          u"SolidColorBrush",
                                          u"GradientStop",
                                          u"LinearGradientBrush",
                                          u"StackPanel",
                                          u"WrapPanel",
                                          u"DockPanel",
                                          u"UniformGrid",
                                          u"Setter",
                                          u"Style",
                                          u"Trigger",
                                          u"TextBlock",
                                          u"Page",
                                          u"WindowContainer",
                                          u"FrameworkContentElement",
                                          u"TextElement",
                                          u"Run",
                                          u"LineBreak",
                                          u"Span",
                                          u"Bold",
                                          u"Hyperlink",
                                          u"Italic",
                                          u"Underline",
                                          u"InlineUIContainer",
                                          u"Control",
                                          u"Panel",
                                          u"DefinitionBase",
                                          u"ColumnDefinition",
                                          u"RowDefinition",
                                          u"Grid",
                                          u"Canvas",
                                          u"Border",
                                          u"FrameworkElement",
                                          u"Shape",
                                          u"Polygon",
                                          u"Polyline",
                                          u"Rectangle",
                                          u"Ellipse",
                                          u"Line",
                                          u"Path",
                                          u"Button",
                                          u"CheckBox",
                                          u"RadioButton",
                                          u"KeyboardNavigation",
                                          u"Image",
                                          u"ScrollViewer"};
  std::set<std::u16string> found;
  // Counts tagged and untagged types alike, while found collects only the tags. A new type
  // therefore changes the total below, and one with a tag must also be entered in kTags and in its
  // count.
  int nTypes = 0;
  for (CKTMarkupType* pType = CKTMarkupType::GetFirstType(); pType; pType = pType->GetNext()) {
    ++nTypes;
    EXPECT_TRUE(pType->ArePropertiesRegistered()) << U8(pType->GetClassName());
    EXPECT_NE(U8(pType->GetClassName()), "CKTMarkupDecorator");
    // Types with a null or an empty tag have been counted and checked for registered properties by
    // now. The checks after this line hold only for types that markup can name.
    if (!pType->GetTag() || !*pType->GetTag()) continue;
    found.insert(pType->GetTag());
    // Looking the tag up must lead back to the same type. Two types sharing one tag would fail
    // here for one of them, a clash that the set alone would swallow.
    EXPECT_EQ(CKTMarkupType::LookupTag(pType->GetTag()), pType);
    EXPECT_TRUE(pType->CanCreate());
  }
  // Comparing whole sets catches both a missing tag and an unexpected one.
  EXPECT_EQ(found, kTags);
  EXPECT_EQ(kTags.size(), 47u);  // every tagged row of the table
  EXPECT_EQ(nTypes, 82);         // every row of the table
  // Most of these name classes that exist but can't be written as elements. The empty string must
  // not match the types with an empty tag, and grid in lower case shows that tags are compared
  // with case.
  for (const char16_t* untagged :
       {u"GradientStops", u"Brush", u"Inline", u"ScrollBar", u"Visual", u"UIElement", u"PointCollection",
        u"PathGeometry", u"ToggleButton", u"ButtonBase", u"ScrollBarGripper", u"Decorator", u"", u"grid"})
    EXPECT_EQ(CKTMarkupType::LookupTag(untagged), nullptr) << U8(untagged);
  EXPECT_EQ(CKTMarkupType::LookupTag(nullptr), nullptr);

  // A border is a framework element by the registry, the decorator has no
  // type; an empty tag keeps a type off the tag map only.
  CKTMarkupAutoPtr<> border(CKTMarkupBorder::StaticType().CreateObject());
  EXPECT_TRUE(border->IsKindOf(CKTMarkupFrameworkElement::StaticType()));
  EXPECT_EQ(CKTMarkupBorder::StaticType().GetBaseType(), &CKTMarkupFrameworkElement::StaticType());
  EXPECT_TRUE(CKTMarkupGradientStops::StaticType().IsDerivedFrom(&CKTMarkupCollection::StaticType()));
  EXPECT_EQ(CKTMarkupObject::StaticType().GetBaseType(), nullptr);
  // Classes without a type answer their registered base's.
  CKTMarkupAutoPtr<> collection(new CKTMarkupContext::CInputElementCollection);
  // GetType is inherited when a class brings no type of its own, so such an object can't be told
  // from its base by type.
  EXPECT_EQ(collection->GetType(), &CKTMarkupCollection::StaticType());
}

// A type derives from another exactly when climbing its bases reaches it,
// for every pair of registered types, the unregistered prototype and none.
TEST_F(MarkupObject, DerivationAgreesWithTheBaseChainForEveryPair) {
  // A type object made through CreateObject is not on the list that GetFirstType starts, so it has
  // to be added by hand to take part in the pairs.
  CKTMarkupAutoPtr<> prototype(CKTMarkupType::StaticType().CreateObject());
  // The vector borrows its pointers. The prototype stays alive through the smart pointer above,
  // which has to last as long as the vector is used.
  std::vector<const CKTMarkupType*> types = {static_cast<const CKTMarkupType*>(prototype.Get())};
  for (CKTMarkupType* pType = CKTMarkupType::GetFirstType(); pType; pType = pType->GetNext())
    types.push_back(pType);
  // The plain definition that IsDerivedFrom is measured against. The comparison comes before the
  // step to the base, so a type counts as derived from itself.
  auto climbs = [](const CKTMarkupType* pType, const CKTMarkupType* pBase) {
    for (; pType; pType = pType->GetBaseType())
      if (pType == pBase) return true;
    return false;
  };
  int nDerived = 0;
  for (const CKTMarkupType* pType : types) {
    EXPECT_FALSE(pType->IsDerivedFrom(nullptr));
    for (const CKTMarkupType* pBase : types) {
      const bool bExpected = climbs(pType, pBase);
      nDerived += bExpected;
      // IsDerivedFrom answers an integer truth value, so it is turned into a bool before the
      // comparison; any nonzero answer counts as true. ASSERT stops at the first wrong pair
      // instead of listing thousands.
      ASSERT_EQ(pType->IsDerivedFrom(pBase) != FALSE, bExpected)
          << U8(pType->GetClassName()) << " from " << U8(pBase->GetClassName());
    }
  }
  // Guards against an empty agreement. Each type pairs with itself, so 83 types give 83 at once;
  // passing 166 takes on average more than one further ancestor per type.
  EXPECT_GT(nDerived, static_cast<int>(types.size()) * 2) << "the registry has chains, not only roots";
}

TEST_F(MarkupObject, TypesConvertFromTagsAndCastsFollowTheRegistry) {
  CKTMarkupAutoPtr<> prototype(CKTMarkupType::StaticType().CreateObject());
  // ConvertFrom is called on an instance, which serves only as the way in. The result is the
  // registered type object itself, as the address comparison shows, not a new type.
  CKTMarkupAutoPtr<> grid(prototype->ConvertFrom(nullptr, CKTMarkupAutoPtr<>(CreateString(u"Grid"))));
  EXPECT_EQ(grid.Get(), &CKTMarkupGrid::StaticType());
  // Conversion goes by tag, not by class name, although GetClassName gives this very text for the
  // same type.
  EXPECT_EQ(prototype->ConvertFrom(nullptr, CKTMarkupAutoPtr<>(CreateString(u"CKTMarkupGrid"))), nullptr);
  CKTMarkupAutoPtr<> bold(CKTMarkupBold::StaticType().CreateObject());
  // The cast follows registered bases: Bold is a Span and an Inline but not a Run. A successful
  // cast gives back the same address, and a null object gives null, so results can be passed on
  // without a check in between.
  EXPECT_TRUE(MarkupDynamicCast<CKTMarkupSpan>(bold.Get()));
  EXPECT_FALSE(MarkupDynamicCast<CKTMarkupRun>(bold.Get()));
  EXPECT_EQ(MarkupDynamicCast(&CKTMarkupInline::StaticType(), bold.Get()), bold.Get());
  EXPECT_EQ(MarkupDynamicCast(&CKTMarkupInline::StaticType(), nullptr), nullptr);
}

TEST_F(MarkupObject, StoresWithoutAnOwnerSetNoParentAndCopyWithReferences) {
  CKTMarkupAutoPtr<CKTMarkupProperties> store(new CKTMarkupProperties(nullptr));
  CKTMarkupAutoPtr<CKTMarkupString> value(CreateString(u"v"));
  // The store, like SetValue, takes over the reference. With a null owner there is no parent to
  // set, so the value stays free of a parent while it is stored.
  store->SetStoredValue(CKTMarkupObject::m_pNameProperty, value.AddRefGet());
  EXPECT_EQ(value->GetLogicalParent(), nullptr);
  CKTMarkupAutoPtr<CKTMarkupProperties> copy(store->CopyValues());
  EXPECT_EQ(copy->GetStoredValue(CKTMarkupObject::m_pNameProperty), value.Get());
  // The test, the store and the copy hold one each: copying shares the value objects and adds
  // references, it does not clone them.
  EXPECT_EQ(value->GetRefCount(), 3);
  // A property without a slot: nothing stored, the value released.
  bool bGone = false;
  store->SetStoredValue(nullptr, new TrackedInt(&bGone));
  EXPECT_TRUE(bGone);
}

// A store keeps one value per property however the values come: set in
// any order of the properties' indexes, replaced, cleared; the values it
// lets go lose the owner as their parent and the store's reference.
TEST_F(MarkupObject, StoresKeepOneValuePerPropertyWhateverTheOrder) {
  CKTMarkupAutoPtr<> owner(CKTMarkupBorder::StaticType().CreateObject());
  const std::vector<CKTMarkupDependencyProperty*> properties = {CKTMarkupObject::m_pNameProperty,
                                                                CKTMarkupObject::m_pKeyProperty,
                                                                CKTMarkupUIElement::m_pClipToBoundsProperty,
                                                                CKTMarkupUIElement::m_pVisibilityProperty,
                                                                CKTMarkupUIElement::m_pFocusableProperty,
                                                                CKTMarkupUIElement::m_pIsEnabledProperty,
                                                                CKTMarkupStyle::m_pResourcesProperty};
  std::vector<CKTMarkupAutoPtr<CKTMarkupString>> values;
  // All strings have the same text but are separate objects, so the address checks below notice a
  // value filed under the wrong property, which comparing texts would miss.
  for (size_t i = 0; i < properties.size(); ++i) values.emplace_back(CreateString(u"v"));
  CKTMarkupAutoPtr<CKTMarkupProperties> store(new CKTMarkupProperties(owner));
  // The numbers are positions in the list above. The order puts entries before, after and between
  // those already present, so a store that relied on being filled in sequence would lose or
  // misplace some.
  for (size_t i : {4, 0, 6, 2, 5, 1, 3}) store->SetStoredValue(properties[i], values[i].AddRefGet());
  for (size_t i = 0; i < properties.size(); ++i) {
    EXPECT_EQ(store->GetStoredValue(properties[i]), values[i].Get()) << i;
    EXPECT_EQ(values[i]->GetLogicalParent(), owner.Get()) << i;
    EXPECT_EQ(values[i]->GetRefCount(), 2) << i;
  }

  CKTMarkupAutoPtr<CKTMarkupString> replacement(CreateString(u"w"));
  // Position 2 is replaced and position 0 cleared, the two ways a value can leave a store. The
  // loop below expects the same of both: no parent, and only the test's reference left.
  store->SetStoredValue(properties[2], replacement.AddRefGet());
  store->SetStoredValue(properties[0], nullptr);
  store->SetStoredValue(properties[0], nullptr);  // clearing what is clear changes nothing
  for (size_t i : {0, 2}) {
    EXPECT_EQ(values[i]->GetLogicalParent(), nullptr) << i;
    EXPECT_EQ(values[i]->GetRefCount(), 1) << i;
  }
  EXPECT_EQ(store->GetStoredValue(properties[0]), nullptr);
  EXPECT_EQ(store->GetStoredValue(properties[2]), replacement.Get());
  EXPECT_EQ(replacement->GetLogicalParent(), owner.Get());

  CKTMarkupAutoPtr<CKTMarkupProperties> copy(store->CopyValues());
  // Starts at 1 because position 0 was cleared; the copy must not bring it back, which the next
  // check covers.
  for (size_t i = 1; i < properties.size(); ++i)
    EXPECT_EQ(copy->GetStoredValue(properties[i]), store->GetStoredValue(properties[i])) << i;
  EXPECT_EQ(copy->GetStoredValue(properties[0]), nullptr);
  EXPECT_EQ(replacement->GetRefCount(), 3);
  // Lets go of the store itself through the smart pointer, its only holder, so the store ends
  // here. The replacement falls from 3 references to 2, the test's and the copy's.
  store.Release();
  EXPECT_EQ(replacement->GetRefCount(), 2);
  // The ending store detaches its values from the owner even though the copy still holds them.
  // Being held by a copy therefore doesn't give a value a parent.
  EXPECT_EQ(replacement->GetLogicalParent(), nullptr);
  for (size_t i : {1, 3, 4, 5, 6}) EXPECT_EQ(values[i]->GetRefCount(), 2) << i;  // the test's and the copy's
}

}  // namespace
}  // namespace markuptest
