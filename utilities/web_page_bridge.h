#pragma once
// WebPageBridge: what a web build asks of the page that hosts it (run a
// script in the page, close the page's window). Other builds have no
// hosting page: the calls do nothing and say so in the log.

#include <functional>
#include <string>

class WebPageBridge {
public:
    /// Runs `script` in the hosting page; the web platform installs it.
    static std::function<void(const std::string& script)>& evaluator();

    /// Runs a script in the page; false (logged) when there is no page.
    static bool eval(const std::string& script);
    /// Asks the page to close its window.
    static bool close_window();
};
