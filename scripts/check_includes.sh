#!/usr/bin/env bash
# Checks the include rules of docs/architecture.md ("Layers"):
#   - engine/ includes nothing of the game, and only engine/platform/ knows
#     the platform back ends;
#   - only engine/platform/ and app/ include SDL, GL, FreeType, HarfBuzz or a
#     platform header;
#   - the game folders include only their own layer or the ones below it.
# Prints each violation as "file:line: includes X (...)" and exits non-zero.
# Tests and benchmarks are not checked: they may reach real back ends.
set -euo pipefail
cd "$(dirname "$0")/.."

# Allowed exceptions: "file|included header|why". Keep each one justified.
EXCEPTIONS='
engine/io/user_files.cpp|unistd.h|durable saves need fsync on the file and its folder
engine/io/user_files.cpp|sys/stat.h|durable saves need fsync on the file and its folder
engine/io/user_files.cpp|fcntl.h|durable saves need fsync on the file and its folder
utilities/console.cpp|unistd.h|isatty decides whether console lines get terminal colours
engine/core/heap_pages.cpp|unistd.h|sbrk gives the top of the heap, the end of the range advised for large pages
engine/core/heap_pages.cpp|sys/mman.h|madvise asks for large pages
'

DIRS=(engine app effects entities gameplay ui utilities varrow_kit levels sandbox)

grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' "${DIRS[@]}" |
awk -v exceptions="$EXCEPTIONS" '
BEGIN {
    n = split(exceptions, rows, "\n")
    for (i = 1; i <= n; ++i) {
        if (rows[i] == "") continue
        split(rows[i], f, "|")
        allowed[f[1] "|" f[2]] = 1
    }
    # Game layers, bottom to top. A file may include its own layer and lower ones.
    rank["foundation"] = 1; rank["combat model"] = 2; rank["level catalogue"] = 3
    rank["level runtime"] = 4; rank["composition root"] = 5
    bad = 0
}

