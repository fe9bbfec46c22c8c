/*
 * Feeds map texts to the tile map parser and checks either the layer that comes back or the
 * refusal. A text runs from header lines through the legend and grid to optional cell overrides,
 * and the result is an optional that is empty when the map is refused. Problems are reported only
 * through log warnings, mostly starting with file name and line number, so a LogCapture is set up
 * before the call whose messages matter. Expected line numbers are counted by hand from the test
 * text, so adding a line to a shared piece of text shifts them. A schema passed to the parser
 * decides which extra header keys are accepted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/tiles/tile_map_parser.h"

using namespace engine;

namespace {

// Held as a std::string so that paths can be joined with +, which two plain literals do not allow.
const std::string CONTENT = COREHOLD_CONTENT_DIR;

TEST(TileMapParser, ExampleMapLoads) {
    LogCapture capture;
    auto layer = TileMapParser::load_file(CONTENT + "/maps/example.map");
    // An assertion that ends the test, because the lines below dereference the optional.
    ASSERT_TRUE(layer.has_value());
    EXPECT_EQ(capture.count(LogLevel::WARNING), 0);
    EXPECT_EQ(layer->cell_size(), (Vec2{128, 128}));
    // Origin -1,-1 puts the spawn at (0, 0).
    EXPECT_EQ(layer->get_string({0, 0}, "type"), "SPAWN_POINT");
    EXPECT_EQ(layer->get_vec2i({0, 0}, "direction"), (Vec2i{1, 0}));
    EXPECT_EQ(layer->get_string({4, 0}, "type"), "TURN_POINT");
    EXPECT_EQ(layer->get_vec2i({4, 0}, "direction"), (Vec2i{0, 1}));
    EXPECT_EQ(layer->get_string({8, 1}, "type"), "CORE");
    EXPECT_FALSE(layer->has_cell({1, 0}));  // '.' places no tile
    EXPECT_TRUE(layer->get_bool({6, 0}, "buildable"));
    EXPECT_EQ(layer->get_string({8, 0}, "enchant"), "FIRE");
    EXPECT_EQ(layer->get_string({7, 0}, "enchant"), "ICE");  // from [cells]
    EXPECT_TRUE(layer->get_bool({7, 0}, "buildable"));       // merged, not replaced
    // Passes both when the key is absent and when it is false, as the fallback is false too.
    EXPECT_FALSE(layer->get_bool({-1, -1}, "buildable", false));
    // The rectangle starts at the origin and spans 11 by 4 cells, so the last column is 9 and the
    // last row is 2.
    EXPECT_EQ(layer->used_rect(), (CellRect{{-1, -1}, {11, 4}}));
}

TEST(TileMapParser, ReadmeExampleParses) {
    // The format page's example must stay a valid map.
    std::ifstream in(CONTENT + "/maps/README.md");
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    // Looks for the first fence with nothing after its backticks. A tagged code block placed
    // earlier in the page would match at its closing fence and yield the wrong excerpt.
    size_t start = text.find("```\n");
    ASSERT_NE(start, std::string::npos);
    // Steps over the three backticks and the line break.
    start += 4;
    size_t end = text.find("```", start);
    ASSERT_NE(end, std::string::npos);
    LogCapture capture;
    auto layer = TileMapParser::parse(text.substr(start, end - start), "README.md");
    ASSERT_TRUE(layer.has_value());
    EXPECT_EQ(capture.count(LogLevel::WARNING), 0);
    EXPECT_TRUE(layer->has_cell({1, 0}));  // '_': a tile without data
    // A tile without data differs from no tile: the cell exists, but its value map is empty.
    EXPECT_TRUE(layer->get_cell({1, 0})->values().empty());
    EXPECT_EQ(layer->get_string({2, 0}, "type"), "TURN_POINT");  // [cells] made a tile
    EXPECT_FALSE(layer->has_cell({1, -1}));                       // removed by 'empty'
    EXPECT_TRUE(layer->has_cell({0, -1}));
    EXPECT_EQ(layer->get_string({-1, 0}, "type"), "SPAWN_POINT");
    EXPECT_EQ(layer->get_string({3, 0}, "type"), "CORE");
}

TEST(TileMapParser, ValuesAreTypedAndQuotedTextKeepsSpaces) {
    // The lines end in \r\n on purpose. A carriage return left in place would become a third
    // character in the row "ab" and part of the last value on a line, such as ICE.
    auto layer = TileMapParser::parse(
        "cell_size = 64\r\n"
        "[grid]\r\n"
        "ab\r\n"
        "[legend]\r\n"
        "a  flag=false n=-12 step=-1,0 word=ICE\r\n"
        "b  name=\"Left \\\"gate\\\" 2\" label=\"12\" path=\"a\\\\b\"\r\n",
        "typed.map");
    ASSERT_TRUE(layer.has_value());
    EXPECT_EQ(layer->cell_size(), (Vec2{64, 64}));
    auto a = layer->get_cell({0, 0}).value();
    // Compared as a CellValue, so the stored kind has to be a bool and not the text "false".
    EXPECT_EQ(a.values().at("flag"), CellValue{false});
    EXPECT_EQ(a.get_int("n"), -12);
    EXPECT_EQ(a.get_vec2i("step"), (Vec2i{-1, 0}));
    EXPECT_EQ(a.get_string("word"), "ICE");
    auto b = layer->get_cell({1, 0}).value();
    // Inside quotes, a backslash before a quote or another backslash yields that character alone,
    // and spaces do not end the value.
    EXPECT_EQ(b.get_string("name"), "Left \"gate\" 2");
    // Quotes force text: an unquoted 12 would be stored as a number, and get_string would then
    // return its fallback.
    EXPECT_EQ(b.get_string("label"), "12");
    EXPECT_EQ(b.get_string("path"), "a\\b");
}

TEST(TileMapParser, BadMapsAreRefusedNamingFileLineAndProblem) {
    const std::string legend = "[legend]\n. empty\n# type=WALL\n";
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // must appear in a warning
    };
    const Case cases[] = {
        {"unknown char", legend + "[grid]\n###\n#Q#\n", "bad.map:6: unknown legend character 'Q' at column 2"},
        {"ragged", legend + "[grid]\n###\n##\n###\n", "bad.map:6: ragged rows: this row has 2 characters"},
        {"bad cell size", "cell_size = big\n" + legend + "[grid]\n#\n", "bad.map:1: bad number 'big' for cell_size"},
        {"zero cell size", "cell_size = 0\n" + legend + "[grid]\n#\n", "bad.map:1: bad number '0'"},
        {"bad origin", "origin = 3\n" + legend + "[grid]\n#\n", "bad.map:1: bad number '3' for origin"},
        {"huge origin", "origin = 99999999999,0\n" + legend + "[grid]\n#\n", "bad.map:1: bad number"},
        {"bad value number", "[legend]\nx n=12abc\n[grid]\nx\n", "bad.map:2: bad number '12abc' for 'n'"},
        {"no grid", legend, "bad.map: no [grid] section"},
        {"empty grid", legend + "[grid]\n\n", "bad.map:4: the [grid] section has no rows"},
        {"blank inside grid", legend + "[grid]\n#.#\n\n#.#\n", "bad.map:6: blank line inside the grid"},
        {"duplicate legend", legend + "# type=CORE\n[grid]\n#\n", "bad.map:4: legend character '#' is defined twice"},
        {"long legend symbol", "[legend]\nab type=WALL\n[grid]\na\n", "bad.map:2: legend entry must be one character"},
        {"bracket symbol", "[legend]\n[ type=WALL\n[grid]\n.\n", "bad.map:2: bad section header"},
        {"pair without =", "[legend]\nx type\n[grid]\nx\n", "bad.map:2: expected key=value, found 'type'"},
        {"unclosed quote", "[legend]\nx name=\"open\n[grid]\nx\n", "bad.map:2: text value of 'name' has no closing quote"},
        {"duplicate key", "[legend]\nx a=1 a=2\n[grid]\nx\n", "bad.map:2: duplicate key 'a'"},
        {"unknown section", legend + "[grid]\n#\n[walls]\n", "bad.map:6: unknown section [walls]"},
        {"unknown header", "size = 3\n" + legend + "[grid]\n#\n", "bad.map:1: unknown header key 'size'"},
        {"bad override", legend + "[grid]\n#\n[cells]\n1;2 type=CORE\n", "bad.map:7: bad number in cell coordinates '1;2'"},
        {"override without data", legend + "[grid]\n#\n[cells]\n1,2\n", "bad.map:7: cell 1,2 has no key=value pairs"},
        {"second grid", legend + "[grid]\n#\n[grid]\n#\n", "bad.map:6: second [grid] section"},
        {"tab in grid", legend + "[grid]\n#\t#\n", "bad.map:5: unknown legend character a tab at column 2"},
        {"non-ascii in grid", legend + "[grid]\n#\xc3\xa9\n", "bad.map:5: unknown legend character byte 0xc3 at column 2"},
        {"text before sections", "hello\n" + legend + "[grid]\n#\n", "bad.map:1: expected 'key = value'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a warning from an earlier map cannot satisfy this check.
        LogCapture capture;
        auto layer = TileMapParser::parse(c.text, "bad.map");
        EXPECT_FALSE(layer.has_value());
        // The message quotes the first warning when the check fails; the empty test avoids
        // indexing a list with no entries.
        EXPECT_TRUE(capture.contains(c.expected)) << "expected: " << c.expected << "\nfirst warning: "
                                                 << (capture.lines().empty() ? "" : capture.lines()[0].text);
    }
}

TEST(TileMapParser, ProblemsAreCappedAndMissingFileIsRefused) {
    std::string text = "[legend]\n. empty\n[grid]\n";
    // Q is not in the legend, so each of the 200 rows is a problem of its own.
    for (int i = 0; i < 200; ++i) text += "Q\n";
    LogCapture capture;
    EXPECT_FALSE(TileMapParser::parse(text, "many.map").has_value());
    // The limit keeps one broken map from flooding the log, and a closing message says that more
    // was left out.
    EXPECT_LE(capture.count(LogLevel::WARNING), 21);
    EXPECT_TRUE(capture.contains("further problems not shown"));

    capture.clear();
    EXPECT_FALSE(TileMapParser::load_file(CONTENT + "/maps/no_such.map").has_value());
    EXPECT_TRUE(capture.contains("no_such.map"));
}

TEST(TileMapParser, GridTooLargeIsRefused) {
    std::string text = "[legend]\n. empty\n[grid]\n" + std::string(TileMapParser::MAX_GRID_SIDE + 1, '.') + "\n";
    LogCapture capture;
    EXPECT_FALSE(TileMapParser::parse(text, "wide.map").has_value());
    EXPECT_TRUE(capture.contains("wide.map:3: grid too large"));
}

} // namespace

namespace {

// Maps each extra header key to the kind its value must parse as. The parser knows these names
// only through this table.
const LayerSchema LAYER_SCHEMA = {{"preview", LayerValueKind::FLAG},
                                  {"level", LayerValueKind::TEXT},
                                  {"forced_bank_cell_coords", LayerValueKind::CELL_LIST},
                                  {"tile_center_offset", LayerValueKind::VECTOR},
                                  {"portrait_flip_direction", LayerValueKind::WHOLE}};

TEST(TileMapParser, HeaderCarriesTheLayerPropertiesOfItsSchema) {
    LogCapture capture;
    // The header lines stand before the first section. Two spaces part the cell pairs in the list,
    // which must not produce an empty entry.
    auto layer = TileMapParser::parse("level = LEVEL_7\n"
                                      "preview = true\n"
                                      "forced_bank_cell_coords = 3,4  -1,2\n"
                                      "tile_center_offset = 7.5,-4\n"
                                      "portrait_flip_direction = -1\n"
                                      "[legend]\n# type=WALL\n[grid]\n#\n",
                                      "props.map", LAYER_SCHEMA);
    ASSERT_TRUE(layer.has_value());
    EXPECT_EQ(capture.count(LogLevel::WARNING), 0);
    const LayerProperties& p = layer->properties();
    EXPECT_EQ(p.get_text("level"), "LEVEL_7");
    EXPECT_TRUE(p.get_flag("preview"));
    EXPECT_EQ(p.get_cells("forced_bank_cell_coords"), (std::vector<Vec2i>{{3, 4}, {-1, 2}}));
    // A vector takes fractions, whereas a WHOLE value such as 1.5 is refused in the next test.
    EXPECT_EQ(p.get_vector("tile_center_offset"), (Vec2{7.5f, -4.0f}));
    EXPECT_EQ(p.get_whole("portrait_flip_direction"), -1);
    // An empty cell list is a list; absent keys read their fallbacks.
    auto empty = TileMapParser::parse("forced_bank_cell_coords =\n[legend]\n# type=WALL\n[grid]\n#\n", "e.map",
                                      LAYER_SCHEMA);
    ASSERT_TRUE(empty.has_value());
    // has() tells a key set to an empty list from a key never written; reading the list alone
    // could not show that.
    EXPECT_TRUE(empty->properties().has("forced_bank_cell_coords"));
    EXPECT_FALSE(empty->properties().has("level"));
    EXPECT_EQ(empty->properties().get_whole("portrait_flip_direction", 5), 5);
}

TEST(TileMapParser, BadLayerPropertiesRefuseTheMap) {
    const std::string rest = "[legend]\n# type=WALL\n[grid]\n#\n";
    // Not every blank value is wrong: an empty cell list is accepted above, an empty text is
    // refused here. "nan" needs a refusal of its own because common number readers accept it. A
    // repeated key is reported at its second line.
    const struct {
        std::string header;
        std::string expected;
    } cases[] = {
        {"preview = yes\n", "bad.map:1: bad value 'yes' for preview (true or false)"},
        {"portrait_flip_direction = 1.5\n", "bad.map:1: bad value '1.5' for portrait_flip_direction"},
        {"tile_center_offset = 3\n", "bad.map:1: bad value '3' for tile_center_offset (x,y)"},
        {"tile_center_offset = nan,1\n", "bad.map:1: bad value 'nan,1'"},
        {"forced_bank_cell_coords = 1,2 3\n", "bad.map:1: bad value '1,2 3' for forced_bank_cell_coords"},
        {"level =\n", "bad.map:1: bad value '' for level"},
        {"level = LEVEL_1\nlevel = LEVEL_2\n", "bad.map:2: header key 'level' is set twice"},
        {"levle = LEVEL_1\n", "bad.map:1: unknown header key 'levle'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        LogCapture capture;
        EXPECT_FALSE(TileMapParser::parse(c.header + rest, "bad.map", LAYER_SCHEMA).has_value());
        EXPECT_TRUE(capture.contains(c.expected));
    }
    // Without a schema the same keys are unknown.
    LogCapture capture;
    // Leaving out the schema must refuse the key and not quietly ignore it, so a caller that
    // expects properties has to pass one.
    EXPECT_FALSE(TileMapParser::parse("level = LEVEL_1\n" + rest, "bad.map").has_value());
    EXPECT_TRUE(capture.contains("unknown header key 'level'"));
}

} // namespace
