#include "tools/make_module/OutputFile.h"

#include "tools/common/OutputTarget.h"
#include "tools/common/TemporaryFile.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace make_module {
namespace {

bool writeAll(int descriptor, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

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
    if (!writeAll(temporary->descriptor(), bytes) || !temporary->commit(error))
        return "cannot write \"" + path + "\"";
    return {};
}

} // namespace make_module
