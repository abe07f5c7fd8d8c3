/*
 * Resets a state in place by destroying and reconstructing it.
 */
#include "intro/IntroState.h"

#include <memory>

void restart(IntroState& state)
{
    std::destroy_at(&state);
    std::construct_at(&state);
}
