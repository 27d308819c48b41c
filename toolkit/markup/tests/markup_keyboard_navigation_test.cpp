// The Tab traversal: tab indexes and tree order, navigation groups and
// their modes, what is skipped, and the message handler that takes nothing.
#include "toolkit/markup/markup_keyboard_navigation.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {
namespace {

class MarkupKeyboardNavigation : public MarkupLayoutTest {
 protected:
  CKTMarkupKeyboardNavigation* Nav() const { return m_pContext->GetKeyboardNavigation(); }
  // The names of the tab stops reached from the named element, following
  // the traversal up to n steps or until it finds nothing.
  std::vector<std::string> Walk(const char16_t* start, int n) {
    std::vector<std::string> out;
    CKTMarkupObject* pCurrent = m_root->FindName(start);
    for (int i = 0; i < n && pCurrent; ++i) {
      pCurrent = Nav()->GetNextTab(pCurrent, GroupParent(pCurrent), FALSE);
      const CKTMarkupString* pName =
          pCurrent ? MarkupDynamicCast<CKTMarkupString>(pCurrent->GetValue(CKTMarkupObject::m_pNameProperty))
                   : nullptr;
      out.push_back(pCurrent ? (pName ? U8(pName->GetText()) : "?") : "none");
    }
    return out;
  }
  // The first navigation group at or above the element, else the root.
  CKTMarkupObject* GroupParent(CKTMarkupObject* pElement) {
    for (CKTMarkupObject* p = pElement; p; p = p->GetLogicalParent())
      if (KTMarkupEnumValue(p->GetValue(CKTMarkupKeyboardNavigation::m_pTabNavigationProperty), 0)) return p;
    return m_root;
  }
  using Rows = std::vector<std::string>;
};

TEST_F(MarkupKeyboardNavigation, TabIndexesThenTreeOrder) {
  Load("<StackPanel>"
       "<Button x:Name='two' KeyboardNavigation.TabIndex='2'/>"
       "<Button x:Name='oneA' KeyboardNavigation.TabIndex='1'/>"
       "<Button x:Name='oneB' KeyboardNavigation.TabIndex='1'/>"
       "<Button x:Name='plain'/>"
       "</StackPanel>");
  EXPECT_EQ(Walk(u"oneA", 4), Rows({"oneB", "two", "plain", "none"}));
  // From nothing: the lowest index first.
  EXPECT_EQ(Nav()->GetNextTab(nullptr, m_root, TRUE), m_root->FindName(u"oneA"));
}

TEST_F(MarkupKeyboardNavigation, GroupModes) {
  const struct {
    const char* mode;
    Rows expected;
  } cases[] = {
      // Leaves the group and finds the button after it.
      {"Continue", {"b", "after", "none"}},
      {"Local", {"b", "after", "none"}},
      {"Cycle", {"b", "a", "b"}},
      {"Contained", {"b", "none"}},
  };
  for (const auto& c : cases) {
    Load(std::string("<StackPanel>"
                     "<StackPanel x:Name='group' KeyboardNavigation.TabNavigation='") +
         c.mode +
         "'><Button x:Name='a'/><Button x:Name='b'/></StackPanel>"
         "<Button x:Name='after'/>"
         "</StackPanel>");
    EXPECT_EQ(Walk(u"a", (int)c.expected.size()), c.expected) << c.mode;
  }
  // A group with None: nothing inside it is reached from outside.
  Load("<StackPanel>"
       "<Button x:Name='before'/>"
       "<StackPanel KeyboardNavigation.TabNavigation='none'><Button x:Name='inside'/></StackPanel>"
       "<Button x:Name='after'/>"
       "</StackPanel>");
  EXPECT_EQ(Walk(u"before", 2), Rows({"after", "none"}));
  EXPECT_FALSE(BuildWide(m_pContext, U16("<StackPanel KeyboardNavigation.TabNavigation='Sideways'/>")));
}

TEST_F(MarkupKeyboardNavigation, CollapsedDisabledAndNonStopsAreSkipped) {
  Load("<StackPanel>"
       "<Button x:Name='first'/>"
       "<StackPanel Visibility='Collapsed'><Button x:Name='hidden'/></StackPanel>"
       "<Button x:Name='off' IsEnabled='False' KeyboardNavigation.IsTabStop='True'/>"
       "<Button x:Name='nostop' KeyboardNavigation.IsTabStop='False'/>"
       "<Border x:Name='border'/>"
       "<Button x:Name='last'/>"
       "</StackPanel>");
  EXPECT_EQ(Walk(u"first", 2), Rows({"last", "none"}));
}

TEST_F(MarkupKeyboardNavigation, MessagesAreNotTakenAndShiftTabMovesNothing) {
  Load("<StackPanel><Button x:Name='a'/><Button x:Name='b'/></StackPanel>");
  LRESULT lResult = 7;
  for (UINT message : {WM_KEYDOWN, WM_SETFOCUS, WM_KILLFOCUS})
    EXPECT_FALSE(Nav()->OnMessage(message, VK_TAB, 0, &lResult));
  EXPECT_EQ(lResult, 7);
  // Focus reports store nothing, so Tab has nothing to move from.
  Find<CKTMarkupUIElement>(u"a")->Focus();
  EXPECT_EQ(Nav()->GetFocusedElement(), nullptr);
  Nav()->HandleKey(VK_TAB);
  Nav()->MoveFocus(m_root->FindName(u"a"), TRUE);
  EXPECT_EQ(Nav()->GetFocusedElement(), nullptr);
}

}  // namespace
}  // namespace markuptest
