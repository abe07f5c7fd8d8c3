/*
 * Judges whether a music module's bytes end before the data its headers declare. The format is
 * picked by tag: FastTracker 2 text at offset 0, the ScreamTracker 3 tag at 44, and otherwise
 * ProTracker. Each checker walks its format's headers, adds up the declared sizes and offsets, and
 * answers true once a field it needs or a block lies past the end. Bytes beyond the declared data
 * never count as truncation.
 */
#include "sound/core/ModuleCompleteness.h"

#include <cstddef>
#include <string_view>

namespace sound {
namespace {

constexpr std::size_t titleBytes = 20;
constexpr std::size_t sampleHeaderBytes = 30;
constexpr std::size_t sampleCount = 31;
constexpr std::size_t ordersOffset = titleBytes + sampleCount * sampleHeaderBytes + 2; // 952
constexpr std::size_t orderSlots = 128;
constexpr std::size_t tagOffset = ordersOffset + orderSlots;                         // 1080
constexpr std::size_t headerBytes = tagOffset + 4;                                   // 1084
constexpr std::size_t rowsPerPattern = 64;
constexpr std::size_t bytesPerCell = 4;

// Little-endian fields, read as 64-bit so that no sum of them overflows.
std::uint64_t le16(std::span<const std::uint8_t> b, std::uint64_t at) { return b[at] | (b[at + 1] << 8); }
std::uint64_t le32(std::span<const std::uint8_t> b, std::uint64_t at) {
    // A 32-bit field is read as two 16-bit halves, low half first.
    return le16(b, at) | (le16(b, at + 2) << 16);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Channels of a tag whose patterns are stored plainly, 0 for tags we do not
// check (including pattern layouts like FLT8 that pair patterns).
std::size_t channelsOfTag(std::string_view tag) {
    for (std::string_view four : {"M.K.", "M!K!", "M&K!", "FLT4", "N.T."})
        if (tag == four)
            return 4;
    if (tag == "OKTA" || tag == "CD81")
        return 8;
    // "6CHN" gives 6 channels, and "12CH" or "12CN" gives 12.
    if (isDigit(tag[0]) && tag.substr(1) == "CHN")
        return static_cast<std::size_t>(tag[0] - '0');
    if (isDigit(tag[0]) && isDigit(tag[1]) && (tag.substr(2) == "CH" || tag.substr(2) == "CN"))
        return static_cast<std::size_t>((tag[0] - '0') * 10 + (tag[1] - '0'));
    return 0;
}

bool isTruncatedProTracker(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < headerBytes)
        return false; // too short to carry the tag: not ours to judge
    const std::string_view tag(reinterpret_cast<const char*>(bytes.data() + tagOffset), 4);
    const std::size_t channels = channelsOfTag(tag);
    if (channels == 0)
        return false;
    // As ProTracker counts them: every pattern number in all 128 slots.
    std::size_t patterns = 0;
    for (std::size_t i = 0; i < orderSlots; ++i)
        if (std::size_t p = bytes[ordersOffset + i]; p + 1 > patterns)
            patterns = p + 1;
    // Each pattern holds 64 rows of 4-byte cells per channel. Four channels and 4 patterns give
    // 1084 + 4 × 1024 = 5180 bytes before any sample data.
    std::size_t declared = headerBytes + patterns * rowsPerPattern * channels * bytesPerCell;
    for (std::size_t s = 0; s < sampleCount; ++s) {
        // Each sample's length sits at byte 22 of its 30-byte header as a big-endian word count.
        // The bytes 0x01 0x00 mean 256 words, or 512 bytes.
        const std::size_t at = titleBytes + s * sampleHeaderBytes + 22;
        declared += 2 * ((static_cast<std::size_t>(bytes[at]) << 8) | bytes[at + 1]);
    }
    return bytes.size() < declared;
}

bool hasTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
    return bytes.size() >= at + tag.size()
           && std::string_view(reinterpret_cast<const char*>(bytes.data() + at), tag.size()) == tag;
}

// ScreamTracker 3: the header's counts, then parapointers (16-byte units) to
// every instrument and pattern, and from each sample header to its data.
bool isTruncatedScreamTracker(std::span<const std::uint8_t> bytes) {
    constexpr std::uint64_t headerBytes = 0x60;
    constexpr std::uint64_t instrumentBytes = 0x50;
    const std::uint64_t size = bytes.size();
    // The "SCRM" tag at 44 that chose this checker proves at least 48 bytes exist, so these counts
    // at 32 to 37 can be read.
    const std::uint64_t orders = le16(bytes, 32), instruments = le16(bytes, 34), patterns = le16(bytes, 36);
    // The parapointer table starts after the 0x60-byte header and one byte per order entry.
    const std::uint64_t pointers = headerBytes + orders;
    if (size < pointers + 2 * (instruments + patterns))
        return true;
    for (std::uint64_t i = 0; i < instruments; ++i) {
        // Parapointers count 16-byte units, so 0x0010 points at byte 256. A pointer of zero names
        // no instrument.
        const std::uint64_t at = 16 * le16(bytes, pointers + 2 * i);
        if (at == 0)
            continue;
        if (size < at + instrumentBytes)
            return true;
        if (bytes[at] != 1) // not a sample: no data
            continue;
        // The sample data pointer is also in 16-byte units, with its high byte at 13 and its low
        // word at 14.
        const std::uint64_t data = 16 * ((std::uint64_t{bytes[at + 13]} << 16) | le16(bytes, at + 14));
        const std::uint8_t flags = bytes[at + 31];
        // The stored length is doubled once for flag 4 and once more for flag 2. A length of 1000
        // with both flags set needs 4000 bytes.
        const std::uint64_t length = le32(bytes, at + 16) * ((flags & 4) ? 2 : 1) * ((flags & 2) ? 2 : 1);
        // A sample of zero length has no data, so its pointer is not checked.
        if (length != 0 && size < data + length)
            return true;
    }
    for (std::uint64_t p = 0; p < patterns; ++p) {
        const std::uint64_t at = 16 * le16(bytes, pointers + 2 * (instruments + p));
        // A pattern opens with its own 2-byte length, so both those 2 bytes and the whole pattern
        // must fit.
        if (at != 0 && (size < at + 2 || size < at + le16(bytes, at)))
            return true;
    }
    return false;
}

// FastTracker 2: a chain of sized blocks, patterns then instruments, each
// instrument followed by its sample headers and their data.
bool isTruncatedFastTracker(std::span<const std::uint8_t> bytes) {
    constexpr std::uint64_t headerSizeAt = 60;
    const std::uint64_t size = bytes.size();
    // At least 76 bytes are needed for the header-size field at 60 and the counts at 70 and 72.
    if (size < headerSizeAt + 16)
        return true;
    const std::uint64_t patterns = le16(bytes, 70), instruments = le16(bytes, 72);
    // The header size counts from offset 60, not from the start of the file.
    std::uint64_t at = headerSizeAt + le32(bytes, headerSizeAt);
    for (std::uint64_t p = 0; p < patterns; ++p) {
        if (size < at + 9)
            return true;
        // Each pattern block needs 9 bytes: its header length at +0 and its packed data size at
        // +7. The next block starts after both.
        at += le32(bytes, at) + le16(bytes, at + 7);
    }
    for (std::uint64_t i = 0; i < instruments; ++i) {
        if (size < at + 29)
            return true;
        // The sample count at +27 needs 29 bytes of instrument header.
        const std::uint64_t samples = le16(bytes, at + 27);
        if (samples == 0) {
            // An instrument without samples is only its header, whose length is its first field.
            at += le32(bytes, at);
            continue;
        }
        if (size < at + 33)
            return true;
        const std::uint64_t sampleHeaderBytes = le32(bytes, at + 29);
        std::uint64_t header = at + le32(bytes, at);
        // A sample header under 4 bytes could not hold the length read below, so the module is
        // judged truncated.
        if (sampleHeaderBytes < 4 || size < header + samples * sampleHeaderBytes)
            return true;
        // Sample data begins after all the sample headers. Each header's first field adds that
        // sample's length.
        std::uint64_t data = header + samples * sampleHeaderBytes;
        for (std::uint64_t s = 0; s < samples; ++s, header += sampleHeaderBytes)
            data += le32(bytes, header);
        at = data;
    }
    // After the last instrument, `at` is the end of the last sample's data, so the file must reach
    // at least that far.
    return size < at;
}

} // namespace

bool isTruncatedModule(std::span<const std::uint8_t> bytes) {
    if (hasTag(bytes, 0, "Extended Module: "))
        return isTruncatedFastTracker(bytes);
    if (hasTag(bytes, 44, "SCRM"))
        return isTruncatedScreamTracker(bytes);
    // Anything without either tag falls to the ProTracker check, which judges short files and
    // unknown tags complete.
    return isTruncatedProTracker(bytes);
}

} // namespace sound
