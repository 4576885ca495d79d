int a;
EXPORT int f(int a,
  int b
