// Input scripts: good ones play their events in time order; a bad one refuses to start with one
// line per malformed event, naming the file and the event's index.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/input_script.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

// The events are listed out of order on purpose, with 2.0 before 0.5, so reading them back in time
// order proves they were sorted. An event's kind follows from the key it carries, and the finger
// may be left out.
TEST(InputScriptTest, ReadsEveryKindAndHandsEventsOutInTimeOrder) {
    InputScript script;
    ASSERT_TRUE(script.Parse(R"({"events": [
        {"t": 2.0, "up": true}, {"t": 0.5, "click": "StartButton"}, {"t": 1.0, "finger": 9, "down": [270, 700.5]},
        {"t": 1.2, "move": [370, 700]}, {"t": 3, "key": "Space"}, {"t": 4, "pause": false},
        {"t": 5, "dump": "after"}, {"t": 6, "screenshot": "a.png"}, {"t": 9, "quit": true}]})", "s.json"));
    // The limit is inclusive: the event at exactly 1.0 comes out together with the one at 0.5.
    const std::vector<ScriptEvent> first = script.Due(1.0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, ScriptEvent::Kind::Click);
    EXPECT_EQ(first[0].target, "StartButton");
    EXPECT_EQ(first[1].kind, ScriptEvent::Kind::Down);
    // 9 is the highest finger number a script may use.
    EXPECT_EQ(first[1].finger, 9);
    EXPECT_EQ(first[1].position, Vector2(270, 700.5f));
    // Events handed out before do not come again. Those left up to 8.9 are at 1.2, 2, 3, 4, 5 and
    // 6, which makes six, and the quit at 9 keeps the script unfinished.
    const std::vector<ScriptEvent> middle = script.Due(8.9);
    ASSERT_EQ(middle.size(), 6u);
    EXPECT_EQ(middle.back().kind, ScriptEvent::Kind::Screenshot);
    EXPECT_EQ(middle.back().label, "a.png");
    EXPECT_FALSE(script.Finished());
    EXPECT_EQ(script.Due(9).front().kind, ScriptEvent::Kind::Quit);
    EXPECT_TRUE(script.Finished());
}

// Each case breaks one rule, and what names it in the trace when a check fails.
struct BadScript {
    const char* what;
    const char* text;
    const char* error;  // a fragment of the one error line
};

