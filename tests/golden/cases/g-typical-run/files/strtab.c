// strtab.c - string table

EXPORT
#include "pool.h"

#ifndef EXPORT
#define STRTAB_MAX 64
#endif
EXPORT typedef struct strtab {
    int count;
} STRTAB;
EXPORT int strtab_add(STRTAB *t,
                      const char *s)
{
    // Post-increment returns the count before the add, so an empty table gives 0.
    return t->count++;
}
