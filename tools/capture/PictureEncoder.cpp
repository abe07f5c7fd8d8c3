/*
 * Sets up a video encoder and one reusable frame, then for each picture hands out a BGR0 buffer,
 * converts it when the encoder takes another pixel format, and stamps it with a running count.
 * open must succeed before picture, send and finish are used; each picture is followed by one
 * send, and finish comes last to drain the encoder. With a converter the caller draws into drawn
 * and send converts into frame; without one the caller draws straight into frame's own plane.
 */
#include "tools/capture/PictureEncoder.h"

#include <algorithm>
#include <thread>

std::unique_ptr<PictureEncoder> PictureEncoder::open(VideoFile& file, const VideoFormat& format, int width,
                                                     int height, int framesPerSecond, std::string& error)
{
    std::unique_ptr<PictureEncoder> video(new PictureEncoder);
    if (!video->encoder.create(format.videoEncoder, error)) {
        return nullptr;
    }
    const AVPixelFormat pixelFormat = av_get_pix_fmt(format.pixelFormat.c_str());
    if (pixelFormat == AV_PIX_FMT_NONE) {
        error = "this FFmpeg has no pixel format " + format.pixelFormat;
        return nullptr;
    }
    AVCodecContext& context = video->encoder.context();
    context.width = width;
    context.height = height;
    context.pix_fmt = pixelFormat;
    // With a time base of one frame, the counter send puts in pts is the frame number: frame 100
    // at 50 fps lands at 2 s.
    context.time_base = AVRational{1, framesPerSecond};
    context.framerate = AVRational{framesPerSecond, 1};
    context.sample_aspect_ratio = AVRational{1, 1};
    // One thread a core; left at 0 ("as many as there are") some encoders
    // take one.
    context.thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    if (!video->encoder.open(file, format.videoSettings, error)) {
        return nullptr;
    }

    video->frame.reset(av_frame_alloc());
    if (!video->frame) {
        error = "out of memory for a picture";
        return nullptr;
    }
    video->frame->format = pixelFormat;
    video->frame->width = width;
    video->frame->height = height;
    // Alignment 0 lets FFmpeg choose it, so linesize may exceed width * 4; callers must use the
    // stride Picture reports.
    if (const int got = av_frame_get_buffer(video->frame.get(), 0); got < 0) {
        error = "no memory for a picture: " + ffmpeg::errorText(got);
        return nullptr;
    }
    if (pixelFormat != AV_PIX_FMT_BGR0) {
        // Same size, so the filter only matters for the chroma planes.
        video->converter.reset(sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, pixelFormat,
                                              SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr,
                                              nullptr, nullptr));
        if (!video->converter) {
            error = "cannot convert pictures to " + format.pixelFormat;
            return nullptr;
        }
        // Full-range RGB into the limited-range BT.709 the stream is marked with.
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        // Source range 1 is full and destination range 0 is limited; brightness 0 with contrast
        // and saturation at 1 << 16 (1.0 in 16.16 fixed point) leaves the levels otherwise
        // unchanged.
        sws_setColorspaceDetails(video->converter.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
        video->drawn.resize(static_cast<std::size_t>(width) * height * 4);
    }
    return video;
}

PictureEncoder::Picture PictureEncoder::picture(std::string& error)
{
    if (converter) {
        // The drawn buffer is packed, so its stride is exactly width * 4.
        return {drawn.data(), frame->width * 4};
    }
    // The encoder may still hold the last picture.
    if (const int writable = av_frame_make_writable(frame.get()); writable < 0) {
        error = "no memory for a picture: " + ffmpeg::errorText(writable);
        return {nullptr, 0};
    }
    return {frame->data[0], frame->linesize[0]};
}

bool PictureEncoder::send(std::string& error)
{
    if (converter) {
        // With a converter the frame is only written here, so it is made writable here rather than
        // in picture.
        if (const int writable = av_frame_make_writable(frame.get()); writable < 0) {
            error = "no memory for a picture: " + ffmpeg::errorText(writable);
            return false;
        }
        const std::uint8_t* source[] = {drawn.data()};
        const int sourceStride[] = {frame->width * 4};
        sws_scale(converter.get(), source, sourceStride, 0, frame->height, frame->data, frame->linesize);
    }
    frame->pts = sent++;
    return encoder.encode(frame.get(), error);
}

bool PictureEncoder::finish(std::string& error) { return encoder.encode(nullptr, error); }
