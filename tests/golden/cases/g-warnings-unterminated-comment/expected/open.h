#ifndef OPEN_H
#define OPEN_H

/* open.h
 * more

#endif
