/*
 * Builds a hidden name beside file, marked with the process id: out/intro.mp4 in process 4321
 * becomes out/.intro.mp4.tmp4321.
 */
#include "tools/capture/TemporaryName.h"

#include <unistd.h>

#include <string>

std::filesystem::path temporaryName(const std::filesystem::path& file)
{
    return file.parent_path() / ("." + file.filename().string() + ".tmp" + std::to_string(::getpid()));
}
