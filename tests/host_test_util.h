// Helpers of the tests that run against the stand-in host: an empty host per
// test, the shipped dialog files, and what the host showed the user (message
// windows, status lines, acknowledgements) read back from its records.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sim.h"
#include "test_util.h"

namespace hlm_test {

// The dialog files and the text catalogue the plug-in ships.
inline std::string shipped_dialogs() {
  return std::string(HLM_SOURCE_ROOT) + "/vendor/application";
}

// Every test starts and ends with an empty host.
class FreshHostTest : public testing::Test {
 protected:
  void SetUp() override { hlm::sim::reset(); }
  void TearDown() override { hlm::sim::reset(); }
};

// A message window: its title, its text and where it was placed
// (UF_UI_MSG_POS_CURSOR or UF_UI_MSG_POS_TOP).
struct Message {
  std::string title;
  std::string text;
  int position = 0;
  bool operator==(const Message&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Message& m) {
  return out << "[" << m.title << "] " << m.text << " @" << m.position;
}

// The message windows shown so far, in order.
inline std::vector<Message> messages() {
  std::vector<Message> shown;
  for (const hlm::sim::UiRecord& record : hlm::sim::session().ui) {
    if (record.kind == "message") shown.push_back({record.title, record.text, record.position});
  }
  return shown;
}

// The message windows shown so far as "title|text", for tests that do not
// care where they were placed.
inline std::vector<std::string> message_lines() {
  std::vector<std::string> shown;
  for (const Message& m : messages()) shown.push_back(m.title + "|" + m.text);
  return shown;
}

// The texts of the records of one kind ("message", "status", "acknowledge"),
// in order.
inline std::vector<std::string> ui_texts(std::string_view kind) {
  std::vector<std::string> texts;
  for (const hlm::sim::UiRecord& record : hlm::sim::session().ui) {
    if (record.kind == kind) texts.push_back(record.text);
  }
  return texts;
}

// The texts of the records of one kind with the given title, in order.
inline std::vector<std::string> ui_texts(std::string_view kind, std::string_view title) {
  std::vector<std::string> texts;
  for (const hlm::sim::UiRecord& record : hlm::sim::session().ui) {
    if (record.kind == kind && record.title == title) texts.push_back(record.text);
  }
  return texts;
}

}  // namespace hlm_test
