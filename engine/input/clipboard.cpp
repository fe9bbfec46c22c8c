#include "engine/input/clipboard.h"

#include "engine/input/recording_clipboard.h"

namespace engine {

namespace {
std::shared_ptr<Clipboard>& installed() {
    static std::shared_ptr<Clipboard> clipboard;
    return clipboard;
}
Clipboard& in_program() {
    static RecordingClipboard clipboard;
    return clipboard;
}
} // namespace

Clipboard& Clipboard::current() {
    if (const std::shared_ptr<Clipboard>& c = installed()) return *c;
    return in_program();
}

std::shared_ptr<Clipboard> Clipboard::install(std::shared_ptr<Clipboard> clipboard) {
    std::shared_ptr<Clipboard> old = std::move(installed());
    installed() = std::move(clipboard);
    return old;
}

} // namespace engine
