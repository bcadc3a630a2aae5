/*
 * Gives Bullet blocks with a hidden header that records their size class, which lets Free choose
 * between a free list and the heap from the pointer alone.
 */
#include "platform/physics/BulletBlocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdlib>

namespace lc::physics {

#if !defined(__SANITIZE_ADDRESS__)
namespace {

constexpr size_t kHeader = 16;  // keeps malloc's alignment for the caller
constexpr size_t kStep = 32;
constexpr int kClasses = 32;  // up to 1 KiB
struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* free_[kClasses] = {};

void* Alloc(size_t size) {
  // Sizes 1 to 32 give class 0 and 1024 gives 31; zero is handled apart because size - 1 would
  // wrap.
  const size_t cls = size == 0 ? 0 : (size - 1) / kStep;
  char* raw;
  if (cls < kClasses && free_[cls]) {
    raw = reinterpret_cast<char*>(free_[cls]);
    free_[cls] = free_[cls]->next;
  } else {
    const size_t bytes = cls < kClasses ? (cls + 1) * kStep : size;
    raw = static_cast<char*>(std::malloc(kHeader + bytes));
    if (!raw) return nullptr;
  }
  *reinterpret_cast<size_t*>(raw) = cls;
  return raw + kHeader;
}

void Free(void* p) {
  if (!p) return;
  char* raw = static_cast<char*>(p) - kHeader;
  const size_t cls = *reinterpret_cast<size_t*>(raw);
  if (cls >= kClasses) {
    std::free(raw);
    return;
  }
  auto* b = reinterpret_cast<FreeBlock*>(raw);
  // The link overwrites the class in the header, so Alloc must write it again on reuse.
  b->next = free_[cls];
  free_[cls] = b;
}

}  // namespace
#endif

void BulletBlocks::Install() {
#if !defined(__SANITIZE_ADDRESS__)
  static const bool installed = (btAlignedAllocSetCustom(&Alloc, &Free), true);
  (void)installed;
#endif
}

}  // namespace lc::physics
