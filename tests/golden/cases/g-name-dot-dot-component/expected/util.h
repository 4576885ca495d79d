#ifndef __H
#define __H


extern int x;

#endif
