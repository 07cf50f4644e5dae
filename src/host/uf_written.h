/* The stand-in host's record of the files a run writes.
 *
 * A host that loads the plug-in cannot see which files the plug-in writes
 * itself, and looking at folders would take in what other processes write
 * there. So the writers say so: the plug-in's output layer when it puts a
 * complete file in place, and the stand-in host when it writes a toolpath
 * file. The stand-in host (libufsim) keeps the record for `hlmhost run`,
 * which lists it after the run.
 *
 * A real host has neither function. They are declared weak: where no host
 * defines them their address is null, and a caller checks it before calling.
 * Neither fails nor throws; a path that cannot be recorded is left out. As
 * every host operation, they are called on the thread the plug-in runs on.
 */
#ifndef HLM_HOST_UF_WRITTEN_H
#define HLM_HOST_UF_WRITTEN_H

#ifdef __cplusplus
extern "C" {
#endif

/* `path` now holds a complete file that the run wrote; a relative path is
 * taken from the current folder. When `written_at` is not null, the file was
 * written under that name (the temporary name a host was given for a
 * toolpath file) and renamed to `path`: that name is no longer one of the
 * run's files. A file recorded again stays one entry. */
void hlm_record_written_file(const char* path, const char* written_at) __attribute__((weak));

/* The file recorded at `path` was removed again (a host's toolpath file that
 * replaced nothing); the record no longer holds it. */
void hlm_forget_written_file(const char* path) __attribute__((weak));

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_WRITTEN_H */
