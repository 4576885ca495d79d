#ifndef M_H
#define M_H

// parser.h
// Version 2.0


int x;

#endif
