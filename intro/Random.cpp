/*
 * Steps the generator: from state 1, the first draw sets 2745024 and returns 41.
 */
#include "intro/Random.h"

namespace {
constexpr std::uint32_t multiplier = 214013;
constexpr std::uint32_t increment = 2531011;
}

int RandomGenerator::draw()
{
    state = state * multiplier + increment;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}
