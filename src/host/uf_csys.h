/* The host interface: coordinate systems. */
#ifndef HLM_HOST_UF_CSYS_H
#define HLM_HOST_UF_CSYS_H

#include "uf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The work coordinate system. */
int UF_CSYS_ask_wcs(tag_t* wcs);
/* A coordinate system's matrix object and its origin in absolute coordinates. */
int UF_CSYS_ask_csys_info(tag_t csys, tag_t* matrix, double origin[3]);
/* The 9 values of a matrix object, row by row: X axis, Y axis, Z axis. */
int UF_CSYS_ask_matrix_values(tag_t matrix, double values[9]);

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_CSYS_H */
