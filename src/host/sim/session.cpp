// The stand-in host's state, its builders and inspectors, and the helpers
// the operation files share.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "internal.h"
#include "printable.h"
#include "sim.h"
#include "uf_part.h"

namespace hlm::sim {
namespace {

// Failure texts have to fit UF_get_fail_message's buffer.
constexpr std::size_t kMaxFailText = UF_FAIL_MESSAGE_BUFSIZE - 1;

// Replaces CR and LF with spaces, so "a\r\nb" becomes "a  b"; other control characters are left
// for printable.
std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

// Builders that need a part throw logic_error until create_part has run.
Part& require_part(const char* builder) {
  if (!session().part) {
    throw std::logic_error(std::string(builder) + ": no part has been created");
  }
  return *session().part;
}

// Fails both for an unknown tag and for a node of another kind, so an operation can never be a
// parent group.
Node& require_group(tag_t tag, NodeKind kind, const char* builder) {
  Node* node = find_node(tag);
  if (node == nullptr || node->kind != kind) {
    throw std::invalid_argument(std::string(builder) + ": parent " + std::to_string(tag) +
                                " is not a group of the right kind");
  }
  return *node;
}

// NULL_TAG stands for no coordinate system and is accepted.
void require_csys_or_null(tag_t csys, const char* builder) {
  if (csys != NULL_TAG && !session().csys.contains(csys)) {
    throw std::invalid_argument(std::string(builder) + ": no coordinate system " +
                                std::to_string(csys));
  }
}

Node make_node(NodeKind kind, const std::string& name, tag_t parent) {
  Node node;
  node.kind = kind;
  node.name = name;
  node.parent = parent;
  return node;
}

// Takes a new tag and appends it to the parent's members; nodes.at throws if the parent is not a
// node, before the node itself is inserted.
tag_t add_node(Node node) {
  node.tag = new_tag();
  const tag_t tag = node.tag;
  if (node.parent != NULL_TAG) {
    session().nodes.at(node.parent).members.push_back(tag);
  }
  session().nodes.emplace(tag, std::move(node));
  return tag;
}

// The solid is listed in the part and stored in the session map under the same new tag.
tag_t add_solid(Solid solid) {
  Part& part = require_part("add_solid");
  solid.tag = new_tag();
  const tag_t tag = solid.tag;
  part.solids.push_back(tag);
  session().solids.emplace(tag, std::move(solid));
  return tag;
}

// Host state starts with the default facet parameters; every other field keeps HostState's own
// initial value.
HostState fresh_host_state() {
  HostState state;
  state.facet_defaults = host_facet_defaults();
  return state;
}

}  // namespace

// Function-local statics, created on first use.
Session& session() {
  static Session state;
  return state;
}

HostState& host_state() {
  static HostState state = fresh_host_state();
  return state;
}

// Replaces both objects, so next_tag returns to its initial value and tags repeat across resets.
void reset() {
  session() = Session{};
  host_state() = fresh_host_state();
}

// Post-increment hands out the current value and advances the counter, so tags are unique until a
// reset.
tag_t new_tag() { return host_state().next_tag++; }

// Fields not set here stay zero from value-initialisation; of view_direction only the third
// component is set.
UF_FACET_parameters_t host_facet_defaults() {
  UF_FACET_parameters_t p{};
  p.version = 0;
  p.max_facet_edges = 3;
  p.specify_surface_tolerance = FALSE;
  p.surface_dist_tolerance = 0.0;
  p.surface_angular_tolerance = 0.0;
  p.specify_curve_tolerance = FALSE;
  p.curve_dist_tolerance = 0.0;
  p.curve_angular_tolerance = 0.0;
  p.curve_max_length = 1000.0;
  p.specify_convex_facets = TRUE;
  p.specify_max_facet_size = FALSE;
  p.max_facet_size = 0.0;
  p.number_storage_type = UF_FACET_TYPE_DOUBLE;
  p.specify_parameters = FALSE;
  p.specify_view_direction = FALSE;
  p.view_direction[2] = 1.0;
  p.silh_chord_tolerance = 0.0;
  p.store_face_tags = FALSE;
  return p;
}

// --- shared helpers ---------------------------------------------------------

int injected_failure(const char* operation) {
  // An injected failure fires on each call until its count runs out: with a count of 2, two calls
  // fail and the entry is then removed.
  auto& injected = host_state().injected;
  auto it = injected.find(operation);
  if (it == injected.end()) return 0;
  const int status = it->second.first;
  if (--it->second.second <= 0) injected.erase(it);
  return fail(status, std::string("Injected failure of ") + operation);
}

// A text longer than the buffer allows is cut and ends in "...", so it is exactly kMaxFailText
// long; a later text for the same status replaces the earlier one.
int fail(int status, std::string text) {
  if (text.size() > kMaxFailText) {
    text.resize(kMaxFailText - 3);
    text += "...";
  }
  host_state().fail_texts[status] = one_line(std::move(text));
  return status;
}

// The last text fail stored for this status, or nullopt if none was stored.
std::optional<std::string> fail_text(int status) {
  const auto& texts = host_state().fail_texts;
  auto it = texts.find(status);
  if (it == texts.end()) return std::nullopt;
  return it->second;
}

// The record is stored before printing, so a printer sees it as the last entry of session().ui.
void record_ui(const std::string& kind, const std::string& title, const std::string& text,
               int position, bool error) {
  session().ui.push_back(UiRecord{kind, title, text, position, error});
  // A line break of a message window is a blank on the printed line; any
  // other control character is shown escaped. The status line, an
  // acknowledged message and the log have no title, and show none.
  const std::string shown_title = title.empty() ? "" : printable(one_line(title)) + ": ";
  print_ui_line(session().ui.back(), "[" + kind + "] " + shown_title + printable(one_line(text)));
}

namespace {

// The printer and the observer are function-local statics outside Session, so reset leaves them
// installed.
UiPrinter& ui_printer() {
  static UiPrinter printer;
  return printer;
}

FacetObserver& facet_observer() {
  static FacetObserver observer;
  return observer;
}

}  // namespace

void set_ui_printer(UiPrinter printer) { ui_printer() = std::move(printer); }

void print_ui_line(const UiRecord& record, const std::string& line) {
  // Without an installed printer, lines go to stderr.
  if (ui_printer()) {
    ui_printer()(record, line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void set_facet_observer(FacetObserver observer) { facet_observer() = std::move(observer); }

// Reports the solid's name, the facet number counted from 1 and the mesh size; a solid missing
// from the session is reported with kNoName, and a missing mesh as size 0.
void note_facet_walk(const FacetModel& facets, int facet_id) {
  if (!facet_observer()) return;
  auto solid = session().solids.find(facets.solid);
  static const std::string kNoName;
  facet_observer()(solid != session().solids.end() ? solid->second.name : kNoName,
                   static_cast<std::size_t>(facet_id) + 1, facets.mesh ? facets.mesh->size() : 0);
}

// Copies into malloc memory with a terminating NUL, so the copy is released with free; a failed
// allocation throws bad_alloc.
char* host_strdup(std::string_view text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

// An empty list gives nullptr rather than an empty array; each element is its own malloc copy.
char** host_string_array(const std::vector<std::string>& strings) {
  if (strings.empty()) return nullptr;
  auto* array = static_cast<char**>(std::calloc(strings.size(), sizeof(char*)));
  if (array == nullptr) throw std::bad_alloc();
  for (std::size_t i = 0; i < strings.size(); ++i) array[i] = host_strdup(strings[i]);
  return array;
}

// Also nullptr for an empty list; otherwise a malloc array the size of the list.
tag_t* host_tag_array(const std::vector<tag_t>& tags) {
  if (tags.empty()) return nullptr;
  auto* array = static_cast<tag_t*>(std::malloc(tags.size() * sizeof(tag_t)));
  if (array == nullptr) throw std::bad_alloc();
  std::copy(tags.begin(), tags.end(), array);
  return array;
}

// The text needs room for its terminator: 5 characters need a buffer of at least 6 bytes. A null
// or too small buffer fails with a status and text and is left unwritten.
int copy_to_buffer(std::string_view text, char* buf, std::size_t size) {
  if (buf == nullptr) return fail(kBadArgument, "No buffer for the answer");
  if (text.size() + 1 > size) {
    return fail(kTextTooLong, "Text of " + std::to_string(text.size()) +
                                  " characters does not fit a buffer of " + std::to_string(size) +
                                  " bytes");
  }
  std::memcpy(buf, text.data(), text.size());
  buf[text.size()] = '\0';
  return 0;
}

Node* find_node(tag_t tag) {
  auto it = session().nodes.find(tag);
  return it == session().nodes.end() ? nullptr : &it->second;
}

// Searches nodes, tools, solids, coordinate systems and zones in that order and returns the first
// match, or nullptr.
const std::string* object_name(tag_t tag) {
  const Session& s = session();
  if (auto it = s.nodes.find(tag); it != s.nodes.end()) return &it->second.name;
  if (auto it = s.tools.find(tag); it != s.tools.end()) return &it->second.name;
  if (auto it = s.solids.find(tag); it != s.solids.end()) return &it->second.name;
  if (auto it = s.csys.find(tag); it != s.csys.end()) return &it->second.name;
  if (auto it = s.zones.find(tag); it != s.zones.end()) return &it->second.name;
  return nullptr;
}

// Passes only when a part exists and the tag is that part's own.
int check_part(tag_t part) {
  if (!session().part) return fail(kNoWorkPart, "No work part is open");
  if (part != session().part->tag) {
    return fail(kUnknownObject, "Object " + std::to_string(part) + " is not the work part");
  }
  return 0;
}

// Objects never highlighted report 0.
int highlight_state(tag_t object) {
  const auto& highlights = host_state().highlights;
  auto it = highlights.find(object);
  return it == highlights.end() ? 0 : it->second;
}

// --- building a host --------------------------------------------------------

tag_t create_part(const std::string& name, int units) {
  if (units != UF_PART_METRIC && units != UF_PART_ENGLISH) {
    throw std::invalid_argument("create_part: units must be 1 (metric) or 2 (inch)");
  }
  Part part;
  part.tag = new_tag();
  part.name = name;
  part.units = units;
  // Replaces any earlier part; objects made for it stay in the session maps.
  session().part = std::move(part);
  // A part always has a work coordinate system; it starts at the absolute one.
  session().part->wcs = add_csys("WCS", kIdentity9, Vec3{});
  return session().part->tag;
}

// A coordinate system takes two tags, its own and its matrix's.
tag_t add_csys(const std::string& name, const Mat9& axes, const Vec3& origin) {
  Csys csys;
  csys.tag = new_tag();
  csys.matrix = new_tag();
  csys.name = name;
  csys.axes = axes;
  csys.origin = origin;
  const tag_t tag = csys.tag;
  session().csys.emplace(tag, std::move(csys));
  return tag;
}

void set_wcs(tag_t csys) {
  Part& part = require_part("set_wcs");
  if (!session().csys.contains(csys)) {
    throw std::invalid_argument("set_wcs: no coordinate system " + std::to_string(csys));
  }
  part.wcs = csys;
}

tag_t add_inline_solid(const std::string& name, std::vector<Triangle> triangles) {
  Solid solid;
  solid.name = name;
  solid.source = SolidSource::kInline;
  solid.triangles = std::move(triangles);
  return add_solid(std::move(solid));
}

tag_t add_file_solid(const std::string& name, SolidSource source, const std::string& path) {
  if (source == SolidSource::kInline) {
    throw std::invalid_argument("add_file_solid: an inline solid has no file");
  }
  Solid solid;
  solid.name = name;
  solid.source = source;
  solid.path = path;
  return add_solid(std::move(solid));
}

// Creates the setup and both root groups without a parent, with one template type that has one
// program subtype.
void init_cam() {
  require_part("init_cam");
  Cam& cam = session().cam;
  cam.initialized = true;
  cam.setup = new_tag();
  cam.program_root = add_node(make_node(NodeKind::kProgramGroup, "NC_PROGRAM", NULL_TAG));
  cam.geometry_root = add_node(make_node(NodeKind::kGeometryGroup, "GEOMETRY", NULL_TAG));
  cam.template_types = {"mill_planar"};
  cam.program_subtypes = {{"mill_planar", {"PROGRAM"}}};
}

tag_t add_program_group(tag_t parent, const std::string& name, const std::string& machine_text) {
  // NULL_TAG makes a top-level group; a given parent must be a program group.
  if (parent != NULL_TAG) require_group(parent, NodeKind::kProgramGroup, "add_program_group");
  Node group = make_node(NodeKind::kProgramGroup, name, parent);
  group.machine_text = machine_text;
  return add_node(std::move(group));
}

tag_t add_geometry_group(tag_t parent, const std::string& name, tag_t csys) {
  // A given parent must be a geometry group, and a given coordinate system must exist.
  if (parent != NULL_TAG) require_group(parent, NodeKind::kGeometryGroup, "add_geometry_group");
  require_csys_or_null(csys, "add_geometry_group");
  Node group = make_node(NodeKind::kGeometryGroup, name, parent);
  group.csys = csys;
  return add_node(std::move(group));
}

tag_t add_tool(const std::string& name, const std::array<double, 19>& params) {
  Tool tool;
  tool.tag = new_tag();
  tool.name = name;
  tool.params = params;
  const tag_t tag = tool.tag;
  session().tools.emplace(tag, std::move(tool));
  return tag;
}

tag_t add_operation(tag_t program_group, const std::string& name, tag_t tool, tag_t geometry_group,
                    const std::vector<Vec3>& points) {
  // Converts the points into a Motion and builds the operation through the other overload.
  return add_operation(program_group, name, tool, geometry_group, Motion::from_points(points));
}

tag_t add_operation(tag_t program_group, const std::string& name, tag_t tool, tag_t geometry_group,
                    Motion motion) {
  // The program group is required, while the geometry group and tool may be NULL_TAG.
  require_group(program_group, NodeKind::kProgramGroup, "add_operation");
  if (geometry_group != NULL_TAG) {
    require_group(geometry_group, NodeKind::kGeometryGroup, "add_operation");
  }
  if (tool != NULL_TAG && !session().tools.contains(tool)) {
    throw std::invalid_argument("add_operation: no tool " + std::to_string(tool));
  }
  Node operation = make_node(NodeKind::kOperation, name, program_group);
  operation.tool = tool;
  operation.geometry_group = geometry_group;
  operation.motion = std::move(motion);
  return add_node(std::move(operation));
}

// --- inspecting -------------------------------------------------------------

tag_t find(const std::string& name) {
  // Searches nodes, tools, solids and coordinate systems in that order, without zones unlike
  // object_name; the first name match wins, NULL_TAG if none.
  const Session& s = session();
  for (const auto& [tag, node] : s.nodes) {
    if (node.name == name) return tag;
  }
  for (const auto& [tag, tool] : s.tools) {
    if (tool.name == name) return tag;
  }
  for (const auto& [tag, solid] : s.solids) {
    if (solid.name == name) return tag;
  }
  for (const auto& [tag, csys] : s.csys) {
    if (csys.name == name) return tag;
  }
  return NULL_TAG;
}

std::vector<std::string> member_names(tag_t group) {
  std::vector<std::string> names;
  // An unknown group gives an empty list.
  if (const Node* node = find_node(group)) {
    for (tag_t member : node->members) names.push_back(session().nodes.at(member).name);
  }
  return names;
}

std::optional<std::string> attribute(const std::string& title) {
  // nullopt both when there is no part and when it lacks the attribute.
  if (!session().part) return std::nullopt;
  const auto& attributes = session().part->attributes;
  auto it = attributes.find(title);
  if (it == attributes.end()) return std::nullopt;
  return it->second;
}

// --- faults -----------------------------------------------------------------

void fail_call(const std::string& operation, int status, int times) {
  // A status of 0 or a count of 0 or less removes any injected failure; otherwise it replaces the
  // earlier one for that operation.
  if (status == 0 || times <= 0) {
    host_state().injected.erase(operation);
    return;
  }
  host_state().injected[operation] = {status, times};
}

}  // namespace hlm::sim
