#ifndef IO_H
#define IO_H


#line 7 "src\io.c"
extern int count;

#line 10 "src\io.c"

#define BUFSIZE 512
typedef struct buf BUF;

#line 14 "src\io.c"

#ifndef IO_H
#include "io.h"
#endif

#endif
