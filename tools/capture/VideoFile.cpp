#include "tools/capture/VideoFile.h"

namespace fs = std::filesystem;

std::unique_ptr<VideoFile> VideoFile::create(const fs::path& file, const VideoFormat& format, std::string& error)
{
    AVFormatContext* context = nullptr;
    // The container is named, not guessed from the temporary file's name.
    const int made = avformat_alloc_output_context2(&context, nullptr, format.muxer.c_str(), nullptr);
    if (made < 0 || context == nullptr) {
        error = "this FFmpeg cannot write " + format.muxer + " files: " + ffmpeg::errorText(made);
        return nullptr;
    }
    std::unique_ptr<VideoFile> video(new VideoFile(file, context, format.muxerSettings));
    removeStaleTemporaries(file.parent_path(), [&](const std::string& name) { return name == file.filename(); });
    video->temporary = TemporaryFile::create(file, error);
    if (!video->temporary) {
        return nullptr;
    }
    // Writers that go over the file a second time (moving the mp4 index to
    // the front) reopen it by this name; "file:" keeps a colon in it from
    // being read as a protocol.
    const std::string url = "file:" + video->temporary->reopenPath().string();
    context->url = av_strdup(url.c_str());
    if (context->url == nullptr) {
        error = "out of memory for a file name";
        return nullptr;
    }
    const int opened = avio_open(&context->pb, url.c_str(), AVIO_FLAG_WRITE);
    if (opened < 0) {
        error = "cannot create " + file.string() + ": " + ffmpeg::errorText(opened);
        return nullptr;
    }
    return video;
}

VideoFile::VideoFile(fs::path file, AVFormatContext* context, ffmpeg::Settings muxerSettings)
    : file(std::move(file)), context(context), muxerSettings(std::move(muxerSettings))
{
}

VideoFile::~VideoFile() { close(); }

void VideoFile::close()
{
    if (context == nullptr) {
        return;
    }
    avio_closep(&context->pb);
    avformat_free_context(context);
    context = nullptr;
}

bool VideoFile::wantsGlobalHeader() const { return (context->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

AVStream* VideoFile::addStream(const AVCodecContext& encoder, std::string& error)
{
    AVStream* stream = avformat_new_stream(context, nullptr);
    if (stream == nullptr) {
        error = "out of memory for a stream";
        return nullptr;
    }
    const int copied = avcodec_parameters_from_context(stream->codecpar, &encoder);
    if (copied < 0) {
        error = "cannot describe the stream: " + ffmpeg::errorText(copied);
        return nullptr;
    }
    stream->time_base = encoder.time_base;
    if (encoder.codec_type == AVMEDIA_TYPE_VIDEO) {
        stream->avg_frame_rate = encoder.framerate;
    }
    // The encoder stamps its first packet before zero by the samples the
    // decoder drops (its delay). Matroska files carry that delay as Opus's
    // codec delay, and readers take it off the stored timestamps once more;
    // unshifted, the sound would play that much (6.5 ms) ahead of the
    // pictures.
    const std::string container = context->oformat->name;
    const bool matroska = container == "matroska" || container == "webm";
    timestampShifts.push_back(matroska && encoder.codec_id == AV_CODEC_ID_OPUS ? encoder.initial_padding : 0);
    return stream;
}

bool VideoFile::start(std::string& error)
{
    ffmpeg::Options options(muxerSettings);
    const int written = avformat_write_header(context, options.get());
    if (written < 0) {
        error = "cannot write the header of " + file.string() + ": " + ffmpeg::errorText(written);
        return false;
    }
    if (const std::string left = options.firstLeft(); !left.empty()) {
        error = "the " + std::string(context->oformat->name) + " writer does not take " + left;
        return false;
    }
    return true;
}

bool VideoFile::write(AVPacket& packet, const AVCodecContext& encoder, AVStream& stream, std::string& error)
{
    const std::int64_t shift = timestampShifts[static_cast<std::size_t>(stream.index)];
    if (packet.pts != AV_NOPTS_VALUE) {
        packet.pts += shift;
    }
    if (packet.dts != AV_NOPTS_VALUE) {
        packet.dts += shift;
    }
    av_packet_rescale_ts(&packet, encoder.time_base, stream.time_base);
    packet.stream_index = stream.index;
    const int written = av_interleaved_write_frame(context, &packet);
    if (written < 0) {
        error = "cannot write " + file.string() + ": " + ffmpeg::errorText(written);
        return false;
    }
    return true;
}

bool VideoFile::finish(std::string& error)
{
    const int ended = av_write_trailer(context);
    if (ended < 0) {
        error = "cannot finish " + file.string() + ": " + ffmpeg::errorText(ended);
        return false;
    }
    // Errors of buffered writes show only when the buffer is flushed.
    avio_flush(context->pb);
    const int late = context->pb->error;
    const int closed = avio_closep(&context->pb);
    if (late < 0 || closed < 0) {
        error = "cannot write " + file.string() + ": " + ffmpeg::errorText(late < 0 ? late : closed);
        return false;
    }
    return temporary->commit(error);
}
