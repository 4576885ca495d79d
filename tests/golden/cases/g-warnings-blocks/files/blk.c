/* Mixes marked and unmarked lines inside #ifndef EXPORT blocks; blk.h takes both, without the
   marks. */
int first;
#ifndef EXPORT
EXPORT int x;
EXPORT extern int y;
#define B 1
#endif
#ifndef EXPORT
EXPORT int f(void);
int z;
