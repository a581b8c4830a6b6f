// The command line: refused values name what is allowed in one line, good values land in the
// options, and the README shows exactly what --help prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/options.h"

namespace {

using engine::ParseOptions;

struct Refused {
    std::vector<std::string> args;
    // The test searches for this inside the error, so a case may quote the full sentence or just
    // its telling part.
    std::string says;  // a fragment of the one error line
};

TEST(Options, RefusedValuesSayWhatIsAllowedInOneLine) {
    // The rows sit on or just past the limits: 4294967296 is one more than the largest 32-bit
    // unsigned number. "12px" and "0.02s" start with a valid number, so the parser must insist on
    // using up the whole text. NaN compares false with any bound, so a range check has to be
    // written to accept good values instead of rejecting bad ones.
    const Refused cases[] = {
        {{"--width", "0"}, "--width: expects a whole number from 1 to 16384, got \"0\""},
        {{"--height", "99999"}, "--height: expects a whole number from 1 to 16384"},
        {{"--width", "12px"}, "--width: expects a whole number"},
        {{"--fixed-dt", "-0.02"}, "--fixed-dt: expects seconds above 0 and at most 1, got \"-0.02\""},
        {{"--fixed-dt", "0"}, "--fixed-dt: expects seconds above 0"},
        {{"--fixed-dt", "nan"}, "--fixed-dt: expects seconds above 0"},
        {{"--fixed-dt", "inf"}, "--fixed-dt: expects seconds above 0"},
        {{"--fixed-dt", "-inf"}, "--fixed-dt: expects seconds above 0"},
        {{"--fixed-dt", "2"}, "at most 1"},
        {{"--fixed-dt", "0.02s"}, "--fixed-dt: expects seconds"},
        {{"--frames", "-5"}, "--frames: expects a whole number from 0 to 2147483647, got \"-5\""},
        {{"--frames", "ten"}, "--frames: expects a whole number"},
        {{"--seed", "abc"}, "--seed: expects a whole number from 0 to 4294967295, got \"abc\""},
        {{"--seed", "-1"}, "--seed: expects a whole number from 0"},
        {{"--seed", "4294967296"}, "--seed: expects a whole number from 0 to 4294967295"},
        {{"--seed"}, "--seed"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot needs a window: drop --headless"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"--headless", "extra"}, "extra"},
    };
    for (const Refused& c : cases) {
        const engine::ParsedOptions parsed = ParseOptions(c.args);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << joined << "-> \"" << parsed.error << "\"";
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << joined;
        // A refused command line must not also carry text, which is how the parser asks for help
        // or version output.
        EXPECT_TRUE(parsed.text.empty()) << joined;
    }
}

TEST(Options, GoodValuesLandInTheOptions) {
    // Several values are limits that must still pass: height 1, the largest seed, and 0 frames.
    // "1e-2" shows that seconds may be written with an exponent.
    const engine::ParsedOptions parsed =
        ParseOptions({"--headless", "--width", "800", "--height", "1", "--seed", "4294967295", "--fixed-dt", "1e-2",
                      "--frames", "0", "--data-dir", "d", "--content", "c", "--scene", "scenes/x.json", "--script",
                      "s.json", "--dump", "out.json", "--autoplay"});
    ASSERT_EQ(parsed.error, "");
    const engine::Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 1);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.01f);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.content, "c");
    EXPECT_EQ(o.scene, "scenes/x.json");
    EXPECT_EQ(o.script, "s.json");
    EXPECT_EQ(o.dump, "out.json");
    EXPECT_FALSE(o.checkContent);
    // Repeating an option is no error, and the last value wins.
    EXPECT_EQ(ParseOptions({"--seed", "11", "--headless", "--seed", "12", "--headless"}).options.seed, 12u);

    const engine::Options defaults = ParseOptions({}).options;
    EXPECT_FALSE(defaults.seed);
    // The defaults -1 and 0 lie outside what --frames and --fixed-dt accept, so they can be told
    // apart from values the user gave; --frames 0 in particular differs from leaving it out.
    EXPECT_EQ(defaults.frames, -1);
    EXPECT_EQ(defaults.fixedDt, 0);
    EXPECT_EQ(defaults.scene, "scenes/main.json");
}

TEST(Options, CheckContentTakesAnOptionalFolder) {
    // The argument right after --check-content is another option here, so it must not be taken as
    // the folder.
    const engine::ParsedOptions bare = ParseOptions({"--check-content", "--content", "c"});
    ASSERT_EQ(bare.error, "");
    EXPECT_TRUE(bare.options.checkContent);
    EXPECT_EQ(bare.options.content, "c");

    // A plain argument after --check-content lands in the same field that --content fills.
    const engine::ParsedOptions folder = ParseOptions({"--check-content", "/tmp/rooms"});
    ASSERT_EQ(folder.error, "");
    EXPECT_TRUE(folder.options.checkContent);
    EXPECT_EQ(folder.options.content, "/tmp/rooms");
}

TEST(Options, HelpAndVersionAskForTextInsteadOfARun) {
    // Other valid options before --help neither cause an error nor suppress the help text.
    const engine::ParsedOptions help = ParseOptions({"--frames", "3", "--help"});
    EXPECT_EQ(help.error, "");
    EXPECT_EQ(help.text, engine::HelpText());
    EXPECT_EQ(ParseOptions({"-h"}).text, engine::HelpText());
    // The version is joined by literal concatenation, so GW_VERSION must be defined as a quoted
    // string.
    EXPECT_EQ(ParseOptions({"--version"}).text, "gulpwood " GW_VERSION "\n");
}

// The README's command-line block is the --help text itself, so the two never drift apart.
TEST(Options, ReadmeShowsTheHelpText) {
    // The source folder is compiled in, so the test finds the README from any working directory.
    std::ifstream in(std::filesystem::path(GW_SOURCE_DIR) / "README.md");
    std::stringstream readme;
    // If the file cannot be opened nothing is copied, text stays empty, and the search for the
    // marker below reports it.
    readme << in.rdbuf();
    const std::string text = readme.str();
    // The marker and the opening fence are searched for as one string, so the block must follow
    // the marker directly.
    const std::string open = "<!-- gulpwood --help -->\n```\n";
    const std::size_t start = text.find(open);
    ASSERT_NE(start, std::string::npos) << "README.md has no " << open;
    // The search starts after the opening fence, which would otherwise match as the closing one.
    const std::size_t end = text.find("```\n", start + open.size());
    ASSERT_NE(end, std::string::npos);
    // The compared part runs from behind the opening fence up to the closing one and includes the
    // last line break, so HelpText has to end with a newline too.
    EXPECT_EQ(text.substr(start + open.size(), end - start - open.size()), engine::HelpText())
        << "paste the output of `build/gulpwood --help` into README.md's Command line block";
    for (const char* flag : {"--headless", "--content", "--scene", "--check-content", "--version", "--help"})
        EXPECT_NE(engine::HelpText().find(flag), std::string::npos) << flag;
}

}  // namespace
