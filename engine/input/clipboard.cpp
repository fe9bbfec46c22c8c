/*
 * Hands out the installed clipboard, or one that keeps its text inside the program when none is
 * installed.
 */
#include "engine/input/clipboard.h"

namespace engine {

namespace {
/// The text copied last, kept inside the program.
class InProgramClipboard : public Clipboard {
public:
    std::string get_text() const override { return text_; }
    void set_text(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

std::shared_ptr<Clipboard>& installed() {
    static std::shared_ptr<Clipboard> clipboard;
    return clipboard;
}
Clipboard& in_program() {
    static InProgramClipboard clipboard;
    return clipboard;
}
} // namespace

Clipboard& Clipboard::current() {
    if (const std::shared_ptr<Clipboard>& c = installed()) return *c;
    return in_program();
}

std::shared_ptr<Clipboard> Clipboard::install(std::shared_ptr<Clipboard> clipboard) {
    // The caller gets the previous clipboard back, null if there was none, and can reinstall it
    // later; installing null makes current() return the in-program one again.
    std::shared_ptr<Clipboard> old = std::move(installed());
    installed() = std::move(clipboard);
    return old;
}

} // namespace engine
