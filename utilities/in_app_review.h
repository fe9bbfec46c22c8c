#pragma once
// InAppReview: the bridge to the handheld platform's in-app review prompt.
// Each step is asked for and answered later by an event. Desktop and web
// builds have no such prompt: the requests do nothing and no event comes.

#include "engine/core/signal.h"
#include "engine/scene/node.h"

class InAppReview : public engine::Node {
    ENGINE_CLASS(InAppReview, engine::Node)

public:
    enum class Event {
        REVIEW_INFO_GENERATION_FAILED,
        REVIEW_INFO_GENERATED,
        REVIEW_FLOW_LAUNCHED,
        REVIEW_FLOW_LAUNCH_FAILED,
        APP_REVIEW_URL_READY,
        GET_APP_REVIEW_URL_FAILED,
    };
    /// The event as the log names it ("review info generated").
    static const char* event_text(Event event);

    InAppReview();

    /// Asks the platform to prepare the review; answered by REVIEW_INFO_GENERATED or its failure.
    virtual void generate_review_info();
    /// Shows the prompt; answered by REVIEW_FLOW_LAUNCHED or its failure.
    virtual void launch_review_flow();

    engine::Signal<Event> event_reported;
};
