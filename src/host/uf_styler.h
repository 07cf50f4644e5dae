/* The host interface: styler dialogs, described by .dlg files, and the menu
 * registration of a dialog with its callbacks. */
#ifndef HLM_HOST_UF_STYLER_H
#define HLM_HOST_UF_STYLER_H

#include "uf.h"
#include "uf_ui.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The item that stands for the dialog itself (title, dialog callbacks). */
#define UF_STYLER_DIALOG_INDEX "UF_STYLER_DIALOG_INDEX"
/* The object id of a callback table's terminating entry. */
#define UF_STYLER_NULL_OBJECT ((const char*)0)

/* Callback reasons. */
#define UF_STYLER_ACTIVATE_CB 0
#define UF_STYLER_VALUE_CHANGED_CB 1
#define UF_STYLER_OK_CB 4
#define UF_STYLER_APPLY_CB 5
#define UF_STYLER_CANCEL_CB 6
#define UF_STYLER_CONSTRUCTOR_CB 8
#define UF_STYLER_DESTRUCTOR_CB 9
#define UF_STYLER_NO_CB (-1)

/* Item attributes addressed by UF_STYLER_ask_value / UF_STYLER_set_value. */
#define UF_STYLER_SENSITIVITY 0     /* integer: 1 sensitive, 0 not; per subitem */
#define UF_STYLER_VISIBILITY 1      /* integer */
#define UF_STYLER_VALUE 2           /* the item's value; a list: all its strings */
#define UF_STYLER_LABEL 3           /* string */
#define UF_STYLER_LIST_INSERT 4     /* set: insert value.string at subitem_index (-1: at the end) */
#define UF_STYLER_LIST_DELETE 5     /* set: delete the entry at subitem_index */
#define UF_STYLER_SUBITEM_VALUES 6  /* set: the entries of an option menu (strings, count) */
#define UF_STYLER_SELECTED_VALUES 7 /* ask: a list's selected indices (integers, count) */

/* What the value union holds. */
#define UF_STYLER_NO_VALUE 0
#define UF_STYLER_INTEGER_VALUE 1
#define UF_STYLER_REAL_VALUE 2
#define UF_STYLER_STRING_VALUE 3
#define UF_STYLER_STRING_PTR_VALUE 4  /* strings, count entries */
#define UF_STYLER_INTEGER_PTR_VALUE 5 /* integers, count entries */

/* One item value: what is asked or set, and the value. Values that
 * UF_STYLER_ask_value returns are released with UF_STYLER_free_value. In a
 * callback, the activated item's id, the reason and its integer value
 * (for a button row or icon choice: the index pressed) arrive here. */
typedef struct UF_STYLER_item_value_type_s {
  int reason;
  const char* item_id;
  int subitem_index;
  int item_attr;
  int indicator;
  int count;
  union {
    int integer;
    double real;
    char* string;
    char** strings;
    int* integers;
  } value;
} UF_STYLER_item_value_type_t, *UF_STYLER_item_value_type_p_t;

typedef int (*UF_STYLER_cb_t)(int dialog_id, void* client_data,
                              UF_STYLER_item_value_type_p_t callback_data);

/* One entry of a dialog's callback table; the table ends with an entry whose
 * object id is UF_STYLER_NULL_OBJECT and whose reason is UF_STYLER_NO_CB. */
typedef struct UF_STYLER_callback_info_s {
  const char* object_id;
  int reason;
  logical opens_dialog;
  UF_STYLER_cb_t callback;
} UF_STYLER_callback_info_t, *UF_STYLER_callback_info_p_t;

/* Runs a modal dialog described by `dialog_file`: constructor, the user's
 * actions, OK / Apply / Cancel, destructor. `count` is the number of entries
 * of the table, the terminator included. `response` tells how it closed
 * (UF_UI_OK or UF_UI_CANCEL). */
int UF_STYLER_create_dialog(const char* dialog_file, UF_STYLER_callback_info_p_t callbacks,
                            int count, void* client_data, int* response);

/* Asks an item of an open dialog: set item_id, item_attr and subitem_index. */
int UF_STYLER_ask_value(int dialog_id, UF_STYLER_item_value_type_p_t value);
/* Sets an item of an open dialog. Non-zero for an item the dialog file does
 * not define or a value of the wrong kind. */
int UF_STYLER_set_value(int dialog_id, UF_STYLER_item_value_type_p_t value);
/* Releases what UF_STYLER_ask_value allocated. */
int UF_STYLER_free_value(UF_STYLER_item_value_type_p_t value);

/* Menu registration: one entry per dialog file, ending with an entry whose
 * dialog file is null. The host opens the dialog with its table when the
 * user chooses the dialog's menu item. */
typedef struct UF_MB_styler_actions_s {
  const char* dialog_file;
  void* client_data;
  UF_STYLER_callback_info_p_t callbacks;
} UF_MB_styler_actions_t, *UF_MB_styler_actions_p_t;

int UF_MB_add_styler_actions(UF_MB_styler_actions_p_t actions);

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_STYLER_H */
