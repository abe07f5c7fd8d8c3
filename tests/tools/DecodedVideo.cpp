/*
 * Opens a media file with libavformat, copies the parameters of its video and audio streams into a
 * DecodedVideo, then reads every packet and hands each video or audio packet to that stream's
 * decoder, flushing both decoders at the end. Decoded frames go from decode to keep, which counts
 * pictures, copies bgr0 ones row by row, and appends audio as interleaved doubles through
 * sampleAt. The deleters below let unique_ptr release the libav objects on every early return.
 */
#include "tests/tools/DecodedVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <memory>

namespace {

// Each deleter takes the pointer by value because the libav free functions want its address, which
// they null after freeing.
struct InputClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct DecoderFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Decoder = std::unique_ptr<AVCodecContext, DecoderFree>;

// Returns null when no decoder exists for the codec id, or when allocating, copying parameters or
// opening fails; decodeVideo treats null for a present stream as an error.
Decoder openDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    Decoder decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0) {
        return nullptr;
    }
    // For the decoders that trim their first and last samples by timestamps.
    decoder->pkt_timebase = stream.time_base;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return nullptr;
    }
    return decoder;
}

// Planar formats keep each channel in its own plane at index; packed ones interleave, so position
// is index * channels + channel (stereo, index 3, channel 1 gives 7). av_get_packed_sample_fmt
// folds planar variants into the same cases. Integers are divided by their full scale, so S16
// -32768 gives -1.0. Any other format yields 0.0.
double sampleAt(const AVFrame& frame, int channel, int index)
{
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const int channels = frame.ch_layout.nb_channels;
    const std::uint8_t* plane = frame.extended_data[planar ? channel : 0];
    const int position = planar ? index : index * channels + channel;
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const std::int16_t*>(plane)[position] / 32768.0;
    case AV_SAMPLE_FMT_S32:
        return reinterpret_cast<const std::int32_t*>(plane)[position] / 2147483648.0;
    case AV_SAMPLE_FMT_FLT:
        return reinterpret_cast<const float*>(plane)[position];
    case AV_SAMPLE_FMT_DBL:
        return reinterpret_cast<const double*>(plane)[position];
    default:
        return 0.0;
    }
}

// A frame with a positive width is taken as a picture, anything else as audio; a missing pts
// counts as 0 seconds.
void keep(const AVFrame& frame, AVRational timeBase, DecodedVideo& video)
{
    const double seconds = frame.pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(frame.pts) * av_q2d(timeBase);
    if (frame.width > 0) {
        if (video.frames == 0) {
            video.firstPictureSeconds = seconds;
        }
        ++video.frames;
        if (frame.format == AV_PIX_FMT_BGR0) {
            // Copied row by row because linesize may exceed width * 4; the kept buffer is packed,
            // for example 1600 bytes a row at width 400.
            std::vector<std::uint8_t> picture(static_cast<std::size_t>(frame.width) * frame.height * 4);
            for (int y = 0; y < frame.height; ++y) {
                std::memcpy(picture.data() + static_cast<std::size_t>(y) * frame.width * 4,
                            frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0],
                            static_cast<std::size_t>(frame.width) * 4);
            }
            video.pictures.push_back(std::move(picture));
        }
        return;
    }
    // Set while no sample is kept yet, so an audio frame with zero samples does not fix the start
    // time.
    if (video.samples.empty()) {
        video.firstSoundSeconds = seconds;
    }
    for (int index = 0; index < frame.nb_samples; ++index) {
        for (int channel = 0; channel < frame.ch_layout.nb_channels; ++channel) {
            video.samples.push_back(sampleAt(frame, channel, index));
        }
    }
}

// Sends packet (null: the end) and keeps every frame that comes out.
bool decode(AVCodecContext& decoder, const AVPacket* packet, AVFrame& frame, DecodedVideo& video)
{
    if (avcodec_send_packet(&decoder, packet) < 0) {
        return false;
    }
    while (true) {
        const int got = avcodec_receive_frame(&decoder, &frame);
        // EAGAIN means the decoder wants more input, EOF that a flush has drained it; both count
        // as success.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
            return true;
        }
        if (got < 0) {
            return false;
        }
        // pkt_timebase was set from the stream's time base in openDecoder, so frame pts converts
        // to seconds here.
        keep(frame, decoder.pkt_timebase, video);
        // Unreferenced so the same frame can be filled by the next avcodec_receive_frame.
        av_frame_unref(&frame);
    }
}

} // namespace

bool decodeVideo(const std::filesystem::path& file, DecodedVideo& video, std::string& error)
{
    // Reset so nothing from an earlier call survives into this result.
    video = DecodedVideo{};
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0) {
        error = "cannot open " + file.string();
        return false;
    }
    std::unique_ptr<AVFormatContext, InputClose> input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        error = "cannot read the streams of " + file.string();
        return false;
    }
    Decoder videoDecoder;
    Decoder audioDecoder;
    int videoIndex = -1;
    int audioIndex = -1;
    // With several streams of one kind the last one wins its index, decoder and fields, while the
    // counts include all of them; a replaced decoder is freed by the assignment.
    for (unsigned index = 0; index < input->nb_streams; ++index) {
        const AVStream& stream = *input->streams[index];
        const AVCodecParameters& parameters = *stream.codecpar;
        if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) {
            ++video.videoStreams;
            videoIndex = static_cast<int>(index);
            video.videoCodec = avcodec_get_name(parameters.codec_id);
            const char* format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(parameters.format));
            video.pixelFormat = format ? format : "";
            video.width = parameters.width;
            video.height = parameters.height;
            video.frameRateNum = stream.avg_frame_rate.num;
            video.frameRateDen = stream.avg_frame_rate.den;
            videoDecoder = openDecoder(stream);
        } else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO) {
            ++video.audioStreams;
            audioIndex = static_cast<int>(index);
            video.audioCodec = avcodec_get_name(parameters.codec_id);
            video.sampleRate = parameters.sample_rate;
            video.channels = parameters.ch_layout.nb_channels;
            audioDecoder = openDecoder(stream);
        }
    }
    // Only the chosen stream of each kind must have a decoder.
    if ((videoIndex >= 0 && !videoDecoder) || (audioIndex >= 0 && !audioDecoder)) {
        error = "no decoder for a stream of " + file.string();
        return false;
    }

    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        // Packets of other streams get a null decoder and are skipped as decoded.
        AVCodecContext* decoder = packet->stream_index == videoIndex   ? videoDecoder.get()
                                  : packet->stream_index == audioIndex ? audioDecoder.get()
                                                                       : nullptr;
        const bool decoded = decoder == nullptr || decode(*decoder, packet.get(), *frame, video);
        // Unreferenced before the error check so av_read_frame always gets an empty packet to
        // refill.
        av_packet_unref(packet.get());
        if (!decoded) {
            error = "cannot decode a packet of " + file.string();
            return false;
        }
    }
    // A null packet flushes each decoder, draining frames it still holds, such as reordered
    // pictures.
    for (AVCodecContext* decoder : {videoDecoder.get(), audioDecoder.get()}) {
        if (decoder != nullptr && !decode(*decoder, nullptr, *frame, video)) {
            error = "cannot decode the end of " + file.string();
            return false;
        }
    }
    return true;
}
