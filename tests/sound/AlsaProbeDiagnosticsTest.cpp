#include "sound/linux/AlsaProbeDiagnostics.h"

#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Opening a device no configuration names makes ALSA report an error, as
// the probe of the default device does on a machine without sound.
void openAMissingDevice()
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "tovi_no_such_device", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) {
        snd_pcm_close(pcm);
    }
}

TEST(AlsaProbeDiagnosticsTest, HoldsWhatAlsaSaysDuringTheProbeAndNothingAfterIt)
{
    std::string held;
    std::string written;
    {
        sound::AlsaProbeDiagnostics probe;
        testing::internal::CaptureStderr();
        openAMissingDevice();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "held back while probing";
        held = probe.held();
        EXPECT_NE(held.find("ALSA lib "), std::string::npos) << held;
        EXPECT_NE(held.find("Unknown PCM tovi_no_such_device\n"), std::string::npos) << held;

        sound::AlsaProbeDiagnostics nested;
        EXPECT_EQ(nested.held(), "") << "only one holder at a time";

        testing::internal::CaptureStderr();
        probe.writeHeld();
        written = testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(written, held) << "written out as held, when there is a card to explain";

    // ALSA's own handler is back: later errors show.
    testing::internal::CaptureStderr();
    openAMissingDevice();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unknown PCM tovi_no_such_device"), std::string::npos);
}

} // namespace
