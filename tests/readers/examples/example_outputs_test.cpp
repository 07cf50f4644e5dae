// The files the milling and turning examples write, read back: every file
// the user file names reads without a problem, and the tools, toolpaths and
// models hold what the example parts describe. HLM_EXAMPLE_OUT names the
// folder the examples ran in (ctest's fixture sets it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "readers/model_file.h"
#include "readers/readers_test_util.h"
#include "readers/tool_library_reader.h"
#include "readers/toolpath_file.h"
#include "readers/user_file_reader.h"

namespace {

using hlm::readers::LengthUnits;
using readers_test::expect_vec;
using readers_test::messages;

std::string example_dir(const std::string& example) {
  const char* out = std::getenv("HLM_EXAMPLE_OUT");
  if (out == nullptr) {
    ADD_FAILURE() << "HLM_EXAMPLE_OUT is not set: run this test through ctest";
    return "";
  }
  return std::string(out) + "/" + example;
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What an example wrote: its user file and everything the user file names,
// each read without a problem. Relative names are the user file's own:
// relative to the folder the export ran in.
struct Export {
  hlm::readers::UserFile user;
  hlm::readers::ToolLibrary tools;
  std::vector<hlm::readers::ClsFile> cls;
  std::vector<hlm::readers::NcProgram> nc;
  std::vector<hlm::readers::ModelFile> models;
};

template <class Read>
auto read_clean(Read read, const std::string& dir, const std::string& name) {
  const std::string path = name.front() == '/' ? name : dir + "/" + name;
  auto result = read(bytes_of(path), name);
  EXPECT_READS_CLEAN(result);
  return result.value;
}

Export read_export(const std::string& example, const std::string& base) {
  const std::string dir = example_dir(example);
  Export e;
  e.user = read_clean(hlm::readers::read_user_file, dir, "output/" + base + ".usr");
  EXPECT_TRUE(e.user.complete);
  if (!e.user.tool_library) {
    ADD_FAILURE() << "no tool library named";
    return e;
  }
  e.tools = read_clean(hlm::readers::read_tool_library, dir, e.user.tool_library->value);
  for (const hlm::readers::ToolpathFileEntry& toolpath : e.user.toolpaths) {
    if (toolpath.file.ends_with(".cls"))
      e.cls.push_back(read_clean(hlm::readers::read_cls_file, dir, toolpath.file));
    else
      e.nc.push_back(read_clean(hlm::readers::read_nc_program, dir, toolpath.file));
  }
  for (const hlm::readers::ModelEntry& model : e.user.models) {
    if (!model.file) continue;
    e.models.push_back(read_clean(hlm::readers::read_model_file, dir, model.file->path));
    EXPECT_FALSE(e.models.back().triangles.empty()) << model.file->path;
  }
  return e;
}

std::vector<std::string> tool_names(const hlm::readers::ToolLibrary& library) {
  std::vector<std::string> names;
  for (const hlm::readers::ToolEntry& tool : library.tools) names.push_back(tool.name);
  return names;
}

TEST(ExampleOutputs, MillingExampleReadsBackWhole) {
  const Export e = read_export("milling", "bracket");
  EXPECT_EQ(e.user.system_units->value, LengthUnits::kMillimetre);
  EXPECT_EQ(e.user.toolpath_source->value, hlm::readers::ToolpathSource::kApt);
  // The tools in the order the operations first use them.
  ASSERT_EQ(tool_names(e.tools),
            (std::vector<std::string>{"EM_12", "DRILL_8", "PROFILE_10", "BALL_8"}));
  // EM_12: kind 1, diameter 12, length 75, 4 teeth.
  const hlm::readers::ToolEntry& em = e.tools.tools[0];
  EXPECT_EQ(em.teeth, 4);
  EXPECT_EQ(em.cutter->standard->values[0], 12);
  EXPECT_EQ(em.cutter->standard->values[6], 75);
  // DRILL_8: kind 2, diameter 8, point angle 118, length 60.
  EXPECT_EQ(e.tools.tools[1].cutter->standard->values,
            (std::vector<double>{8, 0, 0, 4, 31, 0, 60}));
  // PROFILE_10 is an SOR profile of two arcs.
  const hlm::readers::Profile& profile = *e.tools.tools[2].cutter->profile;
  EXPECT_EQ(profile.kind, hlm::readers::Profile::Kind::kSor);
  int arcs = 0;
  for (const hlm::readers::ProfileStep& step : profile.steps)
    arcs += step.kind == hlm::readers::ProfileStep::Kind::kArc;
  EXPECT_EQ(arcs, 2);
  // BALL_8: diameter 8, its lower radius 4 a full ball.
  EXPECT_EQ(e.tools.tools[3].cutter->standard->values[0], 8);
  EXPECT_EQ(e.tools.tools[3].cutter->standard->values[1], 4);

  // Three toolpath files, one per program group; FACE_MILL's first move.
  ASSERT_EQ(e.cls.size(), 3u);
  const hlm::readers::ClsOperation& face = e.cls[0].operations.at(0);
  EXPECT_EQ(face.name, "FACE_MILL");
  EXPECT_EQ(face.tool, "EM_12");
  EXPECT_EQ(face.loaded_tool, 1);
  expect_vec(face.moves.at(0).position, {-8, 3, 5});
  EXPECT_EQ(face.moves.at(0).kind, hlm::readers::MoveKind::kRapid);
  expect_vec(face.msys.origin, {0, 0, 40});
  ASSERT_EQ(face.spindle.size(), 1u);
  EXPECT_EQ(face.spindle[0].speed, 6000);

  // The toolpaths a CAM system writes: rapids, every cut at a rate, arcs
  // and a helix, in two machine coordinate systems, one turned.
  std::size_t rapids = 0, cuts = 0, arcs_seen = 0, helix_turns = 0;
  std::vector<hlm::readers::MachineSystem> systems;
  for (const hlm::readers::ClsFile& cls : e.cls) {
    for (const hlm::readers::ClsOperation& op : cls.operations) {
      hlm::readers::Vec3 at{};
      for (const hlm::readers::ToolpathMove& move : op.moves) {
        if (move.kind == hlm::readers::MoveKind::kRapid) {
          ++rapids;
        } else {
          ++cuts;
          EXPECT_TRUE(move.rate && *move.rate > 0) << op.name << " line " << move.line;
        }
        if (move.kind == hlm::readers::MoveKind::kArc) {
          ++arcs_seen;
          helix_turns += move.position[2] != at[2] ? 1 : 0;
        }
        at = move.position;
      }
      const bool known = std::any_of(systems.begin(), systems.end(), [&](const auto& s) {
        return s.origin == op.msys.origin && s.x_axis == op.msys.x_axis;
      });
      if (!known) systems.push_back(op.msys);
    }
  }
  EXPECT_GT(rapids, 0u);
  EXPECT_GT(cuts, 5000u);
  EXPECT_GT(arcs_seen, 0u);
  EXPECT_GT(helix_turns, 0u);
  ASSERT_EQ(systems.size(), 2u);
  EXPECT_NE(systems[1].x_axis, (hlm::readers::Vec3{1, 0, 0})) << "the second MCS is turned";
  // Every tool a toolpath loads is in the library.
  const std::vector<std::string> names = tool_names(e.tools);
  for (const hlm::readers::ClsFile& cls : e.cls)
    for (const hlm::readers::ClsOperation& op : cls.operations)
      EXPECT_NE(std::find(names.begin(), names.end(), op.tool), names.end()) << op.tool;

  // Stock, fixture and design as text polygon models; two MCS listed.
  ASSERT_EQ(e.models.size(), 3u);
  for (const hlm::readers::ModelFile& model : e.models)
    EXPECT_EQ(model.format, hlm::readers::ModelFormat::kPolygonText);
  ASSERT_TRUE(e.user.coordinate_systems);
  EXPECT_EQ(e.user.coordinate_systems->size(), 2u);
}

TEST(ExampleOutputs, TurningExampleReadsBackWhole) {
  const Export e = read_export("turning", "shaft");
  EXPECT_EQ(e.user.toolpath_source->value, hlm::readers::ToolpathSource::kGcode);
  ASSERT_EQ(tool_names(e.tools),
            (std::vector<std::string>{"OD_80", "OD_55", "BUTTON_6", "GROOVE_3", "GROOVE_4",
                                      "THREAD_SHARP", "THREAD_FLAT", "THREAD_ROUND"}));
  // Every turning tool has its holder; grooves and threads are sweeps.
  for (const hlm::readers::ToolEntry& tool : e.tools.tools) {
    SCOPED_TRACE(tool.name);
    EXPECT_EQ(tool.type, hlm::readers::ToolType::kTurning);
    EXPECT_TRUE(tool.holder);
    const bool sweep = tool.name.starts_with("GROOVE") || tool.name.starts_with("THREAD");
    EXPECT_EQ(tool.cutter->profile.has_value(), sweep);
  }
  // The G-code programs call tools by number; the tool-change list ties
  // every number to a tool of the library.
  ASSERT_TRUE(e.user.tool_changes);
  EXPECT_EQ(e.user.tool_changes->items.size(), e.tools.tools.size());
  std::set<int> listed;
  for (const hlm::readers::ToolChangeItem& item : e.user.tool_changes->items)
    listed.insert(static_cast<int>(*item.tool_number));
  ASSERT_EQ(e.nc.size(), 3u);
  std::set<int> called;
  for (const hlm::readers::NcProgram& nc : e.nc) {
    EXPECT_EQ(nc.post, "LATHE_2_AXIS");
    for (const hlm::readers::NcOperation& op : nc.operations)
      if (op.tool_change) called.insert(*op.tool_change);
  }
  EXPECT_EQ(called, listed);
  // STL models, with one normal per facet.
  ASSERT_EQ(e.models.size(), 3u);
  for (const hlm::readers::ModelFile& model : e.models)
    EXPECT_EQ(model.triangles.at(0).normal_count, 1);
}

}  // namespace
