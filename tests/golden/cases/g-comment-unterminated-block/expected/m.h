#ifndef M_H
#define M_H

/* open.h
 * more

#endif
