/*
 * Tests the text list: add_text_element appends a text_element to a dl_head. With flag 1 it
 * returns 0 for a text already present ignoring case; with flag 0 it always appends.
 * concat_text_list joins the texts in order, and free_text_list empties the list but leaves the
 * head usable. TextList provides the head through head().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "str.h"

namespace {

// Each element is cast to text_element, which holds while every element came from
// add_text_element.
std::vector<std::string> texts(const dl_head* list) {
  std::vector<std::string> out;
  for (const dl_element* e = first_element(list); e; e = next_element(e)) {
    out.push_back(static_cast<const text_element*>(e)->text);
  }
  return out;
}

TEST(TextList, UniqueTextsInOrderOfFirstAppearance) {
  TextList list;
  EXPECT_EQ(add_text_element(list.head(), "EM_10", 1), 1);
  EXPECT_EQ(add_text_element(list.head(), "drill_5", 1), 1);
  EXPECT_EQ(add_text_element(list.head(), "em_10", 1), 0);  // differs only in case
  EXPECT_EQ(add_text_element(list.head(), "DRILL_5", 1), 0);
  // Blanks count when texts are compared.
  EXPECT_EQ(add_text_element(list.head(), "EM_10 ", 1), 1);  // a blank makes it another text
  EXPECT_EQ(texts(list.head()), (std::vector<std::string>{"EM_10", "drill_5", "EM_10 "}));
  EXPECT_EQ(concat_text_list(list.head()), "EM_10drill_5EM_10 ");
}

TEST(TextList, DuplicatesWithoutTheFlagAndFreeing) {
  TextList list;
  EXPECT_EQ(add_text_element(list.head(), "a", 0), 1);
  EXPECT_EQ(add_text_element(list.head(), "A", 0), 1);
  EXPECT_EQ(add_text_element(list.head(), "a", 0), 1);
  EXPECT_EQ(texts(list.head()), (std::vector<std::string>{"a", "A", "a"}));
  free_text_list(list.head());
  // After freeing, the count is 0 and the concatenation is empty.
  EXPECT_EQ(element_count(list.head()), 0);
  EXPECT_EQ(concat_text_list(list.head()), "");
  // The head stays usable after freeing.
  EXPECT_EQ(add_text_element(list.head(), "b", 1), 1);
  EXPECT_EQ(texts(list.head()), (std::vector<std::string>{"b"}));
}

TEST(TextList, NullListIsRefused) {
  EXPECT_EQ(add_text_element(nullptr, "a", 1), 0);
  free_text_list(nullptr);
  EXPECT_EQ(concat_text_list(nullptr), "");
}

}  // namespace
