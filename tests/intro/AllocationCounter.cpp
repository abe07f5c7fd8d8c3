/*
 * The replacements forward to glibc's internal __libc_* entry points, so the real allocator still
 * does the work and no replacement calls itself. malloc and its relatives add to mallocCalls
 * unless their caller's return address lies in the range recorded by ignoreMallocsOf. operator new
 * adds to newCalls and calls __libc_malloc directly, so each new counts once, not also as a
 * malloc. Frees and deletes are forwarded without counting. Allocations reads both counters at
 * construction, so tests compare two snapshots.
 */
#include "tests/intro/AllocationCounter.h"

#include <link.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// Every heap allocation of this test program is counted: the global operator
// new is replaced, and malloc and its relatives are taken over from the C
// library, so allocations made inside C code are seen too.
namespace {
// Relaxed order is enough because these are tallies read only as totals, not guards for other
// data.
std::atomic<long> newCalls{0};
std::atomic<long> mallocCalls{0};

// The code of a library whose own calls to malloc are not counted.
std::atomic<std::uintptr_t> ignoredFirst{0};
// Half-open range [ignoredFirst, ignoredEnd). While both are zero it is empty and every call is
// counted.
std::atomic<std::uintptr_t> ignoredEnd{0};

void countMalloc(const void* caller)
{
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    if (address >= ignoredFirst.load(std::memory_order_relaxed) &&
        address < ignoredEnd.load(std::memory_order_relaxed)) {
        return;
    }
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
}

// Callback for dl_iterate_phdr. It matches by the file name after the last slash, so
// /usr/lib/libfoo.so.1 matches "libfoo.so.1". It records the first executable loaded segment and
// returns 1 to stop the walk; 0 lets the walk continue.
int findLibrary(dl_phdr_info* info, std::size_t, void* name)
{
    const char* path = info->dlpi_name;
    const char* slash = std::strrchr(path, '/');
    if (std::strcmp(slash != nullptr ? slash + 1 : path, static_cast<const char*>(name)) != 0) {
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
            // The load base plus the segment's virtual address gives its start in memory.
            const std::uintptr_t first = info->dlpi_addr + segment.p_vaddr;
            ignoredFirst.store(first);
            ignoredEnd.store(first + segment.p_memsz);
            return 1;
        }
    }
    return 0;
}
} // namespace

Allocations::Allocations() : news(newCalls.load()), mallocs(mallocCalls.load()) {}

bool ignoreMallocsOf(const char* library)
{
    // dl_iterate_phdr returns the callback's last result, so nonzero means the library was found.
    // Each successful call replaces the previous range.
    return dl_iterate_phdr(&findLibrary, const_cast<char*>(library)) != 0;
}

// A macro rather than a function, so the builtin reads the return address of each replacement's
// own frame, which lies in its caller's code.
#define TOVI_COUNT_MALLOC() countMalloc(__builtin_extract_return_addr(__builtin_return_address(0)))

extern "C" {
// glibc's internal allocator entry points, called directly to bypass the replacements below.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size)
{
    TOVI_COUNT_MALLOC();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    TOVI_COUNT_MALLOC();
    return __libc_calloc(count, size);
}

// realloc counts as one call, whether it grows, shrinks or moves the block.
void* realloc(void* pointer, std::size_t size)
{
    TOVI_COUNT_MALLOC();
    return __libc_realloc(pointer, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    TOVI_COUNT_MALLOC();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    TOVI_COUNT_MALLOC();
    *result = __libc_memalign(alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}

void free(void* pointer)
{
    __libc_free(pointer);
}
}

void* operator new(std::size_t size)
{
    newCalls.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request is raised to one so new still returns a distinct, non-null pointer.
    if (void* memory = __libc_malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = __libc_memalign(static_cast<std::size_t>(alignment), size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The array forms delegate to the single forms, so each array new counts once.
void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}

// glibc's free also releases memalign blocks, so the size and alignment arguments go unused.
void operator delete(void* pointer) noexcept
{
    __libc_free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    __libc_free(pointer);
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
    __libc_free(pointer);
}

void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept
{
    __libc_free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    __libc_free(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    __libc_free(pointer);
}

void operator delete[](void* pointer, std::align_val_t) noexcept
{
    __libc_free(pointer);
}

void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept
{
    __libc_free(pointer);
}
