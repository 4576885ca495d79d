#ifndef DECLS_H
#define DECLS_H


extern #define MAX 10;


#define MIN 1

extern static int count ;

extern int count_static ;

extern using namespace std;

extern usings_t u;

extern int Shape::area() const;

extern std::string name(void);

extern int f(void) {;

extern int t[] ;

extern int;

extern int x;

extern int g(void) // does x;

extern int y;

extern int cooperator = 3;;

extern int op_count ;

extern int a ;

extern int c, d;

#endif
