// A small plug-in for the stand-in host's tests, loaded like the real one:
// ufsta registers "hlmtest.dlg", and every callback leaves a message titled
// "trace" saying what it saw, so tests can follow the order of events.
#include <unistd.h>

#include <string>

#include "uf.h"
#include "uf_attr.h"
#include "uf_facet.h"
#include "uf_part.h"
#include "uf_shown.h"
#include "uf_styler.h"
#include "uf_ui.h"

namespace {

// Non-const arrays, because client data travels as a void*. The constructor traces which one
// arrived, which tells the menu path from the nested SUB dialog.
char kMenuClient[] = "menu";
char kSubClient[] = "sub";

// The tests read these messages back, in order, as the trace of events.
void trace(const std::string& text) { UF_UI_display_nonmodal_msg("trace", text.c_str(), 0); }

// A dialog opened without client data is traced as "none".
const char* client_text(void* client_data) {
  return client_data != nullptr ? static_cast<const char*>(client_data) : "none";
}

// Defaults to asking the item's value. Other attributes are given by the caller.
UF_STYLER_item_value_type_t item_value(const char* item_id, int attribute = UF_STYLER_VALUE) {
  UF_STYLER_item_value_type_t value{};
  value.item_id = item_id;
  value.item_attr = attribute;
  return value;
}

// The text is copied into a std::string before UF_STYLER_free_value releases it. "<failed>" shows
// up in the trace when the ask fails.
std::string ask_text(int dialog_id, const char* item_id) {
  UF_STYLER_item_value_type_t value = item_value(item_id);
  if (UF_STYLER_ask_value(dialog_id, &value) != 0) return "<failed>";
  std::string text = value.value.string;
  UF_STYLER_free_value(&value);
  return text;
}

// -1 stands for a failed ask. Integers need no free.
int ask_integer(int dialog_id, const char* item_id) {
  UF_STYLER_item_value_type_t value = item_value(item_id);
  if (UF_STYLER_ask_value(dialog_id, &value) != 0) return -1;
  return value.value.integer;
}

// The indicator must say a string is carried, or the value is not read as text.
void set_text(int dialog_id, const char* item_id, const char* text) {
  UF_STYLER_item_value_type_t value = item_value(item_id);
  value.indicator = UF_STYLER_STRING_VALUE;
  value.value.string = const_cast<char*>(text);
  UF_STYLER_set_value(dialog_id, &value);
}

// The attribute goes on the current work part. text must outlive the call, since only its c_str()
// pointer is passed.
void assign(const char* title, const std::string& text) {
  UF_ATTR_value_t value{};
  value.type = UF_ATTR_string;
  value.value.string = const_cast<char*>(text.c_str());
  UF_ATTR_assign(UF_ASSEM_ask_work_part(), title, value);
}

// Every callback runs inside the host's programming session.
template <typename Body>
int bracketed(Body body) {
  // If initialize fails, the body is skipped, terminate is not called, and the dialog stays open.
  if (UF_initialize() != 0) return UF_UI_CB_CONTINUE_DIALOG;
  const int result = body();
  UF_terminate();
  return result;
}

int constructor_cb(int, void* client_data, UF_STYLER_item_value_type_p_t) {
  return bracketed([&] {
    trace(std::string("constructor client=") + client_text(client_data));
    return 0;
  });
}

int destructor_cb(int, void*, UF_STYLER_item_value_type_p_t) {
  return bracketed([] {
    trace("destructor");
    return 0;
  });
}

// The dialog closes unless KEEP_OPEN reads 1. A failed ask yields -1, which also closes it.
int ok_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t) {
  return bracketed([&] {
    const std::string name = ask_text(dialog_id, "NAME");
    trace("ok NAME=" + name);
    assign("TESTName", name);
    return ask_integer(dialog_id, "KEEP_OPEN") == 1 ? UF_UI_CB_CONTINUE_DIALOG
                                                    : UF_UI_CB_EXIT_DIALOG;
  });
}

int cancel_cb(int, void*, UF_STYLER_item_value_type_p_t) {
  return bracketed([] {
    trace("cancel");
    return UF_UI_CB_EXIT_DIALOG;
  });
}

