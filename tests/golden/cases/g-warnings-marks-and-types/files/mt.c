// Puts several marks on one line; mt.h gets f and h, but neither g nor k.
int first;
EXPORT int f(void); EXPORT int g(void);
EXPORT int h(void); // EXPORT int k(void);
EXPORT typedef struct {
    int n;
} COUNT
;
EXPORT struct point { int x, y; };
EXPORT int last;
