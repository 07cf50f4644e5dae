/* The host interface: part attributes. Only string attributes are used. */
#ifndef HLM_HOST_UF_ATTR_H
#define HLM_HOST_UF_ATTR_H

#include "uf.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_ATTR_string 5
/* Longest string value (and title) the host stores. */
#define UF_ATTR_MAX_STRING_LEN 132
#define UF_ATTR_MAX_STRING_BUFSIZE (UF_ATTR_MAX_STRING_LEN + 1)
#define UF_ATTR_MAX_TITLE_LEN 132

typedef struct UF_ATTR_value_s {
  int type; /* UF_ATTR_string, or 0 when a read found nothing */
  union {
    char* string; /* for a read: the caller's buffer of UF_ATTR_MAX_STRING_BUFSIZE bytes */
  } value;
} UF_ATTR_value_t;

/* Reads the attribute `title` of type `type` into value->value.string (a
 * buffer supplied by the caller). value->type is set to the attribute's type,
 * or 0 when the object has no such attribute (the status is 0 either way). */
int UF_ATTR_read_value(tag_t object, const char* title, int type, UF_ATTR_value_t* value);

/* Creates or replaces the attribute `title`. A string longer than
 * UF_ATTR_MAX_STRING_LEN, or an empty or too long title, is refused with a
 * non-zero status and nothing changes. */
int UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value);

/* Deletes the attribute `title` of type `type`; 0 also when there was none. */
int UF_ATTR_delete(tag_t object, int type, const char* title);

/* The number of attributes of type `type` that the object has. */
int UF_ATTR_count_attributes(tag_t object, int type, int* count);

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_ATTR_H */
