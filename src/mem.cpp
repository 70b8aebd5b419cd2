#include "mem.h"

#include <stdint.h>
#include <sys/mman.h>

namespace fenk {

namespace {

constexpr size_t kHuge = size_t{2} << 20;
// Below this, operator new serves well enough. Above it one huge-page fault
// (zeroing 2 MiB) costs less than the 64 or more small ones it replaces,
// each of which takes over ten microseconds on a virtual machine.
constexpr size_t kBig = size_t{256} << 10;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

void* AllocateBig(size_t bytes) {
  if (bytes < kBig) return ::operator new(bytes);
  size_t size = RoundUp(bytes, kHuge);
  // Map one huge page more than needed and trim to an aligned start.
  // Refused as operator new is: the installed new-handler may free memory or
  // end the run; without one, bad_alloc.
  const int prot = PROT_READ | PROT_WRITE, flags = MAP_PRIVATE | MAP_ANONYMOUS;
  void* map;
  while ((map = mmap(nullptr, size + kHuge, prot, flags, -1, 0)) == MAP_FAILED) {
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
  auto start = reinterpret_cast<uintptr_t>(map);
  uintptr_t aligned = RoundUp(start, kHuge);
  if (aligned > start) munmap(map, aligned - start);
  if (aligned + size < start + size + kHuge) {
    munmap(reinterpret_cast<void*>(aligned + size), start + kHuge - aligned);
  }
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void FreeBig(void* p, size_t bytes) {
  if (bytes < kBig) {
    ::operator delete(p);
    return;
  }
  munmap(p, RoundUp(bytes, kHuge));
}

}  // namespace fenk
