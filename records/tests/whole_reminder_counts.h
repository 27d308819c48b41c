// The statements that count the reminders of every record (the pane's
// counts, not one record's), counted on the test's thread while this
// lives.
#pragma once

#include <string_view>

#include "app/tests/global_db_fixture.h"

namespace recordtest {

class WholeCounts : public apptest::CountedStatements {
 public:
  WholeCounts()
      : CountedStatements([](std::string_view statement) {
          return statement.find(" as n0") != std::string_view::npos && statement.find("ID=") == std::string_view::npos;
        }) {}
};

}  // namespace recordtest
