#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small modules for testing the sound library with more than our own
// four-channel ProTracker file: the tune's first two patterns written as a
// 6- and an 8-channel ProTracker module, a ScreamTracker 3 module and a
// FastTracker 2 module, with the same synthesised instruments.
namespace make_module {

// The kinds, by the name make_module takes: "6chn", "8chn", "s3m", "xm".
const std::vector<std::string>& testModuleKinds();

// The file image of one kind. Throws std::invalid_argument for another name.
std::vector<std::uint8_t> writeTestModule(const std::string& kind);

} // namespace make_module
