/*
 * Hands posts from the caller's thread to one worker thread through a queue. post appends a
 * request and wakes the worker; run takes requests from the front, one at a time, and has send do
 * the blocking transfer with the mutex released. The mutex guards the queue, the failure lines and
 * both flags. wake_ tells the worker there is work or a stop, and idle_ tells wait_idle that
 * nothing is left.
 */
#include "utilities/analytics_poster.h"

#include <curl/curl.h>

#include <utility>

namespace {
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
}  // namespace

AnalyticsPoster::AnalyticsPoster() {
    // A function-local static is initialised once, however many posters are made, and here before
    // the worker can touch curl.
    static CurlGlobal global;
    worker_ = std::thread([this] { run(); });
}

AnalyticsPoster::~AnalyticsPoster() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void AnalyticsPoster::post(std::string url, std::string body) {
    {
        std::lock_guard lock(mutex_);
        // The request being sent has already left the queue and does not count: with 256 waiting,
        // the next post is dropped and leaves a failure line.
        if (queue_.size() >= MAX_QUEUED) {
            failures_.push_back("Analytics post dropped: too many waiting");
            return;
        }
        queue_.push_back({std::move(url), std::move(body)});
    }
    wake_.notify_one();
}

void AnalyticsPoster::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<std::string> AnalyticsPoster::take_failures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void AnalyticsPoster::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Posts still waiting at shutdown are sent; the game is closing anyway.
        if (queue_.empty()) return;
        Request request = std::move(queue_.front());
        queue_.pop_front();
        // The popped request is no longer in the queue, so this flag is what keeps wait_idle
        // blocked until its transfer ends.
        busy_ = true;
        lock.unlock();
        std::string failure = send(request);
        lock.lock();
        busy_ = false;
        if (!failure.empty()) failures_.push_back(std::move(failure));
        if (queue_.empty()) idle_.notify_all();
    }
}

std::string AnalyticsPoster::send(const Request& request) {
    CURL* curl = curl_easy_init();
    if (!curl) return "Analytics post failed: no HTTP client";
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // curl keeps only the pointer to the body, so the request must outlive curl_easy_perform; run
    // holds it in a local.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TIMEOUT_SECONDS);
    // Keeps curl from using signals for its timeouts, which is unsuitable off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // The address is logged, never the body: it carries the project key.
    if (code != CURLE_OK) return "Analytics post to " + request.url + " failed: " + curl_easy_strerror(code);
    if (status >= 400) return "Analytics post to " + request.url + " failed: HTTP " + std::to_string(status);
    return {};
}
