/* The host interface: session, memory, failure texts, environment and GRIP.
 *
 * These are our own declarations of the host operations that the plug-in
 * calls. They have C linkage because that is the host platform's ABI: the
 * plug-in is a shared library whose undefined UF_* symbols the host (or the
 * stand-in host, libufsim) provides at load time.
 *
 * Conventions of every operation here and in the other uf_*.h headers:
 * - the result is a status, 0 meaning success; UF_get_fail_message turns a
 *   non-zero status into a text;
 * - text buffers that the host fills have the documented size (a *_BUFSIZE
 *   constant, terminating NUL included); the host never writes more and
 *   answers with a non-zero status when a text does not fit;
 * - memory the host hands out is released with UF_free, text arrays with
 *   UF_free_string_array.
 */
#ifndef HLM_HOST_UF_H
#define HLM_HOST_UF_H

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned int tag_t;
typedef tag_t* tag_p_t;
typedef int logical;

#define NULL_TAG ((tag_t)0)
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Names of objects, operations, tools and attributes values: 132 characters. */
#define UF_MAX_NAME_LEN 132
#define UF_MAX_NAME_BUFSIZE (UF_MAX_NAME_LEN + 1)
/* File paths (part names, directories, file box answers). */
#define UF_MAX_FSPEC_LEN 256
#define UF_MAX_FSPEC_BUFSIZE (UF_MAX_FSPEC_LEN + 1)
/* Failure texts of UF_get_fail_message. */
#define UF_FAIL_MESSAGE_BUFSIZE 133

/* Opens the host's programming session for one callback; non-zero when the
 * host cannot serve calls now. Every callback pairs it with UF_terminate. */
int UF_initialize(void);
int UF_terminate(void);

/* Releases memory handed out by the host. A null pointer is ignored. */
void UF_free(void* data);
/* Releases an array of `count` texts and the array itself. */
void UF_free_string_array(int count, char** strings);

/* The host's text for a failure status; "" and a non-zero result when the
 * host knows no text for it. */
int UF_get_fail_message(int status, char message[UF_FAIL_MESSAGE_BUFSIZE]);

/* The value of a host variable (the process environment). `translation`
 * points into host memory, valid until the next call; it is not freed.
 * Non-zero and a null translation when the variable is not defined. */
int UF_translate_variable(const char* variable, char** translation);

/* Writes a line to the host's session log (the system log of the session),
 * where the user and support find what a run did; `time_stamp` TRUE puts
 * the time before it. */
int UF_print_syslog(const char* message, logical time_stamp);

/* One argument of a GRIP program: a type code, a length and the data. */
#define UF_GRIP_NUMBER 1        /* one double */
#define UF_GRIP_NUMBER_ARRAY 3  /* gpsize doubles */
#define UF_GRIP_STRING_ARRAY 11 /* gpsize texts of UF_MAX_NAME_BUFSIZE bytes each */
typedef struct UF_args_s {
  int type;
  int length;
  void* address;
} UF_args_t, *UF_args_p_t;

/* Runs the GRIP program at `program` with `count` arguments, which it may
 * update in place. Non-zero when the program cannot be found or run. */
int UF_call_grip(const char* program, int count, UF_args_p_t args);

#ifdef __cplusplus
}
#endif

#endif /* HLM_HOST_UF_H */
