// Helpers shared by the stand-in host's operation files: injected failures,
// failure texts, recording what the user saw, host-owned memory, caller
// buffers, and the host state that the public Session does not show.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "facet_mesh.h"
#include "sim.h"
#include "uf_facet.h"

namespace hlm::sim {

// The status injected for the next call of `operation` (consuming one), or 0.
int injected_failure(const char* operation);

// Appends a UiRecord to session().ui and prints "[kind] title: text" to
// stderr as one line (newlines in title or text become spaces).
void record_ui(const std::string& kind, const std::string& title, const std::string& text,
               int position, bool error = false);

// A copy of `text` in memory that UF_free releases.
char* host_strdup(std::string_view text);
// An array of copies that UF_free_string_array(strings.size(), ...) releases.
char** host_string_array(const std::vector<std::string>& strings);
// Tags in memory that UF_free releases (nullptr for an empty list).
tag_t* host_tag_array(const std::vector<tag_t>& tags);

// Copies `text` with its terminating NUL into `buf` of `size` bytes; refuses
// (non-zero, buffer untouched) when it does not fit or `buf` is null.
int copy_to_buffer(std::string_view text, char* buf, std::size_t size);

// Statuses the stand-in host answers with; each kind of failure has its own
// number so that callers and tests can tell them apart. UF_get_fail_message
// gives the text recorded with the most recent failure of that status.
enum Status : int {
  kOk = 0,
  kNoWorkPart = 1001,
  kUnknownObject = 1002,
  kWrongObjectKind = 1003,
  kTextTooLong = 1004,
  kBadArgument = 1005,
  kAttributeTooLong = 1101,
  kAttributeBadTitle = 1102,
  kAttributeBadType = 1103,
  kUnknownView = 1201,
  kPartManagerInactive = 1202,
  kBadEncodedName = 1203,
  kUnknownVariable = 1204,
  kCamNotInitialized = 1301,
  kUnknownTemplate = 1302,
  kNotAGroup = 1303,
  kNotAMember = 1304,
  kCannotAccept = 1305,
  kNotAnOperation = 1306,
  kNoMcs = 1307,
  kUnknownParameter = 1308,
  kUnknownClsfFormat = 1401,
  kNothingToOutput = 1402,
  kUnknownPost = 1403,
  kCannotWrite = 1404,
  kGripProgramMissing = 1501,
  kGripBadArguments = 1502,
  kFacetFailed = 1601,
  kUnknownFacet = 1602,
  kNoSolids = 1603,
};

// Records `text` (shortened to fit UF_get_fail_message's buffer) as the
// failure text of `status` and returns `status`.
int fail(int status, std::string text);
// The text recorded for `status`, if any.
std::optional<std::string> fail_text(int status);

// A facet model made by UF_FACET_facet_solid: the solid's mesh, shared
// with the solid store, not a copy.
struct FacetModel {
  tag_t tag = NULL_TAG;
  tag_t solid = NULL_TAG;
  std::shared_ptr<const FacetMesh> mesh;
  std::optional<int> bad_facet;
};

// What the solid store keeps of one solid (solid_store.cpp).
struct LoadedSolid;

// Host state that the public Session does not carry.
struct HostState {
  tag_t next_tag = 1;
  // operation: status, times left; looked up without building a string
  std::map<std::string, std::pair<int, int>, std::less<>> injected;
  std::map<int, std::string> fail_texts;
  std::map<tag_t, int> highlights;
  std::string translation;  // UF_translate_variable's answer, valid until the next call
  int initialize_depth = 0;
  UF_FACET_parameters_t facet_defaults{};
  std::map<tag_t, FacetModel> facet_models;  // never erased but with the whole state
  // The facet walk asks about one model millions of times in a row: the
  // last one found (map entries stay where they are).
  tag_t last_facet_model = NULL_TAG;
  const FacetModel* last_facet_model_found = nullptr;
  std::map<std::pair<tag_t, double>, tag_t> facet_cache;        // solid + deflection: model
  std::map<tag_t, std::shared_ptr<LoadedSolid>> loaded_solids;  // solid store, by solid
  bool parallel_meshing = true;
  // Facet requests estimated above this many triangles fail; tests lower it.
  double triangle_limit = 20e6;
};

HostState& host_state();
// A fresh tag for a new host object.
tag_t new_tag();
// The host's own facet defaults, as a fresh host starts with them.
UF_FACET_parameters_t host_facet_defaults();

// Tells the facet observer that the plug-in asked for this facet.
void note_facet_walk(const FacetModel& facets, int facet_id);

// Looks up a CAM node; nullptr when `tag` is not one.
Node* find_node(tag_t tag);

// The name of any named host object (CAM node, tool, solid, coordinate
// system, box zone); nullptr when `tag` is none of them.
const std::string* object_name(tag_t tag);

// 0 when `part` is the open work part, else a failure status (with its text).
int check_part(tag_t part);

}  // namespace hlm::sim
