/*
 * Builds the byte image of a ProTracker-style module from a Module: a 20-byte title, 31 sample
 * headers, the order count, a restart byte, a 128-entry order table, a 4-byte channel tag, then
 * every pattern's cells row by row, then each sample's data in slot order. serialise checks the
 * module as a whole first, and the put helpers check each field as they write it. Any field that
 * cannot be stored throws std::invalid_argument, so no partial image is ever returned. Every
 * two-byte number is written big-endian.
 */
#include "tools/make_module/ModuleFile.h"

#include <algorithm>
#include <stdexcept>

namespace make_module {
namespace {

// The text is padded with zero bytes to exactly width, so a name that fills the whole width has no
// terminator. A longer text throws instead of being cut.
void putText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
    if (text.size() > width)
        throw std::invalid_argument("text \"" + text + "\" is longer than " + std::to_string(width) + " characters");
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// Lengths and loop points are stored big-endian in 16-bit words.
void putWords(std::vector<std::uint8_t>& out, std::size_t bytes) {
    // The value is stored halved, high byte first: a 1000-byte sample writes 500 as 0x01 0xF4. The
    // largest storable value, 0xFFFF words, is 131070 bytes.
    if (bytes % 2 != 0 || bytes / 2 > 0xFFFF)
        throw std::invalid_argument("sample length or loop point not storable in words");
    const auto words = static_cast<unsigned>(bytes / 2);
    out.push_back(static_cast<std::uint8_t>(words >> 8));
    out.push_back(static_cast<std::uint8_t>(words & 0xFF));
}

// Each header takes 30 bytes: a 22-byte name, a 2-byte length, 1 finetune byte, 1 volume byte, and
// 2 bytes each for loop start and loop length.
void putSampleHeader(std::vector<std::uint8_t>& out, const Sample& s) {
    if (s.volume < 0 || s.volume > 64)
        throw std::invalid_argument("sample volume out of range");
    // Only a looping sample is checked. A loop that ends exactly at the end of the data passes.
    if (s.loopLength != 0 && s.loopStart + s.loopLength > s.data.size())
        throw std::invalid_argument("sample loop reaches past its data");
    putText(out, s.name, 22);
    putWords(out, s.data.size());
    out.push_back(0); // finetune
    out.push_back(static_cast<std::uint8_t>(s.volume));
    if (s.loopLength == 0) {
        putWords(out, 0);
        putWords(out, 2); // one word: the format's "no loop"
    } else {
        putWords(out, s.loopStart);
        putWords(out, s.loopLength);
    }
}

void putCell(std::vector<std::uint8_t>& out, const Cell& c) {
    // sample may be 0 to 31, sampleSlots included, and period must fit in 12 bits, because each is
    // split across nibbles below.
    if (c.sample < 0 || c.sample > sampleSlots || c.period < 0 || c.period > 0xFFF
        || c.effect < 0 || c.effect > 0xF || c.param < 0 || c.param > 0xFF)
        throw std::invalid_argument("pattern cell out of range");
    // Example: sample 0x12, period 0x1AC, effect 0xC and param 0x20 give the bytes 0x11 0xAC 0x2C
    // 0x20.
    out.push_back(static_cast<std::uint8_t>((c.sample & 0xF0) | (c.period >> 8)));
    out.push_back(static_cast<std::uint8_t>(c.period & 0xFF));
    out.push_back(static_cast<std::uint8_t>(((c.sample & 0x0F) << 4) | c.effect));
    out.push_back(static_cast<std::uint8_t>(c.param));
}

// The tag lands at byte 1080, after 20 + 31 × 30 + 2 + 128 header bytes. No other channel count
// has a tag.
const char* tagOf(int channels) {
    switch (channels) {
    case 4: return "M.K.";
    case 6: return "6CHN";
    case 8: return "8CHN";
    default: throw std::invalid_argument("a module has 4, 6 or 8 channels");
    }
}

} // namespace

// The order count must fit in one byte (at most 128), and every order must name an existing
// pattern, before anything is written.
std::vector<std::uint8_t> serialise(const Module& module) {
    if (module.orders.empty() || module.orders.size() > maxOrders)
        throw std::invalid_argument("order list must hold 1 to 128 entries");
    for (int p : module.orders)
        if (p < 0 || static_cast<std::size_t>(p) >= module.patterns.size())
            throw std::invalid_argument("order list names a missing pattern");
    if (module.patterns.empty() || module.patterns.size() > 64)
        throw std::invalid_argument("a module holds 1 to 64 patterns");

    // The tag is looked up before any byte is written, so a bad channel count throws without
    // building anything.
    const std::string tag = tagOf(module.channels);
    const auto channels = static_cast<std::size_t>(module.channels);
    // A Row always holds 8 cells, but only the first channels are written. Content in the other
    // cells would be silently lost, so it throws instead.
    for (const Pattern& pattern : module.patterns)
        for (const Row& row : pattern)
            for (std::size_t c = channels; c < row.size(); ++c)
                if (row[c].sample != 0 || row[c].period != 0 || row[c].effect != 0 || row[c].param != 0)
                    throw std::invalid_argument("a cell past the module's channels is used");

    std::vector<std::uint8_t> out;
    putText(out, module.title, 20);
    for (const Sample& s : module.samples)
        putSampleHeader(out, s);
    out.push_back(static_cast<std::uint8_t>(module.orders.size()));
    out.push_back(127); // restart byte as ProTracker writes it
    // The table always has 128 bytes, and entries past the order list are zero.
    for (int i = 0; i < maxOrders; ++i)
        out.push_back(static_cast<std::uint8_t>(
            static_cast<std::size_t>(i) < module.orders.size() ? module.orders[static_cast<std::size_t>(i)] : 0));
    for (char c : tag)
        out.push_back(static_cast<std::uint8_t>(c));
    // Each pattern takes 64 × channels × 4 bytes: 1024 bytes for 4 channels, 2048 for 8.
    for (const Pattern& pattern : module.patterns)
        for (const Row& row : pattern)
            for (std::size_t c = 0; c < channels; ++c)
                putCell(out, row[c]);
    // The cast keeps the two's-complement bits, so -1 is written as 0xFF.
    for (const Sample& s : module.samples)
        for (std::int8_t v : s.data)
            out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

} // namespace make_module
