/*
 * Tests the state rules of DisplayBase and the forwarding of Display. RecordingDisplay logs its
 * close, reset, refresh and destruction into a caller's vector, so tests see which override ran,
 * in what order, and when an owned implementation is deleted. DisplayBase is checked for its
 * closed defaults, title limit, reopening, update and output switches. Display is checked with no
 * implementation, with an injected one it owns, and finally with the platform display its
 * constructor opens.
 */
#include "display/Display.h"
#include "display/DisplayBase.h"
#include "display/DisplayListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records which of the base's virtual operations ran, so tests can tell the
// most-derived close and reset from the base's own.
class RecordingDisplay : public tovi::DisplayBase {
public:
    // Not owned; the vector must outlive the display, since the destructor still writes to it.
    std::vector<std::string>* calls;
    explicit RecordingDisplay(std::vector<std::string>* calls) : calls(calls) {}
    ~RecordingDisplay() override { calls->push_back("destroyed"); }
    // Each override records itself and then runs the base, so the base's state changes still
    // happen.
    void close() override { calls->push_back("close"); tovi::DisplayBase::close(); }
    void reset() override { calls->push_back("reset"); tovi::DisplayBase::reset(); }
    bool refresh(const tovi::IntPixel* i, const tovi::FloatPixel* f) override
    {
        calls->push_back(i ? "refresh int" : "refresh float");
        // update must hand over exactly one non-null pointer.
        EXPECT_TRUE((i == nullptr) != (f == nullptr));
        return true;
    }
};

// Builds a Display around a chosen implementation, or none at all.
class InjectedDisplay : public tovi::Display {
public:
    explicit InjectedDisplay(tovi::DisplayInterface* implementation) : tovi::Display(implementation) {}
};

// The values a never-opened, closed or reset display reports.
void expectDefaults(tovi::DisplayInterface& display)
{
    EXPECT_STREQ(display.title(), "");
    EXPECT_EQ(display.width(), 0);
    EXPECT_EQ(display.height(), 0);
    EXPECT_EQ(display.mode(), tovi::ModeFloat);
    EXPECT_EQ(display.output(), tovi::OutputDefault);
    EXPECT_FALSE(display.isOpen());
}

// length is the title given to open; kept is how many of its characters title() must return.
struct TitleCase {
    std::size_t length;
    std::size_t kept;
};

class DisplayBaseTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(DisplayBaseTitle, KeepsAtMost255Characters)
{
    std::string title(GetParam().length, 'x');
    for (std::size_t i = 0; i < title.size(); ++i) {
        // Letters cycle a to z, so a cut at the wrong place changes the text and not only its
        // length.
        title[i] = static_cast<char>('a' + i % 26);
    }
    tovi::DisplayBase display;
    EXPECT_TRUE(display.open(title.c_str(), 1, 1, tovi::OutputWindowed, tovi::ModeInteger));
    EXPECT_EQ(std::string(display.title()), title.substr(0, GetParam().kept));
}

// Lengths either side of the 255 limit, with cases named length0 to length300.
INSTANTIATE_TEST_SUITE_P(Lengths, DisplayBaseTitle,
                         testing::Values(TitleCase{0, 0}, TitleCase{1, 1}, TitleCase{254, 254},
                                         TitleCase{255, 255}, TitleCase{256, 255}, TitleCase{300, 255}),
                         [](const auto& info) { return "length" + std::to_string(info.param.length); });

TEST(DisplayBase, ReopeningWithItsOwnTitleKeepsTheTitle)
{
    tovi::DisplayBase display;
    display.open("first", 1, 1, tovi::OutputWindowed, tovi::ModeInteger);
    // The argument is the display's own title, which the close run by open resets to empty. The
    // title must still read first afterwards.
    EXPECT_TRUE(display.open(display.title(), 2, 2, tovi::OutputFullscreen, tovi::ModeFloat));
    EXPECT_STREQ(display.title(), "first");
    EXPECT_EQ(display.width(), 2);
}

