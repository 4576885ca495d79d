/* main.c: walks the table and reports where it ends */
#include <stdio.h>

#include "table.h"
#include "walk.h"
#include "route.h"

int main(void)
{
    struct point end;

    route(steps, nsteps, &end);
    printf("end %d,%d\n", end.x, end.y);
    printf("distance %d\n", sq(end.x) + sq(end.y));
    printf("effort %ld\n", effort(steps, nsteps));
    return 0;
}
