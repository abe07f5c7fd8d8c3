/* Watches an X window after a key press until it shows a moving picture in
 * the layout asked for: fullscreen (covering the screen) or windowed (a
 * 400 x 300 client area). It reads the picture's scroller rows straight from
 * the screen every few milliseconds; a picture moves when two reads in that
 * layout differ and neither is black. Prints the milliseconds from the press
 * (given as milliseconds since the epoch) to the first such read, or what it
 * saw last when the time runs out. Used by the Wine tests, which must time a
 * switch from the key press itself, beside a busy machine. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static int usage(FILE* to, int status)
{
    fprintf(to, "usage: watch-switch WINDOW_ID fullscreen|windowed PRESS_MS TIMEOUT_MS\n"
                "Prints the milliseconds from the press (ms since the epoch) until the window\n"
                "shows a moving picture in that layout; status 1 and what it saw on timeout.\n");
    return status;
}

static int parse(const char* text, long long* value)
{
    char* end = NULL;
    *value = strtoll(text, &end, 0);
    return end != text && *end == '\0';
}

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        return usage(stdout, 0);
    }
    long long window = 0, press = 0, timeout = 0;
    const int fullscreen = argc == 5 && strcmp(argv[2], "fullscreen") == 0;
    if (argc != 5 || (!fullscreen && strcmp(argv[2], "windowed") != 0) || !parse(argv[1], &window) ||
        !parse(argv[3], &press) || !parse(argv[4], &timeout) || window <= 0) {
        return usage(stderr, 2);
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "watch-switch: cannot open the X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    unsigned char* previous = NULL;
    size_t previousSize = 0;
    const char* seen = "no window";
    while (nowMs() - press <= timeout) {
        XWindowAttributes attributes;
        int x = 0, y = 0;
        Window child = 0;
        if (XGetWindowAttributes(display, (Window)window, &attributes) == 0) {
            break; /* the window is gone */
        }
        XTranslateCoordinates(display, (Window)window, root, 0, 0, &x, &y, &child);
        const int w = attributes.width, h = attributes.height;
        int layout = attributes.map_state == IsViewable;
        if (fullscreen) {
            layout = layout && x <= 0 && y <= 0 && w >= screenWidth - 2 && h >= screenHeight - 2;
        } else {
            layout = layout && w == 400 && h == 300;
        }
        if (!layout) {
            seen = fullscreen ? "the window does not cover the screen" : "the window is not 400 x 300";
            free(previous);
            previous = NULL;
        } else {
            /* The picture: the client area, or its largest centred 4:3 part
             * inside the fullscreen window's one-pixel border. Its top third
             * holds the scroller, which moves on every frame. */
            int pw = w, ph = h, px = x, py = y;
            if (fullscreen) {
                const int cw = w - 2, ch = h - 2;
                pw = cw * 300 > ch * 400 ? 400 * ch / 300 : cw;
                ph = cw * 300 > ch * 400 ? ch : 300 * cw / 400;
                px = x + 1 + (cw - pw) / 2;
                py = y + 1 + (ch - ph) / 2;
            }
            const int bandHeight = ph / 3;
            const long long readAt = nowMs();
            XImage* image = XGetImage(display, root, px, py, (unsigned)pw, (unsigned)bandHeight, AllPlanes, ZPixmap);
            if (image != NULL) {
                const size_t size = (size_t)image->bytes_per_line * (size_t)image->height;
                int lit = 0;
                for (size_t i = 0; i < size && !lit; ++i) {
                    lit = image->data[i] != 0;
                }
                if (!lit) {
                    seen = "a black picture";
                    free(previous);
                    previous = NULL;
                } else if (previous != NULL && previousSize == size && memcmp(previous, image->data, size) != 0) {
                    printf("%lld\n", readAt - press);
                    XDestroyImage(image);
                    free(previous);
                    XCloseDisplay(display);
                    return 0;
                } else {
                    seen = "a picture standing still";
                    free(previous);
                    previous = malloc(size);
                    previousSize = size;
                    if (previous != NULL) {
                        memcpy(previous, image->data, size);
                    }
                }
                XDestroyImage(image);
            }
        }
        const struct timespec pause = {0, 15 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    printf("%s\n", seen);
    free(previous);
    XCloseDisplay(display);
    return 1;
}
