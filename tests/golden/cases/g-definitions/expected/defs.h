#ifndef DEFS_H
#define DEFS_H


 typedef unsigned char BYTE;

 const int LIMIT = 10;

 struct point {
    int x, y;
};

 typedef struct
{
    int n;
} COUNT;

 inline int sq(int v)
{
    return v * v;
}

 template<class T>
T maxof(T a, T b) { return a > b ? a : b; }

 const_iterator begin();

 struct s { /* { */
int a;
};
};

 enum colour { RED, GREEN };

 class Shape {
  public:
    virtual ~Shape() {}
};

 union u { int i; float f; };

 typedef int T; }
{
ok;

#endif
