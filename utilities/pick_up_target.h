#pragma once
// What the cursor collects by touching it (a dropped gem): it answers
// pick_up() once.

class PickUpTarget {
public:
    virtual ~PickUpTarget() = default;
    virtual void pick_up() = 0;
};
