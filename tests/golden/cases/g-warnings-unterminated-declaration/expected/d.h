#ifndef D_H
#define D_H


extern int f(int a,
  int b

#endif
