// The solid store: what each solid's file gave, kept for the rest of the
// run, and the host's faceting rules around it (default tolerance, the
// tolerance floor, the triangle limit, faces the mesher skipped).
//
// What the host tells the user while faceting is a message window, as the
// real host shows its own warnings: titled "Faceting" for a raised
// tolerance, "Faceting error" for faces left out (the model has holes); a
// facet request that gives nothing fails with a text.
#include "solid_store.h"

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "cad_solid.h"
#include "internal.h"
#include "stl_reader.h"

namespace hlm::sim {

struct LoadedSolid {
  std::optional<std::string> error;                           // why the file could not be read
  std::shared_ptr<const FacetMesh> triangles;                 // STL files and inline triangles
  std::unique_ptr<const CadSolid> cad;                        // STEP and BREP files
  std::map<double, std::shared_ptr<const FacetMesh>> meshes;  // CAD: by deflection
};

namespace {

constexpr const char* kMessageTitle = "Faceting";

std::string number_text(double value) {
  std::ostringstream text;
  text.precision(6);
  text << value;
  return text.str();
}

std::string whole_number(double value) {
  std::ostringstream text;
  text.precision(0);
  text << std::fixed << std::round(value);
  return text.str();
}

int part_units() { return session().part ? session().part->units : 1; }

std::shared_ptr<const FacetMesh> inline_mesh(const Solid& solid) {
  auto mesh = std::make_shared<FacetMesh>();
  mesh->double_corners.reserve(solid.triangles.size() * 9);
  mesh->corner_normals.reserve(solid.triangles.size() * 9);
  for (const Triangle& triangle : solid.triangles) {
    for (int k = 0; k < 3; ++k) {
      const Vec3& v = triangle.vertices[k];
      mesh->double_corners.insert(mesh->double_corners.end(), v.begin(), v.end());
      mesh->corner_normals.insert(mesh->corner_normals.end(), triangle.normals[k].begin(),
                                  triangle.normals[k].end());
      mesh->include(v[0], v[1], v[2]);
    }
  }
  return mesh;
}

double millimetres_per_unit(int units) { return units == 2 ? 25.4 : 1.0; }

std::shared_ptr<const FacetMesh> stl_mesh(const Solid& solid) {
  auto mesh = std::make_shared<FacetMesh>(read_stl_file(solid.path));
  const int file_units = solid.file_units != 0 ? solid.file_units : part_units();
  mesh->scale = millimetres_per_unit(file_units) / millimetres_per_unit(part_units());
  return mesh;
}

LoadedSolid& loaded(const Solid& solid) {
  auto& store = host_state().loaded_solids;
  auto it = store.find(solid.tag);
  if (it == store.end()) {
    auto fresh = std::make_shared<LoadedSolid>();
    try {
      switch (solid.source) {
        case SolidSource::kInline:
          fresh->triangles = inline_mesh(solid);
          break;
        case SolidSource::kStl:
          fresh->triangles = stl_mesh(solid);
          break;
        case SolidSource::kStep:
        case SolidSource::kBrep:
          fresh->cad = read_cad_solid(solid, part_units());
          break;
      }
    } catch (const std::exception& error) {
      // A file that cannot be read is not read again in this run.
      fresh->error = error.what();
    }
    it = store.emplace(solid.tag, std::move(fresh)).first;
  }
  if (it->second->error) throw std::runtime_error(*it->second->error);
  return *it->second;
}

double default_deflection() {
  return part_units() == 2 ? kDefaultInchTolerance : kDefaultMetricTolerance;
}

// The deflection the mesher gets: the host's default when none was asked
// for, and never below the floor relative to the solid's size.
double usable_deflection(const Solid& solid, const CadSolid& cad, double requested) {
  const double deflection = requested > 0.0 ? requested : default_deflection();
  const double floor = cad.size() * kToleranceFloorShare;
  if (deflection >= floor) return deflection;
  record_ui("message", kMessageTitle,
            "The tolerance " + number_text(deflection) + " for solid " + solid.name + " is below " +
                number_text(kToleranceFloorShare) + " of its size; the tolerance used is " +
                number_text(floor),
            UF_UI_MSG_POS_TOP);
  return floor;
}

std::shared_ptr<const FacetMesh> cad_facets(const Solid& solid, LoadedSolid& store,
                                            double requested) {
  const CadSolid& cad = *store.cad;
  const double deflection = usable_deflection(solid, cad, requested);
  if (auto it = store.meshes.find(deflection); it != store.meshes.end()) return it->second;
  const double estimate = cad.estimated_triangles(deflection);
  const double limit = host_state().triangle_limit;
  if (estimate > limit) {
    throw std::runtime_error("at the tolerance " + number_text(deflection) +
                             " it would give about " + whole_number(estimate) +
                             " triangles, more than the " + whole_number(limit) +
                             " a facet model may hold");
  }
  MeshOutcome outcome = cad.mesh(deflection, host_state().parallel_meshing);
  if (outcome.mesh.empty()) {
    throw std::runtime_error("the mesher gave no triangles for any of its " +
                             std::to_string(outcome.faces) + " faces");
  }
  if (outcome.failed_faces > 0) {
    record_ui("message", kFacetingErrorTitle,
              "Solid " + solid.name + ": " + std::to_string(outcome.failed_faces) + " of " +
                  std::to_string(outcome.faces) +
                  " faces could not be meshed and are left out of its facets",
              UF_UI_MSG_POS_TOP);
  }
  // A surface model is faceted as it is, open; the session log keeps the
  // distinction from a solid for whoever reads the run.
  if (cad.is_sheet()) {
    record_ui("log", "", "Solid " + solid.name + " is a sheet body: faceted as an open surface", 0);
  }
  auto mesh = std::make_shared<const FacetMesh>(std::move(outcome.mesh));
  store.meshes.emplace(deflection, mesh);
  return mesh;
}

}  // namespace

void load_solid(const Solid& solid) { loaded(solid); }

std::shared_ptr<const FacetMesh> solid_facets(const Solid& solid, double deflection) {
  LoadedSolid& store = loaded(solid);
  if (store.cad) return cad_facets(solid, store, deflection);
  if (store.triangles->empty()) throw std::runtime_error("it has no triangles");
  return store.triangles;
}

std::pair<Vec3, Vec3> solid_bounds(const Solid& solid) {
  const LoadedSolid& store = loaded(solid);
  if (store.cad) return store.cad->bounds();
  return store.triangles->bounds();
}

void set_parallel_meshing(bool parallel) { host_state().parallel_meshing = parallel; }

bool is_sheet_body(tag_t solid) {
  auto it = session().solids.find(solid);
  if (it == session().solids.end()) return false;
  try {
    const LoadedSolid& store = loaded(it->second);
    return store.cad && store.cad->is_sheet();
  } catch (const std::exception&) {
    // A file that cannot be read is reported when it is faceted.
    return false;
  }
}

}  // namespace hlm::sim
