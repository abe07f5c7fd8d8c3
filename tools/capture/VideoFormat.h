#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// How a video of each kind of file is encoded: the container named by the
// file's extension, the encoders and their settings, by libavformat's and
// libavcodec's own names.
struct VideoFormat {
    using Settings = std::vector<std::pair<std::string, std::string>>;

    std::string muxer;
    std::string videoEncoder;
    std::string pixelFormat; // what the video encoder is given
    Settings videoSettings;
    std::string audioEncoder;
    std::string sampleFormat; // what the audio encoder is given
    Settings audioSettings;
    Settings muxerSettings;
};

// The format for file, lossless or not. On an extension no format is made for,
// or a lossless video in a container that cannot hold one, returns nothing and
// sets error to one line.
std::optional<VideoFormat> videoFormatFor(const std::filesystem::path& file, bool lossless, std::string& error);
