// Loading a part document into the host and saving it back. Loading checks
// everything as it builds; any problem empties the host again, so that a bad
// document never leaves a half-built part behind.
#include "document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "atomic_write.h"
#include "document_text.h"
#include "motion_reader.h"
#include "printable.h"
#include "sim.h"
#include "solid_store.h"
#include "strict_json.h"
#include "tool_parameters.h"

namespace hlm::sim {

// Holds the document's text together with the JSON tree parsed from it. Document copies share one
// instance through a pointer to const.
struct Document::Content {
  std::string text;  // as read: a save changes only the attributes in it
  // The tree the Builder reads. The text, not this tree, is what a save rewrites.
  Json root;
};

namespace {

namespace fs = std::filesystem;

// The byte limit for names, attribute titles and attribute values. name_of uses it unless a caller
// passes another limit.
constexpr std::size_t kMaxName = UF_MAX_NAME_LEN;
// Both axes are unit vectors before their dot product is taken, so this bounds the cosine of the
// angle between them and accepts only axes that are perpendicular almost exactly.
constexpr double kPerpendicular = 1e-9;

// Right-handed cross product: cross((1,0,0),(0,1,0)) gives (0,0,1).
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Returns nullopt only for an exact zero length; a tiny nonzero vector is still scaled. For
// example, (3,4,0) has length 5 and becomes (0.6,0.8,0).
std::optional<Vec3> unit(const Vec3& v) {
  const double length = std::sqrt(dot(v, v));
  if (length == 0.0) return std::nullopt;
  return Vec3{v[0] / length, v[1] / length, v[2] / length};
}

// The limit counts bytes of the std::string, not characters.
std::string name_of(const Json& value, const Place& place, std::size_t limit = kMaxName) {
  std::string name = as_string(value, place);
  if (name.empty()) place.fail("the name is empty");
  if (name.size() > limit) {
    place.fail("longer than " + std::to_string(limit) + " characters");
  }
  return name;
}

// Axes given as an x and a y direction; z completes the right-handed frame.
Mat9 read_axes(ObjectReader& reader) {
  // Both axes are read before either is checked, so a missing y_axis is reported ahead of a
  // zero-length x_axis. Because x and y are unit and perpendicular, z is unit as well, and the
  // rows come out as x, y, z: x=(2,0,0) with y=(0,3,0) gives the identity.
  const auto x = unit(as_vec3(reader.required("x_axis"), reader.at("x_axis")));
  const auto y = unit(as_vec3(reader.required("y_axis"), reader.at("y_axis")));
  if (!x) reader.at("x_axis").fail("the axis has no length");
  if (!y) reader.at("y_axis").fail("the axis has no length");
  if (std::abs(dot(*x, *y)) > kPerpendicular) {
    reader.at("y_axis").fail("the y axis is not perpendicular to the x axis");
  }
  const Vec3 z = cross(*x, *y);
  return {(*x)[0], (*x)[1], (*x)[2], (*y)[0], (*y)[1], (*y)[2], z[0], z[1], z[2]};
}

// Unique names of one kind of object, so that references can be checked.
// The host's object names are unique regardless of letter case (the tool
// list, for one, matches tool names that way), so two names that differ
// only in case are refused as well, naming both places.
class NameTable {
 public:
  explicit NameTable(std::string what) : what_(std::move(what)) {}
  // Keys folded_ by the upper-cased name and tags_ by the exact name. Adding "Frame" and then
  // "FRAME" folds both to "FRAME"; the stored name differs, so the letter-case message names the
  // first place. The same name twice gives the duplicate message instead.
  void add(const std::string& name, tag_t tag, const Place& place) {
    auto [it, added] = folded_.emplace(folded(name), Entry{name, place});
    if (!added) {
      if (it->second.name == name) place.fail("a second " + what_ + " named " + name);
      place.fail("the " + what_ + " " + name + " differs only in letter case from " +
                 it->second.name + " at " + it->second.place.pointer() +
                 "; the host's names do not");
    }
    tags_.emplace(name, tag);
  }
  // The lookup uses exact case, so a reference must be spelled as declared even though add
  // compares names folded.
  tag_t at(const std::string& name, const Place& place) const {
    auto it = tags_.find(name);
    if (it == tags_.end()) place.fail("no " + what_ + " named " + name);
    return it->second;
  }

