// The program: uses every module through its generated header only.
#include <cstdio>

#include "capi.h"
#include "geometry.h"
#include "units.h"

int main()
{
    geo::point a{0, 0}, b{3, 4};
    std::printf("area=%d distance2=%d twice=%d\n", geo::area(2, 3), geo::distance2(a, b),
                geo::detail::twice(21));
    std::printf("mm=%.1f label=%s capi=%d\n", app::units::to_mm(2.0), unit_label(),
                capi_area(4, 5) + capi_calls);
    return 0;
}
