// geo.cpp - shapes

namespace geo {
EXPORT int area(int w, int h);
namespace detail {
// The brace in the comment does not close detail, so pt still lands there.
int y = 0; /* } */
EXPORT struct pt {
    int x;
};
}
}
namespace a::b {
// The header spells a::b as two nested namespaces with two closing braces.
EXPORT inline int sq(int v) { return v * v; }
}
inline namespace v1 {
EXPORT int ver(void);
}
namespace [[deprecated]] old
{
EXPORT int legacy(void);
}
