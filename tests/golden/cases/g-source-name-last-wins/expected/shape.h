#ifndef SHAPE_H
#define SHAPE_H


#line 1 "src/a=b.c"
extern int x;

#endif
