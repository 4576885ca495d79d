// Marks C++ forms from a lambda to a trailing return type; shapes.h keeps cooperator's initializer
// but drops the lambda.
int first;
EXPORT auto twice = [](int x) { return 2 * x; };
EXPORT auto f(int) -> long
EXPORT const int Options::kMax = 5;
EXPORT std::string name;
EXPORT LZO_PUBLIC(int)
lzo_compress(const char *src);
EXPORT int cooperator = f(1);
EXPORT struct hooks { int n; } (*hook)(int);
EXPORT struct s { int a; } __lzo_may_alias;
