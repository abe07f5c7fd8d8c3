/*
 * Holds a surface's pixels in a zero-filled byte vector of pitch times height. It lends them out
 * through LockRect and UnlockRect, one lock at a time, while row() gives direct access without any
 * lock. A surface with an owner holds a reference on that device. While in the default pool, it
 * also counts as one of the device's video surfaces until it is destroyed.
 */
#include "d3d9/Surface.h"

#include "d3d9/Device.h"
#include "d3d9/Direct3DState.h"
#include "d3d9/FormatInfo.h"

namespace d3d9 {

Surface::Surface(Device* owner, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, int pitch)
    : owner(owner), width_(width), height_(height), format_(format), pool_(pool), pitch_(pitch),
      memory(static_cast<std::size_t>(pitch) * height)
{
    if (owner != nullptr) {
        owner->addRef();
    }
    ++state().live.surfaces;
}

Surface::~Surface()
{
    --state().live.surfaces;
    if (owner != nullptr) {
        // This comes before the Release below, since that Release may drop the device's last
        // reference.
        if (pool_ == D3DPOOL_DEFAULT) {
            owner->videoSurfaceReleased();
        }
        owner->Release();
    }
}

ULONG Surface::Release()
{
    const ULONG left = --references;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD)
{
    // A second lock before UnlockRect fails, and the flags are never looked at.
    if (pLockedRect == nullptr || locked_ || state().faults.failLockRect) {
        return D3DERR_INVALIDCALL;
    }
    std::size_t offset = 0;
    if (pRect != nullptr) {
        if (pRect->left < 0 || pRect->top < 0 || pRect->right > LONG(width_) || pRect->bottom > LONG(height_) ||
            pRect->left >= pRect->right || pRect->top >= pRect->bottom) {
            return D3DERR_INVALIDCALL;
        }
        // Example: top 2 and left 3 at pitch 64 in X8R8G8B8 start 2*64 + 3*4 = 140 bytes in. The
        // returned pitch is still that of the whole surface.
        offset = static_cast<std::size_t>(pRect->top) * static_cast<std::size_t>(pitch_) +
                 static_cast<std::size_t>(pRect->left) * static_cast<std::size_t>(bytesPerPixel(format_));
    }
    locked_ = true;
    pLockedRect->Pitch = pitch_;
    pLockedRect->pBits = memory.data() + offset;
    return D3D_OK;
}

HRESULT Surface::UnlockRect()
{
    if (!locked_) {
        return D3DERR_INVALIDCALL;
    }
    locked_ = false;
    return D3D_OK;
}

} // namespace d3d9
