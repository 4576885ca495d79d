#ifndef _H
#define _H


extern int x;

#endif
