/* route.c: where a walk ends */
#define EXPORT

EXPORT
#include "shape.h"

EXPORT void route(const int *steps, int n, struct point *end)
{
    /* The walk starts at the origin, which is also the result when n <= 0. */
    struct point at = { 0, 0 };
    for (int i = 0; i < n; i++) {
        /* Even indices move x, odd ones y: steps 3, 1, -1, 2 end at (2, 3). */
        if (i % 2 == 0)
            at.x += steps[i];
        else
            at.y += steps[i];
    }
    *end = at;
}
