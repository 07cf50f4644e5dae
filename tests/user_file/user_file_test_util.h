// A fresh stand-in host with a CAM setup, the main dialog, fresh module
// state and a temporary folder for every user file test; and the sections of
// a user file and what the host showed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "model/model_file_names.h"
#include "plugin_test_util.h"
#include "sim.h"
#include "tools/tool_library.h"
#include "user_file/user_file.h"
#include "user_file/user_file_golden.h"

namespace usr_test {

using namespace hlm;

namespace fs = std::filesystem;
namespace sim = hlm::sim;

inline constexpr sim::Mat9 kTurnedZ90 = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // X along +Y

// The shared helpers these tests use.
using hlm_test::expect_lines;
using hlm_test::lines_of;
using hlm_test::read_file;
using hlm_test::TempDir;
using hlm_test::visible;
using hlm_test::write_file;

// Appends lines to an expected file.
inline void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// The lines from the first that equals `first` up to and including the first
// after it that equals `last`; empty when `first` is missing.
inline std::vector<std::string> section(const std::string& text, const std::string& first,
                                        const std::string& last) {
  std::vector<std::string> out;
  for (const std::string& line : lines_of(text)) {
    if (out.empty() && line != first) continue;
    out.push_back(line);
    if (out.size() > 1 && line == last) break;
  }
  return out;
}

// A record of what the host showed: its kind ("message", "status",
// "acknowledge"), title and text.
struct Shown {
  std::string kind, title, text;
  bool operator==(const Shown&) const = default;
};

inline void PrintTo(const Shown& m, std::ostream* os) {
  *os << "{" << m.kind << " | " << m.title << " | " << visible(m.text) << "}";
}

// Everything the host showed, in order.
inline std::vector<Shown> shown() {
  std::vector<Shown> out;
  for (const auto& r : sim::session().ui) out.push_back({r.kind, r.title, r.text});
  return out;
}

// Two triangles whose corners span the box from `low` to `high`: a solid
// that the host's box zone fits exactly.
inline std::vector<sim::Triangle> box_corners(const sim::Vec3& low, const sim::Vec3& high) {
  const sim::Vec3 up = {0, 0, 1};
  return {{{{low, {high[0], low[1], low[2]}, high}}, {{up, up, up}}},
          {{{low, {low[0], high[1], high[2]}, high}}, {{up, up, up}}}};
}

// One host with a part holding a 40 x 20 x 10 block at the origin, a CAM setup whose program group
// PROGRAM holds one operation, selected in the navigator, under the geometry
// group MCS_MILL; the main dialog open; every module at its start.
class UsrFileTest : public hlm_test::FreshPluginTest {
 protected:
  void SetUp() override {
    FreshPluginTest::SetUp();
    part_ = sim::create_part("/parts/bracket.prt", 1);
    sim::add_inline_solid("BLOCK", box_corners({0, 0, 0}, {40, 20, 10}));
    sim::init_cam();
    mcs_group_ = add_mcs("MCS_MILL", sim::kIdentity9, {0, 0, 0});
    program_ = sim::add_program_group(sim::session().cam.program_root, "PROGRAM", "MILL_3AX");
    operation_ = sim::add_operation(program_, "ROUGH_1", NULL_TAG, mcs_group_);
    sim::session().cam.navigator_selection = {operation_};
    dialog_ = sim::open_dialog("hlmverify.dlg");
    usr_path_ = dir_ / "bracket.usr";
    tls_path_ = dir_ / "bracket.tls";
  }
  // A geometry group under the geometry root owning a new MCS.
  tag_t add_mcs(const std::string& name, const sim::Mat9& axes, const sim::Vec3& origin) {
    const tag_t csys = sim::add_csys(name + "_CSYS", axes, origin);
    return sim::add_geometry_group(sim::session().cam.geometry_root, name, csys);
  }
  void set_wcs(const sim::Mat9& axes, const sim::Vec3& origin) {
    sim::set_wcs(sim::add_csys("WCS", axes, origin));
  }
  void set_toolpaths(std::vector<std::string> paths) {
    sim::item(dialog_, "TOOLPATH_LIST").strings = std::move(paths);
  }
  void set_toggle_tls(int value) { sim::item(dialog_, "TOGGLE_TLS").integer = value; }
  // An existing (empty) model file remembered for the kind.
  std::string add_model_file(ModelKind kind, const std::string& name) {
    const std::string path = dir_ / name;
    write_file(path, "");
    set_model_file_name(kind, path);
    return path;
  }

  // Writes the user file with the first `tool_count` tools and returns its
  // text ("" when there is none).
  std::string run(int units = 1, std::size_t tool_count = 0, int in_process = 0) {
    makeUsrFile(part_, dialog_, usr_path_, tls_path_, units,
                std::span<const ToolRecord>(tools_).first(tool_count), in_process);
    return read_file(usr_path_);
  }

  TempDir dir_;
  tag_t part_ = NULL_TAG;
  tag_t mcs_group_ = NULL_TAG;
  tag_t program_ = NULL_TAG;
  tag_t operation_ = NULL_TAG;
  int dialog_ = 0;
  std::string usr_path_, tls_path_;
  std::vector<ToolRecord> tools_ = std::vector<ToolRecord>(300);
};

}  // namespace usr_test
