#ifndef MT_H
#define MT_H


extern int f(void);

extern int h(void);

 typedef struct {
    int n;
} COUNT

 struct point { int x, y; };

extern int last;

#endif
