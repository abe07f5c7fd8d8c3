#pragma once

#include <cstdint>
#include <span>

namespace sound {

// The decoder plays a cut-off file as far as it goes and says nothing. For
// the formats whose headers declare every byte that follows (ProTracker and
// its 4 to 32-channel kin, ScreamTracker 3, FastTracker 2), this tells whether
// the file ends before its declared patterns and samples do. Files of other
// formats are left to the decoder and answer false.
bool isTruncatedModule(std::span<const std::uint8_t> bytes);

} // namespace sound
