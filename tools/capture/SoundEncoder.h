#pragma once

#include "tools/capture/Encoder.h"
#include "tools/capture/VideoFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The sound stream: interleaved stereo floats in any amounts, gathered into
// the encoder's frames and converted to the sample format it takes.
// Failures return false (or null) and set error to one line.
class SoundEncoder {
public:
    static std::unique_ptr<SoundEncoder> open(VideoFile& file, const VideoFormat& format, int sampleRate,
                                              std::string& error);

    bool send(const float* interleavedStereo, std::size_t frames, std::string& error);
    // Encodes the last, shorter frame and what the encoder still holds.
    bool finish(std::string& error);

private:
    SoundEncoder() = default;
    bool encodeGathered(std::string& error);

    Encoder encoder;
    ffmpeg::Frame frame;
    ffmpeg::Resampler converter;
    std::vector<float> gathered; // one encoder frame of interleaved stereo
    std::size_t gatheredFrames = 0;
    std::int64_t sent = 0; // sample frames given to the encoder
};
