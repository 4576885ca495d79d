EXPORT int a;
EXPORT const int K = 1;
EXPORT struct s {
int x;
};