int apply_cb(int, void*, UF_STYLER_item_value_type_p_t) {
  return bracketed([] {
    trace("apply");
    assign("TESTApplied", "yes");
    return 0;
  });
}

int browse_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t) {
  return bracketed([&] {
    // The file box starts on the "*.txt" filter with no name. The trace is written even when the
    // box fails or is cancelled, and only an OK answer writes the chosen name into NAME.
    char filter[UF_MAX_FSPEC_BUFSIZE] = "*.txt";
    char name[UF_MAX_FSPEC_BUFSIZE] = "";
    int response = 0;
    const int status = UF_UI_create_filebox("Pick", "Pick", filter, "", name, &response);
    trace("browse status=" + std::to_string(status) + " response=" + std::to_string(response) +
          " name=" + name);
    if (status == 0 && response == UF_UI_OK) set_text(dialog_id, "NAME", name);
    return 0;
  });
}

// The trace shows both the value the callback received and the value the dialog reports when
// asked, so tests can check that the two agree.
int row_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t data) {
  return bracketed([&] {
    trace(std::string("row item=") + data->item_id + " subitem=" +
          std::to_string(data->subitem_index) + " value=" + std::to_string(data->value.integer) +
          " asked=" + std::to_string(ask_integer(dialog_id, "ROW")));
    return 0;
  });
}

// Clears the selection mask and then enables exactly one entry: solids.
int solids_only(UF_UI_selection_p_t select, void*) {
  UF_UI_mask_t mask{UF_solid_type, 0, 0};
  return UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &mask);
}

// With a cancelled or empty selection, count is 0 and names stays empty.
int pick_cb(int, void*, UF_STYLER_item_value_type_p_t) {
  return bracketed([] {
    int response = 0;
    int count = 0;
    tag_t* objects = nullptr;
    UF_UI_select_with_class_dialog("Select", "Select", UF_UI_SEL_SCOPE_WORK_PART_AND_OCC,
                                   solids_only, nullptr, &response, &count, &objects);
    // Names are joined by commas in the order the selection returned them, for example "B,A".
    std::string names;
    for (int i = 0; i < count; ++i) {
      char name[UF_MAX_NAME_BUFSIZE] = "";
      UF_OBJ_ask_name(objects[i], name);
      names += (i > 0 ? "," : "") + std::string(name);
    }
    UF_free(objects);
    trace("pick response=" + std::to_string(response) + " count=" + std::to_string(count) +
          " names=" + names);
    return 0;
  });
}

int changed_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t data) {
  return bracketed([&] {
    trace("changed value=" + std::to_string(data->value.integer) +
          " asked=" + std::to_string(ask_integer(dialog_id, "SWITCH")));
    return 0;
  });
}

// An error as the real plug-in shows one: marked for the host (uf_shown.h),
// in a window titled "Error!!!" whatever the catalogue says.
int show_error_cb(int dialog_id, void*, UF_STYLER_item_value_type_p_t) {
  // Marking the message just before it is displayed is what makes the host treat this one message
  // as an error. The catalogue's title is not used.
  return bracketed([&] {
    const std::string text = "cannot use " + ask_text(dialog_id, "NAME");
    hlm_next_message_is_error();
    UF_UI_display_nonmodal_msg("Error!!!", text.c_str(), 0);
    return 0;
  });
}

// The log line of a launch, started (0) or not (1), of a command whose
// second word needs quoting.
int launch_cb(int, void*, UF_STYLER_item_value_type_p_t data) {
  return bracketed([&] {
    // A value of 0 means the command started, and any other value means it did not. The command
    // text, with its quoted words, is logged exactly as written.
    const char* outcome = data->value.integer == 0 ? "TORVANE started: " : "TORVANE not started: ";
    const std::string line =
        std::string(outcome) +
        "/opt/torvane/commands/torvane 'usr=/t/a b.usr' fitall \"addusr=/o/it's.usr\"\n";
    UF_print_syslog(line.c_str(), 0);
    return 0;
  });
}

int solids_only(UF_UI_selection_p_t select, void*);

