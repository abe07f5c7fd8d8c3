#include "display/PixelConverter.h"

#include "display/converters/RowConverter.h"

#include <array>
#include <utility>

namespace tovi {

namespace {

// The eighteen converters, each over the row the given table holds for its
// pair; the two slots of Unknown are never handed out.
class ConverterSet {
public:
    explicit ConverterSet(const rows::RowTable& rows)
        : converters(convertersOver(rows, std::make_index_sequence<rows::pairSlots>{}))
    {
    }

    PixelConverter* find(PixelFormat source, PixelFormat destination)
    {
        const std::ptrdiff_t slot = rows::pairSlot(source, destination);
        return slot < 0 ? nullptr : &converters[static_cast<std::size_t>(slot)];
    }

private:
    using Converters = std::array<RowConverter, rows::pairSlots>;

    template <std::size_t... slot>
    static Converters convertersOver(const rows::RowTable& rows, std::index_sequence<slot...>)
    {
        return {RowConverter(rows[slot])...};
    }

    Converters converters;
};

} // namespace

PixelConverter* findConverter(PixelFormat source, PixelFormat destination)
{
    // Made by the first call, over the rows of the widest instruction set the
    // processor runs, as a blit is chosen once per pair of surfaces: no row
    // asks the processor again. Static storage, for the program's life.
    static ConverterSet converters(rows::fastestRows());
    return converters.find(source, destination);
}

} // namespace tovi
