#ifndef D_H
#define D_H


extern int f(void) {;

extern int x;

#endif
