#include "display/win32/Direct3DBlitter.h"

#include "display/PixelConverter.h"
#include "display/win32/Direct3DChannelOrder.h"
#include "display/win32/Letterbox.h"

#include <cstring>

namespace tovi {

namespace {

// The vertex-processing flags tried for every back-buffer setting, best first.
constexpr DWORD behaviourOrder[] = {
    D3DCREATE_HARDWARE_VERTEXPROCESSING,
    D3DCREATE_MIXED_VERTEXPROCESSING,
    D3DCREATE_SOFTWARE_VERTEXPROCESSING,
};

// The integer formats in fall-back order; the three swapped-channel layouts
// have no Direct3D back-buffer format and are never tried.
constexpr PixelFormat integerFallBack[] = {XRGB8888, XBGR8888, RGB888, RGB565, XRGB1555};

// The formats a screen mode can have, as the adapter lists its modes.
constexpr D3DFORMAT modeFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};

} // namespace

Direct3DBlitter::Direct3DBlitter(IDirect3D9* direct3d, HWND hwnd, int width, int height, PixelMode mode,
                                 bool isWindowed)
    : direct3d(direct3d),
      hwnd(hwnd),
      presentParameters(),
      device(nullptr),
      surface(nullptr),
      width(width),
      height(height),
      format(Unknown),
      mode(mode),
      isWindowed(isWindowed),
      letterbox(false),
      staging(nullptr),
      picture{0, 0, 0, 0},
      cover{0, 0, 0, 0}
{
    initialize();
}

Direct3DBlitter::~Direct3DBlitter()
{
    releaseStaging();
    if (surface != nullptr) {
        surface->Release();
        surface = nullptr;
    }
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
}

D3DFORMAT Direct3DBlitter::toDirect3DFormat(PixelFormat format)
{
    switch (format) {
    case XRGB8888:
        return D3DFMT_X8R8G8B8;
    case XBGR8888:
        return D3DFMT_X8B8G8R8;
    case RGB888:
        return D3DFMT_R8G8B8;
    case RGB565:
        return D3DFMT_R5G6B5;
    case XRGB1555:
        return D3DFMT_X1R5G5B5;
    case XBGRFFFF:
        return D3DFMT_A32B32G32R32F;
    default:
        return D3DFMT_UNKNOWN;
    }
}

bool Direct3DBlitter::tryBehaviours()
{
    for (DWORD behaviour : behaviourOrder) {
        IDirect3DDevice9* created = nullptr;
        // Without a Direct3D object every attempt counts as failed.
        if (direct3d != nullptr &&
            SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, behaviour,
                                             &presentParameters, &created)) &&
            created != nullptr) {
            device = created;
            return true;
        }
    }
    device = nullptr;
    return false;
}

void Direct3DBlitter::fillBackBufferParameters(int backBufferWidth, int backBufferHeight, PixelFormat candidate,
                                               bool windowedDevice)
{
    format = candidate;

    std::memset(&presentParameters, 0, sizeof presentParameters);
    presentParameters.BackBufferWidth = static_cast<UINT>(backBufferWidth);
    presentParameters.BackBufferHeight = static_cast<UINT>(backBufferHeight);
    presentParameters.BackBufferFormat = toDirect3DFormat(candidate);
    presentParameters.BackBufferCount = 2;
    presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParameters.MultiSampleQuality = 0;
    presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters.hDeviceWindow = hwnd;
    presentParameters.Windowed = windowedDevice ? TRUE : FALSE;
    presentParameters.EnableAutoDepthStencil = FALSE;
    presentParameters.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    presentParameters.Flags = 0;
    presentParameters.FullScreen_RefreshRateInHz = 0;
    presentParameters.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

bool Direct3DBlitter::tryFormat(int backBufferWidth, int backBufferHeight, PixelFormat candidate,
                                bool windowedDevice)
{
    fillBackBufferParameters(backBufferWidth, backBufferHeight, candidate, windowedDevice);
    if (!tryBehaviours()) {
        // Some devices cannot keep two back buffers; one is enough for a copy.
        presentParameters.BackBufferCount = 1;
        tryBehaviours();
    }
    return device != nullptr;
}

bool Direct3DBlitter::tryLetterboxFormat(int clientWidth, int clientHeight, PixelFormat candidate)
{
    // A discarding chain like every other device of this window: a copying
    // one would take a destination rectangle in Present, but Wine gives it
    // another GL pixel format than the window's first device, and switches
    // the window between the two on every Present. The back buffer has the
    // client area's size, so the picture is placed by StretchRect; one
    // buffer, as each frame fills it whole.
    fillBackBufferParameters(clientWidth, clientHeight, candidate, true);
    presentParameters.BackBufferCount = 1;
    if (!tryBehaviours()) {
        return false;
    }
    if (!createStaging()) {
        // The device cannot stretch from this format: the next one may.
        device->Release();
        device = nullptr;
        return false;
    }
    return true;
}

bool Direct3DBlitter::createStaging()
{
    // StretchRect takes its source from video memory only.
    IDirect3DSurface9* created = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                                   toDirect3DFormat(format), D3DPOOL_DEFAULT, &created, nullptr))) {
        return false;
    }
    staging = created;
    return staging != nullptr;
}

