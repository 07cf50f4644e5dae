// The temporary program group through which the host generates exactly the
// chosen operations: it takes them in and, on every way out, puts each back
// at its former place and deletes itself.
#pragma once

#include <cstddef>
#include <vector>

#include "uf.h"

namespace hlm {

namespace toolpath {

// Creates an unattached program group of the first template type and its
// first program subtype; NULL_TAG when the host offers none or refuses.
tag_t create_program_group();

class TemporaryProgramGroup {
 public:
  // Takes charge of a group made by create_program_group.
  explicit TemporaryProgramGroup(tag_t group) : group_(group) {}
  // Puts back what was not yet put back, then deletes the group unless an
  // operation could not leave it (deleting would take the operation along).
  ~TemporaryProgramGroup();
  TemporaryProgramGroup(const TemporaryProgramGroup&) = delete;
  TemporaryProgramGroup& operator=(const TemporaryProgramGroup&) = delete;

  tag_t tag() const { return group_; }
  // Takes the root's parameters and joins the root; shows why when it cannot.
  bool attach(tag_t program_root);
  // The group the operations come from and return to.
  void set_home(tag_t home) { home_ = home; }
  // Moves the home group's member at `position` (followed by `successor`,
  // NULL_TAG for the last) to the end of this group; false when refused.
  bool move_in(tag_t member, tag_t successor, std::size_t position);
  bool holds(tag_t member) const;
  // The members moved in, in the order they came.
  std::vector<tag_t> moved_members() const;
  // Returns every moved member to its former place in the home group; false
  // (after a message) when one of them could not be.
  bool put_back();

 private:
  struct MoveRecord {
    tag_t member = NULL_TAG;
    tag_t successor = NULL_TAG;
    std::size_t position = 0;
    bool back = false;
  };
  bool put_back_one(MoveRecord& record);
  tag_t placed_successor(const MoveRecord& record) const;

  tag_t group_ = NULL_TAG;
  tag_t home_ = NULL_TAG;
  std::vector<MoveRecord> moved_;  // in the order moved in
  bool put_back_done_ = false;
  bool all_back_ = true;
};

}  // namespace toolpath

}  // namespace hlm
