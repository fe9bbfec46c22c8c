#pragma once
// What a damage source offers: its damage meter (null when it has none).

class DamageComponent;

class DamageDealer {
public:
    virtual ~DamageDealer() = default;
    virtual DamageComponent* get_damage_component() const = 0;
};
