// Host operations: the CAM session, template lists, the setup and its roots,
// ordered group membership, operations and their parameters.
#include <algorithm>
#include <string>
#include <vector>

#include "internal.h"
#include "uf_cam.h"

namespace {

using namespace hlm::sim;

std::string tag_text(tag_t tag) { return std::to_string(tag); }

// Needs both a work part and an initialised CAM session. The part is checked first, so a missing
// part reports kNoWorkPart even when CAM is uninitialised.
int require_cam_session() {
  if (!session().part) return fail(kNoWorkPart, "No work part is open");
  if (!session().cam.initialized) {
    return fail(kCamNotInitialized, "The CAM session is not initialized");
  }
  return 0;
}

// Only the part's one setup tag is accepted. Any other tag fails with kUnknownObject, as does any
// tag when the part has no setup.
int require_setup(tag_t setup) {
  if (!session().part) return fail(kNoWorkPart, "No work part is open");
  if (session().cam.setup == NULL_TAG) return fail(kUnknownObject, "The part has no CAM setup");
  if (setup != session().cam.setup) {
    return fail(kUnknownObject, "Object " + tag_text(setup) + " is not the CAM setup");
  }
  return 0;
}

// The group node of `tag`, or nullptr with the failure recorded in `status`.
Node* group_or_fail(tag_t tag, int& status) {
  Node* node = find_node(tag);
  // Any node that is not an operation counts as a group, so program and geometry groups both pass.
  // An unknown tag fails the same way as an operation.
  if (node == nullptr || node->kind == NodeKind::kOperation) {
    status = fail(kNotAGroup, "Object " + tag_text(tag) + " is not a group");
    return nullptr;
  }
  status = 0;
  return node;
}

Node* operation_or_fail(tag_t tag, int& status) {
  Node* node = find_node(tag);
  // The mirror of group_or_fail. An unknown tag and a group both fail with kNotAnOperation.
  if (node == nullptr || node->kind != NodeKind::kOperation) {
    status = fail(kNotAnOperation, "Object " + tag_text(tag) + " is not an operation");
    return nullptr;
  }
  status = 0;
  return node;
}

bool is_root(tag_t tag) {
  return tag == session().cam.program_root || tag == session().cam.geometry_root;
}

// Whether `group` is `ancestor` or lies somewhere below it.
bool is_within(tag_t group, tag_t ancestor) {
  // Climbs parent links until a lookup finds no node. The starting group is tested first, so a
  // group counts as within itself.
  for (const Node* node = find_node(group); node != nullptr; node = find_node(node->parent)) {
    if (node->tag == ancestor) return true;
  }
  return false;
}

// Why `group` cannot take `member`; "" when it can. Program groups hold
// program groups and operations, geometry groups hold geometry groups.
std::string refusal(const Node& group, const Node& member) {
  // Roots are refused first, whatever the group is.
  if (is_root(member.tag)) return member.name + " is a root and belongs to no group";
  // Asks whether the group lies under the member. Accepting then would close a loop in the parent
  // links.
  if (is_within(group.tag, member.tag)) {
    return member.name + " cannot become a member of itself or of a group below it";
  }
  // Program groups take program groups and operations; a geometry group takes only geometry
  // groups.
  const bool fits = group.kind == NodeKind::kProgramGroup ? member.kind != NodeKind::kGeometryGroup
                                                          : member.kind == NodeKind::kGeometryGroup;
  if (!fits) return member.name + " does not fit in " + group.name;
  return "";
}

// Checks that `group` can take `member`, recording the failure otherwise.
int check_acceptance(tag_t group, tag_t member, Node*& group_node, Node*& member_node) {
  int status = 0;
  group_node = group_or_fail(group, status);
  if (group_node == nullptr) return status;
  member_node = find_node(member);
  // Only CAM nodes can be members. An unknown member is reported after the group has been checked,
  // so a bad group is named first.
  if (member_node == nullptr) {
    return fail(kUnknownObject, "Object " + tag_text(member) + " is not a CAM object");
  }
  if (std::string why = refusal(*group_node, *member_node); !why.empty()) {
    return fail(kCannotAccept, why);
  }
  return 0;
}

void detach(Node& member) {
  // The old parent loses the tag only if it is still a node. The parent is cleared either way, so
  // the member is free for its new place.
  if (Node* parent = find_node(member.parent)) std::erase(parent->members, member.tag);
  member.parent = NULL_TAG;
}

// Depth first, each member before the members below it.
void collect_members(const Node& group, std::vector<tag_t>& order) {
  for (tag_t member : group.members) {
    order.push_back(member);
    // nodes.at throws std::out_of_range for a member tag that has no node, instead of returning a
    // failure status.
    const Node& node = session().nodes.at(member);
    // Operations have no members of their own, so only groups are descended into.
    if (node.kind != NodeKind::kOperation) collect_members(node, order);
  }
}

// The coordinate system of a geometry group or, failing that, of the nearest
// geometry group above it.
tag_t geometry_csys(tag_t geometry_group) {
  for (const Node* node = find_node(geometry_group); node != nullptr;
       node = find_node(node->parent)) {
    // The first coordinate system found on the way up wins. NULL_TAG comes back when none is set,
    // including for an unknown tag.
    if (node->csys != NULL_TAG) return node->csys;
  }
  return NULL_TAG;
}

std::string unique_group_name(const std::string& base) {
  auto taken = [](const std::string& name) {
    return std::any_of(session().nodes.begin(), session().nodes.end(),
                       [&](const auto& entry) { return entry.second.name == name; });
  };
  if (!taken(base)) return base;
  // Suffixes are tried from 1 upward: with PROGRAM and PROGRAM_1 taken, the answer is PROGRAM_2.
  // Each try scans every node, program and geometry groups and operations alike.
  for (int n = 1;; ++n) {
    std::string name = base + "_" + std::to_string(n);
    if (!taken(name)) return name;
  }
}

int answer_strings(const std::vector<std::string>& strings, int* count, char*** out) {
  // Both outputs are checked before either is written.
  if (count == nullptr || out == nullptr) return fail(kBadArgument, "No place for the list");
  *count = static_cast<int>(strings.size());
  *out = host_string_array(strings);
  return 0;
}

}  // namespace

