#pragma once
// PictureButton: a small button that is only a picture, with the squash
// spring of the game's buttons: it shrinks a little under the pointer and
// dips on a click. The link buttons build on it.

#include "effects/spring.h"
#include "engine/core/object.h"
#include "engine/render/texture_store.h"
#include "engine/widgets/button.h"

class PictureButton : public engine::Button {
    ENGINE_CLASS(PictureButton, engine::Button)

public:
    PictureButton();

    /// The picture, stretched over the button.
    engine::TextureRegion picture;

    Spring* scale_spring() const { return scale_spring_.get(); }

    void _draw(engine::Canvas& canvas) override;

protected:
    void _ready() override;
    /// What a click does (after the dip).
    virtual void on_click() {}

private:
    void on_mouse_entered();
    void on_mouse_exited();
    void on_pressed();

    engine::Handle<Spring> scale_spring_;
};
