// The environment a test program gives a second run of itself: without the
// framework's options, with the variables its case sets.
#include "platform/kernel/tests/child_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

std::multiset<std::string> EntriesOf(testchild::ChildEnvironment& env) {
  std::multiset<std::string> entries;
  for (char** e = env.Block(); *e; ++e) entries.insert(*e);
  return entries;
}

TEST(ChildEnvironment, LeavesOutTheFrameworksOptionsAndKeepsTheRest) {
  struct Row {
    const char* name;
    const char* value;
    bool kept;
  } rows[] = {
      {"GTEST_REPEAT", "2", false},           // the child's one case would run twice
      {"GTEST_SHUFFLE", "1", false},
      {"GTEST_RANDOM_SEED", "14944", false},
      {"GTEST_OUTPUT", "xml:parent.xml", false},  // the parent's report, overwritten
      {"GTEST_FILTER", "Other.*", false},
      {"TAMS_CHILD_ENV_PROBE", "kept", true},
      {"NOT_GTEST_REPEAT", "3", true},  // the framework's prefix only at the start
  };
  for (const Row& r : rows) setenv(r.name, r.value, 1);
  testchild::ChildEnvironment env;
  for (const Row& r : rows) unsetenv(r.name);

  const std::multiset<std::string> entries = EntriesOf(env);
  for (const Row& r : rows)
    EXPECT_EQ(entries.count(std::string(r.name) + "=" + r.value), r.kept ? 1u : 0u) << r.name;
  for (const std::string& e : entries) EXPECT_NE(e.rfind("GTEST_", 0), 0u) << e;
}

TEST(ChildEnvironment, SetReplacesAndRemoveDropsOnlyTheNamedVariable) {
  setenv("TAMS_CHILD_ENV_PROBE", "parent", 1);
  setenv("TAMS_CHILD_ENV_PROBE_LONGER", "other", 1);
  testchild::ChildEnvironment env;
  unsetenv("TAMS_CHILD_ENV_PROBE");
  unsetenv("TAMS_CHILD_ENV_PROBE_LONGER");

  EXPECT_EQ(env.Get("TAMS_CHILD_ENV_PROBE"), "parent");
  EXPECT_EQ(env.Get("TAMS_CHILD_ENV"), "");  // a name's start is not the name
  env.Set("TAMS_CHILD_ENV_PROBE", "child");
  std::multiset<std::string> entries = EntriesOf(env);
  EXPECT_EQ(entries.count("TAMS_CHILD_ENV_PROBE=child"), 1u);
  EXPECT_EQ(entries.count("TAMS_CHILD_ENV_PROBE=parent"), 0u);
  EXPECT_EQ(entries.count("TAMS_CHILD_ENV_PROBE_LONGER=other"), 1u);

  env.Remove("TAMS_CHILD_ENV_PROBE");
  entries = EntriesOf(env);
  EXPECT_EQ(entries.count("TAMS_CHILD_ENV_PROBE=child"), 0u);
  EXPECT_EQ(entries.count("TAMS_CHILD_ENV_PROBE_LONGER=other"), 1u);
}

}  // namespace
