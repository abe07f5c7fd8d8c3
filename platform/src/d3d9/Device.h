#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace d3d9 {

class Direct3D;
class Surface;

// A device for one window. Its back buffer lives in memory; Present hands it,
// at its own size, to the desktop model together with where it goes in the
// client area: all of it when windowed; as our stand-in for the mode change of
// a fullscreen device, the largest rectangle of its aspect ratio, centred,
// with black bars around it; or the rectangle the caller gives to Present of
// a copying (D3DSWAPEFFECT_COPY) swap chain, around which the client area
// keeps what it showed. The host stretches it.
//
// Between surfaces in video memory (offscreen plain ones and the back buffer)
// it stretches by point sampling (StretchRect) and fills with a colour
// (ColorFill).
//
// A fullscreen device is lost (D3DERR_DEVICELOST) while its window is not
// active and reports D3DERR_DEVICENOTRESET once it is active again, until
// Reset.
class Device final : public IDirect3DDevice9 {
public:
    Device(Direct3D* parent, HWND window, const D3DPRESENT_PARAMETERS& parameters);
    ~Device();

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT STDMETHODCALLTYPE Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                                      const RGNDATA* pDirtyRegion) override;
    HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                            IDirect3DSurface9** ppBackBuffer) override;
    HRESULT STDMETHODCALLTYPE UpdateSurface(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                            IDirect3DSurface9* pDestinationSurface, const POINT* pDestPoint) override;
    HRESULT STDMETHODCALLTYPE StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                          IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                                          D3DTEXTUREFILTERTYPE Filter) override;
    HRESULT STDMETHODCALLTYPE ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color) override;
    HRESULT STDMETHODCALLTYPE CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                                          IDirect3DSurface9** ppSurface,
                                                          HANDLE* pSharedHandle) override;

    ULONG addRef() { return ++references; }
    // A video-memory surface the application made is gone.
    void videoSurfaceReleased() { --videoSurfaces; }

    // Loss and recovery, from the window's activation or from loseDevices.
    void lose();
    void restore();

private:
    enum class Cooperation { Operational, Lost, NotReset };

    void makeBackBuffer();
    void leaveDisplayMode();
    void activationChanged(bool active);
    void showBackBuffer(HWND target, RECT source, RECT destination, bool blackAround);

    Direct3D* parent; // holds a reference
    HWND window;
    D3DPRESENT_PARAMETERS parameters;
    ULONG references = 1;
    Cooperation cooperation = Cooperation::Operational;
    Surface* backBuffer = nullptr; // the device's own reference
    int observer = 0;
    // Video-memory surfaces the application still holds; Reset waits for none.
    int videoSurfaces = 0;
    // The back buffer unpacked for showing, for layouts a screen does not take;
    // sized with the back buffer, never per frame.
    std::vector<std::uint32_t> unpacked;
};

} // namespace d3d9
