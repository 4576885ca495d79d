#ifndef M_H
#define M_H


extern int count;

#endif
