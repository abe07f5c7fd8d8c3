#include "tools/capture/VideoFormat.h"

#include <algorithm>
#include <cctype>

namespace {

// Video sites encode what they receive once more, so the file is made well
// above what they keep: pictures about visually lossless (the intro's specks
// keep about 41 dB luma PSNR), sound at the rates the sites recommend, a
// keyframe every two seconds.
const VideoFormat::Settings bt709{
    {"colorspace", "bt709"}, {"color_primaries", "bt709"}, {"color_trc", "bt709"}, {"color_range", "tv"}};

VideoFormat::Settings with(VideoFormat::Settings settings, const VideoFormat::Settings& more)
{
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

VideoFormat h264Aac(const std::string& muxer)
{
    // x264's "fast" takes about a quarter less time than its default
    // "medium" here, for a file 2 % larger at the same quality.
    return {muxer,
            "libx264",
            "yuv420p",
            with({{"preset", "fast"}, {"crf", "16"}, {"profile", "high"}, {"g", "100"}, {"bf", "2"}}, bt709),
            "aac",
            "fltp",
            {{"b", "384000"}},
            muxer == "mp4" ? VideoFormat::Settings{{"movflags", "+faststart"}} : VideoFormat::Settings{}};
}

VideoFormat vp9Opus()
{
    // Constant quality (no target bit rate). The encoder's slower "good"
    // modes take about real time for this picture full of specks; its
    // real-time mode at speed 5 runs several times faster at a similar size.
    return {"webm",
            "libvpx-vp9",
            "yuv420p",
            with({{"crf", "20"}, {"b", "0"}, {"deadline", "realtime"}, {"cpu-used", "5"}, {"row-mt", "1"},
                  {"g", "100"}},
                 bt709),
            "libopus",
            "flt",
            {{"b", "256000"}},
            {}};
}

VideoFormat ffv1Flac()
{
    // Every frame a keyframe, with checksums, so that a damaged file loses
    // frames, not the rest of the video. The Golomb-Rice coder takes about
    // 40 % less time than the range coder for files about 20 % larger.
    // Sound in 24 bits.
    return {"matroska",
            "ffv1",
            "bgr0",
            {{"level", "3"}, {"g", "1"}, {"slices", "4"}, {"slicecrc", "1"}, {"coder", "rice"}, {"context", "0"}},
            "flac",
            "s32",
            {{"bits_per_raw_sample", "24"}},
            {}};
}

} // namespace

std::optional<VideoFormat> videoFormatFor(const std::filesystem::path& file, bool lossless, std::string& error)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".mkv" && extension != ".mp4" && extension != ".webm") {
        error = "cannot tell the video's container from \"" + file.filename().string() +
                "\": name it .mkv, .mp4 or .webm";
        return std::nullopt;
    }
    if (lossless) {
        if (extension != ".mkv") {
            error = "a lossless video is written as .mkv, not " + extension;
            return std::nullopt;
        }
        return ffv1Flac();
    }
    if (extension == ".webm") {
        return vp9Opus();
    }
    return h264Aac(extension == ".mp4" ? "mp4" : "matroska");
}
