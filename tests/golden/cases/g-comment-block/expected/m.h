#ifndef M_H
#define M_H

/*
 * util.h - string functions
 */

extern int count;

#endif