void Direct3DBlitter::releaseStaging()
{
    if (staging != nullptr) {
        staging->Release();
        staging = nullptr;
    }
}

bool Direct3DBlitter::screenMayHaveDisplaySize() const
{
    // Each exclusive device asked for in a mode the screen lacks is refused
    // only after the system tried to switch to it: under Wine on a busy
    // machine the 36 refusals of the fall-back took seconds. An adapter that
    // lists no modes at all is asked anyway.
    if (direct3d == nullptr) {
        return true;
    }
    bool listed = false;
    for (D3DFORMAT modeFormat : modeFormats) {
        const UINT count = direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, modeFormat);
        for (UINT index = 0; index < count; ++index) {
            D3DDISPLAYMODE listedMode{};
            if (FAILED(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, modeFormat, index, &listedMode))) {
                continue;
            }
            listed = true;
            if (listedMode.Width == static_cast<UINT>(width) && listedMode.Height == static_cast<UINT>(height)) {
                return true;
            }
        }
    }
    return !listed;
}

void Direct3DBlitter::initialize()
{
    // Direct3D fits the window to the mode of a fullscreen device it is asked
    // for, and may leave it so when it refuses the device.
    GetWindowRect(hwnd, &cover);
    if (isWindowed || screenMayHaveDisplaySize()) {
        if (mode == ModeFloat) {
            tryFormat(width, height, XBGRFFFF, isWindowed);
        }
        for (PixelFormat candidate : integerFallBack) {
            if (device != nullptr) {
                break;
            }
            tryFormat(width, height, candidate, isWindowed);
        }
    }
    if (device == nullptr && !isWindowed) {
        // Today's screens rarely offer a mode as small as the display; the
        // screen-covering window then shows the frames through a windowed
        // device, in the same format order.
        keepCovering();
        takeOffFrame();
        RECT client{0, 0, 0, 0};
        GetClientRect(hwnd, &client);
        const int clientWidth = client.right - client.left;
        const int clientHeight = client.bottom - client.top;
        if (clientWidth > 0 && clientHeight > 0) {
            if (mode == ModeFloat) {
                tryLetterboxFormat(clientWidth, clientHeight, XBGRFFFF);
            }
            for (PixelFormat candidate : integerFallBack) {
                if (device != nullptr) {
                    break;
                }
                tryLetterboxFormat(clientWidth, clientHeight, candidate);
            }
        }
        if (device != nullptr) {
            letterbox = true;
            picture = letterboxRect(clientWidth, clientHeight, width, height);
        }
    }
    if (device == nullptr) {
        return;
    }
    IDirect3DSurface9* created = nullptr;
    device->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                        toDirect3DFormat(format), D3DPOOL_SYSTEMMEM, &created, nullptr);
    surface = created;
}

bool Direct3DBlitter::valid()
{
    return device != nullptr && SUCCEEDED(device->TestCooperativeLevel());
}

