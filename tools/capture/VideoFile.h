#pragma once

#include "tools/capture/Ffmpeg.h"
#include "tools/capture/VideoFormat.h"

#include <filesystem>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

// The container a video is written into. It is written under a temporary name
// beside the final one and renamed into place by finish, so that an
// interrupted or failed capture leaves no half file under the final name; a
// file destroyed unfinished removes its temporary file. Failures return false
// (or null) and set error to one line.
class VideoFile {
public:
    // Creates the temporary file; null when the container is unknown or the
    // file cannot be created.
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
    // Writes the trailer, closes and renames the file into place.
    bool finish(std::string& error);

    const std::filesystem::path& temporaryPath() const { return temporary; }

private:
    VideoFile(std::filesystem::path file, AVFormatContext* context, ffmpeg::Settings muxerSettings);
    void close();

    std::filesystem::path file;
    std::filesystem::path temporary;
    AVFormatContext* context;
    ffmpeg::Settings muxerSettings;
    // Per stream, what is added to its packets' timestamps (encoder time base).
    std::vector<std::int64_t> timestampShifts;
    bool finished = false;
};
