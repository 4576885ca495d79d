#ifndef DIR_H
#define DIR_H


extern int x;

#endif
