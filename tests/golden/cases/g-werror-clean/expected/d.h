#ifndef D_H
#define D_H


extern int x;

#endif
