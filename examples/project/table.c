/* table.c: the steps of a walk, alternately along x and along y */
#define EXPORT

EXPORT enum { nsteps = 6 };

EXPORT int steps[nsteps] = {
    3, 1,
    -1, 2,
    1, 1,
};
