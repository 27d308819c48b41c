// The replaceable-function table: one process-wide table through which
// platform functions can be replaced for the whole process (the skin framework
// redirects thread starts, default window procedures, a few drawing calls...).
//
// Each replaceable function has a slot holding its current implementation,
// initialised with the original. The public entry point calls through the
// slot; the layer's own code calls the original (platform::original::Name)
// directly, so a replacement that calls back into "the unpatched function"
// never recurses. Slots are constant-initialised, so calls through them work
// from any static initialiser; their registration under module and export
// name happens during dynamic initialisation of the defining file.
//
// Declaring one (in a .cpp of the layer):
//
//   namespace platform::original {
//   HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, ...);  // the real work
//   }
//   PLATFORM_REPLACEABLE("kernel32.dll", HANDLE, CreateThread,
//                        (LPSECURITY_ATTRIBUTES sa, SIZE_T stack, ...),
//                        (sa, stack, ...))
//
// which defines the slot and the public entry point `HANDLE CreateThread(...)`.
// The original must be declared before the macro.
//
// Replacing one (the skin framework):
//
//   void* previous = nullptr;
//   platform::ReplaceFunction("KERNEL32.DLL", "CreateThread",
//                             reinterpret_cast<void*>(&MyCreateThread), &previous);
//
// Module and export names are compared without regard to ASCII case. A slot
// exists only when the file defining it is linked into the program, which is
// the case whenever anything calls the function.
#pragma once

#include <atomic>

#include "platform/base/wintypes.h"

namespace platform {

// The type-erased view of a slot, for lookup by name.
class ReplaceableSlot {
 public:
  constexpr ReplaceableSlot(const char* module, const char* name) : module_(module), name_(name) {}
  const char* Module() const { return module_; }
  const char* Name() const { return name_; }
  virtual void* Current() const = 0;
  virtual void* Original() const = 0;
  // Stores a new implementation (null means the original) and returns the
  // previous one.
  virtual void* Exchange(void* fn) = 0;

 protected:
  ~ReplaceableSlot() = default;

 private:
  const char* module_;
  const char* name_;
};

template <class Fn>
class Replaceable final : public ReplaceableSlot {
 public:
  constexpr Replaceable(const char* module, const char* name, Fn original)
      : ReplaceableSlot(module, name), original_(original), current_(original) {}

  Fn Get() const { return current_.load(std::memory_order_acquire); }
  Fn GetOriginal() const { return original_; }

  void* Current() const override { return reinterpret_cast<void*>(Get()); }
  void* Original() const override { return reinterpret_cast<void*>(original_); }
  void* Exchange(void* fn) override {
    Fn next = fn ? reinterpret_cast<Fn>(fn) : original_;
    return reinterpret_cast<void*>(current_.exchange(next, std::memory_order_acq_rel));
  }

 private:
  Fn original_;
  std::atomic<Fn> current_;
};

// Adds a slot to the table; safe from any static initialiser. A second slot
// with the same module and name is ignored (the first one stays).
void RegisterReplaceableSlot(ReplaceableSlot* slot);

struct ReplaceableRegistrar {
  explicit ReplaceableRegistrar(ReplaceableSlot& slot) { RegisterReplaceableSlot(&slot); }
};

// Null when no such slot is registered.
ReplaceableSlot* FindReplaceableSlot(const char* module, const char* name);

// Puts newFn into the slot; *oldFn (when given) receives the implementation it
// replaced, which the replacement may call. False when there is no such slot
// or newFn is null.
bool ReplaceFunction(const char* module, const char* name, void* newFn, void** oldFn);

// Puts the original back. False when there is no such slot.
bool RestoreFunction(const char* module, const char* name);

// The original implementation of a slot (what the skin framework calls the
// unpatched address), or null.
void* OriginalFunction(const char* module, const char* name);

}  // namespace platform

// Defines the slot and the public entry point of a replaceable function whose
// original is platform::original::name. `params` is the parenthesised
// parameter list with names, `args` the parenthesised argument list.
#define PLATFORM_REPLACEABLE(module, ret, name, params, args)                                          \
  namespace platform::slots {                                                                           \
  constinit ::platform::Replaceable<ret(*) params> name##_slot{module, #name,                           \
                                                               &::platform::original::name};            \
  static ::platform::ReplaceableRegistrar name##_registrar{name##_slot};                               \
  }                                                                                                     \
  ret name params { return ::platform::slots::name##_slot.Get() args; }
