/*
 * Keeps a copy of the latest frame and clears every texture's dirty rows, drawing nothing.
 */
#include "engine/render/recording_backend.h"

namespace engine {

bool RecordingBackend::render(const DrawData& frame, TextureStore& textures) {
    last_ = frame;
    for (TextureId id = 1; id <= textures.last_id(); ++id) textures.mark_uploaded(id);
    ++frames_;
    return true;
}

} // namespace engine
