#pragma once

// FFmpeg's C libraries, with owners for the objects this tool makes of them.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ffmpeg {

struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerFree {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Scaler = std::unique_ptr<SwsContext, ScalerFree>;
using Resampler = std::unique_ptr<SwrContext, ResamplerFree>;

// FFmpeg's own words for an error code.
inline std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

using Settings = std::vector<std::pair<std::string, std::string>>;

// Settings as an options dictionary, for the calls that open something with
// options and leave in the dictionary what they did not take.
class Options {
public:
    explicit Options(const Settings& settings)
    {
        for (const auto& [name, value] : settings) {
            av_dict_set(&dictionary, name.c_str(), value.c_str(), 0);
        }
    }
    ~Options() { av_dict_free(&dictionary); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    AVDictionary** get() { return &dictionary; }
    // The first setting that was not taken, or "" when all were.
    std::string firstLeft() const
    {
        const AVDictionaryEntry* entry = av_dict_get(dictionary, "", nullptr, AV_DICT_IGNORE_SUFFIX);
        return entry == nullptr ? "" : std::string(entry->key) + "=" + entry->value;
    }

private:
    AVDictionary* dictionary = nullptr;
};

} // namespace ffmpeg
