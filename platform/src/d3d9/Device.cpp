#include "d3d9/Device.h"

#include "d3d9/Direct3D.h"
#include "d3d9/Direct3DState.h"
#include "d3d9/FormatInfo.h"
#include "d3d9/Surface.h"
#include "desktop/Desktop.h"
#include "display/win32/Letterbox.h"

#include <algorithm>

namespace d3d9 {

namespace {

int packedPitch(UINT width, D3DFORMAT format, int padding)
{
    const int row = static_cast<int>(width) * bytesPerPixel(format);
    return ((row + 3) & ~3) + std::max(padding, 0);
}

// The rectangle given, or the whole surface; false when it is empty or
// reaches outside the surface.
bool areaOf(const Surface& surface, const RECT* given, RECT& area)
{
    area = given != nullptr ? *given : RECT{0, 0, LONG(surface.width()), LONG(surface.height())};
    return area.left >= 0 && area.top >= 0 && area.left < area.right && area.top < area.bottom &&
           area.right <= LONG(surface.width()) && area.bottom <= LONG(surface.height());
}

} // namespace

Device::Device(Direct3D* parent, HWND window, const D3DPRESENT_PARAMETERS& parameters)
    : parent(parent), window(window), parameters(parameters)
{
    parent->addRef();
    ++state().live.devices;
    state().devices.push_back(this);
    makeBackBuffer();
    observer = desktop::Desktop::instance().addActivationObserver(window,
                                                                  [this](bool active) { activationChanged(active); });
}

Device::~Device()
{
    leaveDisplayMode();
    desktop::Desktop::instance().removeActivationObserver(observer);
    if (backBuffer != nullptr) {
        backBuffer->Release();
    }
    auto& devices = state().devices;
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    --state().live.devices;
    parent->Release();
}

void Device::makeBackBuffer()
{
    if (backBuffer != nullptr) {
        backBuffer->Release();
    }
    const D3DFORMAT format = parameters.BackBufferFormat;
    backBuffer = new Surface(nullptr, parameters.BackBufferWidth, parameters.BackBufferHeight, format,
                             D3DPOOL_DEFAULT, packedPitch(parameters.BackBufferWidth, format, 0));
    // Back buffers in a screen's own layout need no unpacking.
    const bool screenLayout = format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
    unpacked.assign(screenLayout ? 0
                                 : static_cast<std::size_t>(parameters.BackBufferWidth) * parameters.BackBufferHeight,
                    0);
}

void Device::leaveDisplayMode()
{
    // A fullscreen device stands for a change of the display mode to its back
    // buffer's size (the picture is letterboxed instead). When that mode ends,
    // a window that covered the screen is left as Windows leaves it after an
    // exclusive mode: covering the mode's screen, at the back buffer's size.
    // Leaving fullscreen then gives the same windowed layout on every
    // platform, and no window of the screen's size that a window manager
    // would take for a fullscreen one.
    if (parameters.Windowed) {
        return;
    }
    auto& model = desktop::Desktop::instance();
    const desktop::Window* w = model.liveWindow(window);
    if (w == nullptr || !model.coversScreen(*w)) {
        return;
    }
    model.setWindowPos(window, 0, 0, static_cast<int>(parameters.BackBufferWidth),
                       static_cast<int>(parameters.BackBufferHeight), SWP_NOZORDER | SWP_NOACTIVATE);
}

ULONG Device::Release()
{
    const ULONG left = --references;
    if (left == 0) {
        delete this;
    }
    return left;
}

void Device::activationChanged(bool active)
{
    if (parameters.Windowed) {
        return;
    }
    if (!active) {
        lose();
    } else {
        restore();
    }
}

void Device::lose()
{
    cooperation = Cooperation::Lost;
}

void Device::restore()
{
    if (cooperation == Cooperation::Lost) {
        cooperation = Cooperation::NotReset;
    }
}

HRESULT Device::TestCooperativeLevel()
{
    switch (cooperation) {
    case Cooperation::Lost:
        return D3DERR_DEVICELOST;
    case Cooperation::NotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    if (pPresentationParameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (cooperation == Cooperation::Lost) {
        return D3DERR_DEVICELOST;
    }
    // Direct3D refuses to reset while the application still holds the back
    // buffer or anything else in video memory.
    if (backBuffer->referenceCount() > 1 || videoSurfaces > 0) {
        return D3DERR_INVALIDCALL;
    }
    if (!parent->accepts(*pPresentationParameters)) {
        return D3DERR_NOTAVAILABLE;
    }
    if (pPresentationParameters->Windowed) {
        leaveDisplayMode();
    }
    parameters = *pPresentationParameters;
    if (parameters.BackBufferCount == 0) {
        parameters.BackBufferCount = 1;
    }
    makeBackBuffer();
    cooperation = Cooperation::Operational;
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE,
                              IDirect3DSurface9** ppBackBuffer)
{
    if (ppBackBuffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppBackBuffer = nullptr;
    if (iSwapChain != 0 || iBackBuffer >= std::max<UINT>(parameters.BackBufferCount, 1)) {
        return D3DERR_INVALIDCALL;
    }
    // Every back buffer of the chain shares one memory: only the copy into it
    // and the next Present can be observed.
    backBuffer->addRef();
    *ppBackBuffer = backBuffer;
    return D3D_OK;
}

HRESULT Device::UpdateSurface(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                              IDirect3DSurface9* pDestinationSurface, const POINT* pDestPoint)
{
    auto* source = static_cast<Surface*>(pSourceSurface);
    auto* destination = static_cast<Surface*>(pDestinationSurface);
    if (source == nullptr || destination == nullptr || state().faults.failUpdateSurface) {
        return D3DERR_INVALIDCALL;
    }
    if (source->pool() != D3DPOOL_SYSTEMMEM || destination->pool() != D3DPOOL_DEFAULT ||
        source->format() != destination->format() || source->locked() || destination->locked()) {
        return D3DERR_INVALIDCALL;
    }
    RECT area{0, 0, LONG(source->width()), LONG(source->height())};
    if (pSourceRect != nullptr) {
        area = *pSourceRect;
    }
    const POINT to = pDestPoint != nullptr ? *pDestPoint : POINT{0, 0};
    const LONG w = area.right - area.left;
    const LONG h = area.bottom - area.top;
    if (area.left < 0 || area.top < 0 || w < 0 || h < 0 || area.right > LONG(source->width()) ||
        area.bottom > LONG(source->height()) || to.x < 0 || to.y < 0 || to.x + w > LONG(destination->width()) ||
        to.y + h > LONG(destination->height())) {
        return D3DERR_INVALIDCALL;
    }
    const std::size_t pixel = static_cast<std::size_t>(bytesPerPixel(source->format()));
    for (LONG y = 0; y < h; ++y) {
        const unsigned char* from = source->row(static_cast<UINT>(area.top + y)) + pixel * std::size_t(area.left);
        unsigned char* into = destination->row(static_cast<UINT>(to.y + y)) + pixel * std::size_t(to.x);
        std::copy(from, from + pixel * std::size_t(w), into);
    }
    return D3D_OK;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    if (ppSurface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppSurface = nullptr;
    if (pSharedHandle != nullptr || (Pool != D3DPOOL_SYSTEMMEM && Pool != D3DPOOL_DEFAULT) ||
        bytesPerPixel(Format) == 0 || Width == 0 || Height == 0 || Width > maxSurfaceSide ||
        Height > maxSurfaceSide) {
        return D3DERR_INVALIDCALL;
    }
    if (state().faults.failSurfaceCreation) {
        return Pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    }
    // Only system-memory rows are padded: those are the ones a caller fills
    // through LockRect pitch by pitch.
    const int padding = Pool == D3DPOOL_SYSTEMMEM ? state().faults.pitchPadding : 0;
    *ppSurface = new Surface(this, Width, Height, Format, Pool, packedPitch(Width, Format, padding));
    if (Pool == D3DPOOL_DEFAULT) {
        ++videoSurfaces;
    }
    return D3D_OK;
}

HRESULT Device::StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                            IDirect3DSurface9* pDestSurface, const RECT* pDestRect, D3DTEXTUREFILTERTYPE Filter)
{
    auto* source = static_cast<Surface*>(pSourceSurface);
    auto* destination = static_cast<Surface*>(pDestSurface);
    // Video memory to video memory, between distinct surfaces of one format
    // (this subset converts none), and by point sampling only.
    if (source == nullptr || destination == nullptr || source == destination ||
        source->pool() != D3DPOOL_DEFAULT || destination->pool() != D3DPOOL_DEFAULT ||
        source->format() != destination->format() || source->locked() || destination->locked() ||
        (Filter != D3DTEXF_NONE && Filter != D3DTEXF_POINT)) {
        return D3DERR_INVALIDCALL;
    }
    RECT from{};
    RECT to{};
    if (!areaOf(*source, pSourceRect, from) || !areaOf(*destination, pDestRect, to)) {
        return D3DERR_INVALIDCALL;
    }
    // Destination pixel (i, j) of the rectangle takes source pixel
    // (i * width / W, j * height / H) of the source rectangle.
    const long long fromWidth = from.right - from.left;
    const long long fromHeight = from.bottom - from.top;
    const long long toWidth = to.right - to.left;
    const long long toHeight = to.bottom - to.top;
    const std::size_t pixel = static_cast<std::size_t>(bytesPerPixel(source->format()));
    for (long long j = 0; j < toHeight; ++j) {
        const unsigned char* row = source->row(static_cast<UINT>(from.top + j * fromHeight / toHeight)) +
                                   pixel * static_cast<std::size_t>(from.left);
        unsigned char* into = destination->row(static_cast<UINT>(to.top + j)) + pixel * static_cast<std::size_t>(to.left);
        for (long long i = 0; i < toWidth; ++i) {
            const unsigned char* take = row + pixel * static_cast<std::size_t>(i * fromWidth / toWidth);
            std::copy(take, take + pixel, into + pixel * static_cast<std::size_t>(i));
        }
    }
    return D3D_OK;
}

HRESULT Device::ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color)
{
    auto* surface = static_cast<Surface*>(pSurface);
    RECT area{};
    if (surface == nullptr || surface->pool() != D3DPOOL_DEFAULT || surface->locked() ||
        !areaOf(*surface, pRect, area)) {
        return D3DERR_INVALIDCALL;
    }
    const std::size_t pixel = static_cast<std::size_t>(bytesPerPixel(surface->format()));
    unsigned char filled[16] = {};
    packColour(surface->format(), color, filled);
    for (LONG y = area.top; y < area.bottom; ++y) {
        unsigned char* into = surface->row(static_cast<UINT>(y)) + pixel * static_cast<std::size_t>(area.left);
        for (LONG x = area.left; x < area.right; ++x, into += pixel) {
            std::copy(filled, filled + pixel, into);
        }
    }
    return D3D_OK;
}

HRESULT Device::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                        const RGNDATA*)
{
    // Direct3D 9 takes rectangles only from a copying swap chain.
    if ((pSourceRect != nullptr || pDestRect != nullptr) && parameters.SwapEffect != D3DSWAPEFFECT_COPY) {
        return D3DERR_INVALIDCALL;
    }
    if (cooperation != Cooperation::Operational) {
        return D3DERR_DEVICELOST;
    }
    if (state().faults.failPresent) {
        return D3DERR_DRIVERINTERNALERROR;
    }
    const LONG width = static_cast<LONG>(backBuffer->width());
    const LONG height = static_cast<LONG>(backBuffer->height());
    const RECT source = pSourceRect != nullptr ? *pSourceRect : RECT{0, 0, width, height};
    if (source.left < 0 || source.top < 0 || source.right > width || source.bottom > height ||
        source.left >= source.right || source.top >= source.bottom) {
        return D3DERR_INVALIDCALL;
    }
    if (pDestRect != nullptr && (pDestRect->left >= pDestRect->right || pDestRect->top >= pDestRect->bottom)) {
        return D3DERR_INVALIDCALL;
    }
    const HWND target = hDestWindowOverride != nullptr ? hDestWindowOverride : window;
    const RECT client = desktop::Desktop::instance().clientRectOnScreen(target);
    const LONG clientWidth = client.right - client.left;
    const LONG clientHeight = client.bottom - client.top;
    // A minimized or destroyed window shows nothing; that is no failure.
    if (clientWidth > 0 && clientHeight > 0) {
        const RECT destination = pDestRect != nullptr ? *pDestRect
                                 : parameters.Windowed
                                     ? RECT{0, 0, clientWidth, clientHeight}
                                     // Our stand-in for the mode change of a fullscreen device.
                                     : tovi::letterboxRect(clientWidth, clientHeight, source.right - source.left,
                                                           source.bottom - source.top);
        // Into a rectangle of the caller's, the rest of the client area
        // keeps what it showed, as a copying swap chain leaves it.
        showBackBuffer(target, source, destination, pDestRect == nullptr);
    }
    return D3D_OK;
}

void Device::showBackBuffer(HWND target, RECT source, RECT destination, bool blackAround)
{
    desktop::PresentedFrame frame;
    frame.blackAround = blackAround;
    frame.width = source.right - source.left;
    frame.height = source.bottom - source.top;
    frame.destination = destination;
    const D3DFORMAT format = backBuffer->format();
    if (format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8) {
        // Already the layout a screen takes: handed over where it lies.
        frame.pixels = backBuffer->row(static_cast<UINT>(source.top)) + static_cast<std::ptrdiff_t>(source.left) * 4;
        frame.pitchBytes = backBuffer->pitch();
    } else {
        // Other layouts are unpacked once, at the back buffer's own size.
        const auto rowWords = static_cast<std::size_t>(frame.width);
        for (LONG y = 0; y < frame.height; ++y) {
            const unsigned char* row = backBuffer->row(static_cast<UINT>(source.top + y)) +
                                       static_cast<std::ptrdiff_t>(source.left) * bytesPerPixel(format);
            unpackRow(format, row, unpacked.data() + static_cast<std::size_t>(y) * rowWords, frame.width);
        }
        frame.pixels = reinterpret_cast<const unsigned char*>(unpacked.data());
        frame.pitchBytes = static_cast<std::ptrdiff_t>(rowWords) * 4;
    }
    desktop::Desktop::instance().present(target, frame);
}

} // namespace d3d9
