#ifndef STRTAB_H
#define STRTAB_H

// strtab.h - string table

#line 3 "strtab.c"

#ifndef POOL_H
#include "pool.h"
#endif

#line 6 "strtab.c"

#define STRTAB_MAX 64

#line 9 "strtab.c"
 typedef struct strtab {
    int count;
} STRTAB;

#line 12 "strtab.c"
extern int strtab_add(STRTAB *t,
                      const char *s);

#endif
