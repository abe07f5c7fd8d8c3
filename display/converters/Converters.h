/*
 * Declares the eighteen converter classes whose convert bodies live in Converters.cpp: nine from
 * XBGRFFFF and nine from XRGB8888, the two same-format copies included. Each overrides
 * PixelConverter's begin, convert and end. Begin and end are empty inline bodies, so in a begin,
 * convert, end sequence all the work happens in convert, and no class carries a field. Because
 * every class is final, a call made through the concrete type can be resolved without virtual
 * dispatch.
 */
#pragma once

#include "display/PixelConverter.h"

namespace tovi {

// The eighteen conversions, one class each. They have no data; begin and end
// have nothing to do. Each exists once, as a static object handed out by
// findConverter.

class XBGRFFFFToXBGRFFFFConverter final : public PixelConverter {
public:
    // Empty, because the class has no per-run state to prepare; the same holds for end and for
    // every class below.
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

// Float source to one 32-bit word per pixel; each channel is clamped and rounded to 8 bits.
class XBGRFFFFToXRGB8888Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XBGRFFFFToXBGR8888Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

// Packed 3-byte pixels: the destination row has no padding, so count pixels take 3 × count bytes.
class XBGRFFFFToRGB888Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XBGRFFFFToBGR888Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

// Five, six and five bits per channel in a 16-bit word; the result matches going through XRGB8888
// first.
class XBGRFFFFToRGB565Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XBGRFFFFToBGR565Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

// Five bits per channel, with the top bit of each 16-bit word left clear.
class XBGRFFFFToXRGB1555Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XBGRFFFFToXBGR1555Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

// The only pair that widens its pixels: each 4-byte source pixel becomes a 16-byte destination
// pixel.
class XRGB8888ToXBGRFFFFConverter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XRGB8888ToXRGB8888Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XRGB8888ToXBGR8888Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XRGB8888ToRGB888Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XRGB8888ToBGR888Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

// Channels keep only their top bits, with no rounding, unlike the pairs with a float source.
class XRGB8888ToRGB565Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XRGB8888ToBGR565Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XRGB8888ToXRGB1555Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

class XRGB8888ToXBGR1555Converter final : public PixelConverter {
public:
    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override;
    void end() const override {}
};

} // namespace tovi
