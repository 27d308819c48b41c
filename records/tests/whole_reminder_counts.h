// The statements that count the reminders of every record (the pane's
// counts, not one record's) while this lives: those run on the thread that
// made it (the user's thread, in the tests) and those run on any other.
#pragma once

#include <atomic>
#include <memory>
#include <string_view>
#include <thread>

#include "app/tests/global_db_fixture.h"

namespace recordtest {

class WholeCounts {
 public:
  WholeCounts()
      : counted_(std::make_shared<Counted>()),
        gate_([counted = counted_, here = std::this_thread::get_id()](std::string_view statement) {
          if (statement.find(" as n0") != std::string_view::npos && statement.find("ID=") == std::string_view::npos)
            ++(std::this_thread::get_id() == here ? counted->here : counted->elsewhere);
          return true;
        }) {}
  // On the thread that made this.
  int Count() const { return counted_->here.load(); }
  // On every other thread.
  int Elsewhere() const { return counted_->elsewhere.load(); }

 private:
  // Shared with the gate, which a statement of another thread may still be
  // running when this goes.
  struct Counted {
    std::atomic<int> here{0}, elsewhere{0};
  };
  std::shared_ptr<Counted> counted_;
  apptest::ScopedStatementGate gate_;
};

}  // namespace recordtest