# The layer of a path under the project root; "" for paths outside the game
# and engine (system and library headers, same-folder includes).
function layer_of(p) {
    if (p ~ /^engine\/platform\//) return "platform"
    if (p ~ /^engine\//) return "engine"
    # Towers and the gem economy; their kinds are a shared id type, which the action list
    # and the build counts of levels name.
    if (p ~ /^entities\/tower\/tower_type\./) return "combat model"
    if (p ~ /^entities\/(tower|gem|gem_stash|artifact)\//) return "level runtime"
    # The enchant kinds act on towers; the kind ids themselves (enchants.h) are a shared id type.
    if (p ~ /^gameplay\/enchant\/enchants\.h$/) return "combat model"
    if (p ~ /^gameplay\/enchant\//) return "level runtime"
    # The gun modes and projectiles of the gem cannon run with the wallet that owns them.
    if (p ~ /^gameplay\/gem_cannon\//) return "level runtime"
    if (p ~ /^app\// || p ~ /^sandbox\//) return "composition root"
    if (p ~ /^utilities\/services\.cpp$/ || p ~ /^utilities\/game_main_loop\./) return "composition root"
    # The registry of routes and dialogs names every screen.
    if (p ~ /^utilities\/shell_routes\./) return "composition root"
    # Screens and dialogs of the shell load saves and end levels.
    if (p ~ /^ui\/shell\//) return "level runtime"
    # Level ids are shared id types: upgrades name the levels they unlock with.
    if (p ~ /^levels\/level_ids\./) return "foundation"
    # The map layer and what it places: they read per-cell settings of the catalogue.
    if (p ~ /^gameplay\/tiles\// || p ~ /^entities\/(spawn_point|turn_point)\//) return "level runtime"
    # What combat needs of its level stays below it; the level itself, its spawning,
    # its core and the scenario files run on top of the catalogue and the map layer.
    if (p ~ /^gameplay\/level\/level_(interface|world)\./) return "combat model"
    if (p ~ /^gameplay\/(level|scenario_loader|scenario_player)\// || p ~ /^entities\/core\//) return "level runtime"
    # The meta dialogs show levels, their maps and their end: they stand on the level runtime.
    if (p ~ /^ui\/(level_end_panel|level_select_panel|leaderboard)\//) return "level runtime"
    # What the player points at and picks in a level: build points, the cursor,
    # the enemy mark and the option lists that pop out of map objects.
    if (p ~ /^entities\/build_point\// || p ~ /^gameplay\/(cursor|enemy_target)\// || p ~ /^ui\/floating_option_list\//) return "level runtime"
    # The heads-up display and its challenge panels show the running level.
    if (p ~ /^ui\/(hud|level_challenge_panel|time_challenge)\//) return "level runtime"
    # The meta screens: the upgrade tree and its token panel stand on the campaign
    # progress, the artifacts, the save system and the level camera.
    if (p ~ /^gameplay\/upgrade_tree\// || p ~ /^ui\/token_list\//) return "level runtime"
    # The save system reads and writes the campaign progress of the catalogue.
    if (p ~ /^utilities\/save_system\//) return "level runtime"
    # The developer commands start levels, replays and suites.
    if (p ~ /^utilities\/console_commands\//) return "level runtime"
    if (p ~ /^levels\// || p ~ /^gameplay\/challenges\//) return "level catalogue"
    if (p ~ /^effects\/combat\// || p ~ /^gameplay\// || p ~ /^entities\//) return "combat model"
    if (p ~ /^(utilities|varrow_kit|ui|effects)\//) return "foundation"
    return ""
}

function report(file, line, inc, why) {
    printf "%s:%s: includes %s (%s)\n", file, line, inc, why
    bad = 1
}

{
    # grep -n output: file:line:text
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)

    quoted = (text ~ /#[[:space:]]*include[[:space:]]*"/)
    inc = text
    sub(/^[^"<]*["<]/, "", inc); sub(/[">].*$/, "", inc)
    if (text ~ /#[[:space:]]*include[[:space:]]+FT_/) inc = "FreeType (" text ")"
    from = layer_of(file)
    if (allowed[file "|" inc]) next

    # Platform libraries and headers: only the back ends and the program entry.
    if (!quoted || inc ~ /^FreeType/) {
        if (file ~ /^engine\/platform\// || file ~ /^app\//) next
        if (inc ~ /^(SDL|SDL2\/|GL\/|GLES|EGL\/|epoxy\/|ft2build\.h|freetype|FreeType|hb\.h|hb-|harfbuzz\/)/ ||
            inc ~ /^(unistd\.h|fcntl\.h|dlfcn\.h|pthread\.h|termios\.h|windows\.h|winsock|X11\/|emscripten|sys\/)/)
            report(file, line, inc, "only engine/platform/ and app/ may include platform libraries and headers")
        next
    }

    to = layer_of(inc)
    if (to == "") next

    if (from == "engine" || from == "platform") {
        if (to != "engine" && to != "platform")
            report(file, line, inc, "layer " from " may not include layer " to ": the engine knows nothing of the game")
        else if (from == "engine" && to == "platform")
            report(file, line, inc, "layer engine may not include layer platform: only the back ends know SDL and GL")
        next
    }
    if (to == "engine") next
    if (to == "platform") {
        if (from != "composition root" || file !~ /^app\//)
            report(file, line, inc, "layer " from " may not include layer platform: only app/ picks the back ends")
        next
    }
    if (rank[to] > rank[from]) {
        report(file, line, inc, "layer " from " may not include layer " to)
        next
    }
    # Statuses reach their target through StatusHolder, never through the enemy.
    if (file ~ /^gameplay\/(status|status_effects)\// && inc ~ /^entities\//)
        report(file, line, inc, "statuses may not include entities/: they act on their target through StatusHolder")
}

END { exit bad }
'
