#ifndef M_H
#define M_H

// main module
int debug = 0; // off

#endif
