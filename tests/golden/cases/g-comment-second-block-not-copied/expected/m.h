#ifndef M_H
#define M_H

/* one */

extern int n;

#endif
