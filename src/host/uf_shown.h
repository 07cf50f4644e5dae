/* Which of the plug-in's message windows are errors.
 *
 * Whether a window is an error is the plug-in's own decision: its error
 * window's title comes from its text catalogue, which a host reading the
 * catalogue again could read differently (an empty "error:" line, a vendor
 * directory variable set but empty). So the plug-in says so: it calls
 * hlm_next_message_is_error() right before it shows an error window with
 * UF_UI_display_nonmodal_msg, and the stand-in host marks that window, which
 * `hlmhost run` counts for its exit status.
 *
 * A real host has no such function. It is declared weak: where no host
 * defines it its address is null, and a caller checks it before calling. It
 * neither fails nor throws, and is called on the thread the plug-in runs on.
 */
#ifndef HLM_HOST_UF_SHOWN_H
#define HLM_HOST_UF_SHOWN_H

#ifdef __cplusplus
extern "C" {
#endif

/* The next call of UF_UI_display_nonmodal_msg shows an error window. The
 * mark is used by that call, whether it succeeds or not. */
void hlm_next_message_is_error(void) __attribute__((weak));

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_SHOWN_H */
