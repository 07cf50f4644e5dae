/*
 * Creates a program group from the host's first template type and subtype, and manages it as a
 * temporary holder. attach gives it the program root's parameters and adds it under the root.
 * move_in transfers members into it and records each member's successor and former position, and
 * put_back returns them to home_ in descending position order. set_home must be called before
 * put_back, which inserts into home_. The destructor runs put_back if it was never called, and
 * deletes the group only when every record came back.
 */
#include "toolpath/temporary_program_group.h"

#include <algorithm>
#include <array>
#include <string>

#include "session/host_call_report.h"
#include "session/host_lists.h"
#include "session/messages.h"
#include "uf_cam.h"
#include "uf_part.h"

namespace hlm {

namespace toolpath {
namespace {

constexpr const char* kSource = "maketpfile";
constexpr const char* kMemberError = "memberError:Program can not accept member";

}  // namespace

tag_t create_program_group() {
  std::vector<std::string> types;
  // An empty list of types or subtypes gives NULL_TAG, just as a host error does.
  if (ask_template_types(types) != 0 || types.empty()) return NULL_TAG;
  std::vector<std::string> subtypes;
  if (ask_program_subtypes(types.front(), subtypes) != 0 || subtypes.empty()) return NULL_TAG;
  tag_t group = NULL_TAG;
  if (UF_NCPROG_create(types.front().c_str(), subtypes.front().c_str(), &group) != 0) {
    return NULL_TAG;
  }
  return group;
}

TemporaryProgramGroup::~TemporaryProgramGroup() {
  // A NULL_TAG group owns nothing, so there is nothing to put back or delete.
  if (group_ == NULL_TAG) return;
  if (!put_back_done_) put_back();
  // all_back_ starts true, so a group that never took anything in is deleted as well.
  if (!all_back_) return;
  debug_report(kSource, __LINE__, "UF_OBJ_delete_object(program_group)",
               UF_OBJ_delete_object(group_));
}

bool TemporaryProgramGroup::attach(tag_t program_root) {
  if (UF_PARAM_reinit(group_, program_root) != 0) {
    show_error("paramError:Error in UF_PARAM_reinit.");
    return false;
  }
  logical can_accept = FALSE;
  std::array<char, UF_MAX_NAME_BUFSIZE> reason{};
  // A refusal here returns false without a message; the reason buffer is not shown.
  if (UF_NCGROUP_can_accept_member(program_root, group_, &can_accept, reason.data()) != 0 ||
      can_accept == FALSE) {
    return false;
  }
  if (UF_NCGROUP_accept_member(program_root, group_) != 0) {
    show_error(kMemberError);
    return false;
  }
  return true;
}

bool TemporaryProgramGroup::move_in(tag_t member, tag_t successor, std::size_t position) {
  if (debug_report(kSource, __LINE__, "UF_NCGROUP_accept_member(program_group, member)",
                   UF_NCGROUP_accept_member(group_, member)) != 0) {
    return false;
  }
  // The record is made only after the host accepted the member, so put_back never tries to return
  // a member that never moved.
  moved_.push_back({member, successor, position, false});
  return true;
}

bool TemporaryProgramGroup::holds(tag_t member) const {
  return std::any_of(moved_.begin(), moved_.end(),
                     [member](const MoveRecord& r) { return r.member == member; });
}

std::vector<tag_t> TemporaryProgramGroup::moved_members() const {
  std::vector<tag_t> members;
  for (const MoveRecord& record : moved_) members.push_back(record.member);
  return members;
}

// The recorded successor, or, when that one is itself stuck here, the first
// follower along the recorded chain that is back in the home group.
tag_t TemporaryProgramGroup::placed_successor(const MoveRecord& record) const {
  // For example, home holds A, B, C at positions 0, 1, 2, and A and B were moved. B returns first
  // and goes before C; A's successor B is back by then, so A goes before B. Had B stayed stuck,
  // the chain would be followed from B to C.
  tag_t successor = record.successor;
  for (;;) {
    const auto stuck = std::find_if(moved_.begin(), moved_.end(), [successor](const MoveRecord& r) {
      return r.member == successor && !r.back;
    });
    // A NULL_TAG successor means the member was last, and it is appended.
    if (successor == NULL_TAG || stuck == moved_.end()) return successor;
    successor = stuck->successor;
  }
}

bool TemporaryProgramGroup::put_back_one(MoveRecord& record) {
  logical can_accept = FALSE;
  std::array<char, UF_MAX_NAME_BUFSIZE> reason{};
  // A host error in the check gives the generic member message, while a refusal shows the host's
  // own reason text.
  if (UF_NCGROUP_can_accept_member(home_, record.member, &can_accept, reason.data()) != 0) {
    show_error(kMemberError);
    return false;
  }
  if (can_accept == FALSE) {
    // Terminating the last byte keeps the reason text bounded even if the host filled the whole
    // buffer.
    reason.back() = '\0';
    show_error_text(reason.data());
    return false;
  }
  const tag_t successor = placed_successor(record);
  const int status =
      successor != NULL_TAG
          ? UF_NCGROUP_insert_member(home_, record.member, successor, UF_NCGROUP_INSERT_BEFORE)
          : UF_NCGROUP_accept_member(home_, record.member);
  if (status != 0) {
    show_error(kMemberError);
    return false;
  }
  // Marking the record lets a later put_back skip it and lets placed_successor treat it as already
  // in place.
  record.back = true;
  return true;
}

bool TemporaryProgramGroup::put_back() {
  // This is set before any return is tried, so the destructor does not repeat a put_back that
  // failed part way; it then relies on all_back_.
  put_back_done_ = true;
  // From the last home position to the first: each successor is then back
  // in place before its predecessor returns, whatever order they came in.
  std::vector<MoveRecord*> order;
  for (MoveRecord& record : moved_) order.push_back(&record);
  // Pointers are sorted rather than moved_ itself, so moved_members still reports the members in
  // the order they arrived.
  std::sort(order.begin(), order.end(),
            [](const MoveRecord* a, const MoveRecord* b) { return a->position > b->position; });
  bool all_back = true;
  for (MoveRecord* record : order) {
    // A failure does not stop the loop, so every other member still gets its try.
    if (!record->back && !put_back_one(*record)) all_back = false;
  }
  all_back_ = all_back;
  return all_back;
}

}  // namespace toolpath

}  // namespace hlm
