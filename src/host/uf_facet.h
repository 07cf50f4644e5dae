/* The host interface: faceting solids into triangles, and box zones. */
#ifndef HLM_HOST_UF_FACET_H
#define HLM_HOST_UF_FACET_H

#include "uf.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FACET_TYPE_DOUBLE 1
#define UF_FACET_NULL_FACET_ID (-1)

/* A facet request. The distance tolerances apply only when their flag is on;
 * otherwise the host uses its own. */
typedef struct UF_FACET_parameters_s {
  int version;
  int max_facet_edges;
  logical specify_surface_tolerance;
  double surface_dist_tolerance;
  double surface_angular_tolerance;
  logical specify_curve_tolerance;
  double curve_dist_tolerance;
  double curve_angular_tolerance;
  double curve_max_length;
  logical specify_convex_facets;
  logical specify_max_facet_size;
  double max_facet_size;
  int number_storage_type;
  logical specify_parameters;
  logical specify_view_direction;
  double view_direction[3];
  double silh_chord_tolerance;
  logical store_face_tags;
} UF_FACET_parameters_t, *UF_FACET_parameters_p_t;

int UF_FACET_ask_default_parameters(UF_FACET_parameters_p_t parameters);
int UF_FACET_set_default_parameters(UF_FACET_parameters_p_t parameters);

/* Tessellates a solid body into a facet model. */
int UF_FACET_facet_solid(tag_t solid, UF_FACET_parameters_p_t parameters, tag_t* facet_model);

/* Steps through the facets of a model: start with UF_FACET_NULL_FACET_ID;
 * the id becomes UF_FACET_NULL_FACET_ID again after the last facet. */
int UF_FACET_cycle_facets(tag_t facet_model, int* facet_id);

/* The vertices and vertex normals of one facet. The arrays hold
 * max_facet_edges entries of the request the model was made with. */
int UF_FACET_ask_vertices_of_facet(tag_t facet_model, int facet_id, int* count,
                                   double vertices[][3]);
int UF_FACET_ask_normals_of_facet(tag_t facet_model, int facet_id, int* count, double normals[][3]);

/* Creates box zones named base_name1, base_name2, ... that divide the box
 * around the part's solids (around_solids) into divisions[0..2] parts along
 * X, Y and Z. The zone array is released with UF_free. */
int UF_FLTR_auto_create_box_zones(tag_t part, const char* base_name, const int divisions[3],
                                  logical around_solids, logical around_sheets, double clearance,
                                  tag_t** zones, int* zone_count);

/* A box zone: its name, centre, half-lengths along its own axes and the axes
 * as the rows of a 3 x 3 matrix. */
int UF_FLTR_ask_box_zone(tag_t zone, char name[UF_MAX_NAME_BUFSIZE], double centre[3],
                         double half_lengths[3], double axes[9]);

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_FACET_H */