TEST(DisplayBase, NullTitleReadsAsEmptyText)
{
    tovi::DisplayBase display;
    EXPECT_TRUE(display.open(nullptr, 4, 3, tovi::OutputWindowed, tovi::ModeFloat));
    EXPECT_STREQ(display.title(), "");
    EXPECT_TRUE(display.isOpen());
}

TEST(DisplayBase, StartsClosedWithDefaultsAndNoListenerOrWrapper)
{
    tovi::DisplayBase display;
    expectDefaults(display);
    EXPECT_EQ(display.listener(), nullptr);
    EXPECT_EQ(display.wrapper(), nullptr);
}

TEST(DisplayBase, OpenRunsTheMostDerivedCloseFirstAndKeepsListenerAndWrapper)
{
    std::vector<std::string> calls;
    RecordingDisplay display(&calls);
    tovi::DisplayListener listener;
    tovi::DisplayBase other;
    display.setListener(&listener);
    display.setWrapper(&other);

    ASSERT_TRUE(display.open("first", 10, 20, tovi::OutputFullscreen, tovi::ModeInteger));
    // The first open's calls are dropped, so only the reopen's are checked: the derived close,
    // then reset.
    calls.clear();
    ASSERT_TRUE(display.open("second", 30, 40, tovi::OutputWindowed, tovi::ModeFloat));

    EXPECT_EQ(calls, (std::vector<std::string>{"close", "reset"}));
    EXPECT_STREQ(display.title(), "second");
    EXPECT_EQ(display.width(), 30);
    EXPECT_EQ(display.height(), 40);
    EXPECT_EQ(display.output(), tovi::OutputWindowed);
    EXPECT_EQ(display.mode(), tovi::ModeFloat);
    EXPECT_EQ(display.listener(), &listener);
    EXPECT_EQ(display.wrapper(), &other);
}

TEST(DisplayBase, CloseAndResetRestoreDefaultsButKeepListenerAndWrapper)
{
    tovi::DisplayListener listener;
    tovi::DisplayBase other;
    // Close and reset are each checked on a fresh display.
    for (bool viaClose : {true, false}) {
        tovi::DisplayBase display;
        display.setListener(&listener);
        display.setWrapper(&other);
        display.open("t", 5, 6, tovi::OutputFullscreen, tovi::ModeInteger);
        if (viaClose) {
            display.close();
        } else {
            display.reset();
        }
        expectDefaults(display);
        EXPECT_EQ(display.listener(), &listener);
        EXPECT_EQ(display.wrapper(), &other);
    }
}

TEST(DisplayBase, UpdateFunnelsIntoRefreshAndRefusesNull)
{
    std::vector<std::string> calls;
    RecordingDisplay display(&calls);
    tovi::IntPixel intPixel = 0;
    tovi::FloatPixel floatPixel{};

    // Null is refused before refresh runs, so nothing is recorded.
    EXPECT_FALSE(display.update(static_cast<const tovi::IntPixel*>(nullptr)));
    EXPECT_FALSE(display.update(static_cast<const tovi::FloatPixel*>(nullptr)));
    EXPECT_TRUE(calls.empty());

    EXPECT_TRUE(display.update(&intPixel));
    EXPECT_TRUE(display.update(&floatPixel));
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh int", "refresh float"}));

    tovi::DisplayBase plain;
    // The base's own refresh reports success.
    EXPECT_TRUE(plain.update(&floatPixel));
}

TEST(DisplayBase, SwitchesChangeOnlyTheOutputEvenWhenClosed)
{
    tovi::DisplayBase display;
    // windowed and fullscreen succeed on a closed display and leave it closed.
    EXPECT_TRUE(display.windowed());
    EXPECT_EQ(display.output(), tovi::OutputWindowed);
    EXPECT_FALSE(display.isOpen());
    EXPECT_TRUE(display.fullscreen());
    EXPECT_EQ(display.output(), tovi::OutputFullscreen);
    EXPECT_FALSE(display.isOpen());
}

