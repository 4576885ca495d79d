// Exports alternate between scopes, and the header reopens each named one; the unnamed namespace
// gets no wrapper.
int first;
namespace a {
EXPORT int fa(void);
}
EXPORT int outside(void);
namespace b {
EXPORT int fb(void);
} // namespace b {
namespace a {
// Braces inside literals do not close namespace a, so fa2 is still declared in it.
const char *s = "}";
const char *r = R"x(
} namespace c {
)x";
EXPORT int fa2(void);
/* } */ EXPORT int none;
EXPORT int fa3(void);
}
namespace {
EXPORT int hidden(void);
}
extern "C" {
EXPORT int c_api(void);
}
extern "C++" {
EXPORT int cpp_api(void);
}
