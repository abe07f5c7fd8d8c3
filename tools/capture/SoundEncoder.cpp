/*
 * Sets up a stereo audio encoder, a reusable frame one encoder frame long, and a resampler from
 * interleaved float to the encoder's sample format. send copies samples into gathered and encodes
 * each time it fills; finish encodes any partial remainder and then drains the encoder. sent
 * counts sample frames handed over and becomes each frame's pts, matching the time base of one
 * sample.
 */
#include "tools/capture/SoundEncoder.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<SoundEncoder> SoundEncoder::open(VideoFile& file, const VideoFormat& format, int sampleRate,
                                                 std::string& error)
{
    std::unique_ptr<SoundEncoder> sound(new SoundEncoder);
    if (!sound->encoder.create(format.audioEncoder, error)) {
        return nullptr;
    }
    const AVSampleFormat sampleFormat = av_get_sample_fmt(format.sampleFormat.c_str());
    if (sampleFormat == AV_SAMPLE_FMT_NONE) {
        error = "this FFmpeg has no sample format " + format.sampleFormat;
        return nullptr;
    }
    // Not const: the resampler's setup takes it so, though it only reads it.
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVCodecContext& context = sound->encoder.context();
    context.sample_fmt = sampleFormat;
    context.sample_rate = sampleRate;
    context.time_base = AVRational{1, sampleRate};
    if (av_channel_layout_copy(&context.ch_layout, &stereo) < 0 ||
        !sound->encoder.open(file, format.audioSettings, error)) {
        if (error.empty()) {
            error = "out of memory for the sound encoder";
        }
        return nullptr;
    }

    // Encoders that take any frame length get frames of a tenth of a second.
    const bool anyLength = (sound->encoder.codec().capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
    // At 48000 Hz an encoder taking any length gets 4800 sample frames; one with a fixed
    // frame_size, such as 960, gets exactly that.
    const int frameLength = anyLength || context.frame_size <= 0 ? sampleRate / 10 : context.frame_size;
    sound->frame.reset(av_frame_alloc());
    if (!sound->frame) {
        error = "out of memory for sound";
        return nullptr;
    }
    sound->frame->format = sampleFormat;
    sound->frame->sample_rate = sampleRate;
    sound->frame->nb_samples = frameLength;
    if (av_channel_layout_copy(&sound->frame->ch_layout, &stereo) < 0 ||
        av_frame_get_buffer(sound->frame.get(), 0) < 0) {
        error = "out of memory for sound";
        return nullptr;
    }

    SwrContext* converter = nullptr;
    // Layout and rate are the same on both sides, so the resampler only changes the sample format
    // and its arrangement in memory.
    const int made = swr_alloc_set_opts2(&converter, &stereo, sampleFormat, sampleRate, &stereo,
                                         AV_SAMPLE_FMT_FLT, sampleRate, 0, nullptr);
    sound->converter.reset(converter);
    if (made < 0 || swr_init(converter) < 0) {
        error = "cannot convert sound to " + format.sampleFormat;
        return nullptr;
    }
    sound->gathered.resize(2 * static_cast<std::size_t>(frameLength));
    return sound;
}

bool SoundEncoder::send(const float* interleavedStereo, std::size_t frames, std::string& error)
{
    const std::size_t frameLength = gathered.size() / 2;
    while (frames > 0) {
        // Takes only what fits in the current frame: with frameLength 960, 300 gathered and 1000
        // incoming, 660 are taken, the frame is encoded, and the loop goes on with 340.
        const std::size_t taken = std::min(frames, frameLength - gatheredFrames);
        std::memcpy(gathered.data() + 2 * gatheredFrames, interleavedStereo, 2 * taken * sizeof(float));
        gatheredFrames += taken;
        interleavedStereo += 2 * taken;
        frames -= taken;
        if (gatheredFrames == frameLength && !encodeGathered(error)) {
            return false;
        }
    }
    return true;
}

bool SoundEncoder::encodeGathered(std::string& error)
{
    if (const int writable = av_frame_make_writable(frame.get()); writable < 0) {
        error = "no memory for sound: " + ffmpeg::errorText(writable);
        return false;
    }
    const auto* source = reinterpret_cast<const std::uint8_t*>(gathered.data());
    const int count = static_cast<int>(gatheredFrames);
    // Counts in and out match because the rates match; any other count means samples were held
    // back or lost, and is treated as a failure.
    const int converted = swr_convert(converter.get(), frame->data, count, &source, count);
    if (converted != count) {
        error = "cannot convert sound: " + ffmpeg::errorText(converted < 0 ? converted : AVERROR_BUG);
        return false;
    }
    // Set each time so the shorter last frame from finish carries its true length.
    frame->nb_samples = count;
    frame->pts = sent;
    sent += count;
    gatheredFrames = 0;
    return encoder.encode(frame.get(), error);
}

bool SoundEncoder::finish(std::string& error)
{
    if (gatheredFrames > 0 && !encodeGathered(error)) {
        return false;
    }
    return encoder.encode(nullptr, error);
}
