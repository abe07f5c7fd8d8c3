#pragma once

#include "tools/capture/Ffmpeg.h"
#include "tools/capture/VideoFile.h"

#include <string>

// One stream of a video file and the encoder that fills it: what the picture
// and sound encoders share. Failures return false and set error to one line.
class Encoder {
public:
    // Makes the encoder named name, ready for configure and then open.
    bool create(const std::string& name, std::string& error);
    AVCodecContext& context() { return *encoder; }
    const AVCodec& codec() const { return *encoderCodec; }
    // Opens the encoder with settings (every one must be taken) and adds its
    // stream to file.
    bool open(VideoFile& file, const ffmpeg::Settings& settings, std::string& error);
    // Encodes frame (null: the end) and writes the packets it gives.
    bool encode(const AVFrame* frame, std::string& error);

private:
    ffmpeg::CodecContext encoder;
    const AVCodec* encoderCodec = nullptr;
    ffmpeg::Packet packet;
    VideoFile* file = nullptr;
    AVStream* stream = nullptr;
};
