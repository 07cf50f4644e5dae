// The part document: what a document builds in the host, the named tool
// parameters, strict refusal of broken documents and the atomic save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "document.h"
#include "document_text.h"
#include "sim.h"
#include "solid_files.h"

namespace hlm_host_test {
namespace {

using hlm::sim::Document;
using hlm::sim::InputError;
using hlm::sim::kNotSet;
using hlm::sim::session;
using hlm_test::directory_entries;
using hlm_test::read_file;
using hlm_test::read_lines;
using hlm_test::TempDir;
using hlm_test::write_file;
using testing::ElementsAre;

class DocumentTest : public HostTest {
 protected:
  // Writes the document into the test's directory and loads it.
  Document load(const std::string& text, const std::string& name = "part.json") {
    // Each load overwrites the same file. The returned Document is what save() later writes back
    // through.
    write_file(dir / name, text);
    return Document::load(dir / name);
  }

  const hlm::sim::Tool& tool(const std::string& name) {
    // hlm::sim::find gives the tag for the name, and at() throws if no tool has that tag.
    return session().tools.at(hlm::sim::find(name));
  }

  // Each test gets its own temporary directory.
  TempDir dir;
};

TEST_F(DocumentTest, DocumentedExamplesLoad) {
  const auto blocks = documented_json("part-document.md");
  int documents = 0;
  for (const std::string& block : blocks) {
    // Only blocks that start with '{' and mention "part" are whole part documents. Other JSON
    // snippets in the doc are skipped.
    if (block.find("\"part\"") == std::string::npos || block.front() != '{') continue;
    ++documents;
    // The examples name solid files beside the document.
    const std::regex file(R"re("(step|stl|brep)": "([^"]+)")re");
    for (std::sregex_iterator it(block.begin(), block.end(), file), end; it != end; ++it) {
      hlm_host_test::write_box_file((*it)[1].str(), dir / (*it)[2].str());
    }
    EXPECT_NO_THROW(load(block)) << block;
  }
  // The exact count also catches an example that silently stops being recognised.
  EXPECT_EQ(documents, 2);  // the milling part and the turning part
}

TEST_F(DocumentTest, BuildsThePartItsSolidsAndCamSetup) {
  hlm_host_test::write_box_file("step", dir / "design.step");
  load(R"({
    "part": {"name": "/parts/bracket.prt", "units": "inch",
             "attributes": {"HLMOutputDir": "/out", "HLMFileType": "1"},
             "wcs": "TILTED", "work_view": {"x_axis": [0, 2, 0], "y_axis": [-3, 0, 0]}},
    "coordinate_systems": [
      {"name": "TILTED", "origin": [1, 2, 3], "x_axis": [0, 0, 5], "y_axis": [1, 0, 0]}
    ],
    "solids": [
      {"name": "DESIGN", "step": "design.step"},
      {"name": "MARK", "triangles": [{"vertices": [[0, 0, 0], [0, 2, 0], [2, 0, 0]]}]}
    ],
    "cam": {
      "initialized": false,
      "templates": [{"type": "turning", "program_subtypes": ["PROGRAM", "SUB"]}],
      "post_names": ["LATHE"],
      "tools": [{"name": "T1", "kind": 2, "diameter": 10}],
      "geometry": [{"group": "MCS", "csys": "TILTED", "members": [{"group": "WP"}]}],
      "programs": [
        {"program": "P1", "machine_text": "LATHE", "members": [
          {"operation": "OP_B", "tool": "T1", "geometry": "WP", "motion": [[1, 2, 3]]},
          {"operation": "OP_A", "tool": "NONE"}
        ]},
        {"operation": "LOOSE"}
      ],
      "navigator_selection": ["OP_A", "P1"]
    }
  })");
  ASSERT_TRUE(session().part);
  const auto& part = *session().part;
  EXPECT_EQ(part.name, "/parts/bracket.prt");
  // "inch" is stored as units 2.
  EXPECT_EQ(part.units, 2);
  EXPECT_EQ(part.attributes,
            (std::map<std::string, std::string>{{"HLMFileType", "1"}, {"HLMOutputDir", "/out"}}));
  const auto& wcs = session().csys.at(part.wcs);
  EXPECT_EQ(wcs.name, "TILTED");
  EXPECT_EQ(wcs.origin, (hlm::sim::Vec3{1, 2, 3}));
  // Axes are normalised and z = x cross y.
  EXPECT_EQ(wcs.axes, (hlm::sim::Mat9{0, 0, 1, 1, 0, 0, 0, 1, 0}));
  // The work view follows the same rule. (0,2,0) becomes (0,1,0), (-3,0,0) becomes (-1,0,0), and
  // their cross product is (0,0,1).
  EXPECT_EQ(part.work_view, (hlm::sim::Mat9{0, 1, 0, -1, 0, 0, 0, 0, 1}));

  const auto& design = session().solids.at(hlm::sim::find("DESIGN"));
  EXPECT_EQ(design.source, hlm::sim::SolidSource::kStep);
  EXPECT_EQ(design.path, dir / "design.step");
  const auto& mark = session().solids.at(hlm::sim::find("MARK"));
  ASSERT_EQ(mark.triangles.size(), 1u);
  // Without normals the triangle's own normal serves all three vertices.
  EXPECT_EQ(mark.triangles[0].normals[2], (hlm::sim::Vec3{0, 0, -1}));

  const auto& cam = session().cam;
  EXPECT_FALSE(cam.initialized);
  EXPECT_THAT(cam.template_types, ElementsAre("turning"));
  EXPECT_THAT(cam.program_subtypes.at("turning"), ElementsAre("PROGRAM", "SUB"));
  EXPECT_THAT(cam.post_names, ElementsAre("LATHE"));
  // The loose operation sits directly under the program root, after P1, in document order.
  EXPECT_THAT(hlm::sim::member_names(cam.program_root), ElementsAre("P1", "LOOSE"));
  EXPECT_THAT(hlm::sim::member_names(hlm::sim::find("P1")), ElementsAre("OP_B", "OP_A"));
  EXPECT_THAT(hlm::sim::member_names(cam.geometry_root), ElementsAre("MCS"));
  EXPECT_THAT(hlm::sim::member_names(hlm::sim::find("MCS")), ElementsAre("WP"));
  // MCS names TILTED, the same coordinate system that is the part's WCS.
  EXPECT_EQ(session().nodes.at(hlm::sim::find("MCS")).csys, part.wcs);
  EXPECT_EQ(session().nodes.at(hlm::sim::find("P1")).machine_text, "LATHE");
  const auto& op_b = session().nodes.at(hlm::sim::find("OP_B"));
  EXPECT_EQ(op_b.tool, hlm::sim::find("T1"));
  EXPECT_EQ(op_b.geometry_group, hlm::sim::find("WP"));
  EXPECT_THAT(op_b.motion.ends(), ElementsAre(hlm::sim::Vec3{1, 2, 3}));
  const auto& op_a = session().nodes.at(hlm::sim::find("OP_A"));
  // The tool name "NONE" gives NULL_TAG. An operation without "geometry" goes to the geometry
  // root.
  EXPECT_EQ(op_a.tool, NULL_TAG);
  EXPECT_EQ(op_a.geometry_group, cam.geometry_root);
  // The selection keeps document order and may hold groups as well as operations.
  EXPECT_THAT(cam.navigator_selection, ElementsAre(hlm::sim::find("OP_A"), hlm::sim::find("P1")));
}

TEST_F(DocumentTest, PartManagerPartsHaveAnEncodedName) {
  load(R"({"part": {"manager": {"number": "SHAFT-100", "revision": "B",
                                "export_directory": "/exports"}, "units": "metric"}})");
  // A managed part is named "@DB/<number>/<revision>", and "master" is the file type when none is
  // given.
  EXPECT_EQ(session().part->name, "@DB/SHAFT-100/B");
  EXPECT_TRUE(session().part_manager.active);
  EXPECT_EQ(session().part_manager.export_directory, "/exports");
  EXPECT_EQ(session().part_manager.file_type, "master");
  load(R"({"part": {"manager": {"number": "N", "revision": "A", "file_name": "f"},
                    "units": "metric"}})");
  // A "file_name" is appended after a double slash.
  EXPECT_EQ(session().part->name, "@DB/N/A//f");
  // A document without "cam" leaves the CAM session uninitialised.
  EXPECT_FALSE(session().cam.initialized);  // no "cam": no CAM session
}

