#ifndef FILE__H
#define FILE__H


extern int x;

#endif
