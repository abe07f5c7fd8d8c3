#include "tools/make_module/OutputFile.h"

#include "tools/common/OutputTarget.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace make_module {
namespace {

// The temporary file: created new, removed again unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& beside) : name(beside + ".XXXXXX")
    {
        descriptor = mkstemp(name.data());
        if (descriptor < 0)
            return;
        // mkstemp makes it private; the module gets the usual permissions.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor, 0666 & ~mask);
    }
    ~TemporaryFile()
    {
        if (descriptor >= 0)
            close(descriptor);
        if (descriptor >= 0 && !renamed)
            unlink(name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return descriptor >= 0; }

    bool write(const std::vector<std::uint8_t>& bytes)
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

    bool renameTo(const std::string& path)
    {
        if (close(descriptor) != 0) {
            descriptor = -1;
            unlink(name.c_str());
            return false;
        }
        descriptor = -1;
        renamed = std::rename(name.c_str(), path.c_str()) == 0;
        if (!renamed)
            unlink(name.c_str());
        return renamed;
    }

private:
    std::string name;
    int descriptor = -1;
    bool renamed = false;
};

} // namespace

std::string writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (std::string refusal = outputTargetRefusal(path); !refusal.empty())
        return refusal;
    TemporaryFile temporary(path);
    if (!temporary.created())
        return "cannot open \"" + path + "\" for writing";
    if (!temporary.write(bytes) || !temporary.renameTo(path))
        return "cannot write \"" + path + "\"";
    return {};
}

} // namespace make_module
