/*
 * pool.c - a bump allocator for small strings.
 *
 * Copies live until the whole pool is freed.
 */
#define EXPORT

#include <stdlib.h>
#include <string.h>

EXPORT
#include <stddef.h>

EXPORT typedef struct pool {
    char *base;
    size_t used;
    size_t size;
} pool;

EXPORT pool *pool_new(size_t size)
{
    pool *p = malloc(sizeof *p);
    if (!p)
        return NULL;
    p->base = malloc(size);
    p->used = 0;
    p->size = p->base ? size : 0;
    return p;
}

EXPORT char *pool_copy(pool *p, const char *s)
{
    size_t n = strlen(s) + 1;
    if (p->size - p->used < n)
        return NULL;
    char *copy = memcpy(p->base + p->used, s, n);
    p->used += n;
    return copy;
}

EXPORT void pool_free(pool *p)
{
    free(p->base);
    free(p);
}
