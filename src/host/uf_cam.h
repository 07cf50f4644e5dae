/* The host interface: the CAM setup, its groups, operations and parameters,
 * and toolpath generation. */
#ifndef HLM_HOST_UF_CAM_H
#define HLM_HOST_UF_CAM_H

#include "uf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Parameter indices the plug-in reads. */
#define UF_PARAM_MCS 59           /* tag: machine coordinate system of a group or operation */
#define UF_PARAM_MACHINE_TEXT 105 /* string: the machine text of a program group */
#define UF_PARAM_STR_BUFSIZE 133

/* Subtype class of UF_CAM_opt_ask_subtypes that lists program group subtypes. */
#define UF_CAM_PROGRAM_SUBTYPE 2

/* Where UF_NCGROUP_insert_member puts a member relative to its successor. */
#define UF_NCGROUP_INSERT_BEFORE 0
#define UF_NCGROUP_INSERT_AFTER 1

/* Whether the CAM session of the open part has been set up. */
int UF_CAM_is_session_initialized(logical* initialized);
/* Makes the CAM functions ready. */
int UF_CAM_init_session(void);

/* Template types, the subtypes of one type and class, and the names of the
 * post-processors. The arrays are released with UF_free_string_array. */
int UF_CAM_opt_ask_types(int* count, char*** types);
int UF_CAM_opt_ask_subtypes(const char* type, int subtype_class, int* count, char*** subtypes);
int UF_CAM_opt_ask_post_names(int* count, char*** names);

/* The CAM setup of the work part and its two roots. */
int UF_SETUP_ask_setup(tag_t* setup);
int UF_SETUP_ask_program_root(tag_t setup, tag_t* root);
int UF_SETUP_ask_geom_root(tag_t setup, tag_t* root);

/* Writes the toolpaths of the group's operations, in group order, as a
 * cutter-location source file of the named format. output_units: 1 metric,
 * 0 inch. */
int UF_SETUP_generate_clsf(tag_t setup, tag_t group, const char* clsf_format, const char* file_name,
                           int output_units);
/* Post-processes the group's operations with the named post-processor. */
int UF_SETUP_generate_program(tag_t setup, tag_t group, const char* post_name,
                              const char* file_name, int output_units);

/* Creates a new program group of the template type and subtype; it belongs
 * to no group until some group accepts it. */
int UF_NCPROG_create(const char* type, const char* subtype, tag_t* program_group);

/* Visits every member of the group and, depth first, the members of its
 * member groups, in group order. The callback returns TRUE to go on. */
typedef logical (*UF_NCGROUP_cycle_cb_t)(tag_t member, void* user_data);
int UF_NCGROUP_cycle_members(tag_t group, UF_NCGROUP_cycle_cb_t callback, void* user_data);

int UF_NCGROUP_is_group(tag_t object, logical* is_group);

/* The direct members of a group, in group order; released with UF_free. */
int UF_NCGROUP_ask_member_list(tag_t group, int* count, tag_t** members);

/* Whether the group can take `member`; when not, `reason` says why. */
int UF_NCGROUP_can_accept_member(tag_t group, tag_t member, logical* answer,
                                 char reason[UF_MAX_NAME_BUFSIZE]);
/* Moves `member` out of its group to the end of `group`. */
int UF_NCGROUP_accept_member(tag_t group, tag_t member);
/* Moves `member` out of its group into `group`, before (position
 * UF_NCGROUP_INSERT_BEFORE) or after `successor`, which must be a member. */
int UF_NCGROUP_insert_member(tag_t group, tag_t member, tag_t successor, int position);

/* The name of an operation; non-zero when `object` is not an operation. */
int UF_OPER_ask_name_from_tag(tag_t object, char name[UF_MAX_NAME_BUFSIZE]);
/* The tool an operation uses (NULL_TAG for none). */
int UF_OPER_ask_cutter_group(tag_t operation, tag_t* tool);
/* The program group an operation is a member of. */
int UF_OPER_ask_program_group(tag_t operation, tag_t* group);

/* Parameters of groups and operations. */
int UF_PARAM_ask_tag_value(tag_t object, int index, tag_t* value);
int UF_PARAM_ask_str_value(tag_t object, int index, char value[UF_PARAM_STR_BUFSIZE]);
/* Re-initialises the parameters of `object` from those of `source`. */
int UF_PARAM_reinit(tag_t object, tag_t source);

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_CAM_H */