bool Direct3DBlitter::blit(const IntPixel* intPixels, const FloatPixel* floatPixels)
{
    if (device != nullptr && device->TestCooperativeLevel() == D3DERR_DEVICENOTRESET) {
        // Direct3D resets only a device that holds nothing in video memory.
        releaseStaging();
        if (SUCCEEDED(device->Reset(&presentParameters)) && letterbox) {
            createStaging();
        }
    }
    if (!valid()) {
        return false;
    }
    if (surface == nullptr) {
        return false;
    }

    D3DLOCKED_RECT locked;
    locked.Pitch = 0;
    locked.pBits = nullptr;
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_DISCARD))) {
        return false;
    }

    const unsigned char* source = nullptr;
    std::size_t sourceRow = 0;
    PixelConverter* converter = nullptr;
    const PixelFormat layout = surfaceLayout(format);
    if (floatPixels != nullptr) {
        source = reinterpret_cast<const unsigned char*>(floatPixels);
        sourceRow = static_cast<std::size_t>(width) * sizeof(FloatPixel);
        converter = findConverter(XBGRFFFF, layout);
    } else if (intPixels != nullptr) {
        source = reinterpret_cast<const unsigned char*>(intPixels);
        sourceRow = static_cast<std::size_t>(width) * sizeof(IntPixel);
        converter = findConverter(XRGB8888, layout);
    }

    if (converter != nullptr) {
        const bool reorder = needsFloatReorder(format);
        auto* destination = static_cast<unsigned char*>(locked.pBits);
        converter->begin();
        for (int row = 0; row < height; ++row) {
            unsigned char* destinationRow = destination + static_cast<std::ptrdiff_t>(row) * locked.Pitch;
            converter->convert(source + static_cast<std::size_t>(row) * sourceRow, destinationRow,
                               static_cast<std::uint32_t>(width));
            if (reorder) {
                toRedGreenBlueAlpha(destinationRow, static_cast<std::uint32_t>(width));
            }
        }
        converter->end();
    }

    surface->UnlockRect();
    return flip();
}

bool Direct3DBlitter::flip()
{
    if (!valid()) {
        return false;
    }
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    if (backBuffer == nullptr) {
        return false;
    }
    const bool copied = letterbox ? placePicture(backBuffer)
                                  : SUCCEEDED(device->UpdateSurface(surface, nullptr, backBuffer, nullptr));
    backBuffer->Release();
    if (!copied) {
        return false;
    }
    if (letterbox) {
        keepCovering();
    }
    if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr))) {
        return false;
    }
    ValidateRect(hwnd, nullptr);
    return true;
}

bool Direct3DBlitter::placePicture(IDirect3DSurface9* backBuffer)
{
    if (staging == nullptr || FAILED(device->UpdateSurface(surface, nullptr, staging, nullptr))) {
        return false;
    }
    // The back buffer's content is undefined after each Present: the bars
    // are filled anew with the picture.
    const LONG right = static_cast<LONG>(presentParameters.BackBufferWidth);
    const LONG bottom = static_cast<LONG>(presentParameters.BackBufferHeight);
    const RECT bars[] = {
        {0, 0, picture.left, bottom},
        {picture.right, 0, right, bottom},
        {picture.left, 0, picture.right, picture.top},
        {picture.left, picture.bottom, picture.right, bottom},
    };
    for (const RECT& bar : bars) {
        if (bar.right > bar.left && bar.bottom > bar.top &&
            FAILED(device->ColorFill(backBuffer, &bar, D3DCOLOR_XRGB(0, 0, 0)))) {
            return false;
        }
    }
    return SUCCEEDED(device->StretchRect(staging, nullptr, backBuffer, &picture, D3DTEXF_POINT));
}

void Direct3DBlitter::takeOffFrame()
{
    // An exclusive device takes the caption and border off its window, so
    // that the picture reaches the screen's edges; the letterbox standing in
    // for one does the same, or the window's one-pixel border would frame
    // the bars. The windowed layout puts its own style back.
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    const LONG frameless = style & ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME);
    if (frameless == style) {
        return;
    }
    SetWindowLongA(hwnd, GWL_STYLE, frameless);
    SetWindowPos(hwnd, nullptr, cover.left, cover.top, cover.right - cover.left, cover.bottom - cover.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Direct3DBlitter::keepCovering()
{
    // Resizes for the refused modes may still reach the window after the
    // device was made (Wine applies the X server's late answers to them).
    RECT now{0, 0, 0, 0};
    GetWindowRect(hwnd, &now);
    if (IsIconic(hwnd) || (now.left == cover.left && now.top == cover.top && now.right == cover.right &&
                           now.bottom == cover.bottom)) {
        return;
    }
    SetWindowPos(hwnd, nullptr, cover.left, cover.top, cover.right - cover.left, cover.bottom - cover.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace tovi
