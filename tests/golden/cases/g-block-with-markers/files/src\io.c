/* Filler sets the exports apart, so each one gets its own #line marker. */
int filler;
int filler;
int filler;
int filler;
int filler;
int filler;
EXPORT int count;
int filler;
int filler;
#ifndef EXPORT
#define BUFSIZE 512
typedef struct buf BUF;
#endif
EXPORT
#include "io.h"
