// Reading an operation's "motion" from a part document: each record checked
// where it stands, feed rates and tool axes carried from move to move.
#pragma once

#include <optional>

#include "motion.h"
#include "strict_json.h"

namespace hlm::sim {

// `records` is the operation's "motion" array at `place`; `feed_rate` its
// optional "feed_rate". Throws an InputError naming the record's place for
// every record that cannot be written.
Motion read_motion(const Json& records, const Place& place, std::optional<double> feed_rate);

}  // namespace hlm::sim
