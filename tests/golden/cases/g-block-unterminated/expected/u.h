#ifndef U_H
#define U_H



int x;
 int y;

#endif
