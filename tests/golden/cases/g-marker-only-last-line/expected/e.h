#ifndef E_H
#define E_H




#endif
