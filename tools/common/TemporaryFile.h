#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Files are written where nobody can mistake them for finished ones and take
// their final name only when complete, so that a failed, interrupted or killed
// run never leaves a cut-off file that looks whole.

// A file being written for target, in target's folder. Where the file system
// offers unnamed files, it has no name at all until commit, so that even a
// killed process leaves nothing; elsewhere it is written under a hidden name,
// ".NAME.tmpPID", that a later run recognises and removes
// (removeStaleTemporaries). The file is locked while this object holds it, so
// that no other run takes it for stale. Failures return false (or null) and
// set error to one line. (Built with emscripten, the file always has the
// hidden name, and since every process there has one id and no lock holds,
// two runs for one target must not overlap.)
class TemporaryFile {
public:
    enum class Kind {
        unnamedWhereOffered,
        named, // always the hidden name; how other file systems are served
    };

    static std::unique_ptr<TemporaryFile> create(const std::filesystem::path& target, std::string& error,
                                                 Kind kind = Kind::unnamedWhereOffered);
    // Closes the file; an uncommitted one is removed with its name.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int descriptor() const { return fd; }
    // Writes all of bytes at the file's current offset, going on after
    // interrupted and partial writes; false, with errno set, when the file
    // system refused.
    bool write(const void* bytes, std::size_t size);
    // A path that opens this very file again, for writers that go over it a
    // second time by name.
    const std::filesystem::path& reopenPath() const { return reopen; }

    // Gives the complete file target's name, replacing a regular file there.
    bool commit(std::string& error);

private:
    TemporaryFile(std::filesystem::path target, int fd, bool named);

    std::filesystem::path target;
    std::filesystem::path hidden; // the hidden name, whether or not the file has it now
    std::filesystem::path reopen;
    int fd;
    bool named; // the file is known by the hidden name
};

// The hidden name a file for target is written under by process pid.
std::filesystem::path hiddenTemporaryName(const std::filesystem::path& target, long pid);

// Removes from folder the hidden names that runs since ended left for targets
// in it: only names of the tools' form, for a target name isTarget accepts,
// whose process no longer runs and whose file no process holds. Nothing else
// in folder is touched.
void removeStaleTemporaries(const std::filesystem::path& folder,
                            const std::function<bool(const std::string& targetName)>& isTarget);
