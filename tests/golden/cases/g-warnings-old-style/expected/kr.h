#ifndef KR_H
#define KR_H


extern int f(a, b);

extern int g(a, b);

extern long h(x);

extern int m(n,
        count);

extern int last;

#endif
