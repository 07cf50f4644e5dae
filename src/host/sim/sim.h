// The stand-in host: the state behind the UF_* operations and the C++ API
// that tests, the part document loader and hlmhost use to build and inspect
// it. There is one host per process, as with the real host.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "item_kinds.h"
#include "motion.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"

namespace hlm::sim {

using Vec3 = std::array<double, 3>;
using Mat9 = std::array<double, 9>;  // rows: X, Y, Z axis in absolute coordinates

inline constexpr Mat9 kIdentity9 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr double kNotSet = -939.0;  // the tool-describing program's "no value"

struct Triangle {
  std::array<Vec3, 3> vertices;
  std::array<Vec3, 3> normals;  // one per vertex
};

enum class SolidSource { kInline, kStep, kBrep, kStl };

struct Solid {
  tag_t tag = NULL_TAG;
  std::string name;
  SolidSource source = SolidSource::kInline;
  std::string path;  // STEP, BREP or STL file
  // Units a BREP or STL file is written in (1 metric, 2 inch); 0: the
  // part's. A STEP file carries its own.
  int file_units = 0;
  std::vector<Triangle> triangles;  // inline triangles
  // Test seam: the facet with this index is reported with only 2 vertices.
  std::optional<int> bad_facet;
};

struct Csys {
  tag_t tag = NULL_TAG;
  tag_t matrix = NULL_TAG;  // the matrix object UF_CSYS_ask_csys_info hands out
  std::string name;
  Mat9 axes = kIdentity9;
  Vec3 origin{};
};

struct Tool {
  tag_t tag = NULL_TAG;
  std::string name;
  std::array<double, 19> params{};  // p0 = kind code; kNotSet where not set
};

enum class NodeKind { kProgramGroup, kGeometryGroup, kOperation };

// A member of the CAM setup: a program group, a geometry group or an
// operation. Program groups and operations form the program order tree
// (members in order); geometry groups form the geometry tree.
struct Node {
  tag_t tag = NULL_TAG;
  NodeKind kind = NodeKind::kOperation;
  std::string name;
  tag_t parent = NULL_TAG;          // group holding it; NULL_TAG for roots and unattached groups
  std::vector<tag_t> members;       // groups: direct members in order
  tag_t csys = NULL_TAG;            // geometry group: its machine coordinate system
  std::string machine_text;         // program group: string parameter 105
  tag_t tool = NULL_TAG;            // operation: its tool (NULL_TAG: "NONE")
  tag_t geometry_group = NULL_TAG;  // operation: its geometry parent
  Motion motion;                    // operation: its moves (motion.h)
};

struct BoxZone {
  tag_t tag = NULL_TAG;
  std::string name;
  Vec3 centre{};
  Vec3 half_lengths{};
  Mat9 axes = kIdentity9;
};

struct Part {
  tag_t tag = NULL_TAG;
  std::string name;  // full path ending in ".prt", or the encoded part-manager name
  int units = 1;     // 1 metric, 2 inch
  std::map<std::string, std::string> attributes;  // string attributes by title
  tag_t wcs = NULL_TAG;
  Mat9 work_view = kIdentity9;
  std::vector<tag_t> solids;
  // How far a toolpath's lines may stray from an arc that G-code cannot
  // carry (part units); 0: the default for the part's units.
  double chord_tolerance = 0;
};

struct PartManager {
  bool active = false;
  std::string export_directory;
  std::string number, revision, file_type = "master", file_name;
};

struct Cam {
  bool initialized = false;
  tag_t setup = NULL_TAG;
  tag_t program_root = NULL_TAG;
  tag_t geometry_root = NULL_TAG;
  std::vector<std::string> template_types;
  std::map<std::string, std::vector<std::string>> program_subtypes;  // by type
  std::vector<std::string> post_names;
  std::vector<tag_t> navigator_selection;
};

// One line the user saw: a message window, the status line, an acknowledged
// message (uc1601) or a line the plug-in wrote to the session log.
struct UiRecord {
  std::string kind;  // "message", "status", "acknowledge", "log"
  std::string title;
  std::string text;
  int position = 0;
  bool error = false;  // a message window the plug-in said is an error (uf_shown.h)
};

struct SelectionAnswer {
  int response = UF_UI_OK;  // from uf_ui.h
  std::vector<tag_t> objects;
};

// What the user does in one opening of a dialog, between its constructor and
// its destructor. Each action gets the dialog's id; it may set items, fire
// callbacks (fire_callback) and queue answers for nested dialogs or boxes.
struct DialogScript {
  std::vector<std::function<void(int dialog_id)>> actions;
  enum class Close { kOk, kApply, kCancel } close = Close::kOk;  // kApply: Apply, then Cancel
};

struct DialogItem {
  std::string id;
  ItemKind kind = ItemKind::kLabel;
  std::string label;
  bool multiple_selection = false;   // lists
  std::vector<std::string> options;  // radio, option menu, icon choice: subitem texts
  std::vector<int> sensitivity;      // per subitem (one entry for plain items)
  int integer = 0;
  double real = 0.0;
  std::string text;
  std::vector<std::string> strings;  // list entries
  std::vector<int> selected;         // list: selected indices
};

struct OpenDialog {
  int id = 0;
  std::string file;
  std::vector<DialogItem> items;  // in file order; the first is the dialog itself
  const UF_STYLER_callback_info_s* callbacks = nullptr;
  int callback_count = 0;
  void* client_data = nullptr;
};

// A file as it was when a writer recorded it: another process that replaces
// it (a rename over it) or rewrites it afterwards changes one of these.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t bytes = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct Session {
  std::optional<Part> part;
  PartManager part_manager;
  Cam cam;
  std::map<tag_t, Csys> csys;
  std::map<tag_t, Solid> solids;
  std::map<tag_t, Tool> tools;
  std::map<tag_t, Node> nodes;
  std::map<tag_t, BoxZone> zones;
  std::vector<UiRecord> ui;
  std::deque<std::optional<std::string>> filebox_answers;  // nullopt: cancelled
  std::deque<SelectionAnswer> selection_answers;
  std::map<std::string, std::deque<DialogScript>> dialog_scripts;  // by dialog file name
  std::vector<std::pair<std::string, const UF_STYLER_callback_info_s*>> menu;  // registered
  std::map<std::string, void*> menu_client_data;  // by dialog file name, beside `menu`
  std::map<int, OpenDialog> dialogs;
  // User actions of a script that could not be done (an item that is not
  // sensitive, an answer that no dialog asked for, ...), in order.
  std::vector<std::string> action_failures;
  // Set by the first of them: the play ends there, and every dialog still
  // open is closed with Cancel.
  bool play_stopped = false;
  // The files the run wrote, as their writers said (uf_written.h): absolute
  // and normal, each once, in the order first written. Nothing else a
  // process writes meanwhile is in it.
  std::vector<std::string> written_files;
  // Each of them as it was when it was recorded, by the same key.
  std::map<std::string, FileIdentity> written_identities;
};

