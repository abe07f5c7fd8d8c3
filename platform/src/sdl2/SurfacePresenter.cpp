/*
 * Stretches each frame through desktop::NearestStretch into a window-sized canvas and sends the
 * changed part to the screen in finish(). The canvas is one of the ShmImages images, or SDL's
 * window surface when images_ is null. present() draws on a new canvas from canvasForFrame(),
 * while rectangle() and repaint() use the last shown one from canvasShown(). State kept per image
 * index (barsDrawn_, barsFor_, menuCanvases_) means the black around the picture is drawn only
 * when its geometry changes or a menu covered it. pictureLost_ records that the window no longer
 * holds a drawn picture, and repaint() reports that to its caller.
 */
#include "sdl2/SurfacePresenter.h"

#include "sdl2/PresenterRects.h"
#include "sdl2/SystemMenuOverlay.h"

#include <cstring>

namespace sdlhost {

namespace {

void fillPixels(const SurfacePresenter::Canvas& c, RECT r, std::uint32_t colour)
{
    // Clipped to the canvas first. Each pixel is 4 bytes, copied from colour in memory order.
    r = intersect(r, RECT{0, 0, c.width, c.height});
    for (LONG y = r.top; y < r.bottom; ++y) {
        auto* row = c.pixels + static_cast<std::ptrdiff_t>(y) * c.pitch;
        // Black is zero in every byte, so one memset per row does it. Other colours are copied
        // pixel by pixel.
        if (colour == 0) {
            std::memset(row + r.left * 4, 0, static_cast<std::size_t>(r.right - r.left) * 4);
        } else {
            for (LONG x = r.left; x < r.right; ++x) {
                std::memcpy(row + x * 4, &colour, 4);
            }
        }
    }
}

} // namespace

SurfacePresenter::SurfacePresenter(SDL_Window* window, std::unique_ptr<ShmImages> images)
    : window_(window), images_(std::move(images))
{}

SurfacePresenter::~SurfacePresenter() = default;

SDL_Renderer* SurfacePresenter::MenuCanvas::over(const Canvas& c)
{
    // The renderer is remade only when the buffer, size or pitch behind the canvas changes. Frames
    // drawn into the same image reuse it.
    if (c.pixels != pixels_ || c.width != width_ || c.height != height_ || c.pitch != pitch_) {
        release();
        // The surface wraps the canvas's own pixels, so the renderer draws straight into the
        // image.
        surface_.reset(
            SDL_CreateRGBSurfaceWithFormatFrom(c.pixels, c.width, c.height, 32, c.pitch, SDL_PIXELFORMAT_RGB888));
        if (surface_ != nullptr) {
            renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        }
        pixels_ = c.pixels;
        width_ = c.width;
        height_ = c.height;
        pitch_ = c.pitch;
    }
    return renderer_.get();
}

void SurfacePresenter::MenuCanvas::release()
{
    // The renderer is freed before the surface it draws into.
    renderer_.reset();
    surface_.reset();
    pixels_ = nullptr;
}

void SurfacePresenter::rectangle(SDL_Rect client, RECT rect, std::uint32_t fill, std::uint32_t outline,
                                 const SystemMenuOverlay* menu)
{
    // Drawing on the last shown picture keeps what it shows around the rectangle.
    Canvas c = canvasShown();
    if (c.pixels == nullptr) {
        c = canvasForFrame(); // nothing whole shown: draw on a fresh picture
    }
    if (c.pixels == nullptr) {
        return;
    }
    const RECT clip = intersect(asRect(client), RECT{0, 0, c.width, c.height});
    const RECT r = offset(rect, client.x, client.y);
    // The inside, less a one-pixel border, gets the fill. The four edges then get the outline
    // colour, each clipped to the client area.
    fillPixels(c, intersect(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, clip), fill);
    for (const RECT edge : {RECT{r.left, r.top, r.right, r.top + 1}, RECT{r.left, r.bottom - 1, r.right, r.bottom},
                            RECT{r.left, r.top, r.left + 1, r.bottom}, RECT{r.right - 1, r.top, r.right, r.bottom}}) {
        fillPixels(c, intersect(edge, clip), outline);
    }
    pictureLost_ = false;
    finish(c, nullptr, client, menu, true);
}

bool SurfacePresenter::repaint(SDL_Rect client, const SystemMenuOverlay* menu)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    Canvas c = canvasShown();
    // If no whole image is shown, or the window was resized since, the caller must present a
    // frame.
    if (c.pixels == nullptr || c.width != width || c.height != height) {
        return false; // nothing whole shown at this size: the window needs a frame
    }
    finish(c, nullptr, client, menu, true);
    // Even after sending, a lost picture makes this false, so the caller still draws a frame. That
    // happens after a cleared canvas, or a menu closed with no frame.
    return !pictureLost_;
}

