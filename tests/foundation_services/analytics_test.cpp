/*
 * Sends analytics events through PostHog to a small HTTP server inside the test and examines the
 * requests that arrive. An event is announced to listeners through event_tracked and posted to the
 * host in Settings, with consent, platform and build type deciding which of the two happens. Tests
 * call flush() before they look at the server, because requests() shows only what has already come
 * in. The last tests follow announced events into the development log file, including when that
 * file cannot be used.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/log.h"
#include "test_world.h"
#include "utilities/play_time_service.h"
#include "engine/io/user_files.h"
#include "utilities/post_hog.h"
#include "utilities/post_hog_debug_logger.h"
#include "utilities/settings.h"

namespace {
// A one-thread HTTP server on the loopback address that keeps each request
// and answers with a fixed status.
class LoopbackServer {
public:
    explicit LoopbackServer(int status = 200) : status_(status) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so parallel test runs do not collide;
        // getsockname below reads back which one it was.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 8);
        // Started last, once the socket is listening and port_ is known. A client that connects
        // before the first accept waits in the socket's queue.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // The order matters: the flag is set first, then shutdown wakes a blocked accept on Linux
        // so that serve() returns, and the join waits for it before the members go away. A
        // std::thread destroyed while still joinable would end the program.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    struct Request {
        std::string head, body;
    };
    // Returns a copy taken under the lock, since the server thread may be adding to the list at
    // the same time.
    std::vector<Request> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Handles one connection at a time and reads one request from it, then answers and closes it.
    void serve() {
        while (!stop_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string data;
            char buf[4096];
            // As long as body_at is npos the headers are incomplete. A request without
            // Content-Length keeps length 0 and ends at the blank line.
            size_t body_at = std::string::npos, length = 0;
            while (true) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                data.append(buf, size_t(n));
                // The search covers the data received so far, not just the newest piece, because
                // the blank line may be split between two reads.
                if (body_at == std::string::npos && (body_at = data.find("\r\n\r\n")) != std::string::npos) {
                    // Steps over the four bytes of the blank line. Below, 16 is the length of
                    // "Content-Length: ", and stoul stops at the line end after the digits.
                    body_at += 4;
                    auto p = data.find("Content-Length: ");
                    if (p != std::string::npos) length = std::stoul(data.substr(p + 16));
                }
                // With 200 bytes of headers and a length of 50, reading stops once 250 bytes are
                // in; waiting for the client to close instead could hang, as it is waiting for the
                // answer.
                if (body_at != std::string::npos && data.size() >= body_at + length) break;
            }
            if (body_at != std::string::npos) {
                // The request is stored before the answer goes out, so a client that has its
                // answer can count on finding the request in the list.
                std::lock_guard lock(mutex_);
                requests_.push_back({data.substr(0, body_at), data.substr(body_at, length)});
            }
            // The empty body and the close header tell the client that the answer is complete and
            // that the connection will not be used again.
            const std::string answer =
                "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    int status_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it on the test's thread while serve() reads it on its
    // own.
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<Request> requests_;
    std::thread thread_;
};

class FixedPlayTime : public PlayTimeService {
public:
    // The fraction shows how the value is posted: 125.9 has to arrive as 125.
    double time() const override { return 125.9; }
    bool is_valid() const override { return false; }
};

// Starts a world with fixed play time and version, points its analytics at the given host and
// records the names of announced events.
struct AnalyticsWorld {
    explicit AnalyticsWorld(const std::string& host, BuildFlags flags = {}, bool consent = true) {
        ServicesConfig config;
        std::vector<ServiceStep> order = Services::default_startup_order();
        // Swaps the PlayTime step in place, so the other services still start in their usual order
        // around it.
        for (ServiceStep& step : order)
            if (step.name == "PlayTime")
                step = service_step<PlayTimeService>("PlayTime", [](Services&) -> std::unique_ptr<PlayTimeService> {
                    return std::make_unique<FixedPlayTime>();
                });
        config.startup_order = order;
        flags.version = "1.2.3";
        world = std::make_unique<TestWorld>(flags, std::move(config));
        // The services are already running here, so these values have to be in place before a test
        // tracks its first event.
        Settings& settings = world->services->get<Settings>();
        settings.analytics_host = host;
        settings.user_prefs->enable_analytics = consent;
        settings.user_prefs->language = "de";
        post_hog().event_tracked.connect([this](const std::string& e, const engine::VariantMap&) { announced.push_back(e); });
    }
    PostHog& post_hog() { return world->services->get<PostHog>(); }
    std::unique_ptr<TestWorld> world;
    std::vector<std::string> announced;
};
}  // namespace

TEST(Analytics, APostCarriesTheKeyTheEventAndTheCommonProperties) {
    LoopbackServer server;
    AnalyticsWorld w(server.host());
    engine::VariantMap props;
    // Clashes on purpose with a common property of the same name, to show which one wins.
    props.set("play_time", std::int64_t(99999));
    props.set("level", std::string("LEVEL_1"));
    w.post_hog().track_event("Level Ended", props);
    w.post_hog().flush();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // request begins with the method and path.
    EXPECT_EQ(requests[0].head.rfind("POST /i/v0/e/ HTTP/1.1", 0), 0u) << requests[0].head;
    EXPECT_NE(requests[0].head.find("Content-Type: application/json"), std::string::npos);
    const auto body = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(body.size(), 3u);
    EXPECT_EQ(body["api_key"], std::string(Settings::DEFAULT_ANALYTICS_API_KEY));
    EXPECT_EQ(std::string(Settings::DEFAULT_ANALYTICS_API_KEY).size(), 47u);
    EXPECT_EQ(body["event"], "Level Ended");
    const auto& p = body["properties"];
    // Settings makes this id itself; the test compares with it rather than with a fixed text.
    const std::string id = w.world->services->get<Settings>().user_prefs->user_distinct_id;
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(p["distinct_id"], id);
    EXPECT_EQ(p["save_distinct_id"], "");
    EXPECT_EQ(p["game_version"], "v.1.2.3 - Local");
    EXPECT_EQ(p["play_time"], 125);  // the common value wins over the caller's
    EXPECT_EQ(p["valid_save"], false);
    EXPECT_EQ(p["is_web"], false);
    EXPECT_EQ(p["hostname"], "");
    EXPECT_EQ(p["game_language"], "de");
    EXPECT_EQ(p["is_demo"], false);
    EXPECT_EQ(p["level"], "LEVEL_1");
    // Nine common properties plus the caller's level. The caller's play_time adds none, as it
    // shares a name with a common one.
    EXPECT_EQ(p.size(), 10u);
    EXPECT_EQ(w.announced, std::vector<std::string>{"Level Ended"});
}

TEST(Analytics, NothingIsSentWithoutConsentOrOnMobile) {
    LoopbackServer server;
    {
        // The worlds in this test share one server, so the check at the end covers what they
        // posted together. Each block ends its world before the next begins.
        AnalyticsWorld w(server.host(), {}, false);
        w.post_hog().track_event("Game Start", {});
        w.post_hog().flush();
        EXPECT_TRUE(w.announced.empty());
    }
    {
        // Consent is given here, so the platform alone must hold the event back.
        BuildFlags mobile;
        mobile.mobile = true;
        AnalyticsWorld w(server.host(), mobile, true);
        w.post_hog().track_event("Game Start", {});
        w.post_hog().flush();
        EXPECT_TRUE(w.announced.empty());
    }
    {
        // A build without an analytics host announces its events and posts none.
        AnalyticsWorld w("", {}, true);
        w.post_hog().track_event("Game Start", {});
        w.post_hog().flush();
        EXPECT_EQ(w.announced.size(), 1u);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(Analytics, ReleaseBuildsPostWithoutAnnouncing) {
    LoopbackServer server;
    BuildFlags release;
    release.release = true;
    AnalyticsWorld w(server.host(), release);
    w.post_hog().track_event("Game Quit", {});
    w.post_hog().flush();
    // Posting and announcing are separate: in a release build the event still reaches the server
    // although event_tracked stays silent.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(w.announced.empty());
}

TEST(Analytics, AFailedPostLeavesOneLineWithoutTheKey) {
    LoopbackServer server(500);
    AnalyticsWorld w(server.host());
    // Set up after the world has started, so lines from the start do not enter the count.
    engine::LogCapture log;
    w.post_hog().track_event("Game Start", {});
    w.post_hog().flush();
    EXPECT_EQ(log.count(engine::LogLevel::WARNING), 1);
    EXPECT_TRUE(log.contains("HTTP 500"));
    // Looks through the captured lines of every level, not just the warning, so the key must not
    // slip into a debug line either.
    for (const auto& l : log.lines()) EXPECT_EQ(l.text.find(Settings::DEFAULT_ANALYTICS_API_KEY), std::string::npos);
}

TEST(Analytics, TheDevelopmentEventLogKeepsEveryAnnouncedEvent) {
    LoopbackServer server;
    AnalyticsWorld w(server.host());
    auto& logger = w.world->services->get<PostHogDebugLogger>();
    const std::string id = w.world->services->get<Settings>().user_prefs->user_distinct_id;
    EXPECT_EQ(logger.file_name(), "debug_events_" + id + ".json");
    // The file is there as an empty list before the first event, so a reader finds valid JSON from
    // the start.
    EXPECT_EQ(*engine::user_files::read_file(logger.file_name()), "[]");
    // The world's clock is set by hand, which fixes the timestamp expected in the saved event.
    w.world->now_msec = 4321;
    w.post_hog().track_event("Game Start", {});
    w.post_hog().flush();
    const auto saved = nlohmann::json::parse(*engine::user_files::read_file(logger.file_name()));
    ASSERT_TRUE(saved.is_array());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["event"], "Game Start");
    EXPECT_EQ(saved[0]["timestamp"], 4321);
    // The saved event carries the common properties too, not just those the caller passed.
    EXPECT_EQ(saved[0]["properties"]["distinct_id"], id);
}

// Spoils the log file in four ways and expects the same from each: a single warning, no events
// loaded, and new events kept in memory.
TEST(Analytics, ABrokenDevelopmentEventLogGivesOneWarningAndTheGameGoesOn) {
    enum class Spoil { NOT_JSON, NOT_A_LIST, A_FOLDER, UNWRITABLE };
    struct Case {
        const char* what;
        Spoil spoil;
        // Written to the file in the first two cases; the folder cases have no use for it.
        const char* text;
    };
    const Case cases[] = {
        {"not JSON", Spoil::NOT_JSON, "[{\"event\": "},
        {"not a list", Spoil::NOT_A_LIST, "{\"event\": 1}"},
        {"a folder in its place", Spoil::A_FOLDER, ""},
        {"a folder that cannot be written", Spoil::UNWRITABLE, ""},
    };
    LoopbackServer server;
    AnalyticsWorld w(server.host());
    // Kept so that the case that moves the data folder can be undone.
    const std::filesystem::path root = engine::user_files::user_data_root();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A logger of its own file beside the world's.
        const std::string id = "spoilt-" + std::to_string(++n);
        // The logger builds its file name from this id, so a new id per case gives it a fresh file
        // and makes its warnings easy to tell apart.
        w.world->services->get<Settings>().user_prefs->user_distinct_id = id;
        const std::string file = "debug_events_" + id + ".json";
        if (c.spoil == Spoil::NOT_JSON || c.spoil == Spoil::NOT_A_LIST)
            ASSERT_TRUE(engine::user_files::write_file(file, c.text));
        if (c.spoil == Spoil::A_FOLDER) std::filesystem::create_directory(root / file);
        if (c.spoil == Spoil::UNWRITABLE) {
            // Below a plain file no folder can be made.
            ASSERT_TRUE(engine::user_files::write_file("plain", "x"));
            // The data folder now lies below a plain file, so it cannot be created and writing
            // fails whatever rights the user has.
            engine::user_files::set_user_data_root(root / "plain" / "data");
        }
        // Starts after the file has been spoilt, so the logger's own start and the two events are
        // what it records.
        engine::LogCapture log;
        PostHogDebugLogger logger(*w.world->services);
        logger.ready_step();
        EXPECT_TRUE(logger.events().empty());
        w.post_hog().track_event("Game Start", {});
        w.post_hog().track_event("Game Quit", {});
        w.post_hog().flush();
        int warnings = 0;
        std::string lines;
        for (const auto& l : log.lines()) {
            // The comparison adds 1 or 0. Lines that do not name this case's id are left out,
            // since the world's own logger is listening as well.
            warnings += l.level == engine::LogLevel::WARNING && l.text.find(id) != std::string::npos;
            lines += l.text + "\n";
        }
        // Two events were tracked, so a warning per failed write would exceed this count. The
        // gathered lines are printed if it is wrong.
        EXPECT_EQ(warnings, 1) << lines;
        EXPECT_EQ(logger.events().size(), 2u);  // kept in memory all the same
        // Put back before the checks below, which look files up under the usual folder, and before
        // the next case. Between the change and this line there are only EXPECT checks, so a
        // failure cannot skip it.
        engine::user_files::set_user_data_root(root);
        switch (c.spoil) {
            case Spoil::NOT_JSON:
            case Spoil::NOT_A_LIST: {
                // The broken text is kept aside; the log starts over with the new events.
                EXPECT_EQ(engine::user_files::read_file(file + ".broken"), std::optional<std::string>(c.text));
                // With exceptions turned off, text that does not parse gives a discarded value,
                // and the is_array check fails cleanly instead of the test throwing.
                const auto saved = nlohmann::json::parse(*engine::user_files::read_file(file), nullptr, false);
                ASSERT_TRUE(saved.is_array());
                EXPECT_EQ(saved.size(), 2u);
                break;
            }
            // The folder must survive: the logger may not delete what stands in its file's place.
            case Spoil::A_FOLDER: EXPECT_TRUE(std::filesystem::is_directory(root / file)); break;
            // Checked in the restored folder, so it shows that the failed write did not end up
            // there instead.
            case Spoil::UNWRITABLE: EXPECT_FALSE(engine::user_files::exists(file)); break;
        }
    }
}
