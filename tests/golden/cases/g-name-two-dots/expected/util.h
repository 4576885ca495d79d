#ifndef UTIL_OLD_H
#define UTIL_OLD_H


extern int x;

#endif
