// Host operations: message windows, the status line, acknowledged messages,
// file boxes, class selection and the operation navigator's selection. What
// the user answers comes from the session's queues (filled by scripts).
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "internal.h"
#include "item_values.h"
#include "uf_shown.h"
#include "uf_ui.h"

namespace {

using namespace hlm::sim;

std::string text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// Set by the plug-in right before it shows an error window (uf_shown.h).
bool next_message_is_error = false;

// The selection dialog that is open; its address is the selection handle.
struct Selection {
  bool masked = false;
  std::vector<UF_UI_mask_t> masks;
};

std::unique_ptr<Selection>& open_selection() {
  static std::unique_ptr<Selection> selection;
  return selection;
}

// Bodies can be picked here, solid and sheet bodies alike (both are of the
// body type, subtype 0, as a host's bodies are); other objects have no type
// a selection mask names.
int object_type(tag_t object) { return session().solids.contains(object) ? UF_solid_type : 0; }

bool object_exists(tag_t object) { return object_name(object) != nullptr; }

// Subtype and solid type 0 mean any; every solid has subtype 0.
bool matches(const UF_UI_mask_t& mask, tag_t object) {
  return mask.object_type == object_type(object) && mask.object_subtype == 0;
}

// The user cannot pick what the masks exclude, so such objects are dropped.
std::vector<tag_t> selectable(const Selection& selection, const std::vector<tag_t>& objects) {
  std::vector<tag_t> picked;
  for (tag_t object : objects) {
    if (!object_exists(object)) continue;
    bool allowed = !selection.masked;
    for (const auto& mask : selection.masks) allowed = allowed || matches(mask, object);
    if (allowed) picked.push_back(object);
  }
  return picked;
}

int select_objects(UF_UI_sel_init_fn_t init_proc, void* user_data, int* response, int* count,
                   tag_t** objects) {
  open_selection() = std::make_unique<Selection>();
  // The initialiser's result is not examined: what it installed is what counts.
  if (init_proc != nullptr) init_proc(open_selection().get(), user_data);
  const Selection selection = *open_selection();
  open_selection().reset();

  auto& answers = session().selection_answers;
  if (answers.empty()) {
    *response = UF_UI_CANCEL;
    return 0;
  }
  const SelectionAnswer answer = answers.front();
  answers.pop_front();
  *response = answer.response;
  if (answer.response != UF_UI_OK) return 0;
  const std::vector<tag_t> picked = selectable(selection, answer.objects);
  for (tag_t object : picked) host_state().highlights[object] = 1;
  *count = static_cast<int>(picked.size());
  *objects = host_tag_array(picked);
  return 0;
}

}  // namespace

extern "C" {

void hlm_next_message_is_error(void) { next_message_is_error = true; }

int UF_UI_display_nonmodal_msg(const char* title, const char* message, int position) {
  // The plug-in's mark (uf_shown.h) is this call's, shown or not.
  const bool error = std::exchange(next_message_is_error, false);
  if (int status = injected_failure("UF_UI_display_nonmodal_msg")) return status;
  record_ui("message", text_or_empty(title), text_or_empty(message), position, error);
  return 0;
}

int UF_print_syslog(const char* message, logical time_stamp) {
  (void)time_stamp;
  if (int status = injected_failure("UF_print_syslog")) return status;
  std::string line = text_or_empty(message);
  // A log line may end with its line feed.
  if (line.ends_with('\n')) line.pop_back();
  record_ui("log", "", line, 0);
  return 0;
}

int UF_UI_set_status(const char* text) {
  if (int status = injected_failure("UF_UI_set_status")) return status;
  record_ui("status", "", text_or_empty(text), 0);
  return 0;
}

int uc1601(const char* text, int wait) {
  if (int status = injected_failure("uc1601")) return status;
  record_ui("acknowledge", "", text_or_empty(text), wait);
  return 0;
}

int UF_UI_create_filebox(const char* prompt, const char* title, char* filter,
                         const char* default_name, char* filename, int* response) {
  (void)prompt;
  (void)title;
  (void)default_name;
  if (response != nullptr) *response = UF_UI_ERROR;
  if (int status = injected_failure("UF_UI_create_filebox")) return status;
  if (filter == nullptr || filename == nullptr || response == nullptr) {
    return fail(kBadArgument, "A file box needs a filter, a name buffer and a response");
  }
  if (::strnlen(filter, UF_MAX_FSPEC_BUFSIZE) == UF_MAX_FSPEC_BUFSIZE) {
    return fail(kBadArgument, "The file box filter is not terminated within its buffer");
  }
  auto& answers = session().filebox_answers;
  if (answers.empty()) {
    *response = UF_UI_CANCEL;
    return 0;
  }
  const std::optional<std::string> answer = answers.front();
  answers.pop_front();
  if (!answer) {
    *response = UF_UI_CANCEL;
    return 0;
  }
  if (answer->size() > UF_MAX_FSPEC_LEN) {
    return fail(kAnswerTooLong, "The chosen file name is longer than " +
                                    std::to_string(UF_MAX_FSPEC_LEN) + " characters");
  }
  copy_to_buffer(*answer, filename, UF_MAX_FSPEC_BUFSIZE);
  *response = UF_UI_OK;
  return 0;
}

int UF_UI_select_with_class_dialog(const char* message, const char* title, int scope,
                                   UF_UI_sel_init_fn_t init_proc, void* user_data, int* response,
                                   int* count, tag_t** objects) {
  (void)message;
  (void)title;
  (void)scope;
  if (count != nullptr) *count = 0;
  if (objects != nullptr) *objects = nullptr;
  if (int status = injected_failure("UF_UI_select_with_class_dialog")) return status;
  if (response == nullptr || count == nullptr || objects == nullptr) {
    return fail(kBadArgument, "A selection needs a response, a count and an object array");
  }
  try {
    return select_objects(init_proc, user_data, response, count, objects);
  } catch (const std::bad_alloc&) {
    open_selection().reset();
    *response = UF_UI_ERROR;
    return fail(kBadArgument, "Out of memory");
  }
}

int UF_UI_set_sel_mask(UF_UI_selection_p_t select, int action, int count, UF_UI_mask_p_t masks) {
  if (int status = injected_failure("UF_UI_set_sel_mask")) return status;
  Selection* selection = open_selection().get();
  if (select == nullptr || select != selection) {
    return fail(kStaleSelection, "The selection handle belongs to no open selection dialog");
  }
  if (action != UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC) {
    return fail(kBadArgument, "Unsupported mask action " + std::to_string(action));
  }
  if (count < 0 || (count > 0 && masks == nullptr)) {
    return fail(kBadArgument, "Malformed mask list");
  }
  selection->masked = true;
  selection->masks.assign(masks, masks + count);
  return 0;
}

int UF_UI_ONT_ask_selected_nodes(int* count, tag_t** objects) {
  if (count != nullptr) *count = 0;
  if (objects != nullptr) *objects = nullptr;
  if (int status = injected_failure("UF_UI_ONT_ask_selected_nodes")) return status;
  if (count == nullptr || objects == nullptr) {
    return fail(kBadArgument, "No place for the selected nodes");
  }
  std::vector<tag_t> nodes;
  for (tag_t node : session().cam.navigator_selection) {
    if (find_node(node) != nullptr) nodes.push_back(node);
  }
  *count = static_cast<int>(nodes.size());
  *objects = host_tag_array(nodes);
  return 0;
}

}  // extern "C"
