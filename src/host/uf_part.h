/* The host interface: the work part, objects, display and part manager. */
#ifndef HLM_HOST_UF_PART_H
#define HLM_HOST_UF_PART_H

#include "uf.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_PART_METRIC 1
#define UF_PART_ENGLISH 2

/* The part being worked on; NULL_TAG when no part is open. */
tag_t UF_ASSEM_ask_work_part(void);

/* The part's unit code: UF_PART_METRIC (millimetre) or UF_PART_ENGLISH. */
int UF_PART_ask_units(tag_t part, int* units);

/* The part's name: a full file path ending in ".prt", or, with the part
 * manager active, its encoded part-manager name. */
int UF_PART_ask_part_name(tag_t part, char name[UF_MAX_FSPEC_BUFSIZE]);

/* The name of any named object (tool, group, operation, solid). */
int UF_OBJ_ask_name(tag_t object, char name[UF_MAX_NAME_BUFSIZE]);

/* Deletes an object (a program group, a box zone). */
int UF_OBJ_delete_object(tag_t object);

/* Highlights (1) or unhighlights (0) an object in the graphics window. */
int UF_DISP_set_highlight(tag_t object, int highlight);

/* Whether the host runs under its part manager. */
int UF_is_ugmanager_active(logical* active);

/* The part manager's export directory for the part. */
int UF_UGMGR_ask_export_directory(tag_t part, char directory[UF_MAX_FSPEC_BUFSIZE]);

/* Splits an encoded part-manager name into number, revision, file type and
 * file name. */
int UF_UGMGR_decode_part_filename(const char* encoded, char number[UF_MAX_NAME_BUFSIZE],
                                  char revision[UF_MAX_NAME_BUFSIZE],
                                  char file_type[UF_MAX_NAME_BUFSIZE],
                                  char file_name[UF_MAX_NAME_BUFSIZE]);

/* The orientation of a view as 9 numbers, row by row (X, Y, Z axes of the
 * view in absolute coordinates). The empty name means the work view. */
int uc6433(const char* view_name, double matrix[9]);

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_PART_H */
