#pragma once

// Linked into a test program, this counts every heap allocation the program
// makes: the global operator new is replaced, and malloc and its relatives
// are taken over from the C library, so allocations made inside C code (SDL,
// Xlib) are seen too. The sanitizers take over malloc themselves: leave it
// out of sanitizer builds.

// The counts at construction.
struct Allocations {
    Allocations();
    long news;
    long mallocs;
};

// The calls to malloc made by the code of the loaded library of that file
// name (one at a time) are no longer counted: a library's own bookkeeping that
// the program cannot avoid. False when no such library is loaded.
bool ignoreMallocsOf(const char* library);
