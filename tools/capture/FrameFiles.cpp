#include "tools/capture/FrameFiles.h"

#include "display/PixelConverter.h"
#include "tools/common/TemporaryFile.h"

#include <png.h>
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs write on a new temporary file for file and gives it file's name when
// write succeeded.
bool writeAtomically(const fs::path& file, const std::function<bool(TemporaryFile&, std::string&)>& write,
                     std::string& error)
{
    const auto temporary = TemporaryFile::create(file, error);
    return temporary && write(*temporary, error) && temporary->commit(error);
}

std::string failedWrite(const fs::path& file) { return "cannot write " + file.string() + ": " + std::strerror(errno); }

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
    // Checked before any frame is run, so that a long run cannot fail at its
    // end: a file that is never given a name.
    return TemporaryFile::create(folder / "probe", error) != nullptr;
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
        [&](TemporaryFile& temporary, std::string& failure) {
            if (!temporary.write(pixels, static_cast<std::size_t>(count) * sizeof(tovi::FloatPixel))) {
                failure = failedWrite(file);
                return false;
            }
            return true;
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
        [&](TemporaryFile& temporary, std::string& failure) {
            // libpng writes through a stream of its own on a copy of the descriptor.
            const int copy = ::dup(temporary.descriptor());
            FILE* stream = copy < 0 ? nullptr : ::fdopen(copy, "wb");
            if (stream == nullptr) {
                failure = failedWrite(file);
                if (copy >= 0) {
                    ::close(copy);
                }
                return false;
            }
            png_image image;
            std::memset(&image, 0, sizeof image);
            image.version = PNG_IMAGE_VERSION;
            image.width = static_cast<png_uint_32>(width);
            image.height = static_cast<png_uint_32>(height);
            image.format = PNG_FORMAT_RGB;
            const bool written =
                png_image_write_to_stdio(&image, stream, 0, rgb.data(), static_cast<png_int_32>(stride), nullptr) != 0;
            if (!written) {
                failure = "cannot write " + file.string() + ": " + image.message;
            }
            png_image_free(&image);
            const bool closed = std::fclose(stream) == 0;
            if (written && !closed) {
                failure = failedWrite(file);
            }
            return written && closed;
        },
        error);
}
