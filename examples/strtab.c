/*
 * strtab.c - a table of interned strings.
 *
 * Each distinct string is stored once, in a pool; callers keep the index.
 */
#define EXPORT

#include <string.h>

EXPORT
#include "pool.h"

EXPORT
#define STRTAB_CAPACITY 64

#ifndef EXPORT
/* For callers only: the module itself never needs these. */
#define strtab_empty(t) ((t)->count == 0)
#define strtab_full(t) ((t)->count == STRTAB_CAPACITY)
#endif

EXPORT typedef int strtab_index;
EXPORT typedef const char *strtab_text;

EXPORT typedef struct strtab {
    pool *store;
    int count;
    strtab_text items[STRTAB_CAPACITY];
} strtab;

EXPORT int strtab_limit = STRTAB_CAPACITY;

static strtab_index find(const strtab *t, const char *s)
{
    for (strtab_index i = 0; i < t->count; i++)
        if (strcmp(t->items[i], s) == 0)
            return i;
    return -1;
}

EXPORT strtab_index strtab_intern(strtab *t,
                                  const char *s)
{
    strtab_index found = find(t, s);
    if (found >= 0 || t->count == strtab_limit)
        return found;
    t->items[t->count] = pool_copy(t->store, s);
    return t->items[t->count] ? t->count++ : -1;
}

EXPORT strtab_text strtab_at(const strtab *t, strtab_index i)
{
    return i >= 0 && i < t->count ? t->items[i] : NULL;
}