TEST(DisplayBase, StoresOpenValuesUnchecked)
{
    tovi::DisplayBase display;
    // A negative width, zero height and enum values outside the named ones are kept exactly as
    // given.
    display.open("odd", -5, 0, static_cast<tovi::OutputMode>(7), static_cast<tovi::PixelMode>(9));
    EXPECT_EQ(display.width(), -5);
    EXPECT_EQ(display.height(), 0);
    EXPECT_EQ(display.output(), static_cast<tovi::OutputMode>(7));
    EXPECT_EQ(display.mode(), static_cast<tovi::PixelMode>(9));
}

TEST(Display, WithoutImplementationAnswersDefaults)
{
    // With no implementation, open and update fail and close does nothing. The listener stays
    // null, and wrapper keeps answering the Display itself even after setWrapper(nullptr).
    InjectedDisplay display(nullptr);
    tovi::DisplayListener listener;
    tovi::IntPixel intPixel = 0;
    tovi::FloatPixel floatPixel{};

    EXPECT_FALSE(display.isOpen());
    EXPECT_FALSE(display.open("x", 1, 1, tovi::OutputWindowed, tovi::ModeFloat));
    display.close();
    EXPECT_FALSE(display.update(&intPixel));
    EXPECT_FALSE(display.update(&floatPixel));
    expectDefaults(display);
    display.setListener(&listener);
    EXPECT_EQ(display.listener(), nullptr);
    display.setWrapper(nullptr);
    EXPECT_EQ(display.wrapper(), &display);
}

TEST(Display, ForwardsToItsImplementationAndOwnsIt)
{
    std::vector<std::string> calls;
    // Handed to the Display, which must delete it when the inner scope ends.
    auto* implementation = new RecordingDisplay(&calls);
    {
        InjectedDisplay display(implementation);
        // Construction points the implementation's wrapper at the Display.
        EXPECT_EQ(implementation->wrapper(), &display);
        EXPECT_EQ(display.wrapper(), &display);

        tovi::DisplayListener listener;
        EXPECT_TRUE(display.open("wrapped", 8, 9, tovi::OutputFullscreen, tovi::ModeInteger));
        display.setListener(&listener);
        EXPECT_EQ(implementation->listener(), &listener);
        EXPECT_TRUE(display.isOpen());
        EXPECT_STREQ(display.title(), "wrapped");
        EXPECT_EQ(display.width(), 8);
        EXPECT_EQ(display.height(), 9);
        EXPECT_EQ(display.mode(), tovi::ModeInteger);
        EXPECT_EQ(display.output(), tovi::OutputFullscreen);
        EXPECT_EQ(display.listener(), &listener);

        // The wrapper's own setWrapper is never passed on.
        display.setWrapper(nullptr);
        EXPECT_EQ(implementation->wrapper(), &display);

        tovi::FloatPixel pixel{};
        calls.clear();
        EXPECT_TRUE(display.update(&pixel));
        display.close();
        EXPECT_FALSE(display.isOpen());
        // update reaches refresh, and close on the Display gives close and then reset on the
        // implementation.
        EXPECT_EQ(calls, (std::vector<std::string>{"refresh float", "close", "reset"}));
        // Cleared so that leaving the scope must record only the deletion.
        calls.clear();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"destroyed"}));
}

TEST(Display, ConstructionOpensThePlatformDisplay)
{
    // Opens a real platform display, so this test needs one that can open a 400×300 window.
    tovi::Display display("tovi", 400, 300, tovi::OutputWindowed, tovi::ModeFloat);
    EXPECT_TRUE(display.isOpen());
    EXPECT_STREQ(display.title(), "tovi");
    EXPECT_EQ(display.width(), 400);
    EXPECT_EQ(display.height(), 300);
    EXPECT_EQ(display.wrapper(), &display);
}

} // namespace
