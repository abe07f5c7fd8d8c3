/*
 * Writes a finished byte image to path through a TemporaryFile. A target that is not a regular
 * file is refused, hidden temporaries that killed runs left for this same name are removed, and
 * the bytes take the path's name only when commit succeeds.
 */
#include "tools/make_module/OutputFile.h"

#include "tools/common/OutputTarget.h"
#include "tools/common/TemporaryFile.h"

#include <filesystem>

namespace make_module {

std::string writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (std::string refusal = outputTargetRefusal(path); !refusal.empty())
        return refusal;
    // What an earlier run for this module left when it was killed.
    const std::filesystem::path target = path;
    removeStaleTemporaries(target.parent_path(), [&](const std::string& name) { return name == target.filename(); });
    std::string error;
    const auto temporary = TemporaryFile::create(target, error);
    if (!temporary)
        return "cannot open \"" + path + "\" for writing";
    // When write or commit fails, the TemporaryFile's destructor removes the uncommitted file as
    // the function returns.
    if (!temporary->write(bytes.data(), bytes.size()) || !temporary->commit(error))
        return "cannot write \"" + path + "\"";
    return {};
}

} // namespace make_module
