/*
 * Wraps one FFmpeg encoder and the stream it fills in a VideoFile. The calls go in order: create
 * finds the encoder by name and allocates its context and one reused packet. The caller then
 * configures context(), and open opens the encoder, refuses any setting left untaken, and adds the
 * stream. encode sends frames and writes each packet that comes back.
 */
#include "tools/capture/Encoder.h"

bool Encoder::create(const std::string& name, std::string& error)
{
    encoderCodec = avcodec_find_encoder_by_name(name.c_str());
    if (encoderCodec == nullptr) {
        error = "this FFmpeg has no " + name + " encoder";
        return false;
    }
    encoder.reset(avcodec_alloc_context3(encoderCodec));
    packet.reset(av_packet_alloc());
    if (!encoder || !packet) {
        error = "out of memory for the " + name + " encoder";
        return false;
    }
    return true;
}

bool Encoder::open(VideoFile& into, const ffmpeg::Settings& settings, std::string& error)
{
    // The global-header flag only takes effect when it is set before avcodec_open2.
    if (into.wantsGlobalHeader()) {
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    ffmpeg::Options options(settings);
    const int opened = avcodec_open2(encoder.get(), encoderCodec, options.get());
    if (opened < 0) {
        error = "cannot open the " + std::string(encoderCodec->name) + " encoder: " + ffmpeg::errorText(opened);
        return false;
    }
    if (const std::string left = options.firstLeft(); !left.empty()) {
        error = "the " + std::string(encoderCodec->name) + " encoder does not take " + left;
        return false;
    }
    stream = into.addStream(*encoder, error);
    file = &into;
    return stream != nullptr;
}

bool Encoder::encode(const AVFrame* frame, std::string& error)
{
    int status = avcodec_send_frame(encoder.get(), frame);
    if (status < 0) {
        error = std::string(encoderCodec->name) + " cannot encode: " + ffmpeg::errorText(status);
        return false;
    }
    // One frame can give no packets or several. EAGAIN (more input wanted) and EOF (fully drained
    // after a null frame) both end the call with success.
    while (true) {
        status = avcodec_receive_packet(encoder.get(), packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return true;
        }
        if (status < 0) {
            error = std::string(encoderCodec->name) + " cannot encode: " + ffmpeg::errorText(status);
            return false;
        }
        if (!file->write(*packet, *encoder, *stream, error)) {
            return false;
        }
    }
}
