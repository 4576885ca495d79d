#ifndef E_H
#define E_H


#line 2 "e.c"

#define A \


#endif
