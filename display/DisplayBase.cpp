/*
 * Keeps the parameters of the last open and answers every query from them. Both update overloads
 * reject a null frame and pass the other one to the virtual refresh; close goes through the
 * virtual reset. A derived display therefore presents frames by overriding refresh and tears down
 * by overriding reset, while this class keeps the stored fields consistent.
 */
#include "display/DisplayBase.h"

#include <cstring>

namespace tovi {

DisplayBase::DisplayBase() : listener_(nullptr), wrapper_(nullptr)
{
    // resetFields is not virtual, so construction sets the defaults without dispatching to a
    // derived class.
    resetFields();
}

DisplayBase::~DisplayBase()
{
    // The base's own reset: a derived override is already gone here.
    resetFields();
    listener_ = nullptr;
    wrapper_ = nullptr;
}

void DisplayBase::resetFields()
{
    title_[0] = '\0';
    width_ = 0;
    height_ = 0;
    mode_ = ModeFloat;
    output_ = OutputDefault;
    open_ = false;
}

bool DisplayBase::isOpen()
{
    return open_;
}

bool DisplayBase::open(const char* title, int width, int height, OutputMode output, PixelMode mode)
{
    // The text is taken before closing: it may be our own title (reopening
    // with title()), which close clears.
    char kept[maxTitleLength + 1];
    int length = 0;
    if (title) {
        // At most 255 characters are kept and a longer title is cut there; a null title becomes
        // empty.
        while (length < maxTitleLength && title[length] != '\0') {
            kept[length] = title[length];
            ++length;
        }
    }
    kept[length] = '\0';

    // A derived display tears down its window and device before anything is stored.
    close();

    // Copies length + 1 bytes so that the terminator comes along.
    std::memcpy(title_, kept, static_cast<std::size_t>(length) + 1);

    width_ = width;
    height_ = height;
    output_ = output;
    mode_ = mode;
    // Always succeeds here: width and height are stored unchecked, even zero or negative.
    open_ = true;
    return true;
}

void DisplayBase::close()
{
    // Dispatches to the virtual reset, so a derived reset runs on every close, including the one
    // inside open.
    reset();
}

bool DisplayBase::update(const IntPixel* pixels)
{
    if (!pixels) {
        return false;
    }
    return refresh(pixels, nullptr);
}

bool DisplayBase::update(const FloatPixel* pixels)
{
    if (!pixels) {
        return false;
    }
    return refresh(nullptr, pixels);
}

const char* DisplayBase::title()
{
    return title_;
}

int DisplayBase::width()
{
    return width_;
}

int DisplayBase::height()
{
    return height_;
}

PixelMode DisplayBase::mode()
{
    return mode_;
}

OutputMode DisplayBase::output()
{
    return output_;
}

DisplayListener* DisplayBase::listener()
{
    return listener_;
}

void DisplayBase::setListener(DisplayListener* listener)
{
    listener_ = listener;
}

DisplayInterface* DisplayBase::wrapper()
{
    return wrapper_;
}

void DisplayBase::setWrapper(DisplayInterface* wrapper)
{
    wrapper_ = wrapper;
}

bool DisplayBase::refresh(const IntPixel*, const FloatPixel*)
{
    // The base shows nothing and reports success for every frame.
    return true;
}

void DisplayBase::reset()
{
    resetFields();
}

bool DisplayBase::windowed()
{
    // Only records the output; a derived display overrides this to actually switch.
    output_ = OutputWindowed;
    return true;
}

bool DisplayBase::fullscreen()
{
    output_ = OutputFullscreen;
    return true;
}

} // namespace tovi
