#ifndef UTIL_H
#define UTIL_H


extern int util_add(int a, int b);

#endif
