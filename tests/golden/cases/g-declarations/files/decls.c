int first;
EXPORT int foo(int a, int b)
EXPORT int x = 5;
EXPORT int count;
EXPORT extern int y;
EXPORT	unsigned   long	total ;
EXPORT int f(void) {
EXPORT int f(int a) { return a; }
EXPORT void g(int a = 0)
EXPORT bool operator==(const P &a, const P &b)
EXPORT int cooperator = 3;
EXPORT int foo(int a,
        int b)
EXPORT int foo(int a,
        int b);
EXPORT int foo(int a,
        int b = 0)
EXPORT char *names[] = {
    "a", "b"
};
EXPORT structure s;
EXPORT Struct S2 t;
EXPORT static int hidden;
EXPORT int g(int a))
int b;
int c(;
