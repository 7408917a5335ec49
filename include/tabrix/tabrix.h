/* tabrix.h: what an examination host needs to load libTabrix.so and call it from C or C++.
 *
 * The module exports nine functions under their plain C names; a host loads the library with
 * dlopen and resolves them with dlsym (the TABRIX_*_FN pointer types below), or links it.
 * Strings are zero-terminated GBK. Paths are in the module's form: "Z:\home\ann\q.dat" is the
 * Linux path /home/ann/q.dat. Returned texts live in module-wide buffers that the next call of
 * the same export overwrites.
 *
 * The module reports to the host window passed to SetTQ, EditDatFile or Answer with the message
 * TABRIX_WM_NOTIFY; see the notifications below.
 */
#ifndef TABRIX_TABRIX_H
#define TABRIX_TABRIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host's window, as the module's platform hands it out. */
typedef struct HWND__* TabrixWindow;

/* The module's kind code: GetDesc and EnumTestInfo report it, every notification carries it. */
#define TABRIX_MODULE_KIND 258

/* Start authoring questions in questionDir (descriptions in descriptionDir). 0 on failure. */
int SetTQ(TabrixWindow hostWnd, const char* questionDir, const char* descriptionDir,
          const char* descriptionSource);
/* Start editing the question file questionFile. 0 on failure. */
int EditDatFile(TabrixWindow hostWnd, const char* questionFile, const char* descriptionDir);
/* With scoreOnly nonzero: the score (percent) of the answer file questionFile, 0 for a file
 * that cannot be read; no spreadsheet or window is needed. With scoreOnly zero: start an
 * answering run of questionFile (time limits in seconds); 0 on success, -1 on failure. */
int Answer(TabrixWindow hostWnd, const char* questionFile, const char* operationDir,
           int questionTimeLimit, int examTimeLimit, int scoreOnly, int allowGrading);
/* The module's name ("Excel"); stores TABRIX_MODULE_KIND through kind. */
const char* GetDesc(short* kind);
/* One item of the per-operation summary of answerFile, for index 0, 1, 2, ... until it returns
 * 0: kind, category (top byte), percent achieved and the category's name (a buffer of at least
 * 64 bytes). */
int EnumTestInfo(const char* answerFile, short index, short* kind, int* category, int* percent,
                 char* name);
/* The report text of answerFile; "" when it cannot be read. */
const char* GetStuInfo(const char* answerFile);
/* Deletes the working files a test of questionFile left and empties workDir. */
int ClearTest(const char* questionFile, const char* workDir);
/* The path of the result workbook of fileName (not looked at on disk). */
const char* GetResultFile(const char* fileName);
/* Ends whatever run is open; call it before unloading the library. */
void ClearBefExit(void);

typedef int (*TABRIX_SETTQ_FN)(TabrixWindow, const char*, const char*, const char*);
typedef int (*TABRIX_EDITDATFILE_FN)(TabrixWindow, const char*, const char*);
typedef int (*TABRIX_ANSWER_FN)(TabrixWindow, const char*, const char*, int, int, int, int);
typedef const char* (*TABRIX_GETDESC_FN)(short*);
typedef int (*TABRIX_ENUMTESTINFO_FN)(const char*, short, short*, int*, int*, char*);
typedef const char* (*TABRIX_GETSTUINFO_FN)(const char*);
typedef int (*TABRIX_CLEARTEST_FN)(const char*, const char*);
typedef const char* (*TABRIX_GETRESULTFILE_FN)(const char*);
typedef void (*TABRIX_CLEARBEFEXIT_FN)(void);

/* Notifications: the message TABRIX_WM_NOTIFY (WM_USER + 1) to the host window, with
 *   wParam = (event << 24) | TABRIX_MODULE_KIND        wParam is pointer-sized, unsigned
 *   lParam = the address of the event's data            lParam is pointer-sized, signed
 *
 *   event                          how       lParam points to
 *   TABRIX_EVENT_SAVED_NEW (1)     sent      the base name of the saved question (no ".dat")
 *   TABRIX_EVENT_SAVED_BACK (2)    sent      the same, when the question EditDatFile opened was
 *                                            saved back under its own name
 *   TABRIX_EVENT_ANSWERED (3)      posted    the result block below, when an answering run ends
 *   TABRIX_EVENT_TEST_RUN (254)    posted    two strings one after the other: the saved
 *                                            question file and the (deleted) work folder
 */
#define TABRIX_WM_NOTIFY (0x0400 + 1)
#define TABRIX_EVENT_SAVED_NEW 1
#define TABRIX_EVENT_SAVED_BACK 2
#define TABRIX_EVENT_ANSWERED 3
#define TABRIX_EVENT_TEST_RUN 254
#define TABRIX_NOTIFY_WPARAM(event) ((((uintptr_t)(event)) << 24) | TABRIX_MODULE_KIND)
#define TABRIX_NOTIFY_EVENT(wParam) ((unsigned)(((uintptr_t)(wParam)) >> 24) & 0xFFu)

/* The result block of TABRIX_EVENT_ANSWERED, TABRIX_RESULT_BLOCK_SIZE bytes:
 *   OFFSET  SIZE   MEANING
 *   0       4      score of the run, signed 32-bit, percent, in the host's byte order
 *   4       4      0
 *   8       n + 1  result-workbook path, zero-terminated
 *   9 + n   m + 1  report text of the answer file (as GetStuInfo), zero-terminated
 *   rest           zero
 */
#define TABRIX_RESULT_BLOCK_SIZE 10240
#define TABRIX_RESULT_SCORE_OFFSET 0
#define TABRIX_RESULT_PATH_OFFSET 8

#ifdef __cplusplus
}
#endif

#endif /* TABRIX_TABRIX_H */