TEST_F(DocumentTest, NamedToolParametersFillTheirPlaceInTheRow) {
  struct Case {
    int kind;
    const char* name;
    int index;
  };
  // Each case gives a tool kind, a named parameter and its slot in the 19-number row. The same
  // name can sit in different slots by kind: tool_number is 11, 14 or 13.
  const Case kCases[] = {
      {1, "flute_length", 6},    {1, "upper_radius", 15},  {1, "lower_radius_y", 14},
      {2, "point_angle", 4},     {2, "tool_number", 11},   {7, "gauge_height", 11},
      {7, "tool_number", 14},    {8, "shank_diameter", 6}, {301, "holder_thickness", 13},
      {3, "angle_a", 6},         {3, "angle_b", 5},        {302, "outer_size", 14},
      {401, "driven_point", 18}, {4, "gauge_x", 10},       {5, "left_flank_position", 15},
      {501, "tip_radius", 17},   {502, "tip_width", 16},   {502, "tool_number", 13},
  };
  for (const auto& c : kCases) {
    // A tool number is a whole number; every other parameter keeps a fraction.
    const bool whole = std::string_view(c.name) == "tool_number";
    // Each case loads a one-tool document, replacing the previous part.
    load(std::string(R"({"part": {"name": "/p.prt", "units": "metric"}, "cam": {"tools": [)") +
         R"({"name": "T", "kind": )" + std::to_string(c.kind) + R"(, ")" + c.name + R"(": )" +
         (whole ? "12" : "12.5") + "}]}}");
    // Every slot is kNotSet except slot 0, which holds the kind, and the named slot.
    std::array<double, 19> expected;
    expected.fill(kNotSet);
    expected[0] = c.kind;
    expected[c.index] = whole ? 12 : 12.5;
    EXPECT_EQ(tool("T").params, expected) << c.kind << " " << c.name;
  }
  // "params" takes the whole row as given. A bare "kind" fills slot 0 only.
  load(R"({"part": {"name": "/p.prt", "units": "metric"}, "cam": {"tools": [
    {"name": "ROW", "params": [6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18]},
    {"name": "BARE", "kind": 6}]}})");
  EXPECT_EQ(tool("ROW").params, (std::array<double, 19>{6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                        13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(tool("BARE").params[0], 6);
  EXPECT_EQ(tool("BARE").params[1], kNotSet);
}

// A document with one of everything, broken in one place per case.
TEST_F(DocumentTest, BrokenDocumentsNameFilePlaceAndProblem) {
  struct Case {
    std::string text;
    std::string message;  // after "<file>: "
  };
  // A minimal valid part that the cases extend, so each case breaks exactly one thing.
  const std::string part = R"("part": {"name": "/p.prt", "units": "metric"})";
  const std::string doc = dir / "part.json";
  // Places are JSON Pointers, so "A/B" is written "A~1B". Attribute values may have at most 132
  // characters, so 133 are refused.
  const Case kCases[] = {
      {"{\"part\": ", "not valid JSON: parse error at line 1, column 10"},
      {"[]", "at /: expected an object, found an array"},
      {"{}", "at /: missing \"part\""},
      {"{" + part + ", \"colour\": 1}", "at /colour: unknown key"},
      {R"({"part": {"name": "/p.prt", "units": "metric", "units": "inch"}})",
       "at /part/units: duplicate key"},
      {R"({"part": {"name": "/p.prt", "units": "furlong"}})",
       "at /part/units: expected \"metric\" or \"inch\""},
      {R"({"part": {"name": "/p.prt", "units": 1}})",
       "at /part/units: expected a text, found a number"},
      {R"({"part": {"units": "metric"}})", "at /part: give either \"name\" or \"manager\""},
      {R"({"part": {"name": "/p.prt", "units": "metric", "attributes": {"HLMX": ")" +
           std::string(133, 'v') + R"("}}})",
       "at /part/attributes/HLMX: the value is longer than 132 characters"},
      {R"({"part": {"name": "/p.prt", "units": "metric", "attributes": {"A/B": 3}}})",
       "at /part/attributes/A~1B: expected a text, found a number"},
      {R"({"part": {"name": "/p.prt", "units": "metric", "wcs": "NOPE"}})",
       "at /part/wcs: no coordinate system named NOPE"},
      {"{" + part +
           R"(, "coordinate_systems": [{"name": "C", "origin": [0, 0, 0], "x_axis": [1, 0, 0], "y_axis": [1, 1, 0]}]})",
       "at /coordinate_systems/0/y_axis: the y axis is not perpendicular to the x axis"},
      {"{" + part +
           R"(, "coordinate_systems": [{"name": "C", "origin": [0, 0], "x_axis": [1, 0, 0], "y_axis": [0, 1, 0]}]})",
       "at /coordinate_systems/0/origin: expected an array of 3 numbers, found an array"},
      {"{" + part + R"(, "solids": [{"name": "S", "step": "missing.step"}]})",
       "at /solids/0/step: no file " + (dir / "missing.step")},
      {"{" + part + R"(, "solids": [{"name": "S"}]})",
       "at /solids/0: give one of \"step\", \"brep\", \"stl\" or \"triangles\""},
      {"{" + part +
           R"(, "solids": [{"name": "S", "triangles": []}, {"name": "S", "triangles": []}]})",
       "at /solids/1/name: a second solid named S"},
      {"{" + part + R"(, "cam": {"tools": [{"name": "T", "kind": "drill"}]}})",
       "at /cam/tools/0/kind: expected an integer, found a text"},
      {"{" + part + R"(, "cam": {"tools": [{"name": "T", "kind": 2, "radius": 5}]}})",
       "at /cam/tools/0/radius: not a parameter of tool kind 2"},
      {"{" + part + R"(, "cam": {"tools": [{"name": "T", "params": [1, 2]}]}})",
       "at /cam/tools/0/params: expected 19 numbers"},
      {"{" + part + R"(, "cam": {"tools": [{"name": "T", "kind": 1, "params": []}]}})",
       "at /cam/tools/0: give either \"params\" or \"kind\" with named parameters"},
      {"{" + part +
           R"(, "cam": {"programs": [{"program": "P", "members": [{"operation": "O", "tool": "T9"}]}]}})",
       "at /cam/programs/0/members/0/tool: no tool named T9"},
      {"{" + part + R"(, "cam": {"programs": [{"operation": "O", "geometry": "G"}]}})",
       "at /cam/programs/0/geometry: no geometry group named G"},
      {"{" + part + R"(, "cam": {"programs": [{"name": "P"}]}})",
       "at /cam/programs/0: give either \"program\" or \"operation\""},
      {"{" + part +
           R"(, "cam": {"programs": [{"program": "P", "members": [{"operation": "P"}]}]}})",
       "at /cam/programs/0/members/0/operation: a second program group, geometry group or "
       "operation named P"},
      {"{" + part + R"(, "cam": {"navigator_selection": ["X"]}})",
       "at /cam/navigator_selection/0: no program group, geometry group or operation named X"},
      {"{" + part + R"(, "cam": {"initialized": "yes"}})",
       "at /cam/initialized: expected true or false, found a text"},
  };
  for (const auto& c : kCases) {
    try {
      load(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputError& e) {
      // rfind(…, 0) == 0 tests a prefix: the message must start with the file, the place and the
      // problem, and may carry more text after them.
      EXPECT_EQ(std::string(e.what()).rfind(doc + ": " + c.message, 0), 0u)
          << "got:    " << e.what() << "\nwanted: " << doc << ": " << c.message;
    }
    // Loading is all or nothing: a refused document leaves no part in the session.
    EXPECT_FALSE(session().part) << "a broken document left a part: " << c.text;
  }
  // A file that does not exist is an InputError as well.
  EXPECT_THROW(Document::load(dir / "none.json"), InputError);
}