extern "C" {

int UF_CAM_is_session_initialized(logical* initialized) {
  if (int status = injected_failure("UF_CAM_is_session_initialized")) return status;
  if (initialized == nullptr) return fail(kBadArgument, "No place for the answer");
  *initialized = session().part && session().cam.initialized ? TRUE : FALSE;
  return 0;
}

int UF_CAM_init_session(void) {
  if (int status = injected_failure("UF_CAM_init_session")) return status;
  if (!session().part) return fail(kNoWorkPart, "No work part is open");
  // Calling again just sets the flag again; there is no count like the session bracket's.
  session().cam.initialized = true;
  return 0;
}

int UF_CAM_opt_ask_types(int* count, char*** types) {
  if (int status = injected_failure("UF_CAM_opt_ask_types")) return status;
  if (int status = require_cam_session()) return status;
  return answer_strings(session().cam.template_types, count, types);
}

int UF_CAM_opt_ask_subtypes(const char* type, int subtype_class, int* count, char*** subtypes) {
  if (int status = injected_failure("UF_CAM_opt_ask_subtypes")) return status;
  if (int status = require_cam_session()) return status;
  if (type == nullptr) return fail(kBadArgument, "No template type");
  const Cam& cam = session().cam;
  if (std::find(cam.template_types.begin(), cam.template_types.end(), type) ==
      cam.template_types.end()) {
    return fail(kUnknownTemplate, std::string("No template type named ") + type);
  }
  // Only program group subtypes are modelled; other classes list nothing.
  std::vector<std::string> names;
  if (subtype_class == UF_CAM_PROGRAM_SUBTYPE) {
    // A known template type with no program-subtype entry answers an empty list, not a failure.
    if (auto it = cam.program_subtypes.find(type); it != cam.program_subtypes.end()) {
      names = it->second;
    }
  }
  return answer_strings(names, count, subtypes);
}

int UF_CAM_opt_ask_post_names(int* count, char*** names) {
  if (int status = injected_failure("UF_CAM_opt_ask_post_names")) return status;
  if (int status = require_cam_session()) return status;
  return answer_strings(session().cam.post_names, count, names);
}

int UF_SETUP_ask_setup(tag_t* setup) {
  if (int status = injected_failure("UF_SETUP_ask_setup")) return status;
  if (setup == nullptr) return fail(kBadArgument, "No place for the setup");
  *setup = NULL_TAG;
  if (!session().part) return fail(kNoWorkPart, "No work part is open");
  if (session().cam.setup == NULL_TAG) return fail(kUnknownObject, "The part has no CAM setup");
  *setup = session().cam.setup;
  return 0;
}

int UF_SETUP_ask_program_root(tag_t setup, tag_t* root) {
  if (int status = injected_failure("UF_SETUP_ask_program_root")) return status;
  if (int status = require_setup(setup)) return status;
  if (root == nullptr) return fail(kBadArgument, "No place for the root");
  *root = session().cam.program_root;
  return 0;
}

int UF_SETUP_ask_geom_root(tag_t setup, tag_t* root) {
  if (int status = injected_failure("UF_SETUP_ask_geom_root")) return status;
  if (int status = require_setup(setup)) return status;
  if (root == nullptr) return fail(kBadArgument, "No place for the root");
  *root = session().cam.geometry_root;
  return 0;
}

int UF_NCPROG_create(const char* type, const char* subtype, tag_t* program_group) {
  if (int status = injected_failure("UF_NCPROG_create")) return status;
  if (int status = require_cam_session()) return status;
  if (type == nullptr || subtype == nullptr || program_group == nullptr) {
    return fail(kBadArgument, "No template type, subtype or place for the group");
  }
  const Cam& cam = session().cam;
  auto it = cam.program_subtypes.find(type);
  // Three cases fail alike with kUnknownTemplate: an unknown type, a type without program
  // subtypes, and a subtype not listed for that type.
  if (std::find(cam.template_types.begin(), cam.template_types.end(), type) ==
          cam.template_types.end() ||
      it == cam.program_subtypes.end() ||
      std::find(it->second.begin(), it->second.end(), subtype) == it->second.end()) {
    return fail(kUnknownTemplate,
                std::string("No program subtype ") + subtype + " of template type " + type);
  }
  // The host names a new group after its subtype, numbered when taken.
  *program_group = add_program_group(NULL_TAG, unique_group_name(subtype));
  // The new group was added with NULL_TAG as its parent, so it belongs to no group until
  // accept_member or insert_member places it.
  return 0;
}

int UF_NCGROUP_cycle_members(tag_t group, UF_NCGROUP_cycle_cb_t callback, void* user_data) {
  if (int status = injected_failure("UF_NCGROUP_cycle_members")) return status;
  int status = 0;
  const Node* node = group_or_fail(group, status);
  if (node == nullptr) return status;
  if (callback == nullptr) return fail(kBadArgument, "No callback for the cycle");
  // The order is taken before the first call; members the callback deletes
  // are passed over.
  std::vector<tag_t> order;
  // The order covers the whole subtree depth first, not only the group's direct members.
  collect_members(*node, order);
  for (tag_t member : order) {
    // Tags the callback has deleted are skipped. A callback that returns false ends the cycle
    // early, and the status is still 0.
    if (find_node(member) == nullptr) continue;
    if (!callback(member, user_data)) break;
  }
  return 0;
}

int UF_NCGROUP_is_group(tag_t object, logical* is_group) {
  if (int status = injected_failure("UF_NCGROUP_is_group")) return status;
  if (is_group == nullptr) return fail(kBadArgument, "No place for the answer");
  // The tag must name some object, or the call fails. An object that is not a CAM node answers
  // FALSE.
  if (object_name(object) == nullptr) {
    return fail(kUnknownObject, "No object " + tag_text(object));
  }
  const Node* node = find_node(object);
  *is_group = node != nullptr && node->kind != NodeKind::kOperation ? TRUE : FALSE;
  return 0;
}

int UF_NCGROUP_ask_member_list(tag_t group, int* count, tag_t** members) {
  if (int status = injected_failure("UF_NCGROUP_ask_member_list")) return status;
  if (count == nullptr || members == nullptr) return fail(kBadArgument, "No place for the list");
  int status = 0;
  const Node* node = group_or_fail(group, status);
  if (node == nullptr) return status;
  *count = static_cast<int>(node->members.size());
  *members = host_tag_array(node->members);
  return 0;
}

int UF_NCGROUP_can_accept_member(tag_t group, tag_t member, logical* answer,
                                 char reason[UF_MAX_NAME_BUFSIZE]) {
  if (int status = injected_failure("UF_NCGROUP_can_accept_member")) return status;
  if (answer == nullptr) return fail(kBadArgument, "No place for the answer");
  int status = 0;
  const Node* group_node = group_or_fail(group, status);
  if (group_node == nullptr) return status;
  const Node* member_node = find_node(member);
  // An unknown member is a reason, not a failure: the call still succeeds, answering FALSE.
  std::string why = member_node == nullptr ? "Object " + tag_text(member) + " is not a CAM object"
                                           : refusal(*group_node, *member_node);
  // A long reason is cut to leave room for the terminator, so the copy fits the caller's buffer.
  if (why.size() >= UF_MAX_NAME_BUFSIZE) why.resize(UF_MAX_NAME_BUFSIZE - 1);
  *answer = why.empty() ? TRUE : FALSE;
  if (reason != nullptr) copy_to_buffer(why, reason, UF_MAX_NAME_BUFSIZE);
  return 0;
}

int UF_NCGROUP_accept_member(tag_t group, tag_t member) {
  if (int status = injected_failure("UF_NCGROUP_accept_member")) return status;
  Node* group_node = nullptr;
  Node* member_node = nullptr;
  if (int status = check_acceptance(group, member, group_node, member_node)) return status;
  // A member leaves its old group before joining the end of the new one. Accepting a member into
  // its own group therefore moves it to the end.
  detach(*member_node);
  group_node->members.push_back(member);
  member_node->parent = group;
  return 0;
}

int UF_NCGROUP_insert_member(tag_t group, tag_t member, tag_t successor, int position) {
  if (int status = injected_failure("UF_NCGROUP_insert_member")) return status;
  Node* group_node = nullptr;
  Node* member_node = nullptr;
  if (int status = check_acceptance(group, member, group_node, member_node)) return status;
  // The acceptance checks come first, so their failures are reported ahead of a bad position.
  if (position != UF_NCGROUP_INSERT_BEFORE && position != UF_NCGROUP_INSERT_AFTER) {
    return fail(kBadArgument, "Insert position " + std::to_string(position) + " is not 0 or 1");
  }
  const Node* successor_node = find_node(successor);
  // The successor must already be in this group and must not be the member. Detaching the member
  // would otherwise remove the very place it is inserted against.
  if (successor_node == nullptr || successor_node->parent != group || successor == member) {
    return fail(kNotAMember,
                "Object " + tag_text(successor) + " is not another member of " + group_node->name);
  }
  detach(*member_node);
  auto& members = group_node->members;
  // The successor is searched for after the detach, so when the member moves within the same
  // group, its removal has already shifted the successor's place.
  auto at = std::find(members.begin(), members.end(), successor);
  // Stepping past the successor makes insert, which puts the member before the iterator, place it
  // after.
  if (position == UF_NCGROUP_INSERT_AFTER) ++at;
  members.insert(at, member);
  member_node->parent = group;
  return 0;
}

int UF_OPER_ask_name_from_tag(tag_t object, char name[UF_MAX_NAME_BUFSIZE]) {
  if (int status = injected_failure("UF_OPER_ask_name_from_tag")) return status;
  int status = 0;
  const Node* node = operation_or_fail(object, status);
  if (node == nullptr) return status;
  // Only operations have names here; asking for a group's name fails with kNotAnOperation.
  return copy_to_buffer(node->name, name, UF_MAX_NAME_BUFSIZE);
}

int UF_OPER_ask_cutter_group(tag_t operation, tag_t* tool) {
  if (int status = injected_failure("UF_OPER_ask_cutter_group")) return status;
  if (tool == nullptr) return fail(kBadArgument, "No place for the tool");
  int status = 0;
  const Node* node = operation_or_fail(operation, status);
  if (node == nullptr) return status;
  *tool = node->tool;
  return 0;
}

int UF_OPER_ask_program_group(tag_t operation, tag_t* group) {
  if (int status = injected_failure("UF_OPER_ask_program_group")) return status;
  if (group == nullptr) return fail(kBadArgument, "No place for the group");
  int status = 0;
  const Node* node = operation_or_fail(operation, status);
  if (node == nullptr) return status;
  *group = node->parent;
  return 0;
}

int UF_PARAM_ask_tag_value(tag_t object, int index, tag_t* value) {
  if (int status = injected_failure("UF_PARAM_ask_tag_value")) return status;
  if (value == nullptr) return fail(kBadArgument, "No place for the value");
  const Node* node = find_node(object);
  if (node == nullptr)
    return fail(kUnknownObject, "Object " + tag_text(object) + " has no parameters");
  // The MCS index is the only tag parameter, and program groups lack it.
  if (index != UF_PARAM_MCS || node->kind == NodeKind::kProgramGroup) {
    return fail(kUnknownParameter,
                "Parameter " + std::to_string(index) + " is not a tag parameter of " + node->name);
  }
  const tag_t csys =
      geometry_csys(node->kind == NodeKind::kOperation ? node->geometry_group : node->tag);
  if (csys == NULL_TAG) {
    return fail(kNoMcs, "No machine coordinate system for " + node->name);
  }
  *value = csys;
  return 0;
}

int UF_PARAM_ask_str_value(tag_t object, int index, char value[UF_PARAM_STR_BUFSIZE]) {
  if (int status = injected_failure("UF_PARAM_ask_str_value")) return status;
  const Node* node = find_node(object);
  if (node == nullptr)
    return fail(kUnknownObject, "Object " + tag_text(object) + " has no parameters");
  // The machine text is the only string parameter, and only program groups have it.
  if (index != UF_PARAM_MACHINE_TEXT || node->kind != NodeKind::kProgramGroup) {
    return fail(kUnknownParameter, "Parameter " + std::to_string(index) +
                                       " is not a string parameter of " + node->name);
  }
  return copy_to_buffer(node->machine_text, value, UF_PARAM_STR_BUFSIZE);
}

int UF_PARAM_reinit(tag_t object, tag_t source) {
  if (int status = injected_failure("UF_PARAM_reinit")) return status;
  Node* node = find_node(object);
  const Node* source_node = find_node(source);
  if (node == nullptr || source_node == nullptr) {
    return fail(kUnknownObject,
                "Object " + tag_text(node == nullptr ? object : source) + " has no parameters");
  }
  if (node->kind != NodeKind::kProgramGroup || source_node->kind != NodeKind::kProgramGroup) {
    return fail(kWrongObjectKind, "Parameters are re-initialised between program groups only");
  }
  // Only the machine text is copied. Reinitialising a group from itself leaves it unchanged.
  node->machine_text = source_node->machine_text;
  return 0;
}

}  // extern "C"
