#ifndef C_UTIL_H
#define C_UTIL_H


extern int x;

#endif
