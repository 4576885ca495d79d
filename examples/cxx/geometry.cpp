// geometry.cpp - points and areas, in namespace geo
#define EXPORT

namespace geo {

EXPORT struct point {
    int x, y;
};

EXPORT int area(int w, int h)
{
    return w * h;
}

EXPORT int distance2(point a, point b)
{
    int dx = a.x - b.x, dy = a.y - b.y; /* never a brace: } */
    return dx * dx + dy * dy;
}

namespace detail {

EXPORT template<class T>
T twice(T v) { return v + v; }

}  // namespace detail

}  // namespace geo
