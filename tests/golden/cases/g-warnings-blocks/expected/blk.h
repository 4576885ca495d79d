#ifndef BLK_H
#define BLK_H



 int x;
 extern int y;
#define B 1


 int f(void);
int z;

#endif
