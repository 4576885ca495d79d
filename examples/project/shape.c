/* shape.c: points on a grid */
#define EXPORT

EXPORT struct point {
    int x, y;
};

EXPORT inline int sq(int v)
{
    return v * v;
}

/* Makes this unit hold the one external definition of sq. */
extern int sq(int v);
