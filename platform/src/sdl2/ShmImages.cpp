/*
 * Keeps two MIT-SHM XImages so the program can draw into one while the X server copies the other
 * into the window. The constructor accepts only an X11 window with the shared-memory extension and
 * a 24-bit XRGB8888 visual. Otherwise display_ stays null and every later call does nothing.
 * next() hands out images_[next_], syncing first if that image's last put is still pending, and
 * remakes it when the size changed. show() or showRuns() then put it, record the put's serial and
 * switch next_ to the other image. lastShown() and showAgain() work on shown_, the image put last.
 */
#include "sdl2/ShmImages.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace sdlhost {

namespace {

Display* asDisplay(void* d)
{
    return static_cast<Display*>(d);
}

// Whether the server has handled the request with this serial. The server
// answers every put with a completion event, which SDL's event reading takes
// in, so normally it is known without asking.
bool processed(Display* display, unsigned long serial)
{
    // Serial 0 marks an image never put, so it counts as processed. LastKnownRequestProcessed
    // reads only what Xlib has already taken in from the server, without a round trip.
    return serial == 0 || LastKnownRequestProcessed(display) >= serial;
}

}  // namespace

ShmImages::ShmImages(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Without X11 window information the object stays unusable, with display_ null.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    if (XShmQueryExtension(display) != True) {
        return;
    }
    XWindowAttributes attributes{};
    // The masks must be exactly 0xFF0000, 0xFF00 and 0xFF so that the XRGB8888 pixels callers
    // write reach the screen unchanged. Any other layout leaves the object unusable.
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0 || attributes.depth != 24 ||
        attributes.visual == nullptr ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) ||
        attributes.visual->red_mask != 0xFF0000 || attributes.visual->green_mask != 0xFF00 ||
        attributes.visual->blue_mask != 0xFF) {
        return;
    }
    display_ = display;
    window_ = info.info.x11.window;
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    // A GC with no values set, used for every put.
    gc_ = XCreateGC(display, window_, 0, nullptr);
}

ShmImages::~ShmImages()
{
    if (display_ == nullptr) {
        return;
    }
    XSync(asDisplay(display_), False);  // the server is done with both
    // release() skips slots never made, so a pair with only one image made is handled too.
    for (Image& image : images_) {
        release(image);
    }
    XFreeGC(asDisplay(display_), static_cast<GC>(gc_));
}

void ShmImages::release(Image& image)
{
    if (image.image == nullptr) {
        return;
    }
    auto* segment = static_cast<XShmSegmentInfo*>(image.segment);
    XShmDetach(asDisplay(display_), segment);
    XDestroyImage(static_cast<XImage*>(image.image));
    shmdt(segment->shmaddr);
    delete segment;
    // Resetting to Image{} clears size and serial, so next() sees an empty slot and remakes it.
    image = Image{};
}

bool ShmImages::make(Image& image, int width, int height)
{
    Display* display = asDisplay(display_);
    auto* segment = new XShmSegmentInfo{};
    // The data pointer is null here because the image only describes the layout. The shared
    // segment is made below, sized from the bytes_per_line the image chose.
    XImage* x = XShmCreateImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap,
                                nullptr, segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Callers write 4 bytes per pixel, so any other pixel size is refused.
    if (x == nullptr || x->bits_per_pixel != 32) {
        if (x != nullptr) XDestroyImage(x);
        delete segment;
        return false;
    }
    // For example, with bytes_per_line 2560 and height 480 the segment is 1,228,800 bytes.
    segment->shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(x->bytes_per_line) * static_cast<std::size_t>(height),
                            IPC_CREAT | 0600);
    // shmat reports failure as (void*)-1, so a failed shmget is folded into the same value and one
    // branch handles both.
    void* memory = segment->shmid >= 0 ? shmat(segment->shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (memory == reinterpret_cast<void*>(-1)) {
        if (segment->shmid >= 0) shmctl(segment->shmid, IPC_RMID, nullptr);
        XDestroyImage(x);
        delete segment;
        return false;
    }
    segment->shmaddr = x->data = static_cast<char*>(memory);
    segment->readOnly = False;
    XShmAttach(display, segment);
    // The sync makes sure the server has attached before the segment is marked for removal below.
    XSync(display, False);
    shmctl(segment->shmid, IPC_RMID, nullptr);  // gone once both sides detach
    image.image = x;
    image.segment = segment;
    image.width = width;
    image.height = height;
    image.serial = 0;
    return true;
}

ShmImages::Target ShmImages::next(int width, int height)
{
    Target target;
    // An unusable object, or a zero or negative size, gives an empty Target with null pixels.
    if (display_ == nullptr || width <= 0 || height <= 0) {
        return target;
    }
    Display* display = asDisplay(display_);
    Image& image = images_[static_cast<std::size_t>(next_)];
    // This waits only when the server may still be reading this image from its last put. Otherwise
    // drawing can start at once.
    if (!processed(display, image.serial)) {
        XSync(display, False);
    }
    // A size change remakes the image, and fresh tells the caller it holds nothing yet.
    if (image.image == nullptr || image.width != width || image.height != height) {
        release(image);
        if (!make(image, width, height)) {
            return target;
        }
        target.fresh = true;
    }
    auto* x = static_cast<XImage*>(image.image);
    target.pixels = reinterpret_cast<unsigned char*>(x->data);
    target.pitch = x->bytes_per_line;
    target.width = width;
    target.height = height;
    target.index = next_;
    return target;
}

