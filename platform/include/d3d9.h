/*
 * Declares, as macros, enums, structs and pure virtual classes, the constants, records and
 * interfaces the display code uses. Direct3DCreate9 is the one way in: its IDirect3D9 gives a
 * device through CreateDevice, and the device gives surfaces. Every interface's destructor is
 * protected, so objects end only through Release.
 */
#pragma once

// The Direct3D 9 subset that the display library calls, for Linux. These
// declarations are this project's own: they carry Direct3D 9's names, values
// and member orders, so that the same sources compile unchanged against the
// real headers on Windows. The interfaces hold only the methods the display
// library calls. The behaviour behind them lives in platform/src/d3d9 and
// presents through the desktop model.

#include <windows.h>

#define D3D_SDK_VERSION 32

// Adapter number for the Adapter parameter of GetAdapterModeCount, EnumAdapterModes and
// CreateDevice.
#define D3DADAPTER_DEFAULT 0

// ---- Result codes ----------------------------------------------------------

#define D3D_OK S_OK
// Failure codes: the casts make each an HRESULT with bit 31 set, so sign-based checks such as
// FAILED count them as failures, while D3D_OK is S_OK.
#define D3DERR_WRONGTEXTUREFORMAT ((HRESULT)0x88760818L)
#define D3DERR_DRIVERINTERNALERROR ((HRESULT)0x88760827L)
#define D3DERR_NOTFOUND ((HRESULT)0x88760866L)
#define D3DERR_MOREDATA ((HRESULT)0x88760867L)
#define D3DERR_DEVICELOST ((HRESULT)0x88760868L)
#define D3DERR_DEVICENOTRESET ((HRESULT)0x88760869L)
#define D3DERR_NOTAVAILABLE ((HRESULT)0x8876086AL)
#define D3DERR_OUTOFVIDEOMEMORY ((HRESULT)0x8876017CL)
#define D3DERR_INVALIDDEVICE ((HRESULT)0x8876086BL)
#define D3DERR_INVALIDCALL ((HRESULT)0x8876086CL)
#define D3DERR_WASSTILLDRAWING ((HRESULT)0x8876021CL)

// ---- Behaviour flags of CreateDevice ---------------------------------------

#define D3DCREATE_FPU_PRESERVE 0x00000002L
// Like FPU_PRESERVE, these are distinct single bits of CreateDevice's BehaviorFlags and combine
// with |.
#define D3DCREATE_MULTITHREADED 0x00000004L
#define D3DCREATE_PUREDEVICE 0x00000010L
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L

// ---- Lock flags ------------------------------------------------------------

#define D3DLOCK_READONLY 0x00000010L
// Like READONLY, distinct single bits of LockRect's Flags that combine with |.
#define D3DLOCK_DISCARD 0x00002000L
#define D3DLOCK_NOOVERWRITE 0x00001000L
#define D3DLOCK_NOSYSLOCK 0x00000800L

// Values for PresentationInterval; DEFAULT is 0, so a zeroed parameter block asks for it.
#define D3DPRESENT_INTERVAL_DEFAULT 0x00000000L
#define D3DPRESENT_INTERVAL_ONE 0x00000001L
#define D3DPRESENT_INTERVAL_IMMEDIATE 0x80000000L

// ---- Enumerations ----------------------------------------------------------

typedef enum _D3DDEVTYPE {
    // No value here is 0, so a zeroed variable of this type names no device type.
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
    D3DDEVTYPE_NULLREF = 4,
    // Each enum ends with 0x7fffffff, so its underlying type must hold that value and is at least
    // 32 bits wide.
    D3DDEVTYPE_FORCE_DWORD = 0x7fffffff
} D3DDEVTYPE;

typedef enum _D3DFORMAT {
    // 0, so a zeroed D3DPRESENT_PARAMETERS leaves both its format fields unknown.
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A2B10G10R10 = 31,
    D3DFMT_A8B8G8R8 = 32,
    D3DFMT_X8B8G8R8 = 33,
    D3DFMT_A2R10G10B10 = 35,
    D3DFMT_D16 = 80,
    D3DFMT_A16B16G16R16F = 113,
    D3DFMT_A32B32G32R32F = 116,
    D3DFMT_FORCE_DWORD = 0x7fffffff
} D3DFORMAT;

typedef enum _D3DMULTISAMPLE_TYPE {
    // 0: a zeroed parameter block asks for no multisampling.
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_NONMASKABLE = 1,
    D3DMULTISAMPLE_FORCE_DWORD = 0x7fffffff
} D3DMULTISAMPLE_TYPE;

typedef enum _D3DSWAPEFFECT {
    // Starts at 1: a zeroed SwapEffect matches none of these.
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_FORCE_DWORD = 0x7fffffff
} D3DSWAPEFFECT;

