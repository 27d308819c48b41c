// The records the SMS queue window and its worker thread exchange through
// the worker's rings: missions (what the thread is to do) and results (what
// came of it). Both are heap objects, told apart by their type code and
// deleted through their virtual destructors by whoever consumes them. The
// kinds of mission and result, and the listener that carries them out, come
// with the sending of messages; here are only the two roots the window's
// worker is built on.
#pragma once

class SMS_Mission_S {
 public:
  virtual int GetType() = 0;
  virtual ~SMS_Mission_S() = default;
};

class SMS_Mission_R {
 public:
  virtual int GetType() = 0;
  virtual ~SMS_Mission_R() = default;
};
