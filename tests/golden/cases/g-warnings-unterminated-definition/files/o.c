int a;
EXPORT struct open {
int a;
