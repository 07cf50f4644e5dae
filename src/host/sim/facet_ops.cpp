// Host operations: facet requests and facet models of solids, and box zones
// around the part's solids.
//
// A facet request's distance tolerances apply when their flag is on: the
// smaller of the switched-on positive tolerances is the linear deflection,
// in the part's units; otherwise the host's default applies (see
// solid_store.h). Facet models are kept per solid and deflection, so asking
// again gives the same model; a model shares the solid's mesh, and the facet
// walk reads it in place.
//
// Box zones: the box around all solids of the part, grown by the clearance
// on every side, divided into divisions[0] x divisions[1] x divisions[2]
// equal boxes with identity axes, numbered from 1 with X varying fastest,
// then Y, then Z. A part without solids gets no zones and a failure status.
#include <algorithm>
#include <limits>
#include <string>

#include "internal.h"
#include "solid_store.h"
#include "uf_facet.h"

namespace {

using namespace hlm::sim;

// Triangles have three corners, and this is also the fewest vertex entries a caller's arrays may
// hold, checked against max_facet_edges before a model is made or a default is stored.
constexpr int kVerticesPerFacet = 3;
// The vertex count reported for the solid's marked bad facet instead of 3; its three corners are
// still written in full.
constexpr int kBadFacetVertices = 2;

// The facet walk calls these operations once per facet; without injected
// failures (every run but a test's) they skip the lookup.
int injected_facet_failure(const char* operation) {
  return host_state().injected.empty() ? 0 : injected_failure(operation);
}

// The smaller of the switched-on positive tolerances, or 0.0 when none qualifies. For example,
// surface 0.01 on and curve 0.005 off gives 0.01; a tolerance that is on but zero or negative is
// ignored.
double requested_deflection(const UF_FACET_parameters_t& request) {
  double deflection = std::numeric_limits<double>::max();
  if (request.specify_surface_tolerance && request.surface_dist_tolerance > 0.0) {
    deflection = std::min(deflection, request.surface_dist_tolerance);
  }
  if (request.specify_curve_tolerance && request.curve_dist_tolerance > 0.0) {
    deflection = std::min(deflection, request.curve_dist_tolerance);
  }
  // max() still standing means no tolerance took part, so the answer is 0.0 rather than a huge
  // deflection.
  return deflection == std::numeric_limits<double>::max() ? 0.0 : deflection;
}

// Finds the model by tag, remembering the last hit in the host state so that repeated asks skip
// the map search. The pointer stays valid because facet models are never erased and map nodes do
// not move. Sets `status` to 0 on success.
const FacetModel* model_or_fail(tag_t model, int& status) {
  HostState& state = host_state();
  // The null check matters on a fresh state, where last_facet_model is NULL_TAG and nothing has
  // been found yet.
  if (model != state.last_facet_model || state.last_facet_model_found == nullptr) {
    auto it = state.facet_models.find(model);
    if (it == state.facet_models.end()) {
      status = fail(kUnknownFacet, "Object " + std::to_string(model) + " is not a facet model");
      return nullptr;
    }
    state.last_facet_model = model;
    state.last_facet_model_found = &it->second;
  }
  status = 0;
  return state.last_facet_model_found;
}

// The model holding `facet_id`, or nullptr with the failure in `status`.
const FacetModel* facet_or_fail(tag_t model, int facet_id, int& status) {
  const FacetModel* facets = model_or_fail(model, status);
  if (facets == nullptr) return nullptr;
  // Negative ids, UF_FACET_NULL_FACET_ID among them, and ids at or past the facet count are
  // refused, so corners() and normals() only see valid indices.
  if (facet_id < 0 || static_cast<std::size_t>(facet_id) >= facets->mesh->size()) {
    status = fail(kUnknownFacet, "No facet " + std::to_string(facet_id) + " in facet model " +
                                     std::to_string(model));
    return nullptr;
  }
  return facets;
}

// Models are cached by solid tag and the exact deflection double, so a repeated request returns
// the same tag. A failed mesh caches nothing and takes no tag, so a later request tries again.
int make_facet_model(const Solid& solid, double deflection, tag_t& model) {
  HostState& state = host_state();
  const auto key = std::make_pair(solid.tag, deflection);
  if (auto it = state.facet_cache.find(key); it != state.facet_cache.end()) {
    model = it->second;
    return 0;
  }
  FacetModel facets;
  try {
    facets.mesh = solid_facets(solid, deflection);
  } catch (const std::exception& error) {
    return fail(kFacetFailed, "Cannot facet solid " + solid.name + ": " + error.what());
  }
  // The tag is taken only after meshing succeeded, so a failure leaves no half-made model behind.
  facets.tag = new_tag();
  facets.solid = solid.tag;
  facets.bad_facet = solid.bad_facet;
  model = facets.tag;
  state.facet_models.emplace(model, std::move(facets));
  state.facet_cache.emplace(key, model);
  return 0;
}

// The box around the part's solid bodies, its sheet bodies, or both.
int part_bounds(const Part& part, bool solids, bool sheets, std::pair<Vec3, Vec3>& bounds) {
  // `first` seeds the box from the first matching body; min and max merge later ones in.
  bool first = true;
  for (tag_t tag : part.solids) {
    // Each body counts only when its kind (sheet or solid) was asked for.
    if (!(is_sheet_body(tag) ? sheets : solids)) continue;
    const Solid& solid = session().solids.at(tag);
    std::pair<Vec3, Vec3> box;
    try {
      box = solid_bounds(solid);
    } catch (const std::exception& error) {
      return fail(kFacetFailed, "Cannot size solid " + solid.name + ": " + error.what());
    }
    for (int k = 0; k < 3; ++k) {
      bounds.first[k] = first ? box.first[k] : std::min(bounds.first[k], box.first[k]);
      bounds.second[k] = first ? box.second[k] : std::max(bounds.second[k], box.second[k]);
    }
    first = false;
  }
  // No body matched the filter, and the failure text names the kinds that were asked for.
  if (first) {
    return fail(kNoSolids, std::string("The part has no ") +
                               (solids && sheets ? "bodies"
                                : solids         ? "solids"
                                                 : "sheet bodies") +
                               " to put a box around");
  }
  return 0;
}

// Example: X bounds 0 to 10, clearance 1 and 4 divisions give low -1 and size (11 - -1) / 4 = 3,
// so the centres are 0.5, 3.5, 6.5 and 9.5 with half-length 1.5. The caller guarantees divisions
// of at least 1.
std::vector<tag_t> divide_into_zones(const std::pair<Vec3, Vec3>& bounds, double clearance,
                                     const int divisions[3], const std::string& base_name) {
  Vec3 low = bounds.first;
  Vec3 size{};
  for (int k = 0; k < 3; ++k) {
    low[k] -= clearance;
    size[k] = (bounds.second[k] + clearance - low[k]) / divisions[k];
  }
  std::vector<tag_t> zones;
  for (int z = 0; z < divisions[2]; ++z) {
    for (int y = 0; y < divisions[1]; ++y) {
      for (int x = 0; x < divisions[0]; ++x) {
        BoxZone zone;
        zone.tag = new_tag();
        // Names are numbered by how many zones exist so far, so with X innermost the numbers run X
        // fastest, then Y, then Z.
        zone.name = base_name + std::to_string(zones.size() + 1);
        const int index[3] = {x, y, z};
        for (int k = 0; k < 3; ++k) {
          zone.half_lengths[k] = size[k] / 2.0;
          zone.centre[k] = low[k] + size[k] * (index[k] + 0.5);
        }
        zones.push_back(zone.tag);
        session().zones.emplace(zone.tag, std::move(zone));
      }
    }
  }
  return zones;
}

}  // namespace