 private:
  // The first name and its place, kept to report a later clash.
  struct Entry {
    std::string name;
    Place place;
  };
  // Each byte goes through unsigned char, because passing a negative char to toupper is undefined
  // behaviour.
  static std::string folded(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
  }

  std::string what_;
  // Exact name to host tag, for resolving references.
  std::map<std::string, tag_t> tags_;
  // Folded name to the first declaration, for spotting clashes.
  std::map<std::string, Entry> folded_;
};

// Builds the host from the parsed tree in a fixed order, recording names in tables so that later
// entries can refer to earlier ones.
class Builder {
 public:
  // directory_ anchors relative solid file names; origin_ is the path that roots every Place in
  // error messages.
  explicit Builder(const std::string& path)
      : directory_(fs::path(path).parent_path()), origin_(path) {}

  // The order matters. The part must exist before anything is added to it. Coordinate systems come
  // before part_details because "wcs" names one of them, and the CAM setup comes last because its
  // geometry groups name coordinate systems.
  void build(const Json& root) {
    ObjectReader document(root, Place(origin_));
    ObjectReader part(document.required("part"), document.at("part"));
    create(part);
    if (const Json* list = document.optional("coordinate_systems")) {
      coordinate_systems(*list, document.at("coordinate_systems"));
    }
    part_details(part);
    if (const Json* list = document.optional("solids")) solids(*list, document.at("solids"));
    if (const Json* cam = document.optional("cam")) cam_setup(*cam, document.at("cam"));
    document.finish();
  }

 private:
  // Comparing the two null tests rejects both the case with neither key and the case with both. A
  // plain "name" may run up to UF_MAX_FSPEC_LEN rather than kMaxName.
  void create(ObjectReader& part) {
    const Json* name = part.optional("name");
    const Json* manager = part.optional("manager");
    if ((name == nullptr) == (manager == nullptr)) {
      part.place().fail("give either \"name\" or \"manager\"");
    }
    const std::string part_name = name ? name_of(*name, part.at("name"), UF_MAX_FSPEC_LEN)
                                       : part_manager(*manager, part.at("manager"));
    create_part(part_name, units(part.required("units"), part.at("units")));
  }

  // Maps "metric" to 1 and "inch" to 2. Any other string fails, and nothing follows the fail call.
  static int units(const Json& value, const Place& place) {
    const std::string text = as_string(value, place);
    if (text == "metric") return 1;
    if (text == "inch") return 2;
    place.fail("expected \"metric\" or \"inch\"");
  }

  // Fills the part manager and gives the part the manager's encoded name.
  static std::string part_manager(const Json& value, const Place& place) {
    // The session's part manager is filled before create_part receives the encoded name.
    ObjectReader reader(value, place);
    PartManager& manager = session().part_manager;
    manager.active = true;
    manager.number = field(reader, "number", true);
    manager.revision = field(reader, "revision", true);
    manager.file_type = field(reader, "file_type", false);
    manager.file_name = field(reader, "file_name", false);
    if (const Json* directory = reader.optional("export_directory")) {
      manager.export_directory = as_string(*directory, reader.at("export_directory"));
    }
    reader.finish();
    // For number "A1" and revision "B", with a file_name "spec" but no file_type, this builds
    // "@DB/A1/B" and then "@DB/A1/B/" and finally "@DB/A1/B//spec". The empty type segment stays.
    std::string encoded = "@DB/" + manager.number + "/" + manager.revision;
    if (!manager.file_type.empty() || !manager.file_name.empty()) {
      encoded += "/" + manager.file_type;
    }
    if (!manager.file_name.empty()) encoded += "/" + manager.file_name;
    // The "master" default is set only after encoding, so it never appears in the encoded name.
    if (manager.file_type.empty()) manager.file_type = "master";
    return encoded;
  }

  // An absent optional key yields "". A "/" is refused because it separates the segments of the
  // encoded name.
  static std::string field(ObjectReader& reader, const char* key, bool required) {
    const Json* value = required ? &reader.required(key) : reader.optional(key);
    if (value == nullptr) return "";
    std::string text = name_of(*value, reader.at(key));
    if (text.find('/') != std::string::npos) reader.at(key).fail("a \"/\" is not allowed here");
    return text;
  }

