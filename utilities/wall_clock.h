#pragma once
// WallClock: real milliseconds for the guards against double and accidental
// clicks, which must not stop in pause or follow the game speed. Tests put a
// clock of their own in place with WallClock::Override.

#include <cstdint>
#include <functional>

class WallClock {
public:
    using Source = std::function<int64_t()>;

    WallClock() = delete;

    /// Milliseconds of a steady clock (or of the override in place).
    static int64_t now_msec();

    /// Replaces the clock while it lives; the previous one comes back after.
    class Override {
    public:
        explicit Override(Source source);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        Source previous_;
    };

private:
    static Source& source();
};
