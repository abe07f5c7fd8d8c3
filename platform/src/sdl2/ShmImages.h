#pragma once

// Two shared-memory images through which a picture goes to the X server
// without waiting for it: while the server copies one into the window, the
// program sleeps and then draws the next into the other. SDL's window
// surface waits for the server after every update (XSync), which puts the
// server's whole copy of a large picture into the frame time; here that copy
// overlaps the program's own time. Only where the window is an X11 window on
// a server with MIT-SHM and a 24-bit visual in XRGB8888 order (TrueColor,
// or DirectColor, as Xvfb gives); otherwise usable()
// is false.

#include "desktop/PresentedFrame.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace sdlhost {

class ShmImages {
public:
    explicit ShmImages(SDL_Window* window);
    ~ShmImages();
    ShmImages(const ShmImages&) = delete;
    ShmImages& operator=(const ShmImages&) = delete;

    bool usable() const { return display_ != nullptr; }

    struct Target {
        unsigned char* pixels = nullptr;  // XRGB8888 rows
        int pitch = 0;
        int width = 0;
        int height = 0;
        bool fresh = false;  // just made: holds nothing yet
        int index = 0;
    };
    // An image of the window's size to draw the next picture into, free of
    // the server (waits only when the server has not yet taken it).
    Target next(int width, int height);
    // Hands the drawn image's rectangle to the server and does not wait.
    // `complete`: the image holds the whole picture, so that it can be shown
    // again after an exposure.
    void show(const Target& target, SDL_Rect changed, bool complete = true);
    // Hands over columns `columns.x` to `columns.x + columns.w` of the rows
    // the runs cover, each run's first row standing for the whole run: the
    // server repeats it, so an enlarged picture is written once, by it.
    void showRuns(const Target& target, SDL_Rect columns, const std::vector<desktop::NearestStretch::RowRun>& runs);
    // Puts the last shown image again (the window was exposed); false when
    // it holds only the first rows of runs.
    bool showAgain();
    // The last shown image, for drawing over it; waits until the server is
    // done with it. Empty when nothing was shown yet or it holds only the
    // first rows of runs.
    Target lastShown();

private:
    struct Image;
    void release(Image& image);
    bool make(Image& image, int width, int height);

    void* display_ = nullptr;  // Display*
    unsigned long window_ = 0;
    void* visual_ = nullptr;   // Visual*
    int depth_ = 0;
    void* gc_ = nullptr;       // GC
    struct Image {
        void* image = nullptr;  // XImage*
        void* segment = nullptr;  // XShmSegmentInfo*
        int width = 0;
        int height = 0;
        unsigned long serial = 0;  // request that last put it on the screen
        bool complete = true;      // every row written, not only the first of each run
    };
    std::array<Image, 2> images_{};
    int next_ = 0;
    int shown_ = -1;
};

}  // namespace sdlhost
