/* walk.c: how much effort a walk takes */
#define EXPORT
#include "shape.h"

EXPORT long effort(const int *steps,
                   int n)
{
    long total = 0;
    for (int i = 0; i < n; i++)
        total += sq(steps[i]);
    return total;
}
