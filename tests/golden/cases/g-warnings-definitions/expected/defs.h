#ifndef DEFS_H
#define DEFS_H


 const char *version(void)
{
    return "1";
}

 extern const char *version(void);

 struct point origin = {0, 0};

 struct point {
    int x, y;
};

 struct node *head;

 struct node *make(void);

 const int LIMIT = 10;

 const char *name(void);

 struct s { int a; } s_default;

 class C { void f() { } };

#endif
