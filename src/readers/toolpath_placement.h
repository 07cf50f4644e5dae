// Where a toolpath file's moves lie in the part. A cutter-location file
// gives each operation's positions in its MSYS; a G-code program gives them
// in its operations' MCS, which the user file's ORIENT names. The ORIENT
// entry of either file then places that frame in the part ("Current": the
// part's own axes).
#pragma once

#include <optional>
#include <string>

#include "readers/toolpath_file.h"
#include "readers/user_file_reader.h"

namespace hlm::readers {

// A frame: origin and unit axes in the part.
struct Placement {
  Vec3 origin{};
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};

  // A point given in the frame, in the part.
  Vec3 point_in_part(const Vec3& local) const;
  // A direction given in the frame, in the part.
  Vec3 direction_in_part(const Vec3& local) const;
  // A point of the part, in the frame.
  Vec3 point_in_frame(const Vec3& part) const;
  // This frame's points placed by `outer`: outer ∘ this.
  Placement within(const Placement& outer) const;
};

Placement msys_placement(const MachineSystem& msys);
// A coordinate-system table entry: its rotation turns the unit axes about X,
// then Y, then Z (degrees), as the user file writer gives them.
Placement csys_placement(const CsysEntry& csys);
// The frame ORIENT names: "Current" the part's own axes, otherwise the
// coordinate-system table entry of that name; nullopt when there is none.
std::optional<Placement> orient_placement(const std::string& orient, const UserFile& user);

}  // namespace hlm::readers
