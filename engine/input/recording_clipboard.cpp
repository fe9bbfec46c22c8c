/*
 * Keeps the latest text and appends each one, repeats included.
 */
#include "engine/input/recording_clipboard.h"

namespace engine {

void RecordingClipboard::set_text(const std::string& text) {
    text_ = text;
    history_.push_back(text);
}

} // namespace engine
