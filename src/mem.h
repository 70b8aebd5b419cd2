#ifndef FENK_MEM_H_
#define FENK_MEM_H_

#include <cstddef>
#include <new>

namespace fenk {

// Large buffers are mapped directly, aligned to and advised for huge pages,
// so that filling tens of megabytes costs a few page faults, not thousands.
// Small ones come from operator new.
void* AllocateBig(size_t bytes);
void FreeBig(void* p, size_t bytes);

// A standard allocator over AllocateBig, for containers that can grow large.
template <class T>
struct BigAllocator {
  using value_type = T;
  BigAllocator() = default;
  template <class U>
  BigAllocator(const BigAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocateBig(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FreeBig(p, n * sizeof(T)); }
  friend bool operator==(const BigAllocator&, const BigAllocator&) { return true; }
};

}  // namespace fenk

#endif  // FENK_MEM_H_
