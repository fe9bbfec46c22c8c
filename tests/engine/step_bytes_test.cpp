/*
 * Checks the byte range a node records for the fields its steps read. Ranges noted by base and
 * derived constructors merge into one, later notes widen it, and a range that is reversed or
 * outside the node is refused with an error.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/node2d.h"

using namespace engine;

namespace {
class Walker : public Node2D {
public:
    double walked = 0.0;
    double speed = 1.0;
    char cold[512] = {};
    int laps = 0;

    // The end is one past the last field, so speed itself is covered.
    Walker() { note_step_bytes(&walked, &speed + 1); }
    void note(const void* from, const void* to) { note_step_bytes(from, to); }
    // Measured from the Node base, the same origin the expected range uses.
    uint32_t offset_of(const void* p) const {
        return uint32_t(static_cast<const char*>(p) - reinterpret_cast<const char*>(static_cast<const Node*>(this)));
    }
};
} // namespace

TEST(StepBytes, ANodeNotesTheFieldsItsStepsReadAndRefusesRangesOutsideItself) {
    Node plain;
    EXPECT_EQ(plain.get_step_bytes_to(), 0u) << "a plain node notes nothing";

    Walker w;
    // The transform Node2D notes comes before the walker's own fields: one range over both.
    EXPECT_LT(w.get_step_bytes_from(), w.offset_of(&w.walked));
    EXPECT_EQ(w.get_step_bytes_to(), w.offset_of(&w.speed + 1));

    // The range has no holes, so it now spans the 512 bytes of cold as well.
    w.note(&w.laps, &w.laps + 1);  // widens to take it in
    EXPECT_EQ(w.get_step_bytes_to(), w.offset_of(&w.laps + 1));

    const uint32_t from = w.get_step_bytes_from(), to = w.get_step_bytes_to();
    LogCapture capture;
    static int elsewhere = 0;  // far from the node
    w.note(&elsewhere, &elsewhere + 1);
    w.note(&w.laps + 1, &w.laps);  // backwards
    EXPECT_EQ(capture.count(LogLevel::ERROR), 2);
    EXPECT_EQ(w.get_step_bytes_from(), from);
    EXPECT_EQ(w.get_step_bytes_to(), to);
}
