// The one live object of a class, registered by its constructor and cleared
// by its destructor, so that other windows reach the application's main
// objects without passing pointers around. There is no lazy creation: an
// owner creates the object, and the pointer is null outside its lifetime.
#pragma once

namespace ZV_Common {

template <class T>
class Singleton {
 public:
  Singleton() { s_pInstance = static_cast<T*>(this); }
  virtual ~Singleton() { s_pInstance = nullptr; }
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T* Instance() { return s_pInstance; }
  static T* InstancePtr() { return s_pInstance; }

 private:
  static inline T* s_pInstance = nullptr;
};

}  // namespace ZV_Common