  // Arguments are evaluated before the call, so add_csys creates the host object before csys_
  // checks the name for a duplicate. A failure here reaches load, which resets the host.
  void coordinate_systems(const Json& list, const Place& place) {
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      ObjectReader reader(list[i], place / i);
      const std::string name = name_of(reader.required("name"), reader.at("name"));
      const Vec3 origin = as_vec3(reader.required("origin"), reader.at("origin"));
      const Mat9 axes = read_axes(reader);
      reader.finish();
      csys_.add(name, add_csys(name, axes, origin), reader.at("name"));
    }
  }

  // The part's own keys, such as name, manager and units, were read in create, so part.finish is
  // called here only after every part key has been consumed.
  void part_details(ObjectReader& part) {
    if (const Json* attributes = part.optional("attributes")) {
      part_attributes(*attributes, part.at("attributes"));
    }
    if (const Json* wcs = part.optional("wcs")) {
      set_wcs(csys_.at(as_string(*wcs, part.at("wcs")), part.at("wcs")));
    }
    if (const Json* view = part.optional("work_view")) {
      ObjectReader reader(*view, part.at("work_view"));
      session().part->work_view = read_axes(reader);
      reader.finish();
    }
    if (const Json* tolerance = part.optional("chord_tolerance")) {
      const double value = as_number(*tolerance, part.at("chord_tolerance"));
      // Writing the test as !(value > 0) rejects NaN as well as zero and negative values.
      if (!(value > 0)) part.at("chord_tolerance").fail("the tolerance must be above zero");
      session().part->chord_tolerance = value;
    }
    part.finish();
  }

  // The checks run in this order: title length, NUL, value length, empty title. Values land in the
  // session part's attribute map, which text_with_current_attributes writes back on save.
  static void part_attributes(const Json& value, const Place& place) {
    ObjectReader reader(value, place);
    for (const std::string& title : reader.keys()) {
      const Place at = reader.at(title);
      if (title.size() > kMaxName) at.fail("the title is longer than 132 characters");
      // Named from the attributes' place: the error's text is a C string.
      if (title.find('\0') != std::string::npos) {
        place.fail("the title " + printable(title) + " holds a NUL character");
      }
      // optional cannot return null here because the title comes from the reader's own keys.
      const std::string text = as_string(*reader.optional(title), at);
      // The host refuses longer values, so no part can carry one.
      if (text.size() > kMaxName) at.fail("the value is longer than 132 characters");
      if (title.empty()) at.fail("the title is empty");
      session().part->attributes[title] = text;
    }
  }

  // The solid is created and its file loaded before solids_ checks the name for a duplicate.
  void solids(const Json& list, const Place& place) {
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      ObjectReader reader(list[i], place / i);
      const std::string name = name_of(reader.required("name"), reader.at("name"));
      solids_.add(name, solid(name, reader), reader.at("name"));
      reader.finish();
    }
  }

  // A solid takes exactly one source: a STEP, BREP or STL file, or inline triangles. A second
  // source fails at its key.
  tag_t solid(const std::string& name, ObjectReader& reader) {
    static constexpr std::pair<const char*, SolidSource> kFileKinds[] = {
        {"step", SolidSource::kStep}, {"brep", SolidSource::kBrep}, {"stl", SolidSource::kStl}};
    std::optional<tag_t> tag;
    const char* file_key = nullptr;
    for (const auto& [key, source] : kFileKinds) {
      if (const Json* file = reader.optional(key)) {
        if (tag) reader.at(key).fail("a solid has one source");
        tag = add_file_solid(name, source, existing_file(*file, reader.at(key)));
        file_key = key;
      }
    }
    if (const Json* triangles = reader.optional("triangles")) {
      if (tag) reader.at("triangles").fail("a solid has one source");
      tag = add_inline_solid(name, inline_triangles(*triangles, reader.at("triangles")));
    }
    if (!tag) reader.place().fail("give one of \"step\", \"brep\", \"stl\" or \"triangles\"");
    // Units are set before the file is loaded, so load_solid sees them. Any source other than BREP
    // or STL is refused here, inline triangles included.
    if (const Json* value = reader.optional("units")) {
      Solid& solid = session().solids.at(*tag);
      if (solid.source != SolidSource::kBrep && solid.source != SolidSource::kStl) {
        reader.at("units").fail("only BREP and STL files take units; a STEP file has its own");
      }
      solid.file_units = units(*value, reader.at("units"));
    }
    // The file is read now, once for the run: a file that is not a solid
    // file is bad input like a document that is not JSON.
    if (file_key != nullptr) {
      // A runtime_error from reading the file becomes an input error at the file's key.
      try {
        load_solid(session().solids.at(*tag));
      } catch (const std::runtime_error& error) {
        reader.at(file_key).fail(error.what());
      }
    }
    return *tag;
  }