TEST_F(DocumentTest, SavesTheChangedAttributesAndNothingElse) {
  const std::string path = dir / "part.json";
  // Tabs, odd spacing, a byte order mark-free text whose numbers and key
  // order a reformatting would change.
  const std::string text =
      "{ \"solids\" : [ ],\n"
      "\t\"part\":{\"units\":\"metric\",   \"name\": \"/p.prt\",\n"
      "\t\t\"attributes\" :  {\n"
      "\t\t\t\"B\" :\"2\" ,\n"
      "\t\t\t\"DROP\" :\"x\" ,\n"
      "\t\t\t\"\\u0041\" :\"1\"\n"
      "\t\t}  },\n"
      "  \"coordinate_systems\": [{\"name\": \"M\", \"origin\": [1.50, 2e0, -0.0],\n"
      "     \"x_axis\": [1,0,0], \"y_axis\": [0,1,0]}]\n"
      "}\n";
  Document document = load(text);
  // The mode is set before saving, so the test can check that save keeps it.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  auto& attributes = session().part->attributes;
  attributes.erase("DROP");
  attributes["B"] = "20";
  attributes["C"] = "3";
  attributes["AA"] = "new";
  document.save();
  EXPECT_EQ(read_file(path),
            "{ \"solids\" : [ ],\n"
            "\t\"part\":{\"units\":\"metric\",   \"name\": \"/p.prt\",\n"
            "\t\t\"attributes\" :  {\n"
            "\t\t\t\"B\" :\"20\" ,\n"
            "\t\t\t\"\\u0041\" :\"1\" ,\n"
            "\t\t\t\"AA\" :\"new\" ,\n"
            "\t\t\t\"C\" :\"3\"\n"
            "\t\t}  },\n"
            "  \"coordinate_systems\": [{\"name\": \"M\", \"origin\": [1.50, 2e0, -0.0],\n"
            "     \"x_axis\": [1,0,0], \"y_axis\": [0,1,0]}]\n"
            "}\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mode survives the save, and no temporary file is left in the directory afterwards.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_THAT(dir.entries(), ElementsAre("part.json"));  // no temporary file left

  // Loading the saved document gives the same part.
  const auto saved = session().part->attributes;
  // Reading the saved file back must give the same attributes and name.
  Document::load(path);
  EXPECT_EQ(session().part->attributes, saved);
  EXPECT_EQ(session().part->name, "/p.prt");
}

TEST_F(DocumentTest, AttributesObjectsOfEveryShapeAreRewrittenInPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::map<std::string, std::string> attributes;
    std::string saved;
  };
  // Absent attributes are added at the end of the part in the part's own layout, and unchanged
  // text comes back as it was. Emptied attributes become {}, and quotes in values are escaped.
  const Case kCases[] = {
      {"no attributes before, none now: the text as it was",
       "{\"part\": {\"name\": \"/p.prt\", \"units\": \"metric\"}}",
       {},
       "{\"part\": {\"name\": \"/p.prt\", \"units\": \"metric\"}}"},
      {"no attributes before: added at the end of the part, on its line",
       "{\"part\": {\"name\": \"/p.prt\", \"units\": \"metric\"}}",
       {{"X", "1"}},
       "{\"part\": {\"name\": \"/p.prt\", \"units\": \"metric\", \"attributes\": {\"X\": \"1\"}}}"},
      {"no attributes before: added in the part's own layout",
       "{\n  \"part\": {\n    \"name\": \"/p.prt\",\n    \"units\": \"metric\"\n  }\n}\n",
       {{"X", "1"}, {"Y", "2"}},
       "{\n  \"part\": {\n    \"name\": \"/p.prt\",\n    \"units\": \"metric\",\n"
       "    \"attributes\": {\n      \"X\": \"1\",\n      \"Y\": \"2\"\n    }\n  }\n}\n"},
      {"an empty object filled",
       "{\"part\": {\"name\": \"/p.prt\", \"units\": \"metric\",\n  \"attributes\": { }}}",
       {{"X", "1"}},
       "{\"part\": {\"name\": \"/p.prt\", \"units\": \"metric\",\n  \"attributes\": {\n    \"X\": "
       "\"1\"\n  }}}"},
      {"every attribute removed",
       "{\"part\": {\"name\": \"/p.prt\", \"units\": \"metric\", \"attributes\": {\"X\": \"1\"}}}",
       {},
       "{\"part\": {\"name\": \"/p.prt\", \"units\": \"metric\", \"attributes\": {}}}"},
      {"the first removed, the last kept, one added after it",
       "{\"part\": {\"attributes\": {\"X\": \"1\", \"Y\": \"2\"}, \"name\": \"/p.prt\", "
       "\"units\": \"metric\"}}",
       {{"Y", "2"}, {"Z", "a \"quoted\" text"}},
       "{\"part\": {\"attributes\": {\"Y\": \"2\", \"Z\": \"a \\\"quoted\\\" text\"}, \"name\": "
       "\"/p.prt\", \"units\": \"metric\"}}"},
  };
  for (const Case& c : kCases) {
    // text_with_attributes works on text alone. Loading its result checks that the output is a
    // valid document holding exactly those attributes.
    EXPECT_EQ(hlm::sim::text_with_attributes(c.text, c.attributes), c.saved) << c.what;
    // What is saved reads back as the attributes it was given.
    load(c.saved);
    EXPECT_EQ(session().part->attributes, c.attributes) << c.what;
  }
}

