/* A plain C examination host: loads an installed libTabrix.so with dlopen, resolves the exports
 * it needs through the installed header's types, and prints what a host reads of an answer
 * file: the score (Answer in score-only mode) and the report text (GetStuInfo, GBK bytes as
 * they come).
 *
 *   c_host LIBTABRIX.SO ANSWER_FILE      ANSWER_FILE a Linux path
 */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tabrix/tabrix.h>

static void* resolve(void* module, const char* name) {
  void* symbol = dlsym(module, name);
  if (symbol == NULL) {
    fprintf(stderr, "c_host: no export %s\n", name);
    exit(1);
  }
  return symbol;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: c_host LIBTABRIX.SO ANSWER_FILE\n");
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (module == NULL) {
    fprintf(stderr, "c_host: %s\n", dlerror());
    return 1;
  }
  TABRIX_GETDESC_FN get_desc = (TABRIX_GETDESC_FN)resolve(module, "GetDesc");
  TABRIX_ANSWER_FN answer = (TABRIX_ANSWER_FN)resolve(module, "Answer");
  TABRIX_GETSTUINFO_FN get_stu_info = (TABRIX_GETSTUINFO_FN)resolve(module, "GetStuInfo");
  TABRIX_CLEARBEFEXIT_FN clear_bef_exit = (TABRIX_CLEARBEFEXIT_FN)resolve(module, "ClearBefExit");

  /* The module's form of a Linux path: Z: and the path with '\' for '/'. */
  size_t length = strlen(argv[2]);
  char* file = malloc(length + 3);
  if (file == NULL) return 1;
  file[0] = 'Z';
  file[1] = ':';
  for (size_t i = 0; i <= length; ++i) file[i + 2] = argv[2][i] == '/' ? '\\' : argv[2][i];

  short kind = 0;
  const char* name = get_desc(&kind);
  printf("desc %s %d\n", name, kind);
  printf("score %d\n", answer(NULL, file, "", 0, 0, 1, 0));
  printf("%s\n", get_stu_info(file));
  clear_bef_exit();
  free(file);
  dlclose(module);
  return kind == TABRIX_MODULE_KIND ? 0 : 1;
}
