#pragma once
// What an object that carries statuses offers: its status component, the
// container status visuals attach to, and the few facts about the body that
// statuses act on. Statuses reach their target only through this, so they
// work on any body that carries statuses, not just enemies.

#include <map>

#include "engine/core/object_id.h"
#include "engine/core/signal.h"

namespace engine {
class Node2D;
}
class StatusComponent;

class StatusHolder {
public:
    virtual ~StatusHolder() = default;
    virtual StatusComponent* get_status_component() const = 0;
    /// Where status visuals sit on the body; null when it has none.
    virtual engine::Node2D* get_sprite_container() const { return nullptr; }

    /// True once the body has died: it takes no more ticks and catches no spread.
    virtual bool is_status_holder_dead() const { return false; }
    /// Emitted when the body dies; null for bodies that never die.
    virtual engine::Signal<>* get_died_signal() { return nullptr; }
    /// Size of status visuals on this body (1 = a plain enemy).
    virtual double get_status_visual_scale() const { return 1.0; }
    /// A multi-part body speaks through its main part; linked effects skip the others.
    virtual bool is_main_part() const { return true; }
    /// Runner kinds: over-time statuses tick on them as on a sped-up body.
    virtual bool counts_as_fast() const { return false; }
    /// Token-drop bonuses by the id of the effect that grants them; null when
    /// the body drops no tokens.
    virtual std::map<engine::ObjectId, double>* get_token_drop_multipliers() { return nullptr; }
};
