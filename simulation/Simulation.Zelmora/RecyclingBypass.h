#pragma once
// The kernel's recycled storage (small blocks, run buffers) hands freed
// memory out again without the heap seeing it, which would hide a use after
// free from the address sanitizer and a block's new owner from the thread
// sanitizer: under either, every recycling store is bypassed and each block
// goes back to the heap.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELMORA_RECYCLING_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZELMORA_RECYCLING_BYPASS 1
#endif
#endif
