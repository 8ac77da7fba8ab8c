// Large pages for large buffers, where the kernel hands them out on request;
// glibc told to give freed memory back.
#include "platform/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace tavimor {

void adviseLargePages(const void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  auto begin = reinterpret_cast<std::uintptr_t>(data);
  std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  std::uintptr_t last = (begin + size) & ~(kLargePage - 1);
  if (first >= last) return;
  // Only whole large pages inside the buffer; a refusal (no large pages,
  // another kind of memory) leaves the small ones, which work as well.
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

void returnFreedMemory() {
#ifdef M_MMAP_THRESHOLD
  // Fixed, the threshold no longer grows with each large buffer freed, which
  // would leave the next ones in the heap, where their room stays taken.
  ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  ::mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace tavimor
