#include "tools/common/TemporaryFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// A fresh folder for each test.
class StaleTemporariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string folder = (fs::temp_directory_path() / "temporary_file_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        scratch = folder;
    }
    void TearDown() override { fs::remove_all(scratch); }

    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    static std::string read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool write(const TemporaryFile& file, const std::string& bytes)
    {
        return ::write(file.descriptor(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // The id of a process that has ended.
    static pid_t endedProcess()
    {
        const pid_t child = fork();
        if (child == 0) {
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        return child;
    }

    fs::path scratch;
};

class TemporaryFileTest : public StaleTemporariesTest, public ::testing::WithParamInterface<TemporaryFile::Kind> {
protected:
    static constexpr TemporaryFile::Kind named = TemporaryFile::Kind::named;
};

// Committed, the file replaces a regular file at the target with what was
// written and nothing else is left; the unnamed kind shows no name before.
// Dropped uncommitted, either kind leaves the folder as it was.
TEST_P(TemporaryFileTest, CommitReplacesTheTargetAndDroppingLeavesNothing)
{
    const fs::path target = scratch / "v.mkv";
    std::ofstream(target) << "old";
    std::string error;
    {
        const auto dropped = TemporaryFile::create(target, error, GetParam());
        ASSERT_NE(dropped, nullptr) << error;
        ASSERT_TRUE(write(*dropped, "unfinished"));
    }
    EXPECT_EQ(files(), std::set<std::string>{"v.mkv"});
    EXPECT_EQ(read(target), "old");

    const auto file = TemporaryFile::create(target, error, GetParam());
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(write(*file, "new"));
    if (GetParam() == named) {
        EXPECT_EQ(files(), (std::set<std::string>{"v.mkv", ".v.mkv.tmp" + std::to_string(::getpid())}));
    } else {
        EXPECT_EQ(files(), std::set<std::string>{"v.mkv"}) << "ext4 and tmpfs offer unnamed files";
    }
    EXPECT_EQ(read(file->reopenPath()), "new") << "the file opens again by its path";
    ASSERT_TRUE(file->commit(error)) << error;
    EXPECT_EQ(files(), std::set<std::string>{"v.mkv"});
    EXPECT_EQ(read(target), "new");
}

// A symbolic link, a folder or a special file at the target is refused when
// the file is made and again when it is to take the name, and left as it was.
TEST_P(TemporaryFileTest, RefusesWhatIsNotARegularFile)
{
    std::ofstream(scratch / "kept") << "kept";
    fs::create_symlink("kept", scratch / "link.mkv");
    std::string error;
    EXPECT_EQ(TemporaryFile::create(scratch / "link.mkv", error, GetParam()), nullptr);
    EXPECT_NE(error.find("is a symbolic link"), std::string::npos) << error;

    const auto file = TemporaryFile::create(scratch / "late.mkv", error, GetParam());
    ASSERT_NE(file, nullptr) << error;
    fs::create_directory(scratch / "late.mkv");
    EXPECT_FALSE(file->commit(error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    EXPECT_EQ(read(scratch / "kept"), "kept");
    EXPECT_EQ(fs::read_symlink(scratch / "link.mkv"), "kept");
    EXPECT_TRUE(fs::is_empty(scratch / "late.mkv"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TemporaryFileTest,
                         ::testing::Values(TemporaryFile::Kind::unnamedWhereOffered, TemporaryFile::Kind::named),
                         [](const auto& info) {
                             return info.param == TemporaryFile::Kind::named ? "named" : "unnamedWhereOffered";
                         });

// A named file of a killed process stays behind; a later clean-up for its
// target removes it, but no name of a process that runs or holds its file,
// of another target, of another form, nor anything that is not a file.
TEST_F(StaleTemporariesTest, OnlyNamesOfEndedRunsForTheTargetAreRemoved)
{
    const fs::path target = scratch / "v.mkv";
    const pid_t killed = fork();
    if (killed == 0) {
        std::string error;
        const auto file = TemporaryFile::create(target, error, TemporaryFile::Kind::named);
        std::raise(SIGKILL);
    }
    int status = 0;
    waitpid(killed, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string leftByKill = ".v.mkv.tmp" + std::to_string(killed);
    ASSERT_EQ(files(), std::set<std::string>{leftByKill});

    const std::string dead = std::to_string(endedProcess());
    std::string error;
    const auto held = TemporaryFile::create(target, error, TemporaryFile::Kind::named); // this process's own
    ASSERT_NE(held, nullptr) << error;
    std::ofstream(scratch / ("link-target")) << "x";
    fs::create_symlink("link-target", scratch / (".v.mkv.tmp" + dead + "0"));
    fs::create_directory(scratch / (".v.mkv.tmp" + dead + "1"));
    const std::set<std::string> kept = {
        ".v.mkv.tmp" + std::to_string(::getpid()), // held by this process
        ".v.mkv.tmp" + std::to_string(getppid()), // a process that runs
        ".w.mkv.tmp" + dead,                      // another target
        ".v.mkv.tmp0" + dead,                     // not of the form
        "v.mkv.tmp" + dead,
        ".v.mkv.tmp" + dead + "0", // a symbolic link
        ".v.mkv.tmp" + dead + "1", // a folder
        "link-target",
    };
    for (const std::string& name : kept) {
        if (!fs::exists(fs::symlink_status(scratch / name))) {
            std::ofstream(scratch / name) << "x";
        }
    }
    std::ofstream(scratch / (".v.mkv.tmp" + dead)) << "x"; // a run that ended without killing

    removeStaleTemporaries(scratch, [](const std::string& name) { return name == "v.mkv"; });
    EXPECT_EQ(files(), kept);
}

} // namespace
