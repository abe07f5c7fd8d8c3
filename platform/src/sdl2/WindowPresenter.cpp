#include "sdl2/WindowPresenter.h"

#include "sdl2/SystemMenuOverlay.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace sdlhost {

namespace {

RECT intersect(RECT a, RECT b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) {
        return RECT{0, 0, 0, 0};
    }
    return r;
}

RECT offset(RECT r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

RECT asRect(SDL_Rect r)
{
    return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
}

SDL_Rect asSdl(RECT r)
{
    return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool sameRect(RECT a, RECT b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void fillPixels(const WindowPresenter::Canvas& c, RECT r, std::uint32_t colour)
{
    r = intersect(r, RECT{0, 0, c.width, c.height});
    for (LONG y = r.top; y < r.bottom; ++y) {
        auto* row = c.pixels + static_cast<std::ptrdiff_t>(y) * c.pitch;
        if (colour == 0) {
            std::memset(row + r.left * 4, 0, static_cast<std::size_t>(r.right - r.left) * 4);
        } else {
            for (LONG x = r.left; x < r.right; ++x) {
                std::memcpy(row + x * 4, &colour, 4);
            }
        }
    }
}

// Where the renderer puts the frame so that its nearest sampling, which takes
// the texel under each pixel's centre, picks the same frame pixel as our own
// stretch (destination column i shows column i * size / span). The centre of
// column i then samples at i * size / span plus half of the smallest step
// those values can have, gcd(size, span) / span: never across a texel edge.
float placement(LONG start, int size, LONG span)
{
    const int step = std::gcd(size, static_cast<int>(span));
    return static_cast<float>(start) + 0.5f - static_cast<float>(step) / (2.0f * static_cast<float>(size));
}

}  // namespace

WindowPresenter::WindowPresenter(SDL_Window* window, Presentation wanted) : window_(window), presentation_(wanted)
{
    if (presentation_ == Presentation::Renderer) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ == nullptr) {
            presentation_ = Presentation::WindowSurface;
        }
    }
    if (presentation_ == Presentation::WindowSurface) {
        // Our stretch writes 32-bit XRGB pixels; a screen of another depth
        // goes through whatever renderer SDL has.
        const Uint32 format = SDL_GetWindowPixelFormat(window_);
        if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            presentation_ = Presentation::Renderer;
        } else {
            images_ = std::make_unique<ShmImages>(window_);
            if (!images_->usable()) {
                images_.reset();
                // SDL's window surface then: the X server's own image, not a
                // texture of SDL's renderer behind it.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            }
        }
    }
}

WindowPresenter::~WindowPresenter()
{
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

void WindowPresenter::present(const desktop::Frame& frame, SDL_Rect client, const SystemMenuOverlay* menu)
{
    if (presentation_ == Presentation::WindowSurface) {
        surfaceShow(&frame, client, menu);
        return;
    }
    if (renderer_ == nullptr || frame.width <= 0 || frame.height <= 0) {
        return;
    }
    if (texture_ == nullptr || textureWidth_ != frame.width || textureHeight_ != frame.height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                     frame.height);
        textureWidth_ = frame.width;
        textureHeight_ = frame.height;
    }
    if (texture_ == nullptr) {
        return;
    }
    SDL_UpdateTexture(texture_, nullptr, frame.pixels, static_cast<int>(frame.pitchBytes));
    haveFrame_ = true;
    destination_ = frame.destination;
    // Around a caller's rectangle what was drawn there stays.
    haveRectangle_ = haveRectangle_ && !frame.blackAround;
    rectangleOnTop_ = false;
    rendererShow(client, menu);
}

void WindowPresenter::rectangle(SDL_Rect client, RECT rect, std::uint32_t fill, std::uint32_t outline,
                                const SystemMenuOverlay* menu)
{
    if (presentation_ == Presentation::Renderer) {
        haveRectangle_ = true;
        rectangleOnTop_ = true;
        rectangle_ = rect;
        rectangleFill_ = fill;
        rectangleOutline_ = outline;
        rendererShow(client, menu);
        return;
    }
    Canvas c = canvasShown();
    if (c.pixels == nullptr) {
        c = canvasForFrame();  // nothing whole shown: draw on a fresh picture
    }
    if (c.pixels == nullptr) {
        return;
    }
    const RECT clip = intersect(asRect(client), RECT{0, 0, c.width, c.height});
    const RECT r = offset(rect, client.x, client.y);
    fillPixels(c, intersect(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, clip), fill);
    for (const RECT edge : {RECT{r.left, r.top, r.right, r.top + 1}, RECT{r.left, r.bottom - 1, r.right, r.bottom},
                            RECT{r.left, r.top, r.left + 1, r.bottom}, RECT{r.right - 1, r.top, r.right, r.bottom}}) {
        fillPixels(c, intersect(edge, clip), outline);
    }
    pictureLost_ = false;
    finish(c, nullptr, client, menu, true);
}

