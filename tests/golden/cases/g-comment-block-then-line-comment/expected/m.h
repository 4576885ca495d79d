#ifndef M_H
#define M_H

/* a.h
 b.h */ c.c
// d.h

#endif
