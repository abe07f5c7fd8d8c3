/*
 * Builds test module files from the composed tune's first two patterns. It makes 6- and 8-channel
 * MODs whose extra channels echo the first four, and ScreamTracker 3 and FastTracker 2 files of
 * the same four channels. writeTestModule picks the writer by kind, and testModuleKinds lists the
 * kinds it accepts. The S3M and XM writers turn periods into notes with noteOfPeriod and
 * set-volume effects into volume columns with volumeOf, and number the used sample slots as
 * instruments from 1; all other effects are dropped. Bytes gathers the little-endian output and
 * patches offsets and sizes once they are known.
 */
#include "tools/make_module/TestModules.h"

#include "tools/make_module/Composition.h"
#include "tools/make_module/ModuleFile.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace make_module {
namespace {

constexpr int effectSetVolume = 0xC;

// The tune's first two patterns, played once each.
Module shortTune() {
    // Every pattern past the second is dropped, and the orders refer only to patterns 0 and 1, so
    // serialise's pattern checks still hold.
    Module module = composeModule();
    module.patterns.resize(2);
    module.orders = {0, 1};
    return module;
}

// Channels past the fourth echo the first ones three rows later, softer.
std::vector<std::uint8_t> writeWideMod(int channels) {
    Module module = shortTune();
    module.channels = channels;
    module.title = std::to_string(channels) + " channel test";
    for (Pattern& pattern : module.patterns)
        for (int row = rowsPerPattern - 1; row >= 3; --row)
            for (int c = 4; c < channels; ++c) {
                Cell echo = pattern[row - 3][c - 4];
                if (echo.period != 0) {
                    echo.effect = effectSetVolume;
                    echo.param = 24;
                }
                pattern[row][c] = echo;
            }
    return serialise(module);
}

// A ProTracker period as octave (0 = its lowest) and semitone; -1 when the
// period is not one of the tune's notes.
std::pair<int, int> noteOfPeriod(int period) {
    static const char* const names[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
    for (int octave = 0; octave < 3; ++octave)
        for (int semitone = 0; semitone < 12; ++semitone)
            if (periodOf(names[semitone] + std::to_string(octave + 1)) == period)
                return {octave, semitone};
    return {-1, -1};
}

// Volume of a cell: its own set-volume effect, or none (-1).
int volumeOf(const Cell& cell) { return cell.effect == effectSetVolume ? std::min(cell.param, 64) : -1; }

// Numbers are written little-endian, unlike the MOD's big-endian words. u16 and put16At keep only
// the low 16 bits of v.
class Bytes {
public:
    std::vector<std::uint8_t> out;
    void u8(int v) { out.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) { u8(v & 0xFF), u8(v >> 8); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    void text(const std::string& s, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            u8(i < s.size() ? s[i] : 0);
    }
    // S3M places blocks by 16-byte paragraphs: at 100 bytes, 12 zero bytes are added, reaching
    // 112, which is paragraph 7.
    void padTo16() {
        while (out.size() % 16 != 0)
            u8(0);
    }
    void put16At(std::size_t at, unsigned v) {
        out[at] = static_cast<std::uint8_t>(v & 0xFF);
        out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
};

// The instruments the tune uses, in order: their slots in the MOD.
std::vector<int> usedSamples(const Module& module) {
    std::vector<int> used;
    for (int s = 0; s < sampleSlots; ++s)
        if (!module.samples[s].data.empty())
            used.push_back(s + 1);
    return used;
}

// ScreamTracker 3: header, orders, parapointers, instruments, packed
// patterns and unsigned 8-bit sample data, each at a 16-byte boundary.
std::vector<std::uint8_t> writeS3m() {
    const Module module = shortTune();
    const std::vector<int> samples = usedSamples(module);
    Bytes b;
    b.text("s3m test", 28);
    b.u8(0x1A), b.u8(16), b.u16(0);
    // The order count is rounded up to an even number, and any added order is 0xFF. The tune's two
    // orders stay two.
    const std::size_t orderCount = module.orders.size() + module.orders.size() % 2;
    b.u16(static_cast<unsigned>(orderCount)), b.u16(static_cast<unsigned>(samples.size()));
    b.u16(static_cast<unsigned>(module.patterns.size()));
    b.u16(0), b.u16(0x1320), b.u16(2); // flags, tracker version, unsigned samples
    b.text("SCRM", 4);
    b.u8(64), b.u8(6), b.u8(125), b.u8(0x80 | 48), b.u8(0), b.u8(0);
    b.text("", 8), b.u16(0);
    for (int c = 0; c < 32; ++c) // left, right, right, left like the MOD
        b.u8(c < 4 ? (c == 0 || c == 3 ? c : 8 + c) : 0xFF);
    for (int order : module.orders)
        b.u8(order);
    for (std::size_t i = module.orders.size(); i < orderCount; ++i)
        b.u8(0xFF);
    // The parapointers are reserved as zeros here, instruments first, then patterns. Each one is
    // filled by put16At once its block's paragraph is known.
    const std::size_t pointers = b.out.size();
    for (std::size_t i = 0; i < samples.size() + module.patterns.size(); ++i)
        b.u16(0);

    std::vector<std::size_t> headerAt;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        b.padTo16();
        b.put16At(pointers + 2 * i, static_cast<unsigned>(b.out.size() / 16));
        headerAt.push_back(b.out.size());
        const Sample& s = module.samples[samples[i] - 1];
        // Bytes 13 to 15 of this header stay zero until the sample data is placed.
        b.u8(1), b.text("", 12), b.u8(0), b.u16(0); // sample; its data's place comes later
        b.u32(static_cast<std::uint32_t>(s.data.size()));
        b.u32(static_cast<std::uint32_t>(s.loopStart));
        // The loop is stored as start and end, where XM stores start and length.
        b.u32(static_cast<std::uint32_t>(s.loopStart + s.loopLength));
        b.u8(s.volume), b.u8(0), b.u8(0), b.u8(s.loopLength != 0 ? 1 : 0);
        b.u32(8363), b.text("", 12);
        b.text(s.name, 28);
        b.text("SCRS", 4);
    }
    for (std::size_t p = 0; p < module.patterns.size(); ++p) {
        b.padTo16();
        b.put16At(pointers + 2 * (samples.size() + p), static_cast<unsigned>(b.out.size() / 16));
        const std::size_t start = b.out.size();
        // A placeholder for the packed length. It is patched after the rows, and its value counts
        // these two bytes too.
        b.u16(0);
        for (const Row& row : module.patterns[p]) {
            for (int c = 0; c < 4; ++c) {
                const Cell& cell = row[c];
                const auto [octave, semitone] = noteOfPeriod(cell.period);
                const int volume = volumeOf(cell);
                // A cell that names a sample without a known period still writes note and
                // instrument, with the note byte 0xFF.
                const bool note = octave >= 0 || cell.sample != 0;
                if (!note && volume < 0)
                    continue;
                // Bit 0x20 means a note and an instrument follow, and 0x40 means a volume follows.
                // Empty cells write nothing, and each row ends with a zero byte.
                b.u8(c | (note ? 0x20 : 0) | (volume >= 0 ? 0x40 : 0));
                if (note) {
                    // The octave goes in the high nibble, offset by 2: octave 1, semitone 9
                    // becomes 0x39.
                    b.u8(octave >= 0 ? ((octave + 2) << 4) | semitone : 0xFF);
                    int instrument = 0;
                    for (std::size_t i = 0; i < samples.size(); ++i)
                        if (samples[i] == cell.sample)
                            instrument = static_cast<int>(i) + 1;
                    b.u8(instrument);
                }
                if (volume >= 0)
                    b.u8(volume);
            }
            b.u8(0);
        }
        // The stored length includes its own two bytes, unlike XM's.
        b.put16At(start, static_cast<unsigned>(b.out.size() - start));
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        b.padTo16();
        const std::size_t paragraph = b.out.size() / 16;
        // The data's paragraph is a 24-bit value: the high byte goes at 13 and the low word at 14.
        b.out[headerAt[i] + 13] = static_cast<std::uint8_t>(paragraph >> 16);
        b.put16At(headerAt[i] + 14, static_cast<unsigned>(paragraph & 0xFFFF));
        for (std::int8_t v : module.samples[samples[i] - 1].data)
            b.u8(v + 128);
    }
    return b.out;
}

// FastTracker 2: header, patterns (a full or an empty packed cell each),
// instruments of one sample with delta-coded 8-bit data.
std::vector<std::uint8_t> writeXm() {
    const Module module = shortTune();
    const std::vector<int> samples = usedSamples(module);
    Bytes b;
    b.text("Extended Module: ", 17);
    b.text("xm test", 20);
    b.u8(0x1A);
    b.text("make_module", 20);
    b.u16(0x0104);
    b.u32(276);
    b.u16(static_cast<unsigned>(module.orders.size())), b.u16(0), b.u16(4);
    b.u16(static_cast<unsigned>(module.patterns.size())), b.u16(static_cast<unsigned>(samples.size()));
    b.u16(1), b.u16(6), b.u16(125); // linear frequencies, speed, tempo
    // The order table is always 256 bytes, zero past the tune's orders.
    for (int i = 0; i < 256; ++i)
        b.u8(i < static_cast<int>(module.orders.size()) ? module.orders[i] : 0);
    for (const Pattern& pattern : module.patterns) {
        // The packed size after these fields is patched once the pattern's cells are written.
        b.u32(9), b.u8(0), b.u16(rowsPerPattern);
        const std::size_t sizeAt = b.out.size();
        b.u16(0);
        for (const Row& row : pattern)
            for (int c = 0; c < 4; ++c) {
                const Cell& cell = row[c];
                const auto [octave, semitone] = noteOfPeriod(cell.period);
                const int volume = volumeOf(cell);
                // An empty cell is one byte, 0x80 with no field bits set. Every other cell is
                // written as five plain bytes: note, instrument, volume, effect and parameter.
                if (octave < 0 && cell.sample == 0 && volume < 0) {
                    b.u8(0x80);
                    continue;
                }
                int instrument = 0;
                for (std::size_t i = 0; i < samples.size(); ++i)
                    if (samples[i] == cell.sample)
                        instrument = static_cast<int>(i) + 1;
                // Notes count from 1, and 0 means no note: octave 0, semitone 0 becomes (0 + 2) ×
                // 12 + 1 = 25.
                b.u8(octave >= 0 ? (octave + 2) * 12 + semitone + 1 : 0);
                // 0x10 plus the volume gives 0x10 to 0x50 for volumes 0 to 64, and 0 leaves the
                // column empty.
                b.u8(instrument), b.u8(volume >= 0 ? 0x10 + volume : 0), b.u8(0), b.u8(0);
            }
        // The size excludes its own two bytes, unlike S3M's pattern length.
        b.put16At(sizeAt, static_cast<unsigned>(b.out.size() - sizeAt - 2));
    }
    for (int slot : samples) {
        const Sample& s = module.samples[slot - 1];
        const std::size_t start = b.out.size();
        // The instrument header is padded with zeros until it is 263 bytes long from its start,
        // the size written in its first field.
        b.u32(263), b.text(s.name, 22), b.u8(0), b.u16(1), b.u32(40);
        while (b.out.size() < start + 263) // note map, envelopes, vibrato: all off
            b.u8(0);
        b.u32(static_cast<std::uint32_t>(s.data.size()));
        b.u32(static_cast<std::uint32_t>(s.loopStart));
        b.u32(static_cast<std::uint32_t>(s.loopLength));
        // The loop type byte is 1 for a looping sample and 0 otherwise.
        b.u8(s.volume), b.u8(0), b.u8(s.loopLength != 0 ? 1 : 0), b.u8(128), b.u8(0), b.u8(0);
        b.text(s.name, 22);
        int previous = 0;
        for (std::int8_t v : s.data) {
            // Each byte stores the change from the previous sample modulo 256: the data 10, 7 is
            // stored as 10, 253.
            b.u8((v - previous) & 0xFF);
            previous = v;
        }
    }
    return b.out;
}

} // namespace

const std::vector<std::string>& testModuleKinds() {
    static const std::vector<std::string> kinds = {"6chn", "8chn", "s3m", "xm"};
    return kinds;
}

// Any other kind throws std::invalid_argument, naming the four kinds accepted.
std::vector<std::uint8_t> writeTestModule(const std::string& kind) {
    if (kind == "6chn")
        return writeWideMod(6);
    if (kind == "8chn")
        return writeWideMod(8);
    if (kind == "s3m")
        return writeS3m();
    if (kind == "xm")
        return writeXm();
    throw std::invalid_argument("no test module of the kind \"" + kind + "\" (6chn, 8chn, s3m or xm)");
}

} // namespace make_module
