#pragma once

// Counts every allocation the process makes through the global operator new (all its forms, replaced
// in AllocationFaults.cpp) and through TakeAllocation(), and can fail exactly one of them. Only one
// test executable links this: the replacement applies to its whole process.

#include <cstddef>

class AllocationFaults {
public:
    // Starts counting from zero. With `failAt` > 0 the failAt-th allocation counted from now fails
    // (operator new raises std::bad_alloc, the nothrow forms return null); with 0 none fails.
    static void Arm(long failAt);
    // Stops counting and failing; returns how many allocations were counted since Arm.
    static long Disarm();
    // Whether the armed failure has happened, and whether it was asked for without an exception (a
    // nothrow operator new, which the caller has a way round).
    static bool Failed();
    static bool FailedQuietly();
    // The allocation most recently counted (1 for the first after Arm).
    static long Counted();

    // Blocks handed out and not yet given back, by operator new and TakeAllocation together.
    static long Live();

    // For allocators of the test's own (the bitmap's pixel memory): counts one allocation and says
    // whether it may go ahead; a false answer is the failure and must be reported as one.
    static bool TakeAllocation();
    static void GiveBack();
};
