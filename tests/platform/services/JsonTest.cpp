// Reading JSON from the native side: refusing bad text without throwing, text forms kept as written,
// strict 32-bit integers, and a run of random and mangled messages that must never crash.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/services/Json.h"

using namespace engine;

namespace {

// text is a std::string rather than a char pointer so that a case can carry a zero byte inside it;
// name becomes the suffix of the generated test.
struct Malformed {
    const char* name;
    std::string text;
};

class MalformedJsonTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedJsonTest, IsRefusedWithAReason) {
    JsonParseResult r = ParseJson(GetParam().text);
    EXPECT_FALSE(r) << GetParam().text;
    // A refusal has two parts: the result converts to false, and error holds a non-empty reason.
    EXPECT_FALSE(r.error.empty());
}

// NulByte passes its length, 8, by hand: seven characters of valid JSON plus the zero byte, which
// a plain literal conversion would drop. TooDeep is balanced and one level over the limit, so
// depth is its sole fault. VeryDeep never closes its 200000 brackets; a parser that recursed
// without a limit could run out of stack on it. Case names may hold just letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedJsonTest,
                         ::testing::Values(Malformed{"Empty", ""}, Malformed{"Blank", "   "},
                                           Malformed{"OpenBrace", "{"}, Malformed{"CloseBrace", "}"},
                                           Malformed{"MissingValue", "{\"type\":}"},
                                           Malformed{"TrailingComma", "{\"type\": 7,}"},
                                           Malformed{"Truncated", "{\"type\": 7, \"msg\": \"1"},
                                           Malformed{"TwoDocuments", "{} {}"}, Malformed{"BareWord", "nul"},
                                           Malformed{"SingleQuotes", "{'type': 7}"},
                                           Malformed{"InvalidUtf8", "{\"msg\": \"\xff\"}"},
                                           Malformed{"LoneSurrogate", "{\"msg\": \"\\ud800\"}"},
                                           Malformed{"NulByte", std::string("{\"a\":1}\0", 8)},
                                           Malformed{"TooDeep", std::string(kMaxJsonDepth + 1, '[') +
                                                                    std::string(kMaxJsonDepth + 1, ']')},
                                           Malformed{"VeryDeep", std::string(200000, '[')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonTest, DepthLimitLetsTheDeepestAllowedDocumentThrough) {
    // The other side of the TooDeep case: exactly kMaxJsonDepth nested arrays still parse, so the
    // limit itself is allowed.
    EXPECT_TRUE(ParseJson(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')));
}

// json is a bare value that the test wraps as member "v". In text, nullopt means the value has no
// text form, which differs from an empty string: "" in JSON gives "", while null gives nullopt.
struct TextForm {
    const char* json;
    std::optional<std::string> text;
};

class MemberTextTest : public ::testing::TestWithParam<TextForm> {};

TEST_P(MemberTextTest, ReadsAsWritten) {
    JsonParseResult r = ParseJson(std::string("{\"v\": ") + GetParam().json + "}");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(MemberText(*r.value, "v"), GetParam().text) << GetParam().json;
}

// Numbers must come back with their own spelling, so 7.0 does not shrink to 7 and 1e2 is not
// expanded. The 24-digit case would lose digits if it went through a double or a 64-bit integer. A
// quoted 7 and a bare 7 read the same, while arrays and objects give no text.
INSTANTIATE_TEST_SUITE_P(Cases, MemberTextTest,
                         ::testing::Values(TextForm{"7", "7"}, TextForm{"\"7\"", "7"}, TextForm{"-3", "-3"},
                                           TextForm{"7.0", "7.0"}, TextForm{"1e2", "1e2"},
                                           TextForm{"0.50", "0.50"},
                                           TextForm{"18446744073709551615", "18446744073709551615"},
                                           TextForm{"123456789012345678901234", "123456789012345678901234"},
                                           TextForm{"true", "true"}, TextForm{"\"\"", ""},
                                           TextForm{"\"a\\nb\"", "a\nb"}, TextForm{"null", std::nullopt},
                                           TextForm{"[1]", std::nullopt},
                                           TextForm{"{\"a\": 1}", std::nullopt}));

TEST(JsonTest, MemberLookupNeedsAnObjectAndTheExactKey) {
    JsonParseResult r = ParseJson(R"({"type": 2, "msg": "u123", "Type": 9, "type": 7})");
    ASSERT_TRUE(r);
    // A key written twice: the last one counts.
    EXPECT_EQ(MemberText(*r.value, "type"), "7");
    // Keys are case-sensitive, so "Type" keeps its 9 and is not mixed up with the two "type"
    // members.
    EXPECT_EQ(MemberText(*r.value, "Type"), "9");
    EXPECT_EQ(MemberText(*r.value, "missing"), std::nullopt);

    JsonParseResult array = ParseJson(R"([{"type": 7}])");
    ASSERT_TRUE(array);
    EXPECT_FALSE(array.value->isObject());
    // Asking an array for a member gives nullopt, the same answer as for a missing key, so callers
    // need not check the kind first. An index past the end gives a null pointer, which must be
    // checked before use.
    EXPECT_EQ(MemberText(*array.value, "type"), std::nullopt);
    EXPECT_EQ(MemberText(*array.value->At(0), "type"), "7");
    EXPECT_EQ(array.value->At(1), nullptr);
}

struct IntCase {
    const char* text;
    std::optional<int32_t> value;
};

class ParseInt32Test : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseInt32Test, AcceptsOnlyASignAndDigitsInRange) {
    EXPECT_EQ(ParseInt32(GetParam().text), GetParam().value);
}

// Both ends of the range are tried with their neighbours: 2147483647 passes and 2147483648 is
// refused instead of wrapping. The whole text must match, so a space on either side fails. 7.0 and
// 1e2 are texts MemberText can return for JSON numbers, yet they are not accepted as integers
// here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInt32Test,
    ::testing::Values(IntCase{"7", 7}, IntCase{"-12", -12}, IntCase{"+3", 3}, IntCase{"007", 7},
                      IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", INT32_MIN},
                      IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
                      IntCase{"99999999999999999999999", std::nullopt}, IntCase{"7.0", std::nullopt},
                      IntCase{"1e2", std::nullopt}, IntCase{" 7", std::nullopt}, IntCase{"7 ", std::nullopt},
                      IntCase{"", std::nullopt}, IntCase{"-", std::nullopt}, IntCase{"+-1", std::nullopt},
                      IntCase{"0x10", std::nullopt}, IntCase{"true", std::nullopt}));

TEST(JsonTest, BoolWordsInAnyCase) {
    EXPECT_EQ(ParseBoolWord("true"), true);
    EXPECT_EQ(ParseBoolWord("True"), true);
    EXPECT_EQ(ParseBoolWord("FALSE"), false);
    // An unknown word gives nullopt, distinct from false. "truex" and "fals" show that the whole
    // word has to match, not just its beginning.
    for (const char* bad : {"", "yes", "1", "truex", " true", "fals"})
        EXPECT_EQ(ParseBoolWord(bad), std::nullopt) << bad;
}

TEST(JsonTest, DumpKeepsLiteralsAndEscapesText) {
    const char* text = R"({"type":7.0,"msg":"say \"hi\"\n\u0001","list":[true,null,-0.5e3],"o":{}})";
    JsonParseResult r = ParseJson(text);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value->Dump(), text);
}

