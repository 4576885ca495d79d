/* Marks K&R function heads; kr.h gets each up to its closing parenthesis, without parameter
   declarations or body. */
int first;
EXPORT int f(a, b)
    int a;
    char *b;    /* the name; { */
{
    return a;
}
EXPORT int g(a, b);
EXPORT long h(x)
{
    return x;
}
  EXPORT int m(n,
        count)
register n; unsigned count; {
}
EXPORT int last;
