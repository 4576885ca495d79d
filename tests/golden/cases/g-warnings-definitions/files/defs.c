/* Marks definitions next to declarations; defs.h takes structs, const objects and the body of
   version whole, and leaves out the unmarked first. */
int first;
EXPORT const char *version(void)
{
    return "1";
}
EXPORT extern const char *version(void)
EXPORT struct point origin = {0, 0};
EXPORT struct point {
    int x, y;
};
EXPORT struct node *head;
EXPORT struct node *make(void);
EXPORT const int LIMIT = 10;
EXPORT const char *name(void);
EXPORT struct s { int a; } s_default;
EXPORT class C { void f() { } };
