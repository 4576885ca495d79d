#ifndef HB_H
#define HB_H


extern int f(int a /* ;

extern int n; /* f(a = b) */;

extern int g(int a, /* ) */;

 enum e { A, /* { } */ B };

extern char *q ;

 struct s { /* { */
int a;
};
};

extern int last;

#endif
