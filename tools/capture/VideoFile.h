#pragma once

#include "tools/capture/Ffmpeg.h"
#include "tools/common/TemporaryFile.h"
#include "tools/capture/VideoFormat.h"

#include <filesystem>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

// The container a video is written into. It is written as a temporary file
// beside the final one and given its name by finish, so that an interrupted,
// killed or failed capture leaves no half file; a file destroyed unfinished
// removes its temporary file. Failures return false
// (or null) and set error to one line.
class VideoFile {
public:
    // Creates the temporary file; null when the container is unknown or the
    // file cannot be created (or file is refused: outputTargetRefusal).
    static std::unique_ptr<VideoFile> create(const std::filesystem::path& file, const VideoFormat& format,
                                             std::string& error);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Encoders of this container keep their headers apart from the packets.
    bool wantsGlobalHeader() const;
    // A new stream for encoder, whose parameters it takes; before start.
    AVStream* addStream(const AVCodecContext& encoder, std::string& error);
    // Writes the container's header, once every stream is added.
    bool start(std::string& error);
    // One encoded packet, in encoder's time base; the container interleaves.
    bool write(AVPacket& packet, const AVCodecContext& encoder, AVStream& stream, std::string& error);
    // Writes the trailer, closes the file and gives it its name.
    bool finish(std::string& error);

private:
    VideoFile(std::filesystem::path file, AVFormatContext* context, ffmpeg::Settings muxerSettings);
    void close();

    std::filesystem::path file;
    std::unique_ptr<TemporaryFile> temporary;
    AVFormatContext* context;
    ffmpeg::Settings muxerSettings;
    // Per stream, what is added to its packets' timestamps (encoder time base).
    std::vector<std::int64_t> timestampShifts;
};
