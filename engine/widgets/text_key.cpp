/*
 * Translates the key with the tables of the node's tree, filling in placeholders if there are
 * some, then applies the optional format.
 */
#include "engine/widgets/text_key.h"

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace engine {

std::string TextKey::resolve(const Node& node) const {
    const Translation& t = node.get_tree() ? node.get_tree()->get_translation() : Translation::global();
    std::string text = values.empty() ? t.tr(key) : t.tr_format(key, values);
    return format ? format(std::move(text)) : text;
}

} // namespace engine