void ShmImages::show(const Target& target, SDL_Rect changed, bool complete)
{
    if (display_ == nullptr || target.pixels == nullptr) {
        return;
    }
    Display* display = asDisplay(display_);
    Image& image = images_[static_cast<std::size_t>(target.index)];
    // The put below gets this serial, so processed() can later tell when the server is done with
    // the image.
    image.serial = NextRequest(display);
    // Source and destination offsets are equal because the image is window-sized. The final True
    // asks for the completion event.
    XShmPutImage(display, window_, static_cast<GC>(gc_), static_cast<XImage*>(image.image), changed.x, changed.y,
                 changed.x, changed.y, static_cast<unsigned>(changed.w), static_cast<unsigned>(changed.h), True);
    // A flush, not a sync: the request goes out and the program does not wait.
    XFlush(display);
    image.complete = complete;
    shown_ = target.index;
    // Switches to the other image: index 0 makes next_ 1, and index 1 makes it 0.
    next_ = 1 - target.index;
}

void ShmImages::showRuns(const Target& target, SDL_Rect columns,
                         const std::vector<desktop::NearestStretch::RowRun>& runs)
{
    if (display_ == nullptr || target.pixels == nullptr || runs.empty()) {
        return;
    }
    Display* display = asDisplay(display_);
    Image& image = images_[static_cast<std::size_t>(target.index)];
    auto* x = static_cast<XImage*>(image.image);
    // Rows that stand for themselves go in blocks; a run's repeats one by one
    // from its first row. Walked twice: to count the requests, then to make
    // them, the last asking for the completion event that tells that the
    // server is done with the image.
    const auto eachPut = [&runs](auto put) {
        // Example: runs {10,1},{11,1},{12,3},{20,1} give four puts. The first is (10,10,3), one
        // block for rows 10 to 12. Then (12,13,1) and (12,14,1) copy row 12 down, and (20,20,1)
        // comes last.
        long blockStart = runs.front().first;
        long blockRows = 0;
        for (const desktop::NearestStretch::RowRun& run : runs) {
            if (blockRows > 0 && run.first != blockStart + blockRows) {
                put(blockStart, blockStart, blockRows);
                blockRows = 0;
            }
            if (blockRows == 0) {
                blockStart = run.first;
            }
            ++blockRows;
            if (run.count > 1) {
                put(blockStart, blockStart, blockRows);
                blockRows = 0;
                for (long k = 1; k < run.count; ++k) {
                    put(run.first, run.first + k, 1);
                }
            }
        }
        if (blockRows > 0) {
            put(blockStart, blockStart, blockRows);
        }
    };
    // The first pass only counts the puts, so the second knows which one is last.
    long requests = 0;
    eachPut([&requests](long, long, long) { ++requests; });
    eachPut([&](long from, long to, long rows) {
        const bool last = --requests == 0;
        if (last) {
            image.serial = NextRequest(display);
        }
        // from is the source row in the image and to is the window row it lands on. The columns
        // are the same on both sides.
        XShmPutImage(display, window_, static_cast<GC>(gc_), x, columns.x, static_cast<int>(from), columns.x,
                     static_cast<int>(to), static_cast<unsigned>(columns.w), static_cast<unsigned>(rows),
                     last ? True : False);
    });
    XFlush(display);
    // Only each run's first row was written, so showAgain() and lastShown() refuse this image.
    image.complete = false;
    shown_ = target.index;
    next_ = 1 - target.index;
}

bool ShmImages::showAgain()
{
    // If nothing was shown, or the last image holds only the runs' first rows, the caller must
    // draw a new frame.
    if (display_ == nullptr || shown_ < 0 || !images_[static_cast<std::size_t>(shown_)].complete) {
        return false;
    }
    const Image& image = images_[static_cast<std::size_t>(shown_)];
    Target again;
    again.pixels = reinterpret_cast<unsigned char*>(static_cast<XImage*>(image.image)->data);
    again.index = shown_;
    // Puts the whole image again through show(), which records a new serial and leaves complete
    // true.
    show(again, SDL_Rect{0, 0, image.width, image.height});
    return true;
}

ShmImages::Target ShmImages::lastShown()
{
    Target target;
    if (display_ == nullptr || shown_ < 0 || !images_[static_cast<std::size_t>(shown_)].complete) {
        return target;
    }
    Image& image = images_[static_cast<std::size_t>(shown_)];
    // Waits for the last put to be processed, so the caller does not change pixels the server may
    // still be reading.
    if (!processed(asDisplay(display_), image.serial)) {
        XSync(asDisplay(display_), False);
    }
    auto* x = static_cast<XImage*>(image.image);
    target.pixels = reinterpret_cast<unsigned char*>(x->data);
    target.pitch = x->bytes_per_line;
    target.width = image.width;
    target.height = image.height;
    target.index = shown_;
    return target;
}

}  // namespace sdlhost
