#include "tools/common/TemporaryFile.h"

#include "tools/common/OutputTarget.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const std::string temporaryMark = ".tmp";

std::string reason() { return std::strerror(errno); }

fs::path folderOf(const fs::path& target)
{
    const fs::path parent = target.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// A path through which this process reaches the open file fd, even one
// without a name.
fs::path throughProc(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Unnamed files are reached again through /proc/self/fd, which must list this
// process's own descriptors. Under emscripten it lists the host runtime's
// (node's), whose numbers are not ours, and the runtime makes no links: there
// the hidden name serves.
bool unnamedFilesReachable()
{
#ifdef __EMSCRIPTEN__
    return false;
#else
    return ::access("/proc/self/fd", X_OK) == 0;
#endif
}

// Where a file system has no unnamed files, the kernel says so with one of
// these (older kernels read the request as one for a folder).
bool unnamedNotOffered(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

int createNamed(const fs::path& name)
{
    return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// The process id of a hidden name of the form ".TARGET.tmpPID", with the
// target's name; nothing for any other name.
std::optional<std::pair<std::string, long>> parseHiddenName(const std::string& name)
{
    const std::size_t mark = name.rfind(temporaryMark);
    if (name.empty() || name[0] != '.' || mark == std::string::npos || mark < 2) {
        return std::nullopt;
    }
    const std::string digits = name.substr(mark + temporaryMark.size());
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::make_pair(name.substr(1, mark - 1), std::stol(digits));
}

// Whether pid may still be a running process other than this one. A process
// of another user answers EPERM: it runs.
bool mayRun(long pid)
{
    if (pid == static_cast<long>(::getpid())) {
        return false; // an earlier process that had this id: this one has not written yet
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Removes the hidden file name when no process holds its file: the lock
// outlives no process, however it ended, and so tells a live writer (also one
// on another machine sharing the folder, whose ids mean nothing here) from a
// dead one.
void removeIfUnheld(const fs::path& name)
{
    const int fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(name.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
        ::unlink(name.c_str());
    }
    ::close(fd);
}

} // namespace

fs::path hiddenTemporaryName(const fs::path& target, long pid)
{
    // Appended, not joined with +: GCC 12 warns falsely (-Wrestrict) about a
    // literal added to a temporary string.
    std::string name = ".";
    name += target.filename().string();
    name += temporaryMark;
    name += std::to_string(pid);
    return target.parent_path() / name;
}

std::unique_ptr<TemporaryFile> TemporaryFile::create(const fs::path& target, std::string& error, Kind kind)
{
    if (std::string refusal = outputTargetRefusal(target); !refusal.empty()) {
        error = std::move(refusal);
        return nullptr;
    }
    // Both kinds need the hidden name at the latest when the file is complete.
    if (hiddenTemporaryName(target, ::getpid()).filename().string().size() > NAME_MAX) {
        error = "the name " + target.filename().string() + " is too long to be written";
        return nullptr;
    }
    int fd = -1;
    if (kind == Kind::unnamedWhereOffered && unnamedFilesReachable()) {
        fd = ::open(folderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0 && !unnamedNotOffered(errno)) {
            error = "cannot create a file in " + folderOf(target).string() + ": " + reason();
            return nullptr;
        }
    }
    const bool named = fd < 0;
    if (named) {
        const fs::path hidden = hiddenTemporaryName(target, ::getpid());
        fd = createNamed(hidden);
        if (fd < 0 && errno == EEXIST) {
            removeIfUnheld(hidden);
            fd = createNamed(hidden);
        }
        if (fd < 0) {
            error = "cannot create " + hidden.string() + ": " + reason();
            return nullptr;
        }
    }
    // A new file: nobody else can hold it yet.
    ::flock(fd, LOCK_EX);
    return std::unique_ptr<TemporaryFile>(new TemporaryFile(target, fd, named));
}

TemporaryFile::TemporaryFile(fs::path target, int fd, bool named)
    : target(std::move(target)), hidden(hiddenTemporaryName(this->target, ::getpid())),
      reopen(named ? hidden : throughProc(fd)), fd(fd), named(named)
{
}

TemporaryFile::~TemporaryFile()
{
    if (named) {
        ::unlink(hidden.c_str());
    }
    ::close(fd);
}

bool TemporaryFile::write(const void* bytes, std::size_t size)
{
    const auto* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t wrote = ::write(fd, next, size);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        next += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

bool TemporaryFile::commit(std::string& error)
{
    // Something may have taken the name while the file was written.
    if (std::string refusal = outputTargetRefusal(target); !refusal.empty()) {
        error = std::move(refusal);
        return false;
    }
    if (!named) {
        // A link cannot replace a file; the hidden name is given first and
        // renamed over the target at once, leaving nothing for a kill to
        // catch but a name the next run removes.
        const fs::path self = throughProc(fd);
        int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == EEXIST) {
            removeIfUnheld(hidden);
            linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW);
        }
        if (linked != 0) {
            error = "cannot give " + target.string() + " its name: " + reason();
            return false;
        }
        named = true;
    }
    if (::rename(hidden.c_str(), target.c_str()) != 0) {
        error = "cannot rename into " + target.string() + ": " + reason();
        return false;
    }
    named = false;
    return true;
}

void removeStaleTemporaries(const fs::path& folder, const std::function<bool(const std::string&)>& isTarget)
{
    std::error_code failure;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, failure);
    for (; !failure && entries != fs::directory_iterator(); entries.increment(failure)) {
        const std::string name = entries->path().filename().string();
        const auto hidden = parseHiddenName(name);
        if (hidden && isTarget(hidden->first) && !mayRun(hidden->second)) {
            removeIfUnheld(entries->path());
        }
    }
}