TEST_F(DocumentTest, ADocumentReachedThroughALinkIsSavedThroughIt) {
  std::filesystem::create_directory(dir / "real");
  write_file(dir / "real/part.json", R"({"part": {"name": "/p.prt", "units": "metric"}})");
  // The link target is relative, so it resolves from the link's own directory.
  std::filesystem::create_symlink("real/part.json", dir / "part.json");
  Document document = Document::load(dir / "part.json");
  session().part->attributes["X"] = "1";
  document.save();
  // The link stays a link and its target gets the new text. Neither directory is left with a
  // temporary file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "part.json"));
  EXPECT_EQ(read_file(dir / "real/part.json"),
            R"({"part": {"name": "/p.prt", "units": "metric", "attributes": {"X": "1"}}})");
  EXPECT_THAT(dir.entries(), ElementsAre("part.json", "real"));
  EXPECT_THAT(directory_entries(dir / "real"), ElementsAre("part.json"));
}

TEST_F(DocumentTest, RoundTripKeepsTheHostEqual) {
  write_file(dir / "s.stl", "solid s\nendsolid s\n");
  Document document = load(R"({
    "part": {"name": "/parts/r.prt", "units": "metric", "attributes": {"A": "1"}},
    "coordinate_systems": [{"name": "M", "origin": [1, 2, 3], "x_axis": [0, 1, 0], "y_axis": [0, 0, 1]}],
    "solids": [{"name": "S", "stl": "s.stl"}],
    "cam": {"tools": [{"name": "T", "kind": 8, "diameter": 6}],
            "geometry": [{"group": "G", "csys": "M"}],
            "programs": [{"program": "P", "members": [{"operation": "O", "tool": "T", "geometry": "G"}]}],
            "navigator_selection": ["O"]}})");
  session().part->attributes["B"] = "2";
  // The session is copied before saving so that the reloaded session can be compared against it.
  const auto before = session();
  document.save();
  Document::load(dir / "part.json");
  const auto& after = session();
  EXPECT_EQ(after.part->attributes, before.part->attributes);
  EXPECT_EQ(after.part->name, before.part->name);
  ASSERT_EQ(after.tools.size(), before.tools.size());
  EXPECT_EQ(after.tools.begin()->second.params, before.tools.begin()->second.params);
  ASSERT_EQ(after.nodes.size(), before.nodes.size());
  for (const auto& [tag, node] : before.nodes) {
    // Nodes are matched by name, not tag, since the reload creates them afresh.
    const auto& again = after.nodes.at(hlm::sim::find(node.name));
    EXPECT_EQ(hlm::sim::member_names(again.tag), hlm::sim::member_names(tag)) << node.name;
  }
  EXPECT_EQ(after.solids.begin()->second.path, before.solids.begin()->second.path);
  EXPECT_EQ(after.csys.at(hlm::sim::find("M")).axes, before.csys.at(hlm::sim::find("M")).axes);
}

