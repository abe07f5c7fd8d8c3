#pragma once

#include <filesystem>
#include <string>

// What the tools write to: a regular file, replaced whole, or a new name.
// Anything else found at the path is refused before any work and left as it
// was: a symbolic link (which would be replaced, not followed), a folder, a
// device or another special file. Returns the refusal as one line for a
// message, or an empty string when path may be written.
std::string outputTargetRefusal(const std::filesystem::path& path);
