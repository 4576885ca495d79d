int first;
EXPORT #define MAX 10
EXPORT
#define MIN 1
EXPORT static int count = 0;
EXPORT int count_static = 0;
EXPORT using namespace stdsings_t u;
EXPORT int Shape::area(( const
EXPORT std::string name(void)
EXPORT int f(void) {
EXPORT int t[] = {1, 2};
EXPORT int
main(void)
EXPORT int x;
EXPORT int g(void) // does x
EXPORT ix
EXPORT int y; // count
EXPORT int cooperator = 3;
EXPORT int op_count = cooperator_base;
EXPORT inAt a = 1, b = 2;
EXPORT int c, d;