bool WindowPresenter::repaint(SDL_Rect client, const SystemMenuOverlay* menu)
{
    if (presentation_ == Presentation::Renderer) {
        rendererShow(client, menu);
        return true;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    Canvas c = canvasShown();
    if (c.pixels == nullptr || c.width != width || c.height != height) {
        return false;  // nothing whole shown at this size: the window needs a frame
    }
    finish(c, nullptr, client, menu, true);
    return !pictureLost_;
}

WindowPresenter::Canvas WindowPresenter::surfaceCanvas()
{
    Canvas c;
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr || s->format->BytesPerPixel != 4) {
        return c;
    }
    c.pixels = static_cast<unsigned char*>(s->pixels);
    c.pitch = s->pitch;
    c.width = s->w;
    c.height = s->h;
    // A new surface (the window changed size) holds no picture yet.
    c.fresh = s != surface_ || s->w != surfaceWidth_ || s->h != surfaceHeight_;
    surface_ = s;
    surfaceWidth_ = s->w;
    surfaceHeight_ = s->h;
    return c;
}

WindowPresenter::Canvas WindowPresenter::canvasForFrame()
{
    Canvas c;
    if (images_ == nullptr) {
        c = surfaceCanvas();
    } else {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        const ShmImages::Target t = images_->next(width, height);
        c = Canvas{t.pixels, t.pitch, t.width, t.height, t.index, t.fresh};
    }
    if (c.pixels != nullptr && c.fresh) {
        fillPixels(c, RECT{0, 0, c.width, c.height}, 0);
        barsDrawn_[static_cast<std::size_t>(c.index)] = false;
        pictureLost_ = true;
    }
    return c;
}

WindowPresenter::Canvas WindowPresenter::canvasShown()
{
    if (images_ == nullptr) {
        Canvas c = surfaceCanvas();
        if (c.pixels != nullptr && c.fresh) {
            fillPixels(c, RECT{0, 0, c.width, c.height}, 0);
            barsDrawn_[0] = false;
            pictureLost_ = true;
        }
        return c;
    }
    const ShmImages::Target t = images_->lastShown();
    return Canvas{t.pixels, t.pitch, t.width, t.height, t.index, false};
}

void WindowPresenter::surfaceShow(const desktop::Frame* frame, SDL_Rect client, const SystemMenuOverlay* menu)
{
    Canvas c = canvasForFrame();
    if (c.pixels == nullptr) {
        return;
    }
    const RECT clip = intersect(asRect(client), RECT{0, 0, c.width, c.height});
    const RECT inner = intersect(offset(frame->destination, client.x, client.y), clip);
    // The black around the picture stays in the image: drawn again only when
    // the picture moves or something drew over it. While it stands, only the
    // picture goes to the X server, which repeats the rows of an enlarged
    // picture itself where it takes shared-memory images.
    const auto k = static_cast<std::size_t>(c.index);
    if (!frame->blackAround) {
        // Around a caller's rectangle the window keeps what it showed: only
        // the picture goes; this image no longer holds the whole window.
        stretch_.draw(*frame, c.pixels, c.pitch, POINT{client.x, client.y}, clip);
        barsDrawn_[k] = false;
        pictureLost_ = false;
        finish(c, frame, client, menu, menu != nullptr, inner, false);
        return;
    }
    const bool standing = barsDrawn_[k] && sameRect(inner, barsFor_[k]) && !menuShown_ && menu == nullptr;
    const bool serverRepeats = standing && images_ != nullptr;
    stretch_.draw(*frame, c.pixels, c.pitch, POINT{client.x, client.y}, clip, !serverRepeats);
    if (!standing) {
        const desktop::Uncovered around = desktop::uncovered(RECT{0, 0, c.width, c.height}, inner);
        for (int i = 0; i < around.count; ++i) {
            fillPixels(c, around.parts[static_cast<std::size_t>(i)], 0);
        }
        barsDrawn_[k] = true;
        barsFor_[k] = inner;
    }
    pictureLost_ = false;
    if (serverRepeats) {
        images_->showRuns(ShmImages::Target{c.pixels, c.pitch, c.width, c.height, false, c.index},
                          SDL_Rect{inner.left, 0, inner.right - inner.left, 0}, stretch_.runs());
        return;
    }
    finish(c, frame, client, menu, !standing, inner);
}

