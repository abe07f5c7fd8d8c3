#pragma once

#include "sound/core/AudioOutput.h"

#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sound {

// The mixer played through waveOut, fed by a thread of its own that keeps a
// few short buffers queued and renders into each as the device hands it back.
// The device takes the mixer's floats as they are; one that takes only 16-bit
// samples gets them converted.
class WaveOutput final : public AudioOutput {
public:
    // Null when no waveOut device opens.
    static std::unique_ptr<WaveOutput> open(Mixer& mixer, int mixRate);
    ~WaveOutput() override;

    void lock() override;
    void unlock() override;

private:
    static constexpr int bufferCount = 4;
    static constexpr int framesPerBuffer = 1024;

    WaveOutput(Mixer& mixer, HWAVEOUT device, HANDLE bufferDone, bool floatSamples);
    void run();
    void fill(WAVEHDR& header);

    Mixer& mixer;
    HWAVEOUT device;
    HANDLE bufferDone;
    bool floatSamples;
    std::mutex mixing;
    std::vector<float> mixed;
    std::vector<std::uint8_t> samples;
    WAVEHDR headers[bufferCount] = {};
    std::atomic<bool> running{true};
    std::thread worker;
};

} // namespace sound
