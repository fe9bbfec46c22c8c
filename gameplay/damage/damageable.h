#pragma once
// What a damageable object offers: its health component.

class HealthComponent;

class Damageable {
public:
    virtual ~Damageable() = default;
    virtual HealthComponent* get_health_component() const = 0;
};
