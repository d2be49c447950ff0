// The native stack of the running thread, through the thread library.
#include "Platform_Stack.h"

#include <pthread.h>

bool Stack_Bounds(uintptr_t& low, size_t& size) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  void* base = nullptr;
  size_t length = 0;
  int failed = pthread_attr_getstack(&attr, &base, &length);
  pthread_attr_destroy(&attr);
  if (failed != 0 || !base || length == 0) return false;
  low = reinterpret_cast<uintptr_t>(base);
  size = length;
  return true;
}