// Random bytes, and real messages with bytes flipped, cut or doubled: parsing must never crash or throw,
// and whatever parses must write out as JSON that parses to the same thing.
TEST(JsonTest, SurvivesRandomAndMangledInput) {
    // The fixed seed makes a failure repeatable. Draws use the generator with % instead of library
    // distributions, whose results differ between standard libraries.
    std::mt19937 rng(20240607);
    const std::vector<std::string> seeds = {
        R"({"type": 7, "msg": "1"})",
        R"({"type": "13", "msg": "true_false"})",
        R"({"type": 2, "msg": "u123"})",
        R"({"type":12,"msg":"{\"gameArchive\":\"abc\"}"})",
        R"([1, -2.5e-3, "x", null, {"a": [true]}])",
    };
    // Made of JSON punctuation, digits and letters from true, false and null, so random text often
    // gets some way into the parser, plus a control byte and bytes that are invalid UTF-8 unless
    // they fall in the right order.
    const std::string alphabet = "{}[]\":,.-+eE0123456789 truefalsn\\u\x01\xff\xc3\xa9";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // One input in four is 0 to 39 random characters; the others are a seed message with 1 to
        // 4 edits.
        if (i % 4 == 0) {
            size_t n = rng() % 40;
            for (size_t k = 0; k < n; ++k) text += alphabet[rng() % alphabet.size()];
        } else {
            text = seeds[rng() % seeds.size()];
            int edits = 1 + static_cast<int>(rng() % 4);
            // An edit can leave the text empty, and the next position would then be a remainder by
            // zero.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                size_t at = rng() % text.size();
                switch (rng() % 4) {
                    case 0:
                        text[at] = alphabet[rng() % alphabet.size()];
                        break;
                    case 1:
                        text.erase(at, 1 + rng() % 3);
                        break;
                    case 2:
                        // substr makes its own copy of up to five bytes before the insert, so
                        // growing the string cannot disturb the source.
                        text.insert(at, text.substr(at, rng() % 6));
                        break;
                    default:
                        text.resize(at);
                        break;
                }
            }
        }
        JsonParseResult r = ParseJson(text);
        // Refusal is a valid outcome here; the round trip is checked for accepted input alone.
        if (!r) continue;
        std::string dumped = r.value->Dump();
        JsonParseResult again = ParseJson(dumped);
        ASSERT_TRUE(again) << "input: " << text << " dumped: " << dumped;
        // The second dump is compared with the first, not with the input, whose spacing and
        // escapes may be written differently.
        EXPECT_EQ(again.value->Dump(), dumped);
    }
}

}  // namespace
