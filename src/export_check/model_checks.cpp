// Models: each model file is a closed, consistently oriented surface facing
// outwards, without degenerate triangles (a design may be open: a surface
// model, a warning); the design lies inside the stock's
// box and the fixture keeps clear of the design's box. Vertices are the same
// point when their coordinates are equal: the model writers write a shared
// vertex with the same numbers every time.
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "export_check/check_steps.h"
#include "export_check/model_placement.h"

namespace hlm::check {

namespace {

using readers::quoted;
using readers::Vec3;

using readers::cross;
using readers::dot;
using readers::minus;

// How the triangles of one model fit together.
struct MeshFacts {
  std::size_t open_edges = 0;         // used by one triangle only
  std::size_t overused_edges = 0;     // used by three or more
  std::size_t misoriented_edges = 0;  // two triangles run the edge the same way
  std::size_t degenerate = 0;         // no area
  std::size_t first_degenerate = 0;   // 1-based
  double volume = 0.0;                // enclosed, positive when the normals face out
};

MeshFacts mesh_facts(const readers::ModelFile& model) {
  MeshFacts facts;
  std::map<Vec3, std::size_t> ids;
  auto id_of = [&](const Vec3& v) { return ids.emplace(v, ids.size()).first->second; };
  // Per undirected edge (low id, high id): the uses in each direction.
  std::map<std::pair<std::size_t, std::size_t>, std::array<std::size_t, 2>> edges;
  double extent = 0.0;
  for (const readers::ModelTriangle& t : model.triangles)
    for (const Vec3& v : t.vertices)
      for (double c : v) extent = std::max(extent, std::abs(c));
  const double area_floor = 1e-12 * std::max(1.0, extent * extent);

  for (std::size_t i = 0; i < model.triangles.size(); ++i) {
    const auto& v = model.triangles[i].vertices;
    const std::array<std::size_t, 3> id{id_of(v[0]), id_of(v[1]), id_of(v[2])};
    const Vec3 n = cross(minus(v[1], v[0]), minus(v[2], v[0]));
    if (std::sqrt(dot(n, n)) <= area_floor || id[0] == id[1] || id[1] == id[2] || id[0] == id[2]) {
      if (facts.degenerate++ == 0) facts.first_degenerate = i + 1;
      continue;
    }
    facts.volume += dot(v[0], cross(v[1], v[2])) / 6.0;
    for (int k = 0; k < 3; ++k) {
      const std::size_t a = id[k], b = id[(k + 1) % 3];
      auto& uses = edges[{std::min(a, b), std::max(a, b)}];
      ++uses[a < b ? 0 : 1];
    }
  }
  for (const auto& [edge, uses] : edges) {
    const std::size_t total = uses[0] + uses[1];
    if (total == 1) ++facts.open_edges;
    if (total > 2) ++facts.overused_edges;
    if (total == 2 && uses[0] != 1) ++facts.misoriented_edges;
  }
  return facts;
}

void check_mesh(const ModelRead& model, FindingSink& sink) {
  const std::string& file = model.entry->file->path;
  const std::string role(readers::model_role_name(model.entry->role));
  const readers::ModelFile& content = *model.content;
  if (content.triangles.empty()) {
    sink.error(file, 0, "the " + role + " model has no triangles");
    return;
  }
  const MeshFacts facts = mesh_facts(content);
  const std::string count = " (of " + std::to_string(content.triangles.size()) + " triangles)";
  // An open design is a surface model, which the verifier compares the cut
  // against as it is; an open stock or fixture has no inside to cut or to
  // collide with.
  const bool surface_model =
      model.entry->role == readers::ModelRole::kDesign && facts.overused_edges == 0;
  if (facts.open_edges > 0 && surface_model)
    sink.warning(file, 0,
                 "the design model is open (a surface model): " + std::to_string(facts.open_edges) +
                     " edges belong to one triangle only" + count);
  else if (facts.open_edges > 0 || facts.overused_edges > 0)
    sink.error(file, 0,
               "the " + role + " model is not closed: " + std::to_string(facts.open_edges) +
                   " edges belong to one triangle only and " +
                   std::to_string(facts.overused_edges) + " to more than two" + count);
  if (facts.misoriented_edges > 0)
    sink.error(file, 0,
               "the " + role + " model's triangles are not consistently oriented: " +
                   std::to_string(facts.misoriented_edges) +
                   " edges are run the same way by both their triangles");
  if (facts.open_edges == 0 && facts.misoriented_edges == 0 && facts.overused_edges == 0 &&
      facts.volume <= 0)
    sink.error(file, 0,
               "the " + role + " model faces inwards: its enclosed volume is " +
                   number_text(facts.volume));
  if (facts.degenerate > 0)
    sink.warning(file, 0,
                 "the " + role + " model has " + std::to_string(facts.degenerate) +
                     " degenerate triangles without area (the first is triangle " +
                     std::to_string(facts.first_degenerate) + ")" + count);
}

std::string box_text(const Bounds& b) {
  auto point = [](const Vec3& v) {
    return "(" + number_text(v[0]) + "," + number_text(v[1]) + "," + number_text(v[2]) + ")";
  };
  return point(b.low) + " to " + point(b.high);
}

// The box of a model: its placed triangles, or its default stock box.
std::optional<Bounds> model_bounds(const readers::ModelEntry& entry, const ExportRead& read) {
  if (entry.box) return stock_box_bounds(*entry.box);
  for (const ModelRead& model : read.models) {
    if (model.entry == &entry && model.content) return placed_bounds(entry, *model.content);
  }
  return std::nullopt;
}

void check_placement(const ExportRead& read, FindingSink& sink) {
  const std::string& usr = read.user_file_path;
  std::optional<Bounds> stock, design;
  const readers::ModelEntry* design_entry = nullptr;
  for (const readers::ModelEntry& entry : read.user->models) {
    if (entry.role == readers::ModelRole::kStock && !stock) stock = model_bounds(entry, read);
    if (entry.role == readers::ModelRole::kDesign && !design) {
      design = model_bounds(entry, read);
      design_entry = &entry;
    }
  }
  if (stock && design) {
    double size = 0;
    for (int k = 0; k < 3; ++k) size = std::max(size, stock->high[k] - stock->low[k]);
    const double tolerance = 1e-6 * std::max(1.0, size);
    bool inside = true;
    for (int k = 0; k < 3; ++k)
      inside = inside && design->low[k] >= stock->low[k] - tolerance &&
               design->high[k] <= stock->high[k] + tolerance;
    if (!inside)
      sink.error(usr, design_entry->line,
                 "the design " + box_text(*design) + " does not lie inside the stock's box " +
                     box_text(*stock));
  }
  if (!design) return;
  for (const readers::ModelEntry& entry : read.user->models) {
    if (entry.role != readers::ModelRole::kFixture) continue;
    const std::optional<Bounds> fixture = model_bounds(entry, read);
    if (!fixture) continue;
    bool overlap = true;
    for (int k = 0; k < 3; ++k)
      overlap = overlap && fixture->low[k] < design->high[k] && design->low[k] < fixture->high[k];
    if (overlap)
      sink.warning(
          usr, entry.line,
          "the fixture " + box_text(*fixture) + " overlaps the design's box " + box_text(*design));
  }
}

}  // namespace

void check_models(const ExportRead& read, CheckReport& report) {
  if (!read.user) return;
  FindingSink sink(report.findings, Group::kModels);
  for (const ModelRead& model : read.models)
    if (model.content) check_mesh(model, sink);
  check_placement(read, sink);
}

}  // namespace hlm::check
