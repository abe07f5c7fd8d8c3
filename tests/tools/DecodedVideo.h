#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A video file read back through FFmpeg's own demuxer and decoders: what a
// player would get out of it.
struct DecodedVideo {
    int videoStreams = 0;
    int audioStreams = 0;
    std::string videoCodec; // libavcodec's codec names: "ffv1", "h264", ...
    std::string pixelFormat;
    int width = 0;
    int height = 0;
    int frameRateNum = 0;
    int frameRateDen = 0;
    int frames = 0;
    double firstPictureSeconds = 0.0; // when the first picture shows
    // The decoded pictures as packed rows of 4 bytes a pixel, kept only when
    // they are bgr0.
    std::vector<std::vector<std::uint8_t>> pictures;

    std::string audioCodec;
    int sampleRate = 0;
    int channels = 0;
    // Interleaved samples on the scale of floats (integers divided by their
    // full scale).
    std::vector<double> samples;
    double firstSoundSeconds = 0.0; // when the first sample kept plays
};

// Decodes every packet of file. On failure returns false and sets error.
bool decodeVideo(const std::filesystem::path& file, DecodedVideo& video, std::string& error);
