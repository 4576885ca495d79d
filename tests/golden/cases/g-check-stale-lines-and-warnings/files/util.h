#ifndef UTIL_H
#define UTIL_H


extern int x;

extern int f(void) {;

#endif
