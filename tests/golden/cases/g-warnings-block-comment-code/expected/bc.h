#ifndef BC_H
#define BC_H

/* bc.h */ int x = 0; // c

extern int z;

#endif