// The identity of the regular file at `path` now; nullopt when there is none.
std::optional<FileIdentity> file_identity(const std::string& path);

// The host state. reset() returns it to an empty host without a part.
Session& session();
void reset();

// --- building a host -------------------------------------------------------
tag_t create_part(const std::string& name, int units);  // becomes the work part
tag_t add_csys(const std::string& name, const Mat9& axes, const Vec3& origin);
void set_wcs(tag_t csys);
tag_t add_inline_solid(const std::string& name, std::vector<Triangle> triangles);
tag_t add_file_solid(const std::string& name, SolidSource source, const std::string& path);

// Sets up the CAM session: setup, program root "NC_PROGRAM", geometry root
// "GEOMETRY", template type "mill_planar" with program subtype "PROGRAM".
void init_cam();
tag_t add_program_group(tag_t parent, const std::string& name,
                        const std::string& machine_text = "");
tag_t add_geometry_group(tag_t parent, const std::string& name, tag_t csys);
tag_t add_tool(const std::string& name, const std::array<double, 19>& params);
tag_t add_operation(tag_t program_group, const std::string& name, tag_t tool, tag_t geometry_group,
                    Motion motion);
// An operation whose motion is bare positions.
tag_t add_operation(tag_t program_group, const std::string& name, tag_t tool, tag_t geometry_group,
                    const std::vector<Vec3>& points = {});

