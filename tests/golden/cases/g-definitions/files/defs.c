int first;
EXPORT typedef unsigned char BYTE;
EXPORT const int LIMIT = 10;
EXPORT struct point {
    int x, y;
};
EXPORT typedef struct
{
    int n;
} COUNT;
EXPORT inline int sq(int v)
{
    return v * v;
}
EXPORT template<class T>
T maxof(T a, T b) { return a > b ? a : b; }
EXPORT const_iterator begin();
EXPORT struct s { /* { */
int a;
};
};
EXPORT   enum	colour { RED,   GREEN };
EXPORT class Shape {
  public:
    virtual ~Shape() {}
};
EXPORT union u { int i; float f; };
EXPORT typedef int T; }
{
ok;
int after;
