#pragma once
// CommunityLinkButton: the picture button that opens the game's community
// invite page in the system's browser.

#include <string>

#include "ui/picture_button.h"

class CommunityLinkButton : public PictureButton {
    ENGINE_CLASS_WITH_PROPERTIES(CommunityLinkButton, PictureButton)

public:
    using Scene = engine::PackedScene<CommunityLinkButton>;

    CommunityLinkButton();

    /// The community invite address (a setting; nothing opens while it is empty).
    std::string invite_url;

protected:
    void on_click() override;
};
