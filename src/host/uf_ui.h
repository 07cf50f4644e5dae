/* The host interface: messages, status line, file boxes, object selection,
 * the operation navigator and menu registration. */
#ifndef HLM_HOST_UF_UI_H
#define HLM_HOST_UF_UI_H

#include "uf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Answers of file boxes, selection dialogs and styler dialogs. */
#define UF_UI_BACK 1
#define UF_UI_OK 2
#define UF_UI_CANCEL 3
#define UF_UI_ERROR 4

/* Results of styler callbacks. */
#define UF_UI_CB_CONTINUE_DIALOG 0
#define UF_UI_CB_EXIT_DIALOG 1

/* Where a message window appears. */
#define UF_UI_MSG_POS_CURSOR 0
#define UF_UI_MSG_POS_TOP 1

/* Shows a message window that does not block. */
int UF_UI_display_nonmodal_msg(const char* title, const char* message, int position);
/* Shows a text on the host's status line. */
int UF_UI_set_status(const char* text);
/* Shows a text and, with wait 1, waits until the user acknowledges it. */
int uc1601(const char* text, int wait);

/* The host's file box. `filter` and `filename` are buffers of
 * UF_MAX_FSPEC_BUFSIZE bytes; `response` is UF_UI_OK when a file was chosen. */
int UF_UI_create_filebox(const char* prompt, const char* title, char* filter,
                         const char* default_name, char* filename, int* response);

/* Class selection. */
#define UF_solid_type 70
#define UF_UI_SEL_SCOPE_WORK_PART_AND_OCC 3
#define UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC 3
/* Results of a selection initialiser. */
#define UF_UI_SEL_SUCCESS 1
#define UF_UI_SEL_FAILURE 0

typedef void* UF_UI_selection_p_t;
typedef struct UF_UI_mask_s {
  int object_type;
  int object_subtype;
  int solid_type;
} UF_UI_mask_t, *UF_UI_mask_p_t;

/* Called once when the selection dialog opens, to install filters. Returns
 * UF_UI_SEL_SUCCESS when the host accepted them, else UF_UI_SEL_FAILURE. */
typedef int (*UF_UI_sel_init_fn_t)(UF_UI_selection_p_t select, void* user_data);

/* Lets the user pick objects. On UF_UI_OK, `objects` holds `count` tags
 * (released with UF_free); the host highlights them. */
int UF_UI_select_with_class_dialog(const char* message, const char* title, int scope,
                                   UF_UI_sel_init_fn_t init_proc, void* user_data, int* response,
                                   int* count, tag_t** objects);
/* Installs object-type masks on a selection. */
int UF_UI_set_sel_mask(UF_UI_selection_p_t select, int action, int count, UF_UI_mask_p_t masks);

/* The objects selected in the operation navigator, in selection order;
 * released with UF_free. */
int UF_UI_ONT_ask_selected_nodes(int* count, tag_t** objects);

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_UI_H */
