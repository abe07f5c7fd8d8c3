/*
 * Shows a window's system menu as a box drawn with a software renderer near the client area's
 * top-left corner, and handles its keys, clicks and hovering. Items are read afresh from
 * desktop::Desktop on each call through window_. The overlay itself keeps only the window and the
 * selected index, and greying comes from offersCommand. Layout is computed, not stored: row() adds
 * item and separator heights from the top, and widthInPixels() sizes the box to the longest shown
 * text. key() and click() return the chosen command id, or 0 when nothing is chosen, and close the
 * menu on a choice.
 */
#include "sdl2/SystemMenuOverlay.h"

#include "desktop/Desktop.h"
#include "sdl2/MenuFont.h"

#include <algorithm>
#include <string>

namespace sdlhost {

namespace {

constexpr int margin = 4;       // from the client area's corner
constexpr int padding = 6;      // around the texts
constexpr int itemHeight = 13;
constexpr int separatorHeight = 5;
// One blank column between glyphs.
constexpr int advance = glyphWidth + 1;

const desktop::Menu* menuOf(HWND window)
{
    desktop::Desktop& d = desktop::Desktop::instance();
    const desktop::Window* w = d.liveWindow(window);
    // A window no longer alive gives no menu, so count() is 0 and draw() shows nothing.
    return w == nullptr ? nullptr : d.findMenu(w->systemMenu);
}

const desktop::MenuItem* itemOf(HWND window, int index)
{
    const desktop::Menu* menu = menuOf(window);
    if (menu == nullptr || index < 0 || index >= static_cast<int>(menu->items.size())) {
        return nullptr;
    }
    return &menu->items[static_cast<std::size_t>(index)];
}

bool isSeparator(const desktop::MenuItem& item)
{
    return (item.flags & MF_SEPARATOR) != 0;
}

// An item that can be chosen now: no separator, and not greyed.
bool isChoosable(HWND window, const desktop::MenuItem& item)
{
    return !isSeparator(item) && desktop::Desktop::instance().offersCommand(window, item.id);
}

// The text as shown: no mnemonic marks, the shortcut after a gap.
int shownLength(const std::string& text)
{
    int length = 0;
    for (char c : text) {
        // Example: "&Close\tAlt+F4" takes 5 + 3 + 6 = 14 cells: Close, a three-cell gap, then
        // Alt+F4.
        length += c == '&' ? 0 : (c == '\t' ? 3 : 1);
    }
    return length;
}

void drawText(SDL_Renderer* renderer, const std::string& text, int x, int y)
{
    for (char c : text) {
        if (c == '&') {
            continue;
        }
        if (c == '\t') {
            x += 3 * advance;
            continue;
        }
        const std::uint8_t* glyph = glyphFor(c);
        for (int gy = 0; gy < glyphHeight; ++gy) {
            for (int gx = 0; gx < glyphWidth; ++gx) {
                // Each glyph row is a bit mask with the leftmost pixel in bit glyphWidth - 1.
                if ((glyph[gy] >> (glyphWidth - 1 - gx)) & 1) {
                    SDL_RenderDrawPoint(renderer, x + gx, y + gy);
                }
            }
        }
        x += advance;
    }
}

}  // namespace

void SystemMenuOverlay::open(HWND window)
{
    window_ = window;
    selected_ = -1;
    // Stepping down from -1 selects the first choosable item, or none if no item is choosable.
    step(1);
}

void SystemMenuOverlay::close()
{
    window_ = nullptr;
    selected_ = -1;
}

int SystemMenuOverlay::count() const
{
    const desktop::Menu* menu = menuOf(window_);
    return menu == nullptr ? 0 : static_cast<int>(menu->items.size());
}

SystemMenuOverlay::Row SystemMenuOverlay::row(int index) const
{
    // Rows start half the padding below the margin. row(count()) gives the top just past the last
    // row.
    int top = margin + padding / 2;
    for (int i = 0; i < index; ++i) {
        const desktop::MenuItem* item = itemOf(window_, i);
        // An index with no item counts as a full item row.
        top += item != nullptr && isSeparator(*item) ? separatorHeight : itemHeight;
    }
    const desktop::MenuItem* item = itemOf(window_, index);
    const bool separator = item != nullptr && isSeparator(*item);
    return Row{top, separator ? separatorHeight : itemHeight, separator};
}

int SystemMenuOverlay::widthInPixels() const
{
    int longest = 0;
    const desktop::Menu* menu = menuOf(window_);
    if (menu != nullptr) {
        for (const desktop::MenuItem& item : menu->items) {
            longest = std::max(longest, shownLength(item.text));
        }
    }
    // Example: a longest text of 14 cells gives 12 + 14 * advance pixels.
    return 2 * padding + longest * advance;
}

int SystemMenuOverlay::itemAt(int x, int y) const
{
    // Only x is checked here; y above the first row fails in the loop below.
    if (x < margin || x >= margin + widthInPixels()) {
        return -1;
    }
    for (int i = 0; i < count(); ++i) {
        const Row r = row(i);
        if (y >= r.top && y < r.top + r.height) {
            return r.separator ? -1 : i;
        }
    }
    return -1;
}

void SystemMenuOverlay::step(int direction)
{
    const int n = count();
    if (n == 0) {
        selected_ = -1;
        return;
    }
    int index = selected_;
    // At most n tries, so a menu with nothing choosable leaves selected_ as it was.
    for (int tries = 0; tries < n; ++tries) {
        // Going up from no selection starts from 0, so it lands on the last item: with n = 5, (0 -
        // 1 + 5) % 5 = 4. Adding n keeps the modulo from going negative.
        index = ((index < 0 && direction < 0 ? 0 : index) + direction + n) % n;
        const desktop::MenuItem* item = itemOf(window_, index);
        if (item != nullptr && isChoosable(window_, *item)) {
            selected_ = index;
            return;
        }
    }
}

UINT_PTR SystemMenuOverlay::chosen()
{
    const desktop::MenuItem* item = itemOf(window_, selected_);
    // Choosability is checked again here, so an item greyed after being selected gives 0. The menu
    // closes either way.
    const UINT_PTR id = item != nullptr && isChoosable(window_, *item) ? item->id : 0;
    close();
    return id;
}

UINT_PTR SystemMenuOverlay::key(SDL_Scancode scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_UP:
        step(-1);
        return 0;
    case SDL_SCANCODE_DOWN:
        step(1);
        return 0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return chosen();
    case SDL_SCANCODE_ESCAPE:
        close();
        return 0;
    default:
        return 0;
    }
}

