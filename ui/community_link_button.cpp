/*
 * Registers the button with invite_url as a property that scenes can set, and passes that address
 * to ExternalPage on a click, where an empty one is refused with a warning.
 */
#include "ui/community_link_button.h"

#include "ui/external_page.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(CommunityLinkButton)

void CommunityLinkButton::bind_properties(engine::ClassBuilder<CommunityLinkButton>& b) {
    b.property("invite_url", &CommunityLinkButton::invite_url);
}

CommunityLinkButton::CommunityLinkButton() { set_name("CommunityLinkButton"); }

void CommunityLinkButton::on_click() { ExternalPage::open(invite_url); }