  // Files are named relative to the document.
  std::string existing_file(const Json& value, const Place& place) const {
    // For a document at /work/a.json, "parts/b.step" resolves to /work/parts/b.step. The
    // error_code overload keeps is_regular_file from throwing, so a missing path or a directory
    // fails through place instead.
    const std::string written = as_string(value, place);
    if (written.empty()) place.fail("the file name is empty");
    const fs::path path =
        fs::path(written).is_absolute() ? fs::path(written) : directory_ / written;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) place.fail("no file " + path.string());
    return path.string();
  }

  // Each triangle needs exactly three vertices and, when normals are given, exactly three normals.
  // Without normals, all three corners take the facet normal.
  static std::vector<Triangle> inline_triangles(const Json& list, const Place& place) {
    std::vector<Triangle> triangles;
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      ObjectReader reader(list[i], place / i);
      Triangle triangle;
      const Json& vertices = reader.required("vertices");
      if (!vertices.is_array() || vertices.size() != 3) {
        reader.at("vertices").fail("expected 3 vertices");
      }
      for (std::size_t v = 0; v < 3; ++v) {
        triangle.vertices[v] = as_vec3(vertices[v], reader.at("vertices") / v);
      }
      if (const Json* normals = reader.optional("normals")) {
        if (!normals->is_array() || normals->size() != 3) {
          reader.at("normals").fail("expected 3 normals");
        }
        for (std::size_t v = 0; v < 3; ++v) {
          triangle.normals[v] = as_vec3((*normals)[v], reader.at("normals") / v);
        }
      } else {
        triangle.normals.fill(facet_normal(triangle, reader.at("vertices")));
      }
      reader.finish();
      triangles.push_back(triangle);
    }
    return triangles;
  }

  // Uses (v1−v0)×(v2−v0), so the winding order sets the direction. For example,
  // (0,0,0),(1,0,0),(0,1,0) gives (0,0,1). Collinear or repeated vertices give zero length and
  // fail.
  static Vec3 facet_normal(const Triangle& t, const Place& place) {
    const auto& v = t.vertices;
    const Vec3 a{v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const Vec3 b{v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    const auto normal = unit(cross(a, b));
    if (!normal) place.fail("the triangle has no area; give its \"normals\"");
    return *normal;
  }

  void cam_setup(const Json& value, const Place& place) {
    ObjectReader cam(value, place);
    // The two roots are registered after init_cam creates them. This lets documents refer to
    // NC_PROGRAM and GEOMETRY and keeps them from reusing those names in any letter case. GEOMETRY
    // is also a valid geometry group for operations.
    init_cam();
    nodes_.add("NC_PROGRAM", session().cam.program_root, place);
    nodes_.add("GEOMETRY", session().cam.geometry_root, place);
    geometry_groups_.add("GEOMETRY", session().cam.geometry_root, place);
    if (const Json* list = cam.optional("templates")) templates(*list, cam.at("templates"));
    if (const Json* posts = cam.optional("post_names")) {
      session().cam.post_names = as_strings(*posts, cam.at("post_names"));
    }
    // Tools and geometry are read before programs because operations refer to both. The selection
    // comes after every node has been named.
    if (const Json* list = cam.optional("tools")) tools(*list, cam.at("tools"));
    if (const Json* list = cam.optional("geometry")) {
      geometry_members(*list, cam.at("geometry"), session().cam.geometry_root);
    }
    if (const Json* list = cam.optional("programs")) {
      program_members(*list, cam.at("programs"), session().cam.program_root);
    }
    if (const Json* list = cam.optional("navigator_selection")) {
      navigator_selection(*list, cam.at("navigator_selection"));
    }
    if (const Json* initialized = cam.optional("initialized")) {
      session().cam.initialized = as_bool(*initialized, cam.at("initialized"));
    }
    cam.finish();
  }

  // Clearing both containers replaces whatever init_cam put there. The map catches a repeated
  // type, while template_types keeps the document's order.
  static void templates(const Json& list, const Place& place) {
    Cam& cam = session().cam;
    cam.template_types.clear();
    cam.program_subtypes.clear();
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      ObjectReader reader(list[i], place / i);
      const std::string type = name_of(reader.required("type"), reader.at("type"));
      if (cam.program_subtypes.contains(type)) reader.at("type").fail("a second template " + type);
      cam.template_types.push_back(type);
      cam.program_subtypes[type] =
          as_strings(reader.required("program_subtypes"), reader.at("program_subtypes"));
      reader.finish();
    }
  }

  void tools(const Json& list, const Place& place) {
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      ObjectReader reader(list[i], place / i);
      const std::string name = name_of(reader.required("name"), reader.at("name"));
      // "NONE" is reserved because operation reads it as meaning no tool.
      if (name == "NONE") reader.at("name").fail("NONE stands for no tool");
      const auto params = reader.has("params") ? tool_row(reader) : named_tool_row(reader);
      check_tool_number(reader, params);
      reader.finish();
      tools_.add(name, add_tool(name, params), reader.at("name"));
    }
  }

  // A tool's number is a whole number: the toolpath's LOADTL would cut 1.5
  // to 1 without a word.
  static void check_tool_number(ObjectReader& reader, const std::array<double, 19>& params) {
    // Finds the tool_number slot for the kind stored in params[0]. A kind without that slot is not
    // checked.
    const auto names = tool_parameter_names(static_cast<int>(params[0]));
    const auto it = std::find_if(names.begin(), names.end(), [](const ToolParameterName& n) {
      return n.name == "tool_number";
    });
    if (it == names.end()) return;
    const double number = params[it->index];
    // An unset number passes, and so does 3.0. For 1.5 the floor is 1, and for −2.5 it is −3, so
    // both fail. The error points at the array element or at the named key.
    if (number == kNotSet || number == std::floor(number)) return;
    const Place place = reader.has("params")
                            ? reader.at("params") / static_cast<std::size_t>(it->index)
                            : reader.at("tool_number");
    place.fail("the tool number must be a whole number");
  }

  static std::array<double, 19> tool_row(ObjectReader& reader) {
    // Exactly two keys, "name" and "params", are allowed, so adding "kind" or a named parameter
    // alongside params fails.
    if (reader.keys().size() != 2) {
      reader.place().fail("give either \"params\" or \"kind\" with named parameters");
    }
    const Json& row = reader.required("params");
    if (!row.is_array() || row.size() != 19) reader.at("params").fail("expected 19 numbers");
    std::array<double, 19> params{};
    for (std::size_t p = 0; p < 19; ++p) params[p] = as_number(row[p], reader.at("params") / p);
    return params;
  }

  // Every slot starts as kNotSet and slot 0 holds the kind. Each key other than name and kind must
  // be a parameter of that kind.
  static std::array<double, 19> named_tool_row(ObjectReader& reader) {
    std::array<double, 19> params;
    params.fill(kNotSet);
    const int kind = as_integer(reader.required("kind"), reader.at("kind"));
    params[0] = kind;
    const auto names = tool_parameter_names(kind);
    for (const std::string& key : reader.keys()) {
      if (key == "name" || key == "kind") continue;
      auto it = std::find_if(names.begin(), names.end(),
                             [&](const ToolParameterName& n) { return n.name == key; });
      if (it == names.end()) {
        reader.at(key).fail("not a parameter of tool kind " + std::to_string(kind));
      }
      params[it->index] = as_number(*reader.optional(key), reader.at(key));
    }
    return params;
  }

  // Recurses through "members", creating each group under its parent before its children. Each
  // group goes in nodes_ for the selection and in geometry_groups_ for operations. Without "csys",
  // the group gets NULL_TAG.
  void geometry_members(const Json& list, const Place& place, tag_t parent) {
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      ObjectReader reader(list[i], place / i);
      const std::string name = name_of(reader.required("group"), reader.at("group"));
      tag_t csys = NULL_TAG;
      if (const Json* frame = reader.optional("csys")) {
        csys = csys_.at(as_string(*frame, reader.at("csys")), reader.at("csys"));
      }
      const tag_t group = add_geometry_group(parent, name, csys);
      nodes_.add(name, group, reader.at("group"));
      geometry_groups_.add(name, group, reader.at("group"));
      if (const Json* members = reader.optional("members")) {
        geometry_members(*members, reader.at("members"), group);
      }
      reader.finish();
    }
  }

  void program_members(const Json& list, const Place& place, tag_t parent) {
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      ObjectReader reader(list[i], place / i);
      // Exactly one of "program" or "operation" is allowed; the equality test rejects both and
      // neither.
      if (reader.has("program") == reader.has("operation")) {
        reader.place().fail("give either \"program\" or \"operation\"");
      }
      if (reader.has("program")) {
        program_group(reader, parent);
      } else {
        operation(reader, parent);
      }
      reader.finish();
    }
  }

  // The group is created before its members so that they can be added under it. machine_text
  // defaults to empty.
  void program_group(ObjectReader& reader, tag_t parent) {
    const std::string name = name_of(reader.required("program"), reader.at("program"));
    std::string machine_text;
    if (const Json* text = reader.optional("machine_text")) {
      machine_text = as_string(*text, reader.at("machine_text"));
    }
    const tag_t group = add_program_group(parent, name, machine_text);
    nodes_.add(name, group, reader.at("program"));
    if (const Json* members = reader.optional("members")) {
      program_members(*members, reader.at("members"), group);
    }
  }

  // A missing tool or "NONE" gives NULL_TAG. A missing geometry gives the geometry root.
  void operation(ObjectReader& reader, tag_t parent) {
    const std::string name = name_of(reader.required("operation"), reader.at("operation"));
    tag_t tool = NULL_TAG;
    if (const Json* value = reader.optional("tool")) {
      const std::string tool_name = as_string(*value, reader.at("tool"));
      if (tool_name != "NONE") tool = tools_.at(tool_name, reader.at("tool"));
    }
    tag_t geometry = session().cam.geometry_root;
    if (const Json* value = reader.optional("geometry")) {
      geometry =
          geometry_groups_.at(as_string(*value, reader.at("geometry")), reader.at("geometry"));
    }
    std::optional<double> feed_rate;
    if (const Json* rate = reader.optional("feed_rate")) {
      feed_rate = as_number(*rate, reader.at("feed_rate"));
      // A rate of zero, a negative rate or NaN fails. The rate is passed to read_motion.
      if (!(*feed_rate > 0)) reader.at("feed_rate").fail("the rate must be above zero");
    }
    Motion motion;
    if (const Json* records = reader.optional("motion")) {
      motion = read_motion(*records, reader.at("motion"), feed_rate);
    }
    nodes_.add(name, add_operation(parent, name, tool, geometry, std::move(motion)),
               reader.at("operation"));
  }

  // Names resolve in nodes_ with exact case, and a name listed twice is pushed twice. The
  // session's selection is replaced only once the whole list has resolved.
  void navigator_selection(const Json& list, const Place& place) {
    std::vector<tag_t> selection;
    for (std::size_t i = 0; i < as_array(list, place).size(); ++i) {
      selection.push_back(nodes_.at(as_string(list[i], place / i), place / i));
    }
    session().cam.navigator_selection = std::move(selection);
  }

  fs::path directory_;
  std::string origin_;
  NameTable csys_{"coordinate system"};
  NameTable solids_{"solid"};
  NameTable tools_{"tool"};
  // Program groups, geometry groups and operations share one namespace.
  NameTable nodes_{"program group, geometry group or operation"};
  NameTable geometry_groups_{"geometry group"};
};

}  // namespace

