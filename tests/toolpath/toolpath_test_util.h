// Fixtures of the toolpath tests: a stand-in host with a small CAM setup in a
// private folder, and readers of the files written and the program tree.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "plugin_test_util.h"
#include "sim.h"

namespace toolpath_test {

using namespace hlm;

namespace fs = std::filesystem;
namespace sim = hlm::sim;

// The shared helpers these tests use.
using hlm_test::error_messages;
using hlm_test::lines_of;
using hlm_test::read_file;
using hlm_test::TempDir;
using hlm_test::ui_texts;
using hlm_test::write_file;

// The lines of a file that begin with `prefix`.
inline std::vector<std::string> lines_starting(const std::string& path, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(read_file(path))) {
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

// The program tree as text: "NC_PROGRAM[P1[A,B],P2[E]]", members in order.
inline std::string tree_text(tag_t group) {
  const sim::Node& node = sim::session().nodes.at(group);
  std::string text = node.name;
  if (node.kind == sim::NodeKind::kOperation) return text;
  text += '[';
  for (std::size_t i = 0; i < node.members.size(); ++i) {
    if (i > 0) text += ',';
    text += tree_text(node.members[i]);
  }
  return text + ']';
}

// A stand-in host with a metric part and fresh plug-in state, in a private
// folder.
class HostTest : public hlm_test::FreshPluginTest {
 protected:
  void SetUp() override {
    FreshPluginTest::SetUp();
    part_ = sim::create_part(dir_ / "part.prt", 1);
  }

  TempDir dir_;
  tag_t part_ = NULL_TAG;
};

// The CAM setup of most tests:
//   NC_PROGRAM: P1 [A, B, SUB [S1], C], P2 [E, F]
//   GEOMETRY: MCS_MILL (origin 10 20 30), MCS_TURN (origin 0 0 5)
// Operations A to S1 machine in MCS_MILL, E and F in MCS_TURN.
class ShopTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    sim::init_cam();
    const auto& cam = sim::session().cam;
    const tag_t mill = sim::add_csys("MCS_MILL", sim::kIdentity9, {10, 20, 30});
    const tag_t turn = sim::add_csys("MCS_TURN", sim::kIdentity9, {0, 0, 5});
    const tag_t mill_group = sim::add_geometry_group(cam.geometry_root, "MCS_MILL", mill);
    const tag_t turn_group = sim::add_geometry_group(cam.geometry_root, "MCS_TURN", turn);
    std::array<double, 19> params{};
    params.fill(sim::kNotSet);
    params[0] = 1;
    params[1] = 10;
    const tag_t tool = sim::add_tool("T1", params);
    const tag_t p1 = sim::add_program_group(cam.program_root, "P1");
    const tag_t p2 = sim::add_program_group(cam.program_root, "P2");
    sim::add_operation(p1, "A", tool, mill_group, {{1, 2, 3}});
    sim::add_operation(p1, "B", tool, mill_group, {{4, 5, 6}});
    const tag_t sub = sim::add_program_group(p1, "SUB");
    sim::add_operation(sub, "S1", tool, mill_group, {{7, 8, 9}});
    sim::add_operation(p1, "C", tool, mill_group, {{10, 11, 12}});
    sim::add_operation(p2, "E", tool, turn_group, {{13, 14, 15}});
    sim::add_operation(p2, "F", tool, turn_group, {{16, 17, 18}});
  }

  static constexpr const char* kShopTree = "NC_PROGRAM[P1[A,B,SUB[S1],C],P2[E,F]]";

  std::string tree() const { return tree_text(sim::session().cam.program_root); }

  // Selects the named objects in the operation navigator, in this order.
  static void select(std::initializer_list<const char*> names) {
    auto& selection = sim::session().cam.navigator_selection;
    selection.clear();
    for (const char* name : names) selection.push_back(sim::find(name));
  }
};

}  // namespace toolpath_test
