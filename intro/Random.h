#pragma once

#include <cstdint>

// The background's random generator: a linear congruential generator whose
// state starts at 1 and is never re-seeded while the intro runs.
class RandomGenerator {
public:
    // Advances the state and returns bits 16 to 30 of the new state (0 to 32767).
    int draw();

private:
    // Unsigned, so the arithmetic wraps modulo 2^32.
    std::uint32_t state = 1;
};
