#pragma once
// The path-walk workload written by hand, as the yardstick for path_walk:
// plain arrays and a uniform grid, no engine, no game classes, nothing shared
// with the game but the numbers below. Same path, enemies, towers, steps and
// rules, so for the same sizes it gives the same hits, kills, laps and
// position checksum as path_walk (path_walk_versus checks that it does).
//
// The rules, as the game plays them: every step each enemy in turn walks
// 100 units/s along the zigzag (an enemy at the end counts a lap); then each
// tower in turn lowers its cooldown, looks at the first 32 enemies overlapping
// its range in grid order (cells of 128 row by row from the top, each row
// left to right, within a cell in the order the enemies came into it; all
// start in the cell of the origin, in index order) and, with the cooldown run
// out, hits the living one furthest along (the first of equals) for 15. At
// 0 health an enemy dies. After the step, everyone who lapped or died starts
// again at the path start with full health.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <vector>

namespace path_walk_reference {

constexpr int PATH_POINTS = 21;
constexpr float PATH_STEP_X = 128.0f;
constexpr float PATH_LOW_Y = 576.0f, PATH_HIGH_Y = 960.0f;
constexpr double SPEED = 100.0;
constexpr double STEP = 1.0 / 60.0;
constexpr double START_SPREAD = 0.9;
constexpr int HEALTH = 100;
constexpr double DAMAGE = 15.0;
constexpr float FIELD_WIDTH = 2560.0f;
constexpr float TOWER_LOW_Y = 512.0f, TOWER_HIGH_Y = 1024.0f;
constexpr float BODY_RADIUS = 16.0f;
constexpr float QUERY_RADIUS = 308.0f;
constexpr int MAX_TARGETS = 32;
constexpr double COOLDOWN = 1.0;
constexpr double STAGGER = 1.0 / 40.0;
constexpr float CELL = 128.0f;
constexpr double NO_PRIORITY = -std::numeric_limits<double>::infinity();

struct Config {
    int enemies = 1000;
    int towers = 40;
    int steps = 3600;
};

struct Result {
    int64_t hits = 0, kills = 0, laps = 0;
    double step_seconds = 0.0;
    double step_cpu_seconds = 0.0;
    double position_checksum = 0.0;
};

class Field {
public:
    explicit Field(const Config& config) : config_(config) {
        for (int i = 0; i < PATH_POINTS; ++i) {
            px_[i] = PATH_STEP_X * float(i);
            py_[i] = i % 2 == 0 ? PATH_LOW_Y : PATH_HIGH_Y;
        }
        float walk_length = 0.0f;  // what an enemy walks, summed in float
        double spread_length = 0.0;
        for (int i = 0; i + 1 < PATH_POINTS; ++i) {
            dx_[i] = px_[i + 1] - px_[i];
            dy_[i] = py_[i + 1] - py_[i];
            const float length = std::sqrt(dx_[i] * dx_[i] + dy_[i] * dy_[i]);
            length_[i] = length;
            inverse_length_[i] = 1.0 / length_[i];
            walk_length += length;
            spread_length += length;
        }
        path_length_ = walk_length;

        const int n = config.enemies;
        traversed_.resize(n);
        segment_.assign(n, 0);
        segment_start_.assign(n, 0.0);
        x_.resize(n);
        y_.resize(n);
        priority_.assign(n, NO_PRIORITY);
        health_.assign(n, HEALTH);
        dead_.assign(n, 0);
        // Cells reach past the towers' range on every side of the field.
        gx0_ = int(std::floor(-QUERY_RADIUS / CELL)) - 2;
        gy0_ = int(std::floor((TOWER_LOW_Y - QUERY_RADIUS) / CELL)) - 2;
        gw_ = int(std::floor((FIELD_WIDTH + QUERY_RADIUS) / CELL)) + 3 - gx0_;
        gh_ = int(std::floor((TOWER_HIGH_Y + QUERY_RADIUS) / CELL)) + 3 - gy0_;
        cells_.resize(size_t(gw_) * gh_);
        // Everyone starts at the origin, then takes its place along the path.
        std::fill(x_.begin(), x_.end(), 0.0f);
        std::fill(y_.begin(), y_.end(), 0.0f);
        cell_of_.assign(n, cell_index(0.0f, 0.0f));
        for (int k = 0; k < n; ++k) cells_[cell_of_[k]].push_back(k);
        for (int k = 0; k < n; ++k) {
            traversed_[k] = double(k) * START_SPREAD * spread_length / double(n);
            walk(k, 0.0);
        }
        for (int i = 0; i < config.towers; ++i) {
            tx_.push_back((float(i) + 0.5f) * FIELD_WIDTH / float(config.towers));
            ty_.push_back(i % 2 == 0 ? TOWER_LOW_Y : TOWER_HIGH_Y);
            cooldown_.push_back(double(i) * STAGGER);
        }
    }

    void run_steps(int steps) {
        for (int s = 0; s < steps; ++s) step();
    }

