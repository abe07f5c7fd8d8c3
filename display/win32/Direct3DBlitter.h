#pragma once

// The full Windows header set declares an enumerator Unknown of its own, which
// would clash with PixelFormat's.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <d3d9.h>

#include "display/DisplayModes.h"
#include "display/PixelFormat.h"
#include "display/PixelTypes.h"

namespace tovi {

// Puts the display's frames on the screen through one Direct3D 9 device made
// for the display window. Each frame is converted row by row straight into a
// system-memory surface of the back buffer's format, copied to the back buffer
// and presented. The back-buffer format is chosen once, at construction, by a
// fixed fall-back order; the owner makes a new blitter for every change of
// output and asks valid() whether this one got a device.
//
// A fullscreen blitter whose screen has no mode of the display's size gets no
// fullscreen device in any format; when the adapter lists its modes and none
// has that size, none is asked for. It then makes a windowed device for the
// screen-covering window instead, takes the window's frame off as an
// exclusive device would, makes the back buffer of the client area's size,
// and letterboxes: each frame is stretched into the largest centred
// rectangle of the display's aspect ratio, black around it.
class Direct3DBlitter {
public:
    // direct3d and hwnd are borrowed; the device and surface are owned.
    Direct3DBlitter(IDirect3D9* direct3d, HWND hwnd, int width, int height, PixelMode mode, bool isWindowed);
    ~Direct3DBlitter();

    Direct3DBlitter(const Direct3DBlitter&) = delete;
    Direct3DBlitter& operator=(const Direct3DBlitter&) = delete;

    // A device exists and is usable now.
    bool valid();
    // Exactly one of the two is given, width x height pixels, rows packed.
    // True when the frame was presented.
    bool blit(const IntPixel* intPixels, const FloatPixel* floatPixels);
    // Presents the surface's current content again. True when presented.
    bool flip();

    PixelFormat pixelFormat() const { return format; }
    bool windowedDevice() const { return isWindowed; }
    // The fullscreen output shows through a windowed device, letterboxed.
    bool letterboxed() const { return letterbox; }

    static D3DFORMAT toDirect3DFormat(PixelFormat format);

private:
    bool tryFormat(int width, int height, PixelFormat format, bool isWindowed);
    void initialize();
    // False only when the adapter lists its modes and none has the display's size.
    bool screenMayHaveDisplaySize() const;
    bool tryBehaviours();
    bool tryLetterboxFormat(int clientWidth, int clientHeight, PixelFormat format);
    bool createStaging();
    void releaseStaging();
    void fillBackBufferParameters(int width, int height, PixelFormat format, bool windowedDevice);
    bool placePicture(IDirect3DSurface9* backBuffer);
    void takeOffFrame();
    void keepCovering();

    IDirect3D9* direct3d;
    HWND hwnd;
    D3DPRESENT_PARAMETERS presentParameters;
    IDirect3DDevice9* device;
    IDirect3DSurface9* surface;
    int width;
    int height;
    PixelFormat format;
    PixelMode mode;
    bool isWindowed;
    bool letterbox;
    // The letterbox's copy of the frame in video memory, where StretchRect
    // takes it from; released for a Reset and made again after it.
    IDirect3DSurface9* staging;
    // Where the letterbox puts the picture in the back buffer.
    RECT picture;
    // Where the screen-covering window stood before the fullscreen devices
    // were asked for; the letterbox keeps it there.
    RECT cover;
};

} // namespace tovi
