#pragma once
// What a tower needs of the build point it stands on: to show it again when
// the tower is demolished, and to let its sprite spring back.

class BuildPointInterface {
public:
    virtual ~BuildPointInterface() = default;
    /// Makes the point visible and active again.
    virtual void enable() = 0;
    /// Springs the point's sprite back to size.
    virtual void appear() = 0;
};
