EXPORT int ah kind
int debug = 0; // off

EXPORT #define MAX 10
EXPORT int counted;
EXPORT static int count = 0;
EXPORT using namespace std;
EXPORT int Shape::area() const;
EXP±RT int area(void);
EXPORT int f(void) {
EXPORT int f2(void);
EXPORT int
main(void)
EXPORT int g(void) // does x
EXPORT int cooperator = 3;
EXPORT int a = 1, b = 2;
EXPORT const char *version(void)
{ return " 1
#ifndef EXPORT
EXPORT int x;
EXPORT extern int z;
#endif
EXPORT
#ifdef HAVE_X
EXPORT struct open {;1"; }
EXPORT struct node *heef EXPORT
EXPORT int x;
EXPORT extern int z;
#endif
EXPORT
#ifdef HAVE_X
EXPORT struct open {;
EXPORT const int K = 1;Í
EXPORT st