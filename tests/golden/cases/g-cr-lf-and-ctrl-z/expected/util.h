#ifndef UTIL_H
#define UTIL_H


extern int a;

 const int K = 1;

 struct s {
int x;
};

#endif
