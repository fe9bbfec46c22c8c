#pragma once
// AnalyticsPoster: sends JSON bodies by HTTP POST on a worker thread, so the
// game never waits for the network. Each post uses a request of its own and
// is not retried. A failed post leaves one line, handed back to the game's
// thread by `take_failures`. A backlog beyond MAX_QUEUED drops new posts.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AnalyticsPoster {
public:
    static constexpr std::size_t MAX_QUEUED = 256;
    static constexpr long TIMEOUT_SECONDS = 10;

    AnalyticsPoster();
    ~AnalyticsPoster();
    AnalyticsPoster(const AnalyticsPoster&) = delete;
    AnalyticsPoster& operator=(const AnalyticsPoster&) = delete;

    /// Queues one post of `body` to `url`; returns at once.
    void post(std::string url, std::string body);
    /// Blocks until every queued post has finished (tests, shutdown).
    void wait_idle();
    /// The failure lines since the last call.
    std::vector<std::string> take_failures();

private:
    struct Request {
        std::string url, body;
    };
    void run();
    static std::string send(const Request& request);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Request> queue_;
    std::vector<std::string> failures_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
