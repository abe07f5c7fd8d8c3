#include "tools/capture/FrameFiles.h"

#include "display/PixelConverter.h"
#include "tools/capture/TemporaryName.h"

#include <png.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs write on a temporary file and renames it to file when write succeeded.
bool writeAtomically(const fs::path& file, const std::function<bool(const fs::path&, std::string&)>& write,
                     std::string& error)
{
    const fs::path temporary = temporaryName(file);
    if (!write(temporary, error)) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code failure;
    fs::rename(temporary, file, failure);
    if (failure) {
        error = "cannot rename into " + file.string() + ": " + failure.message();
        fs::remove(temporary, failure);
        return false;
    }
    return true;
}

bool writeBytes(const fs::path& file, const void* bytes, std::size_t size, std::string& error)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool prepareOutputFolder(const fs::path& folder, std::string& error)
{
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure) {
        error = "cannot create folder " + folder.string() + ": " + failure.message();
        return false;
    }
    if (!fs::is_directory(folder, failure)) {
        error = "not a folder: " + folder.string();
        return false;
    }
    // Checked before any frame is run, so that a long run cannot fail at its end.
    const fs::path probe = temporaryName(folder / "probe");
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write into folder " + folder.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    fs::remove(probe, failure);
    return true;
}

bool writeRawFrame(const fs::path& file, const tovi::FloatPixel* pixels, int count, std::string& error)
{
    // The file is the buffer as it lies in memory: four little-endian floats a
    // pixel, so the whole frame goes out in one write.
    static_assert(std::endian::native == std::endian::little, "raw frames are the buffer's own bytes");
    static_assert(sizeof(tovi::FloatPixel) == 4 * sizeof(float) && offsetof(tovi::FloatPixel, unused) == 0 &&
                  offsetof(tovi::FloatPixel, blue) == 4 && offsetof(tovi::FloatPixel, green) == 8 &&
                  offsetof(tovi::FloatPixel, red) == 12);
    return writeAtomically(
        file,
        [&](const fs::path& temporary, std::string& failure) {
            return writeBytes(temporary, pixels, static_cast<std::size_t>(count) * sizeof(tovi::FloatPixel), failure);
        },
        error);
}

bool writePngFrame(const fs::path& file, const tovi::FloatPixel* pixels, int width, int height, std::string& error)
{
    const tovi::PixelConverter* converter = tovi::findConverter(tovi::XBGRFFFF, tovi::RGB888);
    if (converter == nullptr) {
        error = "the display library has no float to RGB converter";
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> rgb(stride * static_cast<std::size_t>(height));
    converter->begin();
    for (int y = 0; y < height; ++y) {
        converter->convert(pixels + static_cast<std::size_t>(y) * width, rgb.data() + stride * y,
                           static_cast<std::uint32_t>(width));
    }
    converter->end();

    return writeAtomically(
        file,
        [&](const fs::path& temporary, std::string& failure) {
            png_image image;
            std::memset(&image, 0, sizeof image);
            image.version = PNG_IMAGE_VERSION;
            image.width = static_cast<png_uint_32>(width);
            image.height = static_cast<png_uint_32>(height);
            image.format = PNG_FORMAT_RGB;
            const bool written = png_image_write_to_file(&image, temporary.c_str(), 0, rgb.data(),
                                                         static_cast<png_int_32>(stride), nullptr) != 0;
            if (!written) {
                failure = "cannot write " + temporary.string() + ": " + image.message;
            }
            png_image_free(&image);
            return written;
        },
        error);
}
