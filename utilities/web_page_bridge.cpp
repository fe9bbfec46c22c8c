/*
 * Sends scripts through one shared function slot, which eval tests first because calling an empty
 * std::function throws.
 */
#include "utilities/web_page_bridge.h"

#include "engine/core/log.h"

std::function<void(const std::string&)>& WebPageBridge::evaluator() {
    static std::function<void(const std::string&)> run;
    return run;
}

bool WebPageBridge::eval(const std::string& script) {
    if (!evaluator()) {
        engine::log_info("WebPageBridge: no hosting page; the script is not run");
        return false;
    }
    evaluator()(script);
    return true;
}

bool WebPageBridge::close_window() { return eval("window.close()"); }
