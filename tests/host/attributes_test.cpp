// Part attributes: string values up to 132 characters, titles up to 132,
// reads into the caller's 133-byte buffer, deletion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host_fixture.h"
#include "internal.h"
#include "sim.h"
#include "uf_attr.h"

namespace {

using namespace hlm::sim;
using hlm_host_test::fail_message;
using hlm_host_test::HostTest;

// Each test starts from a fresh host session holding one part, whose tag every helper and check
// uses.
class AttributeTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Units 1 is the metric part; the attribute rules checked here do not depend on units.
    part = create_part("/parts/bracket.prt", 1);
  }

  // Assigns `text` as a string attribute and returns the host's status. The const_cast only
  // satisfies the C struct's non-const pointer: the string is passed in, not written through.
  int assign(const std::string& title, const std::string& text) {
    UF_ATTR_value_t value{};
    value.type = UF_ATTR_string;
    value.value.string = const_cast<char*>(text.c_str());
    return UF_ATTR_assign(part, title.c_str(), value);
  }

  // The status, type and text of a read.
  struct Read {
    int status;
    int type;
    std::string text;
  };
  // Reads with a buffer of the caller's size, prefilled with "untouched" and with the type set to
  // -1, so a test can see whether the read wrote a value or a type at all.
  Read read(const std::string& title) {
    char buffer[UF_ATTR_MAX_STRING_BUFSIZE];
    std::strcpy(buffer, "untouched");
    UF_ATTR_value_t value{};
    value.type = -1;
    value.value.string = buffer;
    const int status = UF_ATTR_read_value(part, title.c_str(), UF_ATTR_string, &value);
    // The text is taken from the buffer, so it is "untouched" whenever the read leaves the buffer
    // alone.
    return {status, value.type, buffer};
  }

  tag_t part = NULL_TAG;
};

TEST_F(AttributeTest, ValuesUpTo132CharactersAreStored) {
  // Exactly the longest allowed value; one more character, added below, must be refused.
  const std::string longest(UF_ATTR_MAX_STRING_LEN, 'v');
  ASSERT_EQ(assign("HLMOutputDir", longest), 0);
  EXPECT_EQ(attribute("HLMOutputDir"), longest);
  const Read r = read("HLMOutputDir");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.type, UF_ATTR_string);
  EXPECT_EQ(r.text, longest);

  const int status = assign("HLMOutputDir", longest + "w");
  EXPECT_EQ(status, kAttributeTooLong);
  EXPECT_EQ(fail_message(status), "Attribute value is longer than 132 characters");
  EXPECT_EQ(attribute("HLMOutputDir"), longest) << "a refused value changes nothing";
  // A refused value under a new title must not leave an empty attribute behind.
  EXPECT_NE(assign("HLMNew", longest + "w"), 0);
  EXPECT_EQ(attribute("HLMNew"), std::nullopt) << "nor creates anything";
}

TEST_F(AttributeTest, TitlesMustBeNonEmptyAndAtMost132Characters) {
  const std::string longest(UF_ATTR_MAX_TITLE_LEN, 't');
  EXPECT_EQ(assign(longest, "x"), 0);
  EXPECT_EQ(attribute(longest), "x");
  EXPECT_EQ(assign(longest + "t", "x"), kAttributeBadTitle);
  EXPECT_EQ(assign("", "x"), kAttributeBadTitle);
  // Only the first assignment was accepted: the over-long and empty titles added nothing.
  EXPECT_EQ(session().part->attributes.size(), 1u);
}

// A missing attribute is not an error: the status is 0 and the type reports 0, the same as after a
// deletion.
TEST_F(AttributeTest, ReadingAMissingAttributeSucceedsWithTypeZero) {
  const Read r = read("HLMNothing");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.type, 0);
}

TEST_F(AttributeTest, AssignReplacesAndDeleteRemoves) {
  ASSERT_EQ(assign("HLMBaseFileName", "bracket"), 0);
  ASSERT_EQ(assign("HLMBaseFileName", "housing"), 0);
  EXPECT_EQ(read("HLMBaseFileName").text, "housing");
  EXPECT_EQ(UF_ATTR_delete(part, UF_ATTR_string, "HLMBaseFileName"), 0);
  EXPECT_EQ(read("HLMBaseFileName").type, 0);
  EXPECT_EQ(UF_ATTR_delete(part, UF_ATTR_string, "HLMBaseFileName"), 0)
      << "deleting what is not there succeeds";
}

// Type 3 stands for any type other than string; both assign and delete refuse it before looking at
// the title.
TEST_F(AttributeTest, OnlyStringAttributesOfTheWorkPart) {
  UF_ATTR_value_t value{};
  value.type = 3;
  value.value.string = const_cast<char*>("1");
  EXPECT_EQ(UF_ATTR_assign(part, "HLMCount", value), kAttributeBadType);
  EXPECT_EQ(UF_ATTR_delete(part, 3, "HLMCount"), kAttributeBadType);
  value.type = UF_ATTR_string;
  // A tag 1000 past the part names no object in the session.
  EXPECT_EQ(UF_ATTR_assign(part + 1000, "HLMCount", value), kUnknownObject);
  value.value.string = nullptr;
  EXPECT_EQ(UF_ATTR_assign(part, "HLMCount", value), kBadArgument);
  EXPECT_TRUE(session().part->attributes.empty());
}

}  // namespace