void WindowPresenter::finish(const Canvas& c, const desktop::Frame* frame, SDL_Rect client,
                             const SystemMenuOverlay* menu, bool whole, RECT changed, bool complete)
{
    if (menu != nullptr) {
        // A software renderer over the image, only while drawing the menu.
        SDL_Surface* over = SDL_CreateRGBSurfaceWithFormatFrom(c.pixels, c.width, c.height, 32, c.pitch,
                                                               SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* overlay = over != nullptr ? SDL_CreateSoftwareRenderer(over) : nullptr;
        if (overlay != nullptr) {
            menu->draw(overlay, client.x, client.y);
            SDL_RenderPresent(overlay);
            SDL_DestroyRenderer(overlay);
        }
        SDL_FreeSurface(over);
        barsDrawn_.fill(false);
        menuShown_ = true;
        whole = true;
    } else if (menuShown_) {
        menuShown_ = false;
        if (frame == nullptr) {
            pictureLost_ = true;  // the closed menu's pixels stay until the next frame
        }
    }
    if (whole) {
        changed = RECT{0, 0, c.width, c.height};
    }
    if (changed.right <= changed.left || changed.bottom <= changed.top) {
        return;
    }
    const SDL_Rect rect = asSdl(changed);
    if (images_ != nullptr) {
        images_->show(ShmImages::Target{c.pixels, c.pitch, c.width, c.height, false, c.index}, rect, complete);
    } else if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }
}

void WindowPresenter::rendererShow(SDL_Rect client, const SystemMenuOverlay* menu)
{
    if (renderer_ == nullptr) {
        return;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const RECT area{0, 0, outputWidth, outputHeight};
    const RECT clip = intersect(asRect(client), area);
    const RECT target = offset(destination_, client.x, client.y);
    const RECT inner = haveFrame_ ? intersect(target, clip) : RECT{0, 0, 0, 0};
    // Only what the frame leaves uncovered is painted black.
    const desktop::Uncovered around = desktop::uncovered(area, inner);
    if (around.count > 0) {
        SDL_Rect rects[4];
        for (int i = 0; i < around.count; ++i) {
            rects[i] = asSdl(around.parts[static_cast<std::size_t>(i)]);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRects(renderer_, rects, around.count);
    }
    // A GDI rectangle drawn since the last frame lies over it; one drawn
    // before a frame into a caller's rectangle lies under it.
    const auto drawRectangle = [&] {
        if (haveRectangle_) {
            const RECT r = offset(rectangle_, client.x, client.y);
            const auto colour = [this](std::uint32_t c) {
                SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                                       static_cast<Uint8>(c), 255);
            };
            const SDL_Rect clipRect = asSdl(clip);
            SDL_RenderSetClipRect(renderer_, &clipRect);
            colour(rectangleFill_);
            const SDL_Rect inside = asSdl(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
            SDL_RenderFillRect(renderer_, &inside);
            colour(rectangleOutline_);
            const SDL_Rect outlineRect = asSdl(r);
            SDL_RenderDrawRect(renderer_, &outlineRect);
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    };
    if (!rectangleOnTop_) {
        drawRectangle();
    }
    if (haveFrame_ && texture_ != nullptr && inner.right > inner.left) {
        const bool clipped = !sameRect(inner, target);
        if (clipped) {
            const SDL_Rect clipRect = asSdl(clip);
            SDL_RenderSetClipRect(renderer_, &clipRect);
        }
        const LONG spanX = target.right - target.left;
        const LONG spanY = target.bottom - target.top;
        const SDL_FRect to{placement(target.left, textureWidth_, spanX), placement(target.top, textureHeight_, spanY),
                           static_cast<float>(spanX), static_cast<float>(spanY)};
        SDL_RenderCopyF(renderer_, texture_, nullptr, &to);
        if (clipped) {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    }
    if (rectangleOnTop_) {
        drawRectangle();
    }
    if (menu != nullptr) {
        menu->draw(renderer_, client.x, client.y);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace sdlhost
