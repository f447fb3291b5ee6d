/*
 * Routes the global new and delete operators through one pair of helpers that count blocks and can
 * refuse one request. Each new asks TakeAllocation before it touches the heap, and each delete of
 * a non-null block reports to GiveBack. The counters are shared with allocators that call those
 * two directly. Arm begins a run, and its results stay readable after Disarm until the next Arm.
 */
#include "AllocationFaults.h"

#include <cstdlib>
#include <new>

// Single-threaded tests; plain counters are enough.
namespace {
bool armed = false;
long counted = 0;
long failAt = 0;
bool failed = false;
bool failedQuietly = false;
// Arm leaves this alone, so callers compare two readings of it rather than expect zero.
long live = 0;

void* Allocate(std::size_t size, std::size_t alignment, bool quietly = true) {
    // A refused request returns before the heap is touched and was never added to live, so there
    // is nothing to undo.
    if (!AllocationFaults::TakeAllocation()) {
        failedQuietly = quietly;
        return nullptr;
    }
    // malloc(0) may return null, which would pass for a failure.
    if (size == 0)
        size = 1;
    // aligned_alloc gets a multiple of the alignment: 40 bytes at alignment 32 become 64.
    void* block = alignment <= alignof(std::max_align_t)
                      ? std::malloc(size)
                      : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (block == nullptr) {
        // The heap itself refused: this takes back the live block, while failed stays false.
        AllocationFaults::GiveBack();
        return nullptr;
    }
    return block;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    void* block = Allocate(size, alignment, false);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void Release(void* block) noexcept {
    // Deleting null is legal and was never counted as a block.
    if (block == nullptr)
        return;
    AllocationFaults::GiveBack();
    // free accepts blocks from malloc and aligned_alloc alike, so one release serves every form.
    std::free(block);
}
}  // namespace

void AllocationFaults::Arm(long failAtAllocation) {
    armed = true;
    counted = 0;
    failAt = failAtAllocation;
    failed = false;
    failedQuietly = false;
}

long AllocationFaults::Disarm() {
    armed = false;
    return counted;
}

bool AllocationFaults::Failed() {
    return failed;
}

bool AllocationFaults::FailedQuietly() {
    return failedQuietly;
}

long AllocationFaults::Counted() {
    return counted;
}

long AllocationFaults::Live() {
    return live;
}

bool AllocationFaults::TakeAllocation() {
    // The count moves only while armed. After Arm(2) the second request fails and the third
    // succeeds; after Arm(0) the count is already 1 at the first comparison, so nothing matches.
    if (armed && ++counted == failAt) {
        failed = true;
        return false;
    }
    ++live;
    return true;
}

void AllocationFaults::GiveBack() {
    --live;
}

// Every replaceable form of the global allocation functions, so that nothing allocates past the count.
void* operator new(std::size_t size) {
    // Alignment 0 stands for no special request and takes the malloc path.
    return AllocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Leaves quietly at its default of true, so a refusal here shows in FailedQuietly.
    return Allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    Release(block);
}
// The nothrow deletes run when a constructor throws after a nothrow new.
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(block);
}
