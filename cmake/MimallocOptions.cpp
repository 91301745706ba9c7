// Linked into the executables that allocate through mimalloc.  A large
// diagram or model spreads millions of small objects over a heap far larger
// than the processor's address-translation caches cover in 4 KiB pages, so
// every walk over it pays a page-table walk per object as well as the cache
// miss.  Asking for transparent huge pages (madvise, 2 MiB) on mimalloc's
// segments removes most of those.  MIMALLOC_LARGE_OS_PAGES in the
// environment still decides when it is set.
#include <cstdlib>

#include <mimalloc.h>

namespace {

[[gnu::constructor]] void CorvantaMimallocOptions() {
    if (std::getenv("MIMALLOC_LARGE_OS_PAGES") == nullptr) mi_option_enable(mi_option_large_os_pages);
}

}  // namespace
