#pragma once

#include <filesystem>

// The name a file is written under until it is complete: hidden, in the same
// folder, so that the final rename cannot cross devices, and marked with the
// process id, so that two runs never share one.
std::filesystem::path temporaryName(const std::filesystem::path& file);
