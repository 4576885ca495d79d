#ifndef UTIL_H
#define UTIL_H


#line 1 "util.c"
extern int x;

#line 2 "util.c"
extern int f(void) {;

#endif
