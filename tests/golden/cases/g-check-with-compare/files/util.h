#ifndef UTIL_H
#define UTIL_H

// util.h

extern int count;

extern int total;

#endif
