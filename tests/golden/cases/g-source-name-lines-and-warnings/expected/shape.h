#ifndef SHAPE_H
#define SHAPE_H


#line 1 "../src/we"ird\shape.c"
extern int f(void) {;

#endif
