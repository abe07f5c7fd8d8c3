#include "display/Display.h"
#include "headless/HeadlessDesktop.h"
#include "intro/Frame.h"
#include "intro/IntroState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every heap allocation of this test program is counted: the global operator
// new is replaced, and malloc and its relatives are taken over from the C
// library, so allocations made inside C code are seen too.
namespace {
std::atomic<long> newCalls{0};
std::atomic<long> mallocCalls{0};
} // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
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

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}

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

namespace {

struct Allocations {
    long news = newCalls.load();
    long mallocs = mallocCalls.load();
};

// Called through volatile pointers, so that the compiler cannot drop the pairs.
void* (*volatile allocateBytes)(std::size_t) = &malloc;
void (*volatile freeBytes)(void*) = &free;

TEST(AllocationCounterTest, SeesNewAndMalloc)
{
    const Allocations before;
    int* number = new int(7);
    void* bytes = allocateBytes(64);
    const Allocations after;
    delete number;
    freeBytes(bytes);
    EXPECT_EQ(after.news - before.news, 1);
    EXPECT_GE(after.mallocs - before.mallocs, 1);
}

// The intro's frames through the display on the headless desktop: drawing,
// update, conversion, the surface and Present. The first frame may set things
// up (it shows the window); the 459 after it, which take in every stretch of
// the effects, a new colour and a new line of text, allocate nothing.
TEST(FrameAllocationTest, FramesAfterTheFirstAllocateNothing)
{
    static constinit IntroState state;
    headless::reset(1920, 1080);
    tovi::Display display("tovi", introWidth, introHeight, tovi::OutputWindowed, tovi::ModeFloat);
    ASSERT_TRUE(display.isOpen());
    advanceFrame(state);
    display.update(state.frameBuffer);

    const Allocations before;
    for (int frame = 2; frame <= 460; ++frame) {
        advanceFrame(state);
        display.update(state.frameBuffer);
    }
    const Allocations after;
    EXPECT_EQ(after.news - before.news, 0);
    EXPECT_EQ(after.mallocs - before.mallocs, 0);
    EXPECT_TRUE(display.isOpen());
}

} // namespace