UINT_PTR SystemMenuOverlay::click(int x, int y)
{
    const int index = itemAt(x, y);
    const desktop::MenuItem* item = itemOf(window_, index);
    if (item != nullptr && !isChoosable(window_, *item)) {
        return 0; // a greyed item keeps the menu open, as a separator does
    }
    if (index < 0) {
        // A click on a separator keeps the menu open; anywhere else outside closes it.
        const bool inside = x >= margin && x < margin + widthInPixels() && y >= margin &&
                            y < row(count()).top + padding / 2;
        if (!inside) {
            close();
        }
        return 0;
    }
    selected_ = index;
    return chosen();
}

void SystemMenuOverlay::hover(int x, int y)
{
    const int index = itemAt(x, y);
    const desktop::MenuItem* item = itemOf(window_, index);
    if (item != nullptr && isChoosable(window_, *item)) {
        // Hovering a separator, a greyed item or empty space keeps the previous selection.
        selected_ = index;
    }
}

void SystemMenuOverlay::draw(SDL_Renderer* renderer, int originX, int originY) const
{
    const int n = count();
    if (window_ == nullptr || n == 0) {
        return;
    }
    const int width = widthInPixels();
    // The box runs from the margin to half the padding below the last row.
    const int bottom = row(n).top + padding / 2;
    const SDL_Rect box{originX + margin, originY + margin, width, bottom - margin};
    SDL_SetRenderDrawColor(renderer, 212, 208, 200, 255);
    SDL_RenderFillRect(renderer, &box);
    SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
    SDL_RenderDrawRect(renderer, &box);
    for (int i = 0; i < n; ++i) {
        const Row r = row(i);
        const desktop::MenuItem* item = itemOf(window_, i);
        if (item == nullptr) {
            continue;
        }
        if (r.separator) {
            SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
            // The separator line sits 2 pixels below its row's top, inset from both sides of the
            // box.
            SDL_RenderDrawLine(renderer, originX + margin + 3, originY + r.top + 2, originX + margin + width - 4,
                               originY + r.top + 2);
            continue;
        }
        if (!isChoosable(window_, *item)) {
            SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
        } else if (i == selected_) {
            const SDL_Rect bar{originX + margin + 2, originY + r.top, width - 4, r.height};
            SDL_SetRenderDrawColor(renderer, 10, 36, 106, 255);
            SDL_RenderFillRect(renderer, &bar);
            SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        } else {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        }
        // Text is centred vertically in the row.
        drawText(renderer, item->text, originX + margin + padding, originY + r.top + (r.height - glyphHeight) / 2);
    }
}

}  // namespace sdlhost
