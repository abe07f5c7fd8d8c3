/*
 * Forwards every operation to an implementation that the Display owns, either made by
 * createPlatformDisplay in the public constructor or handed to the protected one. With a null
 * implementation each query returns a fixed default: false, an empty title, zero size, ModeFloat,
 * OutputDefault or a null listener. attach registers the Display as the implementation's wrapper,
 * so code that holds only the implementation can reach the Display.
 */
#include "display/Display.h"

#include "display/PlatformDisplay.h"

namespace tovi {

Display::Display(const char* title, int width, int height, OutputMode output, PixelMode mode)
    : implementation(nullptr)
{
    // The wrapper is set before open runs, so the implementation already knows its Display while
    // opening.
    attach(createPlatformDisplay());
    if (implementation) {
        // The result is not kept: the application asks isOpen afterwards.
        implementation->open(title, width, height, output, mode);
    }
}

// Ownership passes in: the destructor deletes whatever was attached here, null included as a
// no-op.
Display::Display(DisplayInterface* implementation) : implementation(nullptr)
{
    attach(implementation);
}

void Display::attach(DisplayInterface* newImplementation)
{
    implementation = newImplementation;
    if (implementation) {
        implementation->setWrapper(this);
    }
}

Display::~Display()
{
    if (implementation) {
        // Deleting through DisplayInterface's virtual destructor runs the derived destructor too.
        delete implementation;
        implementation = nullptr;
    }
}

bool Display::isOpen()
{
    return implementation ? implementation->isOpen() : false;
}

bool Display::open(const char* title, int width, int height, OutputMode output, PixelMode mode)
{
    return implementation ? implementation->open(title, width, height, output, mode) : false;
}

void Display::close()
{
    if (implementation) {
        implementation->close();
    }
}

bool Display::update(const IntPixel* pixels)
{
    return implementation ? implementation->update(pixels) : false;
}

bool Display::update(const FloatPixel* pixels)
{
    return implementation ? implementation->update(pixels) : false;
}

const char* Display::title()
{
    // A string literal, so the pointer stays valid however long the caller keeps it.
    return implementation ? implementation->title() : "";
}

int Display::width()
{
    return implementation ? implementation->width() : 0;
}

int Display::height()
{
    return implementation ? implementation->height() : 0;
}

PixelMode Display::mode()
{
    return implementation ? implementation->mode() : ModeFloat;
}

OutputMode Display::output()
{
    return implementation ? implementation->output() : OutputDefault;
}

DisplayListener* Display::listener()
{
    return implementation ? implementation->listener() : nullptr;
}

void Display::setListener(DisplayListener* listener)
{
    if (implementation) {
        implementation->setListener(listener);
    }
}

DisplayInterface* Display::wrapper()
{
    // Not forwarded: the Display is the outermost object, and setWrapper below ignores its
    // argument.
    return this;
}

void Display::setWrapper(DisplayInterface*)
{
}

} // namespace tovi
