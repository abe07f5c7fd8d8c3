#pragma once

#include "tools/capture/Encoder.h"
#include "tools/capture/VideoFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The video stream: pictures in 8-bit BGR0 (blue, green, red, unused bytes)
// at a fixed frame rate, converted to what the encoder takes when it takes
// something else. A picture is drawn into the buffer picture() gives, then
// sent. Failures return false (or null) and set error to one line.
class PictureEncoder {
public:
    struct Picture {
        std::uint8_t* pixels;
        int stride; // bytes from one row to the next
    };

    static std::unique_ptr<PictureEncoder> open(VideoFile& file, const VideoFormat& format, int width, int height,
                                                int framesPerSecond, std::string& error);

    // Where to draw the next picture; valid until send.
    Picture picture(std::string& error);
    bool send(std::string& error);
    // Encodes what the encoder still holds.
    bool finish(std::string& error);

private:
    PictureEncoder() = default;

    Encoder encoder;
    ffmpeg::Frame frame;              // what the encoder is given
    ffmpeg::Scaler converter;         // null when the encoder takes BGR0 itself
    std::vector<std::uint8_t> drawn;  // the BGR0 picture, when it is converted
    std::int64_t sent = 0;
};
