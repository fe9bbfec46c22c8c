#pragma once
// TextKey: a widget's text given as a translation key, so that it can be
// shown anew when the language changes. Labels, rich text labels and buttons
// hold one; set_text with a plain text drops it.

#include <functional>
#include <string>

#include "engine/text/translation.h"

namespace engine {

class Node;

struct TextKey {
    /// Turns the translated text into what the widget shows (game markup into
    /// rich text, say); a plain function of its text, holding no objects.
    using Format = std::function<std::string(std::string)>;

    std::string key;
    Placeholders values;
    Format format;

    bool empty() const { return key.empty(); }
    /// The text in the current language of the node's tree (the global tables outside a tree).
    std::string resolve(const Node& node) const;
};

} // namespace engine