Document::Document(std::string path, std::shared_ptr<const Content> content)
    : path_(std::move(path)), content_(std::move(content)) {}

// The host is emptied first, so a read or parse failure outside the try still leaves it empty. An
// InputError passes through unchanged, while any other std::exception is rewrapped with the path
// in front.
Document Document::load(const std::string& path) {
  reset();
  auto content = std::make_shared<Content>();
  content->text = read_text_file(path);
  content->root = parse_strict_json(content->text, path);
  try {
    Builder(path).build(content->root);
  } catch (const InputError&) {
    reset();
    throw;
  } catch (const std::exception& e) {
    reset();
    throw InputError(path + ": " + e.what());
  }
  return Document(path, std::move(content));
}

// The attributes come from the live session part rather than the parsed tree, so changes made
// during a run are the ones written.
std::string Document::text_with_current_attributes() const {
  if (!session().part) throw std::runtime_error(path_ + ": no part to save");
  return text_with_attributes(content_->text, session().part->attributes);
}

void Document::save() const { save_as(path_); }

// The text is built before anything is written, so a missing part throws before the file is
// touched.
void Document::save_as(const std::string& path) const {
  // The output layer follows a link at the name, or refuses it, by its rules.
  write_file_atomically(path, text_with_current_attributes(), "part document");
}

}  // namespace hlm::sim
