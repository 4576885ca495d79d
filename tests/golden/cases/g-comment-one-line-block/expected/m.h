#ifndef M_H
#define M_H

/* util.h */

#endif