typedef enum _D3DPOOL {
    // For CreateOffscreenPlainSurface's Pool; DEFAULT is 0.
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
    D3DPOOL_FORCE_DWORD = 0x7fffffff
} D3DPOOL;

typedef enum _D3DBACKBUFFER_TYPE {
    // Type argument of GetBackBuffer.
    D3DBACKBUFFER_TYPE_MONO = 0,
    D3DBACKBUFFER_TYPE_LEFT = 1,
    D3DBACKBUFFER_TYPE_RIGHT = 2,
    D3DBACKBUFFER_TYPE_FORCE_DWORD = 0x7fffffff
} D3DBACKBUFFER_TYPE;

typedef enum _D3DTEXTUREFILTERTYPE {
    // Filter argument of StretchRect.
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
    D3DTEXF_FORCE_DWORD = 0x7fffffff
} D3DTEXTUREFILTERTYPE;

// ---- Records ---------------------------------------------------------------

// A colour as 0xAARRGGBB.
typedef DWORD D3DCOLOR;
// Each argument is masked to 8 bits before it is shifted: D3DCOLOR_ARGB(0x80, 0x1FF, 0x20, 0x03)
// gives 0x80FF2003.
#define D3DCOLOR_ARGB(a, r, g, b) \
    ((D3DCOLOR)((((a) & 0xff) << 24) | (((r) & 0xff) << 16) | (((g) & 0xff) << 8) | ((b) & 0xff)))
// Alpha fixed at 0xff: D3DCOLOR_XRGB(1, 2, 3) is 0xFF010203; ColorFill takes such a colour.
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xff, r, g, b)

// Passed by non-const pointer to both CreateDevice and Reset.
typedef struct _D3DPRESENT_PARAMETERS_ {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    // One of the D3DPRESENT_INTERVAL values.
    UINT PresentationInterval;
} D3DPRESENT_PARAMETERS;

// Filled by EnumAdapterModes for one mode index below GetAdapterModeCount for the same adapter and
// format.
typedef struct _D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
} D3DDISPLAYMODE;

// Filled by LockRect: pBits is the first row and Pitch the byte step between rows, which may
// exceed the row's pixel bytes, so row y starts at pBits plus y times Pitch.
typedef struct _D3DLOCKED_RECT {
    INT Pitch;
    void* pBits;
} D3DLOCKED_RECT;

// ---- Interfaces ------------------------------------------------------------
// Abstract classes with only the methods called; objects are reference-counted
// and freed by their last Release.

struct IDirect3DSurface9 {
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
    // Each successful lock is paired with UnlockRect.
    virtual HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockRect() = 0;

protected:
    // Protected and non-virtual: delete through an interface pointer does not compile outside
    // derived classes.
    ~IDirect3DSurface9() = default;
};

struct IDirect3DDevice9 {
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
    virtual HRESULT STDMETHODCALLTYPE TestCooperativeLevel() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
    virtual HRESULT STDMETHODCALLTYPE Present(const RECT* pSourceRect, const RECT* pDestRect,
                                              HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) = 0;
    // The surface comes back through the out pointer with a reference the caller releases.
    virtual HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                                    IDirect3DSurface9** ppBackBuffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateSurface(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                                    IDirect3DSurface9* pDestinationSurface,
                                                    const POINT* pDestPoint) = 0;
    virtual HRESULT STDMETHODCALLTYPE StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                                  IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                                                  D3DTEXTUREFILTERTYPE Filter) = 0;
    virtual HRESULT STDMETHODCALLTYPE ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color) = 0;
    // The new surface is returned through ppSurface, holding one reference.
    virtual HRESULT STDMETHODCALLTYPE CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                                  D3DPOOL Pool, IDirect3DSurface9** ppSurface,
                                                                  HANDLE* pSharedHandle) = 0;

protected:
    // Protected, as for surfaces.
    ~IDirect3DDevice9() = default;
};

struct IDirect3D9 {
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
    virtual UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode,
                                                       D3DDISPLAYMODE* pMode) = 0;
    // Returns the device through its last parameter; the parameter block describes its back buffer
    // and window.
    virtual HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                                   DWORD BehaviorFlags,
                                                   D3DPRESENT_PARAMETERS* pPresentationParameters,
                                                   IDirect3DDevice9** ppReturnedDeviceInterface) = 0;

protected:
    ~IDirect3D9() = default;
};

typedef IDirect3D9* LPDIRECT3D9;
typedef IDirect3DDevice9* LPDIRECT3DDEVICE9;
typedef IDirect3DSurface9* LPDIRECT3DSURFACE9;

// Ours, as the calls of windows.h are (see there).
namespace tovi::winapi {
// Takes D3D_SDK_VERSION; the returned object is released like the others.
IDirect3D9* WINAPI Direct3DCreate9(UINT SDKVersion);
}  // namespace tovi::winapi