extern "C" {

int UF_FACET_ask_default_parameters(UF_FACET_parameters_p_t parameters) {
  if (int status = injected_failure("UF_FACET_ask_default_parameters")) return status;
  if (parameters == nullptr) return fail(kBadArgument, "No facet request to fill");
  *parameters = host_state().facet_defaults;
  return 0;
}

// Stored defaults must allow triangles, because facet_solid with no request uses them as they are.
int UF_FACET_set_default_parameters(UF_FACET_parameters_p_t parameters) {
  if (int status = injected_failure("UF_FACET_set_default_parameters")) return status;
  if (parameters == nullptr) return fail(kBadArgument, "No facet request");
  if (parameters->max_facet_edges < kVerticesPerFacet) {
    return fail(kBadArgument, "Facets need at least 3 edges");
  }
  host_state().facet_defaults = *parameters;
  return 0;
}

int UF_FACET_facet_solid(tag_t solid, UF_FACET_parameters_p_t parameters, tag_t* facet_model) {
  // Cleared before any check, an injected failure included, so every failure leaves the caller
  // NULL_TAG.
  if (facet_model != nullptr) *facet_model = NULL_TAG;
  if (int status = injected_failure("UF_FACET_facet_solid")) return status;
  if (facet_model == nullptr) return fail(kBadArgument, "No place for the facet model");
  auto it = session().solids.find(solid);
  if (it == session().solids.end()) {
    return fail(kUnknownObject, "Object " + std::to_string(solid) + " is not a solid");
  }
  // A null request means the current host defaults.
  const UF_FACET_parameters_t request =
      parameters != nullptr ? *parameters : host_state().facet_defaults;
  // The caller's vertex arrays hold max_facet_edges entries; triangles need 3.
  if (request.max_facet_edges < kVerticesPerFacet) {
    return fail(kBadArgument, "Facets need at least 3 edges");
  }
  return make_facet_model(it->second, requested_deflection(request), *facet_model);
}

int UF_FACET_cycle_facets(tag_t facet_model, int* facet_id) {
  // An injected failure also ends the caller's cycle by resetting the id.
  if (int status = injected_facet_failure("UF_FACET_cycle_facets")) {
    if (facet_id != nullptr) *facet_id = UF_FACET_NULL_FACET_ID;
    return status;
  }
  if (facet_id == nullptr) return fail(kBadArgument, "No facet id");
  const int current = *facet_id;
  // A failed step ends the caller's cycle.
  *facet_id = UF_FACET_NULL_FACET_ID;
  int status = 0;
  const FacetModel* facets = model_or_fail(facet_model, status);
  if (facets == nullptr) return status;
  const int count = static_cast<int>(facets->mesh->size());
  // UF_FACET_NULL_FACET_ID is the lowest id accepted and starts the cycle. From the last facet the
  // id stays at UF_FACET_NULL_FACET_ID, and the cycle ends with status 0.
  if (current < UF_FACET_NULL_FACET_ID || current >= count) {
    return fail(kUnknownFacet, "No facet " + std::to_string(current) + " in facet model " +
                                   std::to_string(facet_model));
  }
  if (current + 1 < count) *facet_id = current + 1;
  return 0;
}

int UF_FACET_ask_vertices_of_facet(tag_t facet_model, int facet_id, int* count,
                                   double vertices[][3]) {
  if (int status = injected_facet_failure("UF_FACET_ask_vertices_of_facet")) return status;
  if (count == nullptr || vertices == nullptr) return fail(kBadArgument, "No place for vertices");
  int status = 0;
  const FacetModel* facets = facet_or_fail(facet_model, facet_id, status);
  if (facets == nullptr) return status;
  // The observer hears of the facet before its corners are written, and only for ids that passed
  // the range check.
  note_facet_walk(*facets, facet_id);
  *count = facets->bad_facet == facet_id ? kBadFacetVertices : kVerticesPerFacet;
  // The caller's array holds max_facet_edges >= 3 entries (checked when the
  // model was made).
  facets->mesh->corners(static_cast<std::size_t>(facet_id), vertices);
  return 0;
}

int UF_FACET_ask_normals_of_facet(tag_t facet_model, int facet_id, int* count,
                                  double normals[][3]) {
  if (int status = injected_facet_failure("UF_FACET_ask_normals_of_facet")) return status;
  if (count == nullptr || normals == nullptr) return fail(kBadArgument, "No place for normals");
  int status = 0;
  const FacetModel* facets = facet_or_fail(facet_model, facet_id, status);
  if (facets == nullptr) return status;
  *count = kVerticesPerFacet;
  facets->mesh->normals(static_cast<std::size_t>(facet_id), normals);
  return 0;
}

int UF_FLTR_auto_create_box_zones(tag_t part, const char* base_name, const int divisions[3],
                                  logical around_solids, logical around_sheets, double clearance,
                                  tag_t** zones, int* zone_count) {
  if (int status = injected_failure("UF_FLTR_auto_create_box_zones")) return status;
  // Outputs are cleared before the later checks, so every later failure returns no array and a
  // count of 0.
  if (zones == nullptr || zone_count == nullptr) return fail(kBadArgument, "No place for zones");
  *zones = nullptr;
  *zone_count = 0;
  if (int status = check_part(part)) return status;
  if (base_name == nullptr || base_name[0] == '\0' || divisions == nullptr) {
    return fail(kBadArgument, "No zone name or divisions");
  }
  if (divisions[0] < 1 || divisions[1] < 1 || divisions[2] < 1 || clearance < 0.0) {
    return fail(kBadArgument, "Divisions must be at least 1 and the clearance not negative");
  }
  // Computed as long so the product of three int divisions cannot overflow int. The last zone's
  // suffix has the most digits: base "ZONE" with 2 x 2 x 3 = 12 zones gives "ZONE12", 6
  // characters.
  const long total = static_cast<long>(divisions[0]) * divisions[1] * divisions[2];
  const std::string base(base_name);
  if (base.size() + std::to_string(total).size() > UF_MAX_NAME_LEN) {
    return fail(kTextTooLong, "Zone names of " + base + " would be longer than 132 characters");
  }
  // Asking for neither kind fails before any bounds are computed.
  if (!around_solids && !around_sheets) {
    return fail(kNoSolids, "No solids were asked for to put a box around");
  }
  std::pair<Vec3, Vec3> bounds;
  // check_part has confirmed `part` is the open work part, so session().part is the part that was
  // named.
  if (int status = part_bounds(*session().part, around_solids, around_sheets, bounds))
    return status;
  const std::vector<tag_t> made = divide_into_zones(bounds, clearance, divisions, base);
  *zones = host_tag_array(made);
  *zone_count = static_cast<int>(made.size());
  return 0;
}

int UF_FLTR_ask_box_zone(tag_t zone, char name[UF_MAX_NAME_BUFSIZE], double centre[3],
                         double half_lengths[3], double axes[9]) {
  if (int status = injected_failure("UF_FLTR_ask_box_zone")) return status;
  if (centre == nullptr || half_lengths == nullptr || axes == nullptr) {
    return fail(kBadArgument, "No place for the box");
  }
  auto it = session().zones.find(zone);
  if (it == session().zones.end()) {
    return fail(kUnknownObject, "Object " + std::to_string(zone) + " is not a box zone");
  }
  const BoxZone& box = it->second;
  // The name is copied first. If it does not fit, or `name` is null, copy_to_buffer refuses and no
  // coordinates are written.
  if (int status = copy_to_buffer(box.name, name, UF_MAX_NAME_BUFSIZE)) return status;
  std::copy(box.centre.begin(), box.centre.end(), centre);
  std::copy(box.half_lengths.begin(), box.half_lengths.end(), half_lengths);
  std::copy(box.axes.begin(), box.axes.end(), axes);
  return 0;
}

}  // extern "C"