// Faceting the solid the user picks and walking its facets slowly, as a
// large export would.
int walk_cb(int, void*, UF_STYLER_item_value_type_p_t) {
  // Only the first picked tag is kept, so objects can be freed before faceting. A cancelled pick
  // leaves NULL_TAG as the solid.
  return bracketed([] {
    int response = 0;
    int picked = 0;
    tag_t* objects = nullptr;
    UF_UI_select_with_class_dialog("Walk", "Walk", UF_UI_SEL_SCOPE_WORK_PART_AND_OCC, solids_only,
                                   nullptr, &response, &picked, &objects);
    const tag_t solid = picked > 0 ? objects[0] : NULL_TAG;
    UF_free(objects);
    tag_t model = NULL_TAG;
    UF_FACET_parameters_t parameters{};
    UF_FACET_ask_default_parameters(&parameters);
    UF_FACET_facet_solid(solid, &parameters, &model);
    int facet = UF_FACET_NULL_FACET_ID;
    int walked = 0;
    // Cycling starts from the null facet id and stops on a non-zero status or when the null id
    // comes back. The loop sleeps 20 ms after every 1024 facets.
    while (UF_FACET_cycle_facets(model, &facet) == 0 && facet != UF_FACET_NULL_FACET_ID) {
      int count = 0;
      double vertices[3][3];
      UF_FACET_ask_vertices_of_facet(model, facet, &count, vertices);
      if (++walked % 1024 == 0) usleep(20000);
    }
    trace("walked " + std::to_string(walked));
    return 0;
  });
}

// Declared ahead because sub_cb needs the callbacks table, and the table needs sub_cb.
int sub_cb(int, void*, UF_STYLER_item_value_type_p_t);

// The table ends with a null-object, no-callback entry. The same table serves both the menu-opened
// dialog and the nested one.
UF_STYLER_callback_info_t callbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, 0, constructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, 0, destructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, 0, ok_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB, 0, apply_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, 0, cancel_cb},
    {"BROWSE", UF_STYLER_ACTIVATE_CB, 0, browse_cb},
    {"ROW", UF_STYLER_ACTIVATE_CB, 0, row_cb},
    {"PICK", UF_STYLER_ACTIVATE_CB, 0, pick_cb},
    {"SUB", UF_STYLER_ACTIVATE_CB, 1, sub_cb},
    {"SWITCH", UF_STYLER_VALUE_CHANGED_CB, 0, changed_cb},
    {"SHOW_ERROR", UF_STYLER_ACTIVATE_CB, 0, show_error_cb},
    {"LAUNCH", UF_STYLER_ACTIVATE_CB, 0, launch_cb},
    {"WALK", UF_STYLER_ACTIVATE_CB, 0, walk_cb},
    {UF_STYLER_NULL_OBJECT, UF_STYLER_NO_CB, 0, nullptr},
};
// The count includes the terminating entry.
constexpr int kCallbackCount = sizeof callbacks / sizeof callbacks[0];

// Opens hlmtest.dlg again inside the current dialog, with "sub" as client data. The trace comes
// only after the inner dialog has closed, following its own constructor, close and destructor
// traces.
int sub_cb(int, void*, UF_STYLER_item_value_type_p_t) {
  return bracketed([] {
    int response = 0;
    const int status =
        UF_STYLER_create_dialog("hlmtest.dlg", callbacks, kCallbackCount, kSubClient, &response);
    trace("sub status=" + std::to_string(status) + " response=" + std::to_string(response));
    return 0;
  });
}

// Registers the dialog for the menu with "menu" as client data. The all-null entry ends the list.
UF_MB_styler_actions_t actions[] = {
    {"hlmtest.dlg", kMenuClient, callbacks},
    {nullptr, nullptr, nullptr},
};

}  // namespace

// The host finds this entry point by name when it loads the plug-in, hence C linkage and default
// visibility. If initialize fails, nothing is registered.
extern "C" __attribute__((visibility("default"))) void ufsta(char*, int*, int) {
  if (UF_initialize() != 0) return;
  UF_MB_add_styler_actions(actions);
  UF_terminate();
}
