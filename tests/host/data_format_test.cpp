// The host's data formats: ids, timestamps, payload text, number forms, strict equality.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "host/host_ids.h"
#include "host/json_equality.h"
#include "host/json_text.h"
#include "host/record_service.h"
#include "host/text.h"

namespace ferno {
namespace {

using std::chrono::nanoseconds;

// The pattern pins the version digit to 4 and the variant digit to 8, 9, a or b, and regex_match
// must cover the whole id. The set drops repeats, so its size reaches 1000 only if no two ids were
// equal.
TEST(HostId, IsLowerCaseVersionFourUuidAndUnique) {
  const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = new_host_id();
    EXPECT_TRUE(std::regex_match(id, uuid)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

struct TimestampCase {
  long long nanoseconds_since_epoch;
  const char* text;
  // GoogleTest finds this friend through the argument's type, so a failing case shows its expected
  // text rather than the raw bytes of the struct.
  friend void PrintTo(const TimestampCase& c, std::ostream* out) { *out << c.text; }
};

class HostTimestamp : public ::testing::TestWithParam<TimestampCase> {};

TEST_P(HostTimestamp, ShowsOnlyTheNeededFraction) {
  // The cast would cut off whatever a coarser clock tick can't hold. The cases that end in a
  // single nanosecond pass only while the clock keeps full nanosecond steps.
  const Clock::time_point instant{
      std::chrono::duration_cast<Clock::duration>(nanoseconds(GetParam().nanoseconds_since_epoch))};
  EXPECT_EQ(host_timestamp(instant), GetParam().text);
}

// The fraction grows in groups of three digits and is absent when it is zero: 120000000 ns gives
// .120, 120001000 ns gives .120001 and 1 ns gives .000000001. Zeros at the end of the last needed
// group stay, so .120 is not shortened to .12.
INSTANTIATE_TEST_SUITE_P(Fractions, HostTimestamp,
                         ::testing::Values(TimestampCase{0, "1970-01-01T00:00:00+00:00"},
                                           TimestampCase{1709251199'000000000, "2024-02-29T23:59:59+00:00"},
                                           TimestampCase{1709251199'500000000, "2024-02-29T23:59:59.500+00:00"},
                                           TimestampCase{1709251199'120000000, "2024-02-29T23:59:59.120+00:00"},
                                           TimestampCase{1709251199'123456000, "2024-02-29T23:59:59.123456+00:00"},
                                           TimestampCase{1709251199'120001000, "2024-02-29T23:59:59.120001+00:00"},
                                           TimestampCase{1709251199'000000001, "2024-02-29T23:59:59.000000001+00:00"},
                                           TimestampCase{1709251199'123456789, "2024-02-29T23:59:59.123456789+00:00"}));

// Texts of different lengths still sort by time because '+' (0x2B) comes before '.' (0x2E) and
// before the digits (0x30 to 0x39). So 59+00:00 sorts before 59.000000001+00:00, and .100+00:00
// before .100000001+00:00. An offset written as Z would sort after the digits and break this.
TEST(HostTimestamp, SortsAsTextInTimeOrder) {
  const std::vector<long long> instants = {1709251199'000000000, 1709251199'000000001, 1709251199'100000000,
                                           1709251199'100000001, 1709251199'120000000, 1709251200'000000000};
  for (std::size_t i = 1; i < instants.size(); ++i) {
    const auto earlier = host_timestamp(Clock::time_point(nanoseconds(instants[i - 1])));
    const auto later = host_timestamp(Clock::time_point(nanoseconds(instants[i])));
    // Each neighbouring pair must be strictly less, so two instants that gave the same text would
    // fail too. The last pair crosses from 29 February into 1 March.
    EXPECT_LT(earlier, later);
  }
}

TEST(HostDate, GivesUtcDateAndYear) {
  // One millisecond before the new year in UTC, so a conversion through a local zone east of UTC
  // would already give 2025.
  const Clock::time_point instant{nanoseconds(1735689599'999000000)};  // 2024-12-31T23:59:59.999Z
  EXPECT_EQ(iso_date(instant), "2024-12-31");
  EXPECT_EQ(utc_year(instant), 2024);
  // 2025 has 365 days, so the step lands on its last day and not in 2026.
  EXPECT_EQ(iso_date(instant + std::chrono::days(365)), "2025-12-31");
}

TEST(PayloadText, SortsKeysByByteAtEveryLevel) {
  // The expected order is that of the UTF-8 bytes: Z is 0x5A, _ is 0x5F, a is 0x61, b is 0x62, and
  // the escaped key becomes C3 89, which puts it last. The object inside the array is sorted as
  // well, while arrays keep the order of their elements.
  const Json value = parse_json(R"({"b":1,"a":{"d":[{"z":1,"y":2}],"c":"x"},"\u00c9":1,"Z":2,"_":3})");
  EXPECT_EQ(json_text(value), "{\"Z\":2,\"_\":3,\"a\":{\"c\":\"x\",\"d\":[{\"y\":2,\"z\":1}]},\"b\":1,\"\xC3\x89\":1}");
}

struct TextCase {
  const char* input;
  const char* canonical;
  friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.input; }
};

class PayloadNumbersAndStrings : public ::testing::TestWithParam<TextCase> {};

// Canonical means that a second pass changes nothing: the text is read again, must be strictly
// equal to the first value, and must be written as the same text. Since strict equality also
// compares the number form, 5.0 may not shrink to 5 on the way.
TEST_P(PayloadNumbersAndStrings, WritesCanonicalTextThatReadsBackUnchanged) {
  const Json value = parse_json(GetParam().input);
  const std::string text = json_text(value);
  EXPECT_EQ(text, GetParam().canonical);
  const Json again = parse_json(text);
  EXPECT_TRUE(strictly_equal(again, value));
  EXPECT_EQ(json_text(again), text);
}

// Floats keep a sign of being floats, so 1e2 becomes 100.0 and not 100. Minus zero has no integer
// form and becomes -0.0. The largest unsigned 64-bit value stays exact, while the 30-digit number
// no longer fits an integer and is rounded to a float. In strings the escaped slash loses its
// backslash, U+0001 stays escaped, U+007F is written raw, and the surrogate pair becomes one
// four-byte sequence.
INSTANTIATE_TEST_SUITE_P(
    Forms, PayloadNumbersAndStrings,
    ::testing::Values(TextCase{"5", "5"}, TextCase{"-5", "-5"}, TextCase{"5.0", "5.0"}, TextCase{"5.50", "5.5"},
                      TextCase{"-0", "-0.0"}, TextCase{"-0.0", "-0.0"}, TextCase{"0.1", "0.1"},
                      TextCase{"1e2", "100.0"}, TextCase{"1E300", "1e+300"}, TextCase{"1.5e-7", "1.5e-07"},
                      TextCase{"1e16", "1e+16"}, TextCase{"2500.5", "2500.5"},
                      TextCase{"18446744073709551615", "18446744073709551615"},
                      TextCase{"-9223372036854775808", "-9223372036854775808"},
                      TextCase{"123456789012345678901234567890", "1.2345678901234568e+29"},
                      TextCase{R"("a\/b \"q\" \\ \n\t\r\b\f \u0001 \u007f")",
                               "\"a/b \\\"q\\\" \\\\ \\n\\t\\r\\b\\f \\u0001 \x7f\""},
                      TextCase{R"("\u00e9\u20ac\ud83d\ude00")", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
                      TextCase{R"([ 1 , { } , [ ] , null , true , false ])", "[1,{},[],null,true,false]"}));

TEST(PayloadText, ReplacesIllFormedUtf8) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it. The stray FF and the unfinished C3 at the end each become U+FFFD (EF BF BD),
  // and the valid letters around them stay.
  EXPECT_EQ(json_text(Json(std::string("a\xFF"
                                       "b\xC3"))),
            "\"a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\"");
  // A cut-off sequence is replaced byte by byte: E2 82 gives two replacement characters, not one
  // for the pair.
  EXPECT_EQ(valid_utf8("ok \xE2\x82"), "ok \xEF\xBF\xBD\xEF\xBF\xBD");
}

struct FormCase {
  const char* text;
  NumberForm form;
  friend void PrintTo(const FormCase& c, std::ostream* out) { *out << c.text; }
};

class NumberForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(NumberForms, AreDecidedByTheText) { EXPECT_EQ(number_form(parse_json(GetParam().text)), GetParam().form); }

// The spelling decides, not the mathematical value: 5e0 equals five but is a float because of its
// exponent. The twenty nines have no fraction, yet they exceed the unsigned 64-bit range and so
// fall back to a float as well.
INSTANTIATE_TEST_SUITE_P(Texts, NumberForms,
                         ::testing::Values(FormCase{"0", NumberForm::kNonNegativeInteger},
                                           FormCase{"5", NumberForm::kNonNegativeInteger},
                                           FormCase{"-5", NumberForm::kNegativeInteger},
                                           FormCase{"-0", NumberForm::kFloat}, FormCase{"5.0", NumberForm::kFloat},
                                           FormCase{"5e0", NumberForm::kFloat},
                                           FormCase{"99999999999999999999", NumberForm::kFloat}));

struct EqualityCase {
  const char* left;
  const char* right;
  bool equal;
  friend void PrintTo(const EqualityCase& c, std::ostream* out) {
    *out << c.left << (c.equal ? " == " : " != ") << c.right;
  }
};

class StrictEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(StrictEquality, ComparesKindFormAndValue) {
  const Json left = parse_json(GetParam().left);
  const Json right = parse_json(GetParam().right);
  EXPECT_EQ(strictly_equal(left, right), GetParam().equal);
  // The swapped call checks symmetry, which matters for pairs such as an object and the same
  // object with one more key.
  EXPECT_EQ(strictly_equal(right, left), GetParam().equal);
  // Equal values must share a hash, or a hashed lookup would miss them. Unequal values may
  // collide, so nothing is asked of them.
  if (GetParam().equal) EXPECT_EQ(strict_hash(left), strict_hash(right));
}

// The pair -0 and 0.0 is the subtle one: -0 reads as a float and compares equal to 0.0, so both
// zeros must hash alike although their bits differ. Key order in objects is ignored and element
// order in arrays counts. A key holding null is not the same as an absent key here, unlike in the
// filter matching below.
INSTANTIATE_TEST_SUITE_P(Pairs, StrictEquality,
                         ::testing::Values(EqualityCase{"5", "5", true}, EqualityCase{"5", "5.0", false},
                                           EqualityCase{"\"5\"", "5", false}, EqualityCase{"-0", "0", false},
                                           EqualityCase{"-0", "0.0", true}, EqualityCase{"-3", "-3", true},
                                           EqualityCase{"-3", "-3.0", false}, EqualityCase{"false", "null", false},
                                           EqualityCase{"null", "null", true},
                                           EqualityCase{"\"Abc\"", "\"abc\"", false},
                                           EqualityCase{"\"a \"", "\"a\"", false}, EqualityCase{"[1,2]", "[1,2]", true},
                                           EqualityCase{"[1,2]", "[2,1]", false}, EqualityCase{"[1]", "[1,1]", false},
                                           EqualityCase{R"({"a":1,"b":[true]})", R"({"b":[true],"a":1})", true},
                                           EqualityCase{R"({"a":1})", R"({"a":1,"b":null})", false},
                                           EqualityCase{R"({"a":1})", R"({"a":1.0})", false}));

TEST(ValueMatches, MissingKeyReadsAsNull) {
  const Json payload = parse_json(R"({"a":null,"n":5,"f":5.0,"s":"5","o":{"x":[1]}})");
  // This is a reference into the payload, not a copy, so the payload has to outlive it.
  const auto& fields = payload.get_ref<const Json::object_t&>();
  struct Case {
    const char* column;
    const char* op;
    const char* value;
    bool matches;
  };
  // Operators are matched exactly, and an unknown one matches nothing: neq against 4 is false
  // although the field holds 5, and so is EQ in capitals. The in operator needs an array and
  // compares its elements strictly, so 5 is found in [1,5,7] but not in ["5"]. An absent column
  // behaves as null under both eq and in.
  const Case cases[] = {
      {"missing", "eq", "null", true},
      {"a", "eq", "null", true},
      {"n", "eq", "5", true},
      {"n", "eq", "\"5\"", false},
      {"f", "eq", "5", false},
      {"f", "eq", "5.0", true},
      {"s", "eq", "\"5\"", true},
      {"n", "EQ", "5", false},
      {"n", "neq", "4", false},
      {"n", "", "5", false},
      {"n", "in", "[1,5,7]", true},
      {"n", "in", "[]", false},
      {"n", "in", "5", false},
      {"n", "in", "[\"5\"]", false},
      {"missing", "in", "[null]", true},
      {"o", "eq", R"({"x":[1]})", true},
      {"o", "eq", R"({"x":[1.0]})", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_matches(fields, RecordFilter{c.column, c.op, parse_json(c.value)}), c.matches)
        << c.column << " " << c.op << " " << c.value;
  }
}

TEST(JsonReading, RefusesDuplicatesOnlyWhenAsked) {
  // Without the refusing mode the last of the repeated keys wins.
  EXPECT_EQ(parse_json(R"({"a":1,"a":2})").at("a"), 2);
  try {
    parse_json(R"({"x":{"a":1,"a":2}})", DuplicateKeys::kRefuse);
    FAIL() << "duplicate accepted";
  } catch (const JsonTextError& error) {
    EXPECT_STREQ(error.what(), "duplicate field `a`");
    // The repeat sits one level down, in x. The error text names the repeated key, while
    // top_level_key gives the outermost key that contains it.
    EXPECT_EQ(error.top_level_key(), "x");
  }
  // Keys count as repeated only within one object: a may hold an a of its own, and b may hold
  // another.
  EXPECT_NO_THROW(parse_json(R"({"a":{"a":1},"b":{"a":2}})", DuplicateKeys::kRefuse));
}

TEST(JsonReading, LimitsNesting) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The limit is inclusive: exactly kMaxJsonDepth brackets pass and one more is refused.
  EXPECT_NO_THROW(parse_json(nested(kMaxJsonDepth)));
  EXPECT_THROW(parse_json(nested(kMaxJsonDepth + 1)), JsonTextError);
  // Very deep input has to end in the same exception and not in an exhausted stack.
  EXPECT_THROW(parse_json(nested(1'000'000)), JsonTextError);
}

TEST(JsonReading, RefusesTextThatIsNotJson) {
  // Besides broken syntax, the list holds a raw byte that is not UTF-8, a high surrogate without
  // its partner, a number too large for a double, and a second value after the first.
  for (const char* text : {"", "{", "tru", "\"\xFF\"", "\"\\ud800\"", "1e400", "[1,]", "{\"a\" 1}", "1 2"}) {
    try {
      parse_json(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const JsonTextError& error) {
      const std::string message = error.what();
      // valid_utf8 would alter ill-formed text, so an unchanged message proves that bad input
      // bytes are not copied into it.
      EXPECT_EQ(valid_utf8(message), message);
      // The JSON library's own exception prefix must not show through in the message.
      EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
    }
  }
  try {
    // The fault lies after the line break, so the position has to count lines. The column is left
    // open.
    parse_json("{\n  \"a\": tru }");
    ADD_FAILURE() << "accepted a bad literal";
  } catch (const JsonTextError& error) {
    EXPECT_NE(std::string(error.what()).find("line 2, column"), std::string::npos) << error.what();
  }
}

struct TrimCase {
  const char* input;
  const char* trimmed;
};

TEST(UnicodeText, TrimsUnicodeWhiteSpaceAndLowerCases) {
  // The multi-byte cases are the no-break space, the ideographic space, the em space and the
  // paragraph separator. Space inside the text stays, and text made only of white space becomes
  // empty.
  const TrimCase trims[] = {{"  abc  ", "abc"},
                            {"\t\n abc \r", "abc"},
                            {"\xC2\xA0"
                             "abc\xE3\x80\x80",
                             "abc"},
                            {"a b", "a b"},
                            {"   ", ""},
                            {"\xE2\x80\x83x\xE2\x80\xA9", "x"}};
  for (const TrimCase& c : trims) EXPECT_EQ(trim_unicode(c.input), c.trimmed) << c.input;
  // Bytes outside ASCII need real case mapping: C3 84 becomes C3 A4 and the Greek capital sigma CE
  // A3 becomes CF 83.
  EXPECT_EQ(lowercase_unicode("M\xC3\x84"
                              "ZI \xCE\xA3 ABC"),
            "m\xC3\xA4zi \xCF\x83 abc");
}

}  // namespace
}  // namespace ferno
