#pragma once
// SdlClipboard: the system clipboard through SDL. It needs SDL's video part
// started; the window installs it when it opens.

#include "engine/input/clipboard.h"

namespace engine {

class SdlClipboard : public Clipboard {
public:
    std::string get_text() const override;
    void set_text(const std::string& text) override;
    bool has_text() const override;
};

} // namespace engine
