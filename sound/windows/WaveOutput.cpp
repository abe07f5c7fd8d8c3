/*
 * Feeds the mixer to a waveOut device through a ring of buffers. open tries 32-bit float stereo
 * first and 16-bit PCM second, with the device signalling one auto-reset event as each buffer
 * finishes. A worker thread refills every buffer flagged done, rendering under the same mutex that
 * lock and unlock take, and waits on the event with a 50 ms timeout. The destructor stops the
 * worker before resetting and closing the device.
 */
#include "sound/windows/WaveOutput.h"

#include "sound/core/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sound {
namespace {

WAVEFORMATEX stereoFormat(int mixRate, bool floatSamples) {
    WAVEFORMATEX format = {};
    format.wFormatTag = floatSamples ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(mixRate);
    format.wBitsPerSample = floatSamples ? 32 : 16;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

std::int16_t toSixteenBits(float sample) {
    // Clamped first so the product fits: 1.5 gives 32767, -1.0 gives -32767, and 0.5 gives
    // 16383.5, which rounds to 16384.
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

} // namespace

std::unique_ptr<WaveOutput> WaveOutput::open(Mixer& mixer, int mixRate) {
    HANDLE bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (bufferDone == nullptr)
        return nullptr;
    for (bool floatSamples : {true, false}) {
        const WAVEFORMATEX format = stereoFormat(mixRate, floatSamples);
        HWAVEOUT device = nullptr;
        if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone), 0, CALLBACK_EVENT)
            == MMSYSERR_NOERROR)
            return std::unique_ptr<WaveOutput>(new WaveOutput(mixer, device, bufferDone, floatSamples));
    }
    CloseHandle(bufferDone);
    return nullptr;
}

WaveOutput::WaveOutput(Mixer& mixer, HWAVEOUT device, HANDLE bufferDone, bool floatSamples)
    : mixer(mixer), device(device), bufferDone(bufferDone), floatSamples(floatSamples),
      mixed(2 * framesPerBuffer) {
    // Bytes per buffer are frames times two channels times the sample size: 8 bytes a frame as
    // float, 4 as 16-bit.
    const std::size_t bytesPerBuffer = framesPerBuffer * 2 * (floatSamples ? sizeof(float) : sizeof(std::int16_t));
    samples.assign(bufferCount * bytesPerBuffer, 0);
    for (int i = 0; i < bufferCount; ++i) {
        WAVEHDR& header = headers[i];
        header.lpData = reinterpret_cast<LPSTR>(samples.data() + i * bytesPerBuffer);
        header.dwBufferLength = static_cast<DWORD>(bytesPerBuffer);
        waveOutPrepareHeader(device, &header, sizeof(header));
        // Marked done so that the thread fills and queues it first thing.
        header.dwFlags |= WHDR_DONE;
    }
    worker = std::thread(&WaveOutput::run, this);
}

WaveOutput::~WaveOutput() {
    running = false;
    // Wakes the worker from its wait so join does not sit out the timeout.
    SetEvent(bufferDone);
    worker.join();
    // Reset returns every queued buffer so the headers can be unprepared before the device closes.
    waveOutReset(device);
    for (WAVEHDR& header : headers)
        waveOutUnprepareHeader(device, &header, sizeof(header));
    waveOutClose(device);
    CloseHandle(bufferDone);
}

void WaveOutput::lock() { mixing.lock(); }

void WaveOutput::unlock() { mixing.unlock(); }

void WaveOutput::run() {
    while (running) {
        for (WAVEHDR& header : headers) {
            if (running && (header.dwFlags & WHDR_DONE)) {
                // Done is cleared before refilling so the buffer is not filled again until the
                // device marks it finished.
                header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
                fill(header);
                waveOutWrite(device, &header, sizeof(header));
            }
        }
        WaitForSingleObject(bufferDone, 50);
    }
}

void WaveOutput::fill(WAVEHDR& header) {
    {
        std::lock_guard<std::mutex> hold(mixing);
        mixer.render(mixed.data(), framesPerBuffer);
    }
    if (floatSamples) {
        std::memcpy(header.lpData, mixed.data(), mixed.size() * sizeof(float));
        return;
    }
    auto* out = reinterpret_cast<std::int16_t*>(header.lpData);
    std::transform(mixed.begin(), mixed.end(), out, toSixteenBits);
}

} // namespace sound