SurfacePresenter::Canvas SurfacePresenter::surfaceCanvas()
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

SurfacePresenter::Canvas SurfacePresenter::canvasForFrame()
{
    if (images_ == nullptr) {
        // Without shared-memory images the window surface is the only canvas, index 0.
        return clearedIfFresh(surfaceCanvas());
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return clearedIfFresh(images_->next(width, height));
}

SurfacePresenter::Canvas SurfacePresenter::canvasShown()
{
    // The window surface is itself the last shown picture. lastShown() is empty while the last
    // image holds only the runs' first rows.
    return images_ == nullptr ? clearedIfFresh(surfaceCanvas()) : images_->lastShown();
}

SurfacePresenter::Canvas SurfacePresenter::clearedIfFresh(Canvas c)
{
    if (c.pixels != nullptr && c.fresh) {
        fillPixels(c, RECT{0, 0, c.width, c.height}, 0);
        // Only this image's bars are marked gone; the other image keeps its own state.
        barsDrawn_[static_cast<std::size_t>(c.index)] = false;
        pictureLost_ = true;
    }
    return c;
}

void SurfacePresenter::present(const desktop::PresentedFrame& frame, SDL_Rect client, const SystemMenuOverlay* menu)
{
    Canvas c = canvasForFrame();
    if (c.pixels == nullptr) {
        return;
    }
    const RECT clip = intersect(asRect(client), RECT{0, 0, c.width, c.height});
    const RECT inner = intersect(offset(frame.destination, client.x, client.y), clip);
    // The black around the picture stays in the image: drawn again only when
    // the picture moves or something drew over it. While it stands, only the
    // picture goes to the X server, which repeats the rows of an enlarged
    // picture itself where it takes shared-memory images.
    const auto k = static_cast<std::size_t>(c.index);
    if (!frame.blackAround) {
        // Around a caller's rectangle the window keeps what it showed: only
        // the picture goes; this image no longer holds the whole window.
        stretch_.draw(frame, c.pixels, c.pitch, POINT{client.x, client.y}, clip);
        barsDrawn_[k] = false;
        pictureLost_ = false;
        // complete is false: this image does not hold the whole window, so showAgain() will not
        // reuse it.
        finish(c, &frame, client, menu, menu != nullptr, inner, false);
        return;
    }
    // Example: the last frame drawn into this same image had the same inner rectangle, and no menu
    // was open then or now. Its black is still there, so only the picture needs drawing.
    const bool standing = barsDrawn_[k] && sameRect(inner, barsFor_[k]) && !menuShown_ && menu == nullptr;
    // Only when standing with shared-memory images does draw get false, and showRuns() sends each
    // run's first row for the server to repeat.
    const bool serverRepeats = standing && images_ != nullptr;
    stretch_.draw(frame, c.pixels, c.pitch, POINT{client.x, client.y}, clip, !serverRepeats);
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
        // Only the picture's columns are used; showRuns() ignores the rectangle's y and h.
        images_->showRuns(c, SDL_Rect{inner.left, 0, inner.right - inner.left, 0}, stretch_.runs());
        return;
    }
    // After bars are drawn the whole window goes; otherwise only the picture's rectangle.
    finish(c, &frame, client, menu, !standing, inner);
}

void SurfacePresenter::finish(const Canvas& c, const desktop::PresentedFrame* frame, SDL_Rect client,
                              const SystemMenuOverlay* menu, bool whole, RECT changed, bool complete)
{
    // An open menu covers the bars in every image, so they are redrawn once it closes, and the
    // whole window is sent.
    if (menu != nullptr) {
        if (SDL_Renderer* overlay = menuCanvases_[static_cast<std::size_t>(c.index)].over(c)) {
            menu->draw(overlay, client.x, client.y);
            SDL_RenderPresent(overlay);
        }
        barsDrawn_.fill(false);
        menuShown_ = true;
        whole = true;
    } else if (menuShown_) {
        menuShown_ = false;
        for (MenuCanvas& canvas : menuCanvases_) {
            canvas.release();
        }
        // A frame being presented redraws everything under the menu, but a repaint or rectangle
        // leaves the menu's pixels in the image.
        if (frame == nullptr) {
            pictureLost_ = true; // the closed menu's pixels stay until the next frame
        }
    }
    if (whole) {
        changed = RECT{0, 0, c.width, c.height};
    }
    // An empty rectangle, such as a picture clipped away entirely, sends nothing.
    if (changed.right <= changed.left || changed.bottom <= changed.top) {
        return;
    }
    const SDL_Rect rect = asSdl(changed);
    if (images_ != nullptr) {
        images_->show(c, rect, complete);
    } else if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }
}

} // namespace sdlhost
