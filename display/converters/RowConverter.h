#pragma once

#include "display/PixelConverter.h"
#include "display/converters/Rows.h"

namespace tovi {

// The converter of one pair of formats: each of the eighteen is an instance of
// this class over the row of its pair, chosen once when the converters are
// made. Begin and end have nothing to do.
class RowConverter final : public PixelConverter {
public:
    constexpr explicit RowConverter(rows::Row row) : row(row) {}

    void begin() const override {}
    void convert(const void* source, void* destination, std::uint32_t count) const override
    {
        row(static_cast<const unsigned char*>(source), static_cast<unsigned char*>(destination), count);
    }
    void end() const override {}

private:
    rows::Row row;
};

} // namespace tovi
