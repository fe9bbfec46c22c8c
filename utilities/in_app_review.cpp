/*
 * Turns review events into log text and supplies empty versions of the two virtual requests, which
 * a subclass can override.
 */
#include "utilities/in_app_review.h"

ENGINE_REGISTER_CLASS(InAppReview)

const char* InAppReview::event_text(Event event) {
    // There is no default case, so compilers can warn about an enumerator without a text. A value
    // outside the enum ends at "unknown".
    switch (event) {
        case Event::REVIEW_INFO_GENERATION_FAILED: return "review info generation failed";
        case Event::REVIEW_INFO_GENERATED: return "review info generated";
        case Event::REVIEW_FLOW_LAUNCHED: return "review flow launched";
        case Event::REVIEW_FLOW_LAUNCH_FAILED: return "review flow launch failed";
        case Event::APP_REVIEW_URL_READY: return "app review url ready";
        case Event::GET_APP_REVIEW_URL_FAILED: return "get app review url failed";
    }
    return "unknown";
}

InAppReview::InAppReview() : engine::Node("InAppReview") {}

// No platform prompt on this build: nothing is asked and nothing answers.
void InAppReview::generate_review_info() {}
void InAppReview::launch_review_flow() {}