// --- inspecting ------------------------------------------------------------
// The object of that name (program group, geometry group, operation, tool,
// solid, coordinate system), NULL_TAG when there is none.
tag_t find(const std::string& name);
// The names of a group's direct members, in order.
std::vector<std::string> member_names(tag_t group);
std::optional<std::string> attribute(const std::string& title);
// Whether `object` is highlighted (UF_DISP_set_highlight); 0 when never set.
int highlight_state(tag_t object);
// The number of UF_ATTR_read_value calls since the library was loaded.
std::uint64_t attribute_read_count();

// Whether the solid is a sheet body: its file holds no closed solid. The
// selection offers sheet bodies as it offers solids; they are faceted as
// open meshes.
bool is_sheet_body(tag_t solid);
// Whether STEP and BREP solids are meshed on every core (the default) or on
// one; the result is the same.
void set_parallel_meshing(bool parallel);

// --- faults ----------------------------------------------------------------
// Makes the next `times` calls of the named host operation fail with `status`
// (before doing anything). UF_get_fail_message knows the injected statuses.
void fail_call(const std::string& operation, int status, int times = 1);

// --- what the host prints ---------------------------------------------------
// Receives each line the host prints as it happens: what the user saw (a
// UiRecord of session().ui) or a script action that failed (kind "script",
// its text in `text`). `line` is the whole line, control characters escaped,
// without its line feed.
using UiPrinter = std::function<void(const UiRecord& record, const std::string& line)>;
// Replaces the printer; an empty one restores the default, which writes each
// line to standard error.
void set_ui_printer(UiPrinter printer);
// Prints a line through the printer.
void print_ui_line(const UiRecord& record, const std::string& line);

// Told how far the plug-in's walk over a facet model has gone: the solid's
// name, the facets asked for so far (the facet id + 1) and the model's facet
// count. Called for every facet, so it has to be cheap.
using FacetObserver =
    std::function<void(const std::string& solid, std::size_t done, std::size_t total)>;
void set_facet_observer(FacetObserver observer);

// --- dialogs ---------------------------------------------------------------
// Where dialog files are looked for: the directory set here, else
// $UGII_VENDOR_DIR/application, else $UGALLIANCE_DIR/vendor/application.
void set_dialog_directory(const std::string& directory);
// Opens a dialog instance without running any callback (for tests of code
// that takes a dialog id). Throws std::runtime_error for a missing file.
int open_dialog(const std::string& dialog_file,
                const UF_STYLER_callback_info_s* callbacks = nullptr, int count = 0,
                void* client_data = nullptr);
void close_dialog(int dialog_id);
// The item of an open dialog; throws std::out_of_range for an unknown item.
DialogItem& item(int dialog_id, const std::string& item_id);
// Runs the dialog's callback for the item and reason with the integer value
// as callback data; returns its result (0 when the table has none).
int fire_callback(int dialog_id, const std::string& item_id, int reason, int value = 0);
// Queues what the user does the next time the dialog file is opened.
void queue_dialog(const std::string& dialog_file, DialogScript script);
// Opens the dialog registered for the menu (UF_MB_add_styler_actions) as
// UF_STYLER_create_dialog does; returns that call's status.
int open_menu_dialog(const std::string& dialog_file);

}  // namespace hlm::sim
