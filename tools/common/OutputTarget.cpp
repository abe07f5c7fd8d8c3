#include "tools/common/OutputTarget.h"

#include <sys/stat.h>

std::string outputTargetRefusal(const std::filesystem::path& path)
{
    struct stat existing {};
    if (lstat(path.c_str(), &existing) != 0) {
        return {}; // nothing there yet, or nothing this check can see: the write itself will say
    }
    const char* why = nullptr;
    if (S_ISLNK(existing.st_mode)) {
        why = "is a symbolic link";
    } else if (S_ISDIR(existing.st_mode)) {
        why = "is a folder";
    } else if (!S_ISREG(existing.st_mode)) {
        why = "is a device or another special file";
    } else {
        return {};
    }
    // Appended, not joined with +: GCC 12 warns falsely (-Wrestrict) about a
    // literal added to a temporary string.
    std::string refusal = "\"";
    refusal += path.string();
    refusal += "\" ";
    refusal += why;
    refusal += "; give a regular file or a new name";
    return refusal;
}
