#ifndef O_H
#define O_H


 struct open {
int a;

#endif
