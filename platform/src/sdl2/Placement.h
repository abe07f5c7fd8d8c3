#pragma once

// Where one SDL window has been asked to be and how far the window manager has
// got with it. A request is asked, and, when the window manager placed the
// frame by borders SDL did not know yet, retried once; either way it settles
// when the window is where it was asked, or when the window manager has had
// long enough and its answer is taken. The rectangle is unknown after SDL put
// back geometry of its own (leaving fullscreen) or before the frame is
// learnt: then whatever is wanted next is asked in full.

#include <SDL.h>

#include <optional>

namespace sdlhost {

class Placement {
public:
    enum class Stage { Settled, Asked, Retried };

    // How long a window manager is given to carry out a move or resize we
    // asked for before the window's place is taken as its answer.
    static constexpr Uint64 settleMs = 400;

    explicit Placement(SDL_Rect known) : rect_(known) {}

    Stage stage() const { return stage_; }
    bool settled() const { return stage_ == Stage::Settled; }
    // Asked or retried longer ago than the window manager is given.
    bool overdue(Uint64 now) const { return !settled() && now - askedAt_ > settleMs; }
    const std::optional<SDL_Rect>& rect() const { return rect_; }
    bool isFor(SDL_Rect wanted) const { return rect_ && SDL_RectEquals(&*rect_, &wanted); }

    void asked(SDL_Rect wanted, Uint64 now) { begin(Stage::Asked, wanted, now); }
    void retried(Uint64 now) { begin(Stage::Retried, *rect_, now); }
    // Waited for without a new request (fullscreen by the window manager,
    // which is to cover the screen exactly).
    void awaited(Uint64 now)
    {
        stage_ = Stage::Asked;
        askedAt_ = now;
    }
    void settle() { stage_ = Stage::Settled; }
    // Where the window is, taken as where it belongs.
    void accept(SDL_Rect actual)
    {
        rect_ = actual;
        stage_ = Stage::Settled;
    }
    void forget() { rect_.reset(); }

private:
    void begin(Stage stage, SDL_Rect wanted, Uint64 now)
    {
        rect_ = wanted;
        stage_ = stage;
        askedAt_ = now;
    }

    std::optional<SDL_Rect> rect_;
    Stage stage_ = Stage::Settled;
    Uint64 askedAt_ = 0;
};

} // namespace sdlhost
