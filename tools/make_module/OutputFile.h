#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace make_module {

// Writes bytes to a path that names a regular file or nothing yet, through the
// tools' temporary file beside it, which takes the path's name only when
// complete: an interrupted or killed run never leaves a cut-off module that
// looks up to date, nor a file beside it that a later run would not remove.
// Anything else at the path (a symbolic link, a folder, a device, a pipe) is
// refused and left as it was. Returns an empty string on success, otherwise
// the reason, for a message.
std::string writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace make_module
