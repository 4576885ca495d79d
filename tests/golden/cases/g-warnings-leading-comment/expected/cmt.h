#ifndef CMT_H
#define CMT_H

// cmt.h - helpers
#include <stdio.h> // printf
int debug = 0; // off
void helper(void); // proto
EXPORT int count; // n

extern int z;

#endif
