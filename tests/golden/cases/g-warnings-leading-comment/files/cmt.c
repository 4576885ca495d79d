// cmt.c - helpers
#include <stdio.h> // printf
int debug = 0; // off
void helper(void); // proto
EXPORT int count; // n

EXPORT int z;
