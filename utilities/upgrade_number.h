#pragma once
// A number of the upgrade catalogue, remembering how it was written.

/// A number as the catalogue writes it. `real` is set when it was written
/// with a decimal point; texts print a real 2.0 as "2.0" and a whole 2 as "2".
struct UpgradeNumber {
    double value = 0.0;
    bool real = false;
};
