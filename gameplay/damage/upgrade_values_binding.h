#pragma once
// Keeps gameplay's upgrade reads pointed at the running upgrade tree: installs
// the adapter when made and puts the previous source back when destroyed, so
// nothing reads a freed tree.

#include <memory>

class Upgrades;
class UpgradeValues;

class UpgradeValuesBinding {
public:
    explicit UpgradeValuesBinding(const Upgrades& upgrades);
    ~UpgradeValuesBinding();
    UpgradeValuesBinding(const UpgradeValuesBinding&) = delete;
    UpgradeValuesBinding& operator=(const UpgradeValuesBinding&) = delete;

private:
    std::shared_ptr<const UpgradeValues> previous_;
};