TEST(InputScriptTest, EachBadScriptIsOneErrorLineAndRefusesToStart) {
    // The numeric cases sit just past what a type can hold. 1e999 is beyond a double, so the JSON
    // parser itself rejects it. 1e39 fits a double but not a float, whose largest value is about
    // 3.4e38. 4294967296 is 2 to the power 32, which would wrap to the valid finger 0 if it were
    // narrowed to 32 bits before the range check. The truncated first case is reported at the
    // place where parsing stopped.
    const BadScript cases[] = {
        {"not JSON", R"({"events": [)", "bad.json: /events/0: [json.exception.parse_error"},
        {"no event list", R"({"event": []})", "bad.json: /: expected {\"events\": [...]}"},
        {"number beyond a double", R"({"events": [{"t": 1e999, "up": true}]})", "bad.json: /events/0/t: [json.exception.out_of_range.406]"},
        {"finger as a word", R"({"events": [{"t": 0, "finger": "one", "down": [1, 2]}]})", "/events/0: \"finger\" expects a finger number from 0 to 9"},
        {"finger as a list", R"({"events": [{"t": 0, "finger": [1], "down": [1, 2]}]})", "/events/0: \"finger\" expects a finger number"},
        {"finger as a fraction", R"({"events": [{"t": 0, "finger": 1.5, "up": true}]})", "/events/0: \"finger\" expects"},
        {"negative finger", R"({"events": [{"t": 0, "finger": -1, "up": true}]})", "/events/0: \"finger\" expects"},
        {"finger beyond an int", R"({"events": [{"t": 0, "finger": 4294967296, "up": true}]})", "/events/0: \"finger\" expects"},
        {"event that is a list", R"({"events": [[0, "up"]]})", "/events/0: expected an object with \"t\""},
        {"time as a word", R"({"events": [{"t": "soon", "up": true}]})", "/events/0: expected an object with \"t\""},
        {"negative time", R"({"events": [{"t": -1, "up": true}]})", "/events/0: expected an object with \"t\""},
        {"point of three numbers", R"({"events": [{"t": 0, "down": [1, 2, 3]}]})", "/events/0: \"down\" expects [x, y] in pixels"},
        {"point beyond a float", R"({"events": [{"t": 0, "move": [1e39, 2]}]})", "/events/0: \"move\" expects [x, y]"},
        {"point of words", R"({"events": [{"t": 0, "move": ["a", "b"]}]})", "/events/0: \"move\" expects [x, y]"},
        {"click of a number", R"({"events": [{"t": 0, "click": 3}]})", "/events/0: \"click\" expects a button name"},
        {"key of a list", R"({"events": [{"t": 0, "key": ["Space"]}]})", "/events/0: \"key\" expects a key name"},
        {"pause of a word", R"({"events": [{"t": 0, "pause": "yes"}]})", "/events/0: \"pause\" expects true or false"},
        {"dump of a number", R"({"events": [{"t": 0, "dump": 1}]})", "/events/0: \"dump\" expects a label"},
        {"screenshot of no name", R"({"events": [{"t": 0, "screenshot": ""}]})", "/events/0: \"screenshot\" expects a PNG file name"},
        {"screenshot of a flag", R"({"events": [{"t": 0, "screenshot": true}]})", "/events/0: \"screenshot\" expects a PNG file name"},
        {"up of a list", R"({"events": [{"t": 0, "up": [1]}]})", "/events/0: \"up\" expects true"},
        {"quit of false", R"({"events": [{"t": 0, "quit": false}]})", "/events/0: \"quit\" expects true"},
        {"two kinds in one event", R"({"events": [{"t": 0, "up": true, "click": "X"}]})", "/events/0: expected exactly one of"},
        {"no kind", R"({"events": [{"t": 0}]})", "/events/0: expected exactly one of"},
        {"misspelt key", R"({"events": [{"t": 0, "fingr": 1, "up": true}]})", "/events/0: unknown key \"fingr\""},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so problems from an earlier script are not counted here.
        LogCapture log;
        InputScript script;
        EXPECT_FALSE(script.Parse(c.text, "bad.json"));
        // Exactly one line: a bad event must not set off further errors about its other keys. The
        // assertion also guards the front() calls below.
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_NE(log.Problems().front().text.find(c.error), std::string::npos) << log.Problems().front().text;
        // The prefix check pins the start of the line: the tag, the file name, and a JSON path
        // that begins at the root.
        EXPECT_EQ(log.Problems().front().text.rfind("SCRIPT: bad.json: /", 0), 0u) << log.Problems().front().text;
    }
}

TEST(InputScriptTest, EveryMalformedEventGetsItsOwnLine) {
    LogCapture log;
    InputScript script;
    // Events 0 and 2 are malformed while 1 and 3 are good. Parsing has to go on after the first
    // error to report the second, and the numbers in the messages are positions in the file's
    // list, with good events counted.
    EXPECT_FALSE(script.Parse(R"({"events": [{"t": 0, "finger": "one", "down": [1, 2]}, {"t": 1, "up": true},
                                           {"t": 2, "move": "left"}, {"t": 3, "quit": true}]})", "s.json"));
    ASSERT_EQ(log.Problems().size(), 2u);
    EXPECT_NE(log.Problems()[0].text.find("s.json: /events/0:"), std::string::npos);
    EXPECT_NE(log.Problems()[1].text.find("s.json: /events/2:"), std::string::npos);
    // The two good events are not kept either, so a refused script has nothing left to hand out.
    EXPECT_TRUE(script.Finished()) << "nothing of a refused script is played";
}

TEST(InputScriptTest, DeepNestingIsOneErrorNotAStackOverflow) {
    LogCapture log;
    InputScript script;
    // A parser that recursed once per bracket could exhaust the stack on 100000 of them. The text
    // is also cut off without closing brackets, so the message has to be the one about depth,
    // which shows that parsing stopped at the limit and did not run on to the end of the text.
    EXPECT_FALSE(script.Parse(R"({"events": [{"t": 0, "dump": )" + std::string(100000, '['), "deep.json"));
    ASSERT_EQ(log.Problems().size(), 1u);
    // Only the start of the path is checked, as the rest depends on how deep the limit lies.
    EXPECT_NE(log.Problems().front().text.find("deep.json: /events/0/dump/"), std::string::npos) << log.Problems().front().text;
    EXPECT_NE(log.Problems().front().text.find("nested deeper than"), std::string::npos);
}

}  // namespace
