/*
 * Helpers shared by the sound tests. ScratchFolder makes a fresh temporary folder per instance,
 * writes byte files into it and removes it on destruction. readFile and readMusicModule load whole
 * files as bytes, and noiseBytes makes repeatable pseudo-random bytes.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Files for the loading tests, in a fresh folder removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        // The object's address keeps folders that are alive at the same time apart.
        path = std::filesystem::temp_directory_path()
               / ("tovi-sound-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-"
                  + std::to_string(std::rand()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // Returns the file's full path, ready for fromFile; an empty vector writes an empty file.
        const auto file = path / name;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    std::string folder() const { return path.string(); }

private:
    std::filesystem::path path;
};

// The whole file; empty when it cannot be read.
inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file leaves the stream failed, so the iterators compare equal at
    // once and the vector is empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> readMusicModule() { return readFile(TOVI_MUSIC_MODULE_PATH); }

// Fixed-seed bytes that are no module.
inline std::vector<std::uint8_t> noiseBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        // Linear congruential step; only the top byte is kept, since the low bits of such a
        // generator repeat with short periods.
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}
