int first;
EXPORT int f(int a /* ; */)
EXPORT int n; /* f(a = b) */
EXPORT int g(int a, /* ) */
  int b);
EXPORT enum e { A, /* { } */ B };
EXPORT char *q = R"x(())x";
EXPORT struct s { /* { */
int a;
};
};
EXPORT int last;