TEST_F(DocumentTest, NestingBeyondTheLimitIsRefusedWherever) {
  // 100,000 levels anywhere: refused at the 257th, without walking them all.
  const std::size_t kLevels = 100000;
  const std::string deep = std::string(kLevels, '[') + std::string(kLevels, ']');
  // The pointer of the 256th container, the deepest read.
  std::string place;
  // 255 "/0" steps give the pointer of the 256th container. The refused 257th container is one
  // "/0" further.
  for (int i = 0; i < 255; ++i) place += "/0";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case kCases[] = {
      {deep, "at " + place + "/0: nested deeper than 256 levels"},
      {R"({"part": {"name": "/p.prt", "units": "metric"}, "solids": )" + deep + "}",
       "at /solids" + place + ": nested deeper than 256 levels"},
  };
  for (const Case& c : kCases) {
    try {
      load(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()), dir / "part.json" + (": " + c.message));
    }
  }
  // 256 levels are read.
  const std::string deepest = R"({"part": {"name": "/p.prt", "units": "metric"}, "solids": )" +
                              std::string(254, '[') + std::string(254, ']') + "}";
  // The rethrow lets EXPECT_THROW check the exception's type, while the inner EXPECT_THAT checks
  // its text.
  EXPECT_THROW(
      {
        try {
          load(deepest);
        } catch (const InputError& e) {
          EXPECT_THAT(e.what(), testing::HasSubstr("at /solids/0: expected an object"));
          throw;
        }
      },
      InputError);
}

TEST_F(DocumentTest, AFailedSaveLeavesNothingBehind) {
  const std::string path = dir / "sub/part.json";
  std::filesystem::create_directory(dir / "sub");
  write_file(path, R"({"part": {"name": "/p.prt", "units": "metric"}})");
  Document document = Document::load(path);
  // The directory is removed after loading, so save cannot write. The error must name the path,
  // and the save must not recreate the directory.
  std::filesystem::remove_all(dir / "sub");
  try {
    document.save();
    ADD_FAILURE() << "saved into a removed directory";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr(path));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "sub"));
}

}  // namespace
}  // namespace hlm_host_test