    Result result() const {
        Result r;
        r.hits = hits_;
        r.kills = kills_;
        r.laps = laps_;
        for (float x : x_) r.position_checksum += double(x);
        return r;
    }

private:
    void step() {
        const int n = config_.enemies;
        for (int k = 0; k < n; ++k) {
            if (dead_[k]) continue;
            walk(k, STEP);
        }
        for (size_t t = 0; t < tx_.size(); ++t) fire(t);
        for (int k : restarts_) restart(k);
        restarts_.clear();
    }

    void walk(int k, double dt) {
        traversed_[k] += SPEED * dt;
        if (traversed_[k] >= path_length_) {
            traversed_[k] = path_length_;
            priority_[k] = NO_PRIORITY;
            ++laps_;
            restarts_.push_back(k);
            return;
        }
        while (segment_[k] < PATH_POINTS - 1) {
            const int i = segment_[k];
            const double walked = traversed_[k] - segment_start_[k];
            if (length_[i] > 1e-6 && walked <= length_[i]) {
                const float t = float(walked * inverse_length_[i]);
                x_[k] = px_[i] + dx_[i] * t;
                y_[k] = py_[i] + dy_[i] * t;
                priority_[k] = -(path_length_ - traversed_[k]);
                regrid(k);
                return;
            }
            segment_start_[k] += length_[i];
            ++segment_[k];
        }
    }

    void fire(size_t t) {
        cooldown_[t] -= STEP;
        const float qx = tx_[t], qy = ty_[t];
        const float reach = BODY_RADIUS + QUERY_RADIUS;
        const float reach_sq = reach * reach;
        const int cx0 = std::max(0, cell(qx - reach) - gx0_), cx1 = std::min(gw_ - 1, cell(qx + reach) - gx0_);
        const int cy0 = std::max(0, cell(qy - reach) - gy0_), cy1 = std::min(gh_ - 1, cell(qy + reach) - gy0_);
        int found = 0;
        int target = -1;
        double best = NO_PRIORITY;
        for (int cy = cy0; cy <= cy1 && found < MAX_TARGETS; ++cy) {
            for (int cx = cx0; cx <= cx1 && found < MAX_TARGETS; ++cx) {
                for (int k : cells_[size_t(cy) * gw_ + cx]) {
                    const float dx = qx - x_[k], dy = qy - y_[k];
                    if (!(dx * dx + dy * dy < reach_sq)) continue;
                    if (!dead_[k] && (target < 0 || priority_[k] > best)) {
                        target = k;
                        best = priority_[k];
                    }
                    if (++found == MAX_TARGETS) break;
                }
            }
        }
        if (cooldown_[t] > 1e-9 || target < 0) return;
        ++hits_;
        health_[target] -= int(DAMAGE);
        if (health_[target] <= 0) {
            dead_[target] = 1;
            ++kills_;
            restarts_.push_back(target);
        }
        cooldown_[t] = COOLDOWN;
    }

    void restart(int k) {
        dead_[k] = 0;
        health_[k] = HEALTH;
        traversed_[k] = 0.0;
        segment_[k] = 0;
        segment_start_[k] = 0.0;
        walk(k, 0.0);
    }

    int cell(float v) const { return int(std::floor(v / CELL)); }

    int cell_index(float x, float y) const {
        const int cx = std::clamp(cell(x) - gx0_, 0, gw_ - 1);
        const int cy = std::clamp(cell(y) - gy0_, 0, gh_ - 1);
        return cy * gw_ + cx;
    }

    // An enemy that crossed into another cell leaves its old list and goes to the end of the new one.
    void regrid(int k) {
        const int c = cell_index(x_[k], y_[k]);
        if (c == cell_of_[k]) return;
        std::vector<int>& from = cells_[cell_of_[k]];
        from.erase(std::find(from.begin(), from.end(), k));
        cells_[c].push_back(k);
        cell_of_[k] = c;
    }

    Config config_;
    float px_[PATH_POINTS], py_[PATH_POINTS];
    float dx_[PATH_POINTS - 1], dy_[PATH_POINTS - 1];
    double length_[PATH_POINTS - 1], inverse_length_[PATH_POINTS - 1];
    double path_length_ = 0.0;

    std::vector<double> traversed_, segment_start_, priority_;
    std::vector<int> segment_, health_;
    std::vector<float> x_, y_;
    std::vector<std::uint8_t> dead_;
    std::vector<int> restarts_;

    std::vector<float> tx_, ty_;
    std::vector<double> cooldown_;

    int gx0_ = 0, gy0_ = 0, gw_ = 0, gh_ = 0;
    std::vector<std::vector<int>> cells_;  // enemy indices, in the order they came in
    std::vector<int> cell_of_;

    int64_t hits_ = 0, kills_ = 0, laps_ = 0;
};

/// Builds the field, times only its steps.
inline Result run(const Config& config) {
    Field field(config);
    const std::clock_t cpu_start = std::clock();
    const auto start = std::chrono::steady_clock::now();
    field.run_steps(config.steps);
    const auto end = std::chrono::steady_clock::now();
    const std::clock_t cpu_end = std::clock();
    Result result = field.result();
    result.step_seconds = std::chrono::duration<double>(end - start).count();
    result.step_cpu_seconds = double(cpu_end - cpu_start) / CLOCKS_PER_SEC;
    return result;
}

} // namespace path_walk_reference
