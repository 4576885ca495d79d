#ifndef DECLS_H
#define DECLS_H


extern int foo(int a, int b);

extern int x ;

extern int count;

 extern int y;

extern unsigned long total ;

extern int f(void) {;

extern int f(int a) { return a;

extern void g(int a = 0);

extern bool operator==(const P &a, const P &b);

extern int cooperator = 3;;

extern int foo(int a,
        int b);

extern int foo(int a,
        int b);;

extern int foo(int a,
        int b ;

extern char *names[] ;

extern structure s;

extern Struct S2 t;

extern static int hidden;

extern int g(int a))
int b;
int c(;;

#endif
