#pragma once
// RecordingClipboard: a clipboard kept in memory that notes every text put on
// it; tests install it to see what was copied.

#include <string>
#include <vector>

#include "engine/input/clipboard.h"

namespace engine {

class RecordingClipboard : public Clipboard {
public:
    std::string get_text() const override { return text_; }
    void set_text(const std::string& text) override;

    /// Every text set, oldest first.
    const std::vector<std::string>& history() const { return history_; }

private:
    std::string text_;
    std::vector<std::string> history_;
};

} // namespace engine
