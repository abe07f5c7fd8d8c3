// make_module: writes the intro's music, a four-channel ProTracker module
// whose instruments and patterns are all made here, and, on request, the
// small test modules in other formats.
#include "tools/make_module/Composition.h"
#include "tools/make_module/ModuleFile.h"
#include "tools/make_module/OutputFile.h"
#include "tools/make_module/TestModules.h"

#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

void printHelp() {
    std::cout << "Usage: make_module OUTPUT.mod\n"
                 "       make_module --test KIND OUTPUT\n"
                 "Writes the tovi music: an original 4-channel ProTracker module (M.K., 31 samples)\n"
                 "with synthesised instruments, about a minute long before it loops.\n"
                 "The output is the same on every run. OUTPUT must be a regular file or a new name;\n"
                 "a symbolic link, folder or device is refused and left as it is.\n"
                 "  --test KIND  write a short test module instead, the tune's first two patterns as\n"
                 "               6chn or 8chn (ProTracker, 6 or 8 channels), s3m (ScreamTracker 3)\n"
                 "               or xm (FastTracker 2)\n"
                 "  --help       show this text\n";
}

} // namespace

// Exit status is 0 on success or help, 2 on a malformed command line and 1 when building or
// writing the module fails.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        printHelp();
        return 0;
    }
    const bool test = argc == 4 && std::string(argv[1]) == "--test";
    // Without --test, exactly one argument is allowed, and an empty one or one starting with '-'
    // is refused, so a mistyped option is never taken as a file name. "--test xm" without OUTPUT
    // also lands here, since argc is 3.
    if (!test && (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-')) {
        std::cerr << "make_module: expected one argument, the output file (see --help)\n";
        return 2;
    }
    // In test mode argv[2] is KIND and argv[3] the output.
    const std::string path = argv[test ? 3 : 1];
    try {
        // The whole image is built before writeFile runs, so an unknown KIND throws here and the
        // output file is never touched.
        const std::vector<std::uint8_t> bytes = test ? make_module::writeTestModule(argv[2])
                                                     : make_module::serialise(make_module::composeModule());
        // writeFile reports failure as a non-empty message instead of throwing.
        const std::string failure = make_module::writeFile(path, bytes);
        if (!failure.empty()) {
            std::cerr << "make_module: " << failure << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "make_module: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
